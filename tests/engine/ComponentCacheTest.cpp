#include "ComponentCache.h"

#include "GameObject.h"
#include "common/TestComponents.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <new>

namespace
{
// Every answer of the cache must be the one GetComponent gives for the list as it stands.
void ExpectSameAnswer(const ComponentCache<BaseBox>& cache, const GameObject& object)
{
    EXPECT_EQ(cache.Get(&object), object.GetComponent<BaseBox>());
}
} // namespace

TEST(ComponentCacheTest, FollowsAddsRemovalsReordersAndOwners)
{
    GameObject object;
    ComponentCache<BaseBox> cache;
    EXPECT_EQ(cache.Get(nullptr), nullptr);
    object.AttachComponent(new OtherComp());
    EXPECT_EQ(cache.Get(&object), nullptr);

    // A subclass counts, as it does for GetComponent.
    auto* derived = static_cast<DerivedBox*>(object.AttachComponent(new DerivedBox()));
    EXPECT_EQ(cache.Get(&object), derived);

    // The first match wins after a reorder.
    auto* base = new BaseBox();
    object.mComponents.insert(object.mComponents.begin(), base);
    base->mOwner = &object;
    EXPECT_EQ(cache.Get(&object), base);
    std::reverse(object.mComponents.begin(), object.mComponents.end());
    EXPECT_EQ(cache.Get(&object), derived);

    object.RemoveComponent(derived);
    EXPECT_EQ(cache.Get(&object), base);
    object.RemoveComponent(base);
    EXPECT_EQ(cache.Get(&object), nullptr);

    // Asked for another object, it answers for that one; a copy answers afresh too.
    GameObject other;
    auto* theirs = static_cast<BaseBox*>(other.AttachComponent(new BaseBox()));
    EXPECT_EQ(cache.Get(&other), theirs);
    const ComponentCache<BaseBox> copy = cache;
    EXPECT_EQ(copy.Get(&object), nullptr);
    EXPECT_EQ(copy.Get(&other), theirs);
}

TEST(ComponentCacheTest, AComponentReplacedAtTheSameAddressIsLookedAtAgain)
{
    // Freed and reused memory: the same pointer now holds a component of another class.
    alignas(DerivedBox) alignas(OtherComp) unsigned char storage[sizeof(DerivedBox) + sizeof(OtherComp)];
    GameObject object;
    IComp* first = new (storage) OtherComp();
    object.mComponents.push_back(first);
    ComponentCache<BaseBox> cache;
    ExpectSameAnswer(cache, object);
    EXPECT_EQ(cache.Get(&object), nullptr);

    first->~IComp();
    IComp* second = new (storage) DerivedBox();
    object.mComponents[0] = second;
    ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));
    ExpectSameAnswer(cache, object);
    EXPECT_NE(cache.Get(&object), nullptr);

    object.mComponents.clear();
    second->~IComp();
}

TEST(ComponentCacheTest, LongListsAnswerAsGetComponent)
{
    GameObject object;
    for (int i = 0; i < 20; ++i)
        object.mComponents.push_back(new OtherComp());
    auto* derived = new DerivedBox();
    object.mComponents.push_back(derived);
    ComponentCache<BaseBox> cache;
    EXPECT_EQ(cache.Get(&object), derived);
    object.mComponents.pop_back();
    delete derived;
    EXPECT_EQ(cache.Get(&object), nullptr);
}
