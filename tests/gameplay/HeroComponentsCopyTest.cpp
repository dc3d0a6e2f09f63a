// The hero's, the HUD's and the camera's components and states through the editor's copy paths: a clone
// and a copy carry every saved field, and compare equal to their source.
#include "ComponentList.h"
#include "Factory.h"
#include "IComp.h"
#include "playerlogic/PlayerIdleState.h"
#include "playerlogic/PlayerRunState.h"
#include "statemachine/StateManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
// Starts from an empty object, so the result holds just what ToJson writes. Comparing it with a
// whole record then catches an extra member as well as a missing one.
nlohmann::json Saved(IComp& component)
{
    nlohmann::json record = nlohmann::json::object();
    component.ToJson(record);
    return record;
}

TEST(HeroComponentsCopy, ClonesAndCopiesKeepEverySavedField)
{
    InstallComponentList();
    Factory& factory = **Factory::GetInstance();
    factory.RegisterAllComponents();
    // The hook is set through a static call and would outlast this test, so it is cleared once the
    // types are registered.
    Factory::SetComponentRegistration(nullptr);
    // A record with nothing but "_type" demands that ToJson adds no other member. The numbers,
    // such as 0.25 and 700.0, are exact in binary and survive a pass through float; 0.1 would come
    // back as about 0.100000001 and break the exact comparison.
    const nlohmann::json records[] = {
        {{"_type", "Health"}},
        {{"_type", "PlayerInfo"}, {"Pickable_objects", {"Key1", "Eguzkilore"}}},
        {{"_type", "PlayerMovement"}},
        {{"_type", "AnimationChange"}},
        {{"_type", "PlayerAnimationChange"}},
        {{"_type", "HealthBar"}},
        {{"_type", "CompanionBar"}},
        {{"_type", "FaceSprite"}},
        {{"_type", "CameraJoint"},
         {"end_joint", {{"x", 1.5}, {"y", 2.0}}},
         {"init_joint", {{"x", -3.0}, {"y", 4.0}}},
         {"scale_speed", 0.25},
         {"move_speed", 0.5},
         {"range", 700.0},
         {"scalar", 1.5},
         {"multiple_joints", true},
         {"cinematic", true}},
        {{"_type", "Paralax"}, {"range", {{"x", 300.0}, {"y", 200.0}}}, {"paralax_speed", 1.5}},
        {{"_type", "DestroyObjectTime"}},
        {{"_type", "DissapearOvertime"},
         {"mTotalTime", 2.5},
         {"mbFadeOut", true},
         {"fade_after_time", true},
         {"timer_before_fade", 0.75}},
        {{"_type", "DustRockLogic"}},
        {{"_type", "DeathParticles"}},
        {{"_type", "HitEffects"}},
        {{"_type", "SFXMusicLogic"}},
        {{"_type", "SFXPlayerLogic"}},
    };
    for (const nlohmann::json& record : records)
    {
        const std::string type = record["_type"];
        std::unique_ptr<IComp> source(factory.Create(type));
        ASSERT_NE(source, nullptr) << type;
        source->FromJson(record);
        // Checks reading and writing first, so that a mismatch further down points to Clone or
        // CopyFrom.
        EXPECT_EQ(Saved(*source), record) << type << ": everything read is written back";

        std::unique_ptr<IComp> clone(source->Clone());
        ASSERT_NE(clone, nullptr) << type;
        EXPECT_TRUE(clone->IsSameType(source.get())) << type;
        EXPECT_EQ(Saved(*clone), record) << type;
        EXPECT_TRUE(clone->Equals(source.get())) << type;

        // Unlike Clone, CopyFrom writes into a component that already exists. A fresh one holds
        // its defaults, so the record's values must come from the source.
        std::unique_ptr<IComp> target(factory.Create(type));
        target->CopyFrom(source.get());
        EXPECT_EQ(Saved(*target), record) << type;
        EXPECT_TRUE(target->Equals(source.get())) << type;
    }
}

TEST(HeroComponentsCopy, TheRestingStatesCloneTheirTimersAndCooldowns)
{
    PlayerRunState run("PlayerRunState");
    run.mClock.mSpinTimer = 1.25f;
    run.mClock.mTackleCooldown = 0.3f;
    run.mRunSpeed = 7.5f;
    run.mbSprinting = true;
    std::unique_ptr<State> clone(run.Clone());
    // If Clone returned another class the cast would give null, and the assertion stops the test
    // before the fields are read.
    auto* copy = dynamic_cast<PlayerRunState*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->mName, "PlayerRunState");
    EXPECT_EQ(copy->mClock.mSpinTimer, 1.25f);
    EXPECT_EQ(copy->mClock.mTackleCooldown, 0.3f);
    EXPECT_EQ(copy->mRunSpeed, 7.5f);
    EXPECT_TRUE(copy->mbSprinting);
    // The clone belongs to no machine; the source was never added to one here either.
    EXPECT_EQ(copy->mMachine, nullptr);

    PlayerIdleState idle("PlayerIdleState");
    idle.mClock.mHammerTimer = 0.5f;
    std::unique_ptr<State> idleClone(idle.Clone());
    EXPECT_EQ(dynamic_cast<PlayerIdleState*>(idleClone.get())->mClock.mHammerTimer, 0.5f);
    // Asked through the base pointer, the clone still reports its own state type.
    EXPECT_EQ(idleClone->RegisterType()->mName, "PlayerIdleState");
}
} // namespace
