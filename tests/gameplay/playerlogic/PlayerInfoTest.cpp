/*
 * Checks how the hero's progress record is saved, copied and reset. The pick-up list goes through
 * JSON in both directions, where a missing key, a null and a wrong type each have a different
 * effect. The other tests cover copying and cloning, then the life cycle from Initialize through
 * timed updates to Shutdown.
 */
#include "playerlogic/PlayerInfo.h"

#include "GameObject.h"
#include "TimeManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
using Names = std::vector<std::string>;

TEST(PlayerInfo, PickedUpObjectsAreReadInPlaceOfTheListAndWrittenAlways)
{
    PlayerInfo info;
    info.Pickable_objects = {"Key1"};
    info.FromJson({{"_type", "PlayerInfo"}});
    EXPECT_EQ(info.Pickable_objects, Names{"Key1"}) << "without the key the list stays";

    info.FromJson({{"Pickable_objects", {"Key2", "Eguzkilore"}}});
    EXPECT_EQ(info.Pickable_objects, (Names{"Key2", "Eguzkilore"})) << "read again, not appended";

    nlohmann::json record;
    info.ToJson(record);
    EXPECT_EQ(record,
              (nlohmann::json{{"_type", "PlayerInfo"}, {"Pickable_objects", {"Key2", "Eguzkilore"}}}));

    // An empty list is written as null, and null reads back as empty.
    info.Pickable_objects.clear();
    // A fresh record, so the null cannot be confused with the array written before.
    record = nlohmann::json();
    info.ToJson(record);
    EXPECT_TRUE(record.at("Pickable_objects").is_null());
    // The leftover entry shows that null empties the list, unlike a missing key, which leaves it
    // alone.
    info.Pickable_objects = {"stale"};
    info.FromJson(record);
    EXPECT_TRUE(info.Pickable_objects.empty());
}

TEST(PlayerInfo, AListOfTheWrongTypeRaisesTheLibrarysErrorAndKeepsTheList)
{
    PlayerInfo info;
    info.Pickable_objects = {"Key1"};
    // The second value starts with a valid string and fails on the number, so the list must not be
    // changed until the whole array has converted.
    for (const nlohmann::json& bad : {nlohmann::json("Key2"), nlohmann::json({"Key2", 3}), nlohmann::json(7)})
    {
        EXPECT_THROW(info.FromJson({{"Pickable_objects", bad}}), nlohmann::json::type_error) << bad;
        EXPECT_EQ(info.Pickable_objects, Names{"Key1"}) << bad;
    }
}

TEST(PlayerInfo, CopyingTakesTheOthersListAndCloningEverything)
{
    PlayerInfo source;
    source.Pickable_objects = {"Key1", "Key2"};
    source.mbSpinUnlocked = true;
    source.mWitchKills = 2;
    PlayerInfo target;
    // The old entry must vanish: CopyFrom replaces the list and does not merge.
    target.Pickable_objects = {"Old"};
    target.CopyFrom(&source);
    EXPECT_EQ(target.Pickable_objects, source.Pickable_objects);
    EXPECT_EQ(source.Pickable_objects, (Names{"Key1", "Key2"})) << "the source is left alone";

    // Clone hands over a raw pointer, which the unique_ptr frees.
    std::unique_ptr<IComp> clone(source.Clone());
    auto* copy = dynamic_cast<PlayerInfo*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Pickable_objects, source.Pickable_objects);
    EXPECT_TRUE(copy->mbSpinUnlocked);
    EXPECT_EQ(copy->mWitchKills, 2);
}

TEST(PlayerInfo, TheDebuffEndsOnceItsDurationHasPassedAndTheLevelEndsThePickUps)
{
    GameObject hero;
    auto* info = new PlayerInfo();
    hero.AttachComponent(info);
    // Both values are set first so that Initialize has something to clear.
    info->mEnemyKills = 4;
    info->mbSpinActive = true;
    info->Initialize();
    EXPECT_EQ(info->mEnemyKills, 0);
    EXPECT_FALSE(info->mbSpinActive);

    (*TimeManager::GetInstance())->mDeltaTime = 0.5;
    info->mbDebuffed = true;
    // Each update adds 0.5 s: six make 3 s, three more 4.5 s, and the tenth reaches 5 s. Had the
    // second debuff restarted the clock, only 2 s would have passed by then.
    for (int i = 0; i < 6; ++i)
        info->Update();
    // A second debuff while one runs keeps the old clock.
    info->mbDebuffed = true;
    for (int i = 0; i < 3; ++i)
        info->Update();
    EXPECT_TRUE(info->mbDebuffed) << "4.5 s";
    info->Update();
    EXPECT_FALSE(info->mbDebuffed) << "5 s";
    EXPECT_EQ(info->mDebuffTimer, 0.0f);
    (*TimeManager::GetInstance())->mDeltaTime = 0.0;

    info->Pickable_objects = {"Key1"};
    info->Shutdown();
    EXPECT_TRUE(info->Pickable_objects.empty());
}
} // namespace
