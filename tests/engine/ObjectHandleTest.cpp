/*
 * Checks handles, which refer to a GameObject through a registry slot without keeping it alive.
 * GetHandle gives an object its handle, and Get or Resolve leads back to the object, or to null
 * once it is deleted or marked for destruction. Freed slots are used again, so a handle has to
 * identify more than an index. Callers therefore resolve a handle at each use and check the result
 * for null.
 */
#include "ObjectHandle.h"

#include "GameClass.h"
#include "GameObject.h"
#include "common/TestComponents.h"
#include "level/space/Space.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
struct ObjectHandleTest : testing::Test
{
    void SetUp() override { TestFactory(); }
};
} // namespace

TEST_F(ObjectHandleTest, ResolvesToItsObjectAndToNothingOnceDeletedEvenWhenTheSlotIsReused)
{
    auto first = std::make_unique<GameObject>();
    const ObjectHandle handle = first->GetHandle();
    EXPECT_EQ(handle.Get(), first.get());
    EXPECT_EQ(ObjectRegistry::Resolve(handle), first.get());
    EXPECT_EQ(first->GetHandle(), handle) << "one object, one handle";
    first.reset();
    EXPECT_EQ(handle.Get(), nullptr);

    auto second = std::make_unique<GameObject>();
    const ObjectHandle reused = second->GetHandle();
    // Holds because no other object takes a slot in between. Both handles now share an index, yet
    // only the new one resolves.
    EXPECT_EQ(reused.mIndex, handle.mIndex) << "the freed slot is taken again";
    EXPECT_EQ(handle.Get(), nullptr) << "an old handle never reaches the slot's next object";
    EXPECT_EQ(reused.Get(), second.get());

    EXPECT_EQ(ObjectHandle{}.Get(), nullptr);
    EXPECT_TRUE(ObjectHandle{}.IsNull());
    // An index far beyond the slots in use must give null and not read past the registry.
    EXPECT_EQ((ObjectHandle{12345678, 1}.Get()), nullptr);
    EXPECT_EQ(ObjectRegistry::kNeverLive.Get(), nullptr);
}

TEST_F(ObjectHandleTest, TypedGetFindsTheFirstComponentOfTheTypeOrNothing)
{
    GameObject object;
    auto* value = static_cast<ValueComp*>(object.AttachComponent(new ValueComp()));
    const ObjectHandle handle = object.GetHandle();
    EXPECT_EQ(handle.Get<ValueComp>(), value);
    EXPECT_EQ(handle.Get<IComp>(), value) << "found through its base";
    EXPECT_EQ(handle.Get<SpeedLogic>(), nullptr);
    // The typed lookup on a null handle returns null too, so callers need no separate check for
    // the object.
    EXPECT_EQ(ObjectHandle{}.Get<ValueComp>(), nullptr);
}

TEST_F(ObjectHandleTest, MarkedForDestructionResolvesToNothingAtOnce)
{
    Space space("Main");
    SetLevelSpaceLookup(nullptr);
    auto* queued = new GameObject();
    auto* byId = new GameObject();
    space.AddObject(queued);
    space.AddObject(byId);
    // Handles are taken before destruction, so both objects already own a slot when they are
    // marked.
    const ObjectHandle a = queued->GetHandle();
    const ObjectHandle b = byId->GetHandle();
    space.DestroyObject(queued);
    space.DestroyObjectById(byId->mId);
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(b.Get(), nullptr);
    // The object can still be used here: DestroyObject marks it at once but does not free it yet.
    EXPECT_TRUE(queued->GetHandle().Get() == nullptr) << "asked for again, it still resolves to nothing";

    GameObject never;
    // Marked before its first GetHandle, unlike the two above, so the handle it gets is null and
    // not merely unresolvable.
    never.MarkPendingDestroy();
    EXPECT_TRUE(never.GetHandle().IsNull()) << "a pending object takes no slot";
}

TEST_F(ObjectHandleTest, ACloneHasItsOwnHandle)
{
    GameObject source;
    source.AttachComponent(new ValueComp());
    const ObjectHandle original = source.GetHandle();
    // If the clone copied the source's handle, deleting the clone would free the slot the source
    // still uses.
    std::unique_ptr<GameObject> copy(source.CloneUninitialized());
    const ObjectHandle copied = copy->GetHandle();
    EXPECT_NE(copied, original);
    EXPECT_EQ(copied.Get(), copy.get());
    copy.reset();
    EXPECT_EQ(original.Get(), &source) << "deleting the copy leaves the source's slot alone";
}

TEST_F(ObjectHandleTest, ThePlayerIsAHandle)
{
    GameClass& game = **GameClass::GetInstance();
    auto player = std::make_unique<GameObject>();
    game.mPlayer = player->GetHandle();
    EXPECT_EQ(game.mPlayer.Get(), player.get());
    // This player has no components attached, and the shadow lookup then gives null.
    EXPECT_EQ(game.GetPlayerShadow(), nullptr);
    player.reset();
    EXPECT_EQ(game.mPlayer.Get(), nullptr);
    // The game object is a singleton, so the stale handle is cleared and not left for later tests.
    game.mPlayer = {};
}
