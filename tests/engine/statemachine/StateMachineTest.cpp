/*
 * Tests a StateMachine on its own, with no Actor or manager driving it: adding and finding states,
 * ownership, cloning and comparing settings. AddState hands a state to the machine, which from
 * then on deletes it, while a rejected state stays with the caller. Clone follows the same
 * ownership, since a copy holds its own states and its pointers refer to those.
 */
#include "ProbeStates.h"

#include <gtest/gtest.h>

class StateMachineTest : public ::testing::Test
{
protected:
    void SetUp() override { probe::RegisterStates(); }
};

TEST_F(StateMachineTest, AddStateKeepsOneStatePerNameAndLeavesRejectsWithTheCaller)
{
    StateMachine machine;
    ProbeIdle* idle = probe::Add<ProbeIdle>(&machine);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->mMachine, &machine);

    EXPECT_FALSE(machine.AddState(nullptr));
    // Lives on the stack, so a machine that took it would later delete memory that was never
    // allocated with new. The null mMachine shows that it was not taken.
    ProbeRun sameName("ProbeIdle");
    EXPECT_FALSE(machine.AddState(&sameName));
    EXPECT_EQ(sameName.mMachine, nullptr);
    EXPECT_FALSE(machine.AddState(idle)); // already in: must not be taken twice
    EXPECT_EQ(machine.mStates.size(), 1u);
}

TEST_F(StateMachineTest, FindStateIsExactAndNullSafe)
{
    StateMachine machine;
    ProbeIdle* idle = probe::Add<ProbeIdle>(&machine);
    EXPECT_EQ(machine.FindState("ProbeIdle"), idle);
    EXPECT_EQ(machine.FindState("probeidle"), nullptr);
    EXPECT_EQ(machine.FindState("ProbeIdle "), nullptr);
    EXPECT_EQ(machine.FindState(nullptr), nullptr);
}

TEST_F(StateMachineTest, StateConstructionAndCopy)
{
    ProbeIdle unnamed(nullptr);
    EXPECT_EQ(unnamed.mName, "unnamed");

    StateMachine machine;
    ProbeIdle* idle = probe::Add<ProbeIdle>(&machine);
    // A copy keeps the name but starts detached and with zero time, so the 3 seconds set here must
    // not carry over.
    idle->mTimeInState = 3.0f;
    State* copy = idle->Clone();
    EXPECT_EQ(copy->mName, "ProbeIdle");
    EXPECT_EQ(copy->mMachine, nullptr);
    EXPECT_EQ(copy->mActor, nullptr);
    EXPECT_EQ(copy->mTimeInState, 0.0f);
    delete copy;
}

TEST_F(StateMachineTest, DestructorDeletesEveryState)
{
    const int before = probe::Live();
    {
        StateMachine machine;
        probe::Add<ProbeIdle>(&machine);
        probe::Add<ProbeRun>(&machine);
        EXPECT_EQ(probe::Live(), before + 2);
    }
    EXPECT_EQ(probe::Live(), before);
}

TEST_F(StateMachineTest, CloneCopiesEveryStateAndMapsPointersToTheCopies)
{
    const int before = probe::Live();
    {
        StateMachine machine;
        machine.mName = "Legs";
        ProbeIdle* idle = probe::Add<ProbeIdle>(&machine);
        ProbeAttack* attack = probe::Add<ProbeAttack>(&machine);
        ProbeRun* run = probe::Add<ProbeRun>(&machine);
        run->mSpeed = 7.0f;
        // The three pointers aim at three different states, at indices 0, 2 and 1, so a mix-up
        // between them or a pointer left at the original shows.
        machine.mCurrent = idle;
        machine.mNext = run;
        machine.mInitial = attack;

        StateMachine* copy = machine.Clone();
        EXPECT_NE(copy->mId, machine.mId);
        EXPECT_EQ(copy->mName, "Legs");
        EXPECT_EQ(copy->mActor, nullptr);
        ASSERT_EQ(copy->mStates.size(), 3u);
        EXPECT_EQ(copy->mStates[0]->mName, "ProbeIdle");
        EXPECT_EQ(copy->mStates[2]->mName, "ProbeRun");
        EXPECT_NE(copy->mStates[0], idle);
        EXPECT_EQ(copy->mCurrent, copy->mStates[0]);
        EXPECT_EQ(copy->mInitial, copy->mStates[1]);
        EXPECT_EQ(copy->mNext, copy->mStates[2]);
        EXPECT_EQ(copy->mStates[2]->mMachine, copy);
        EXPECT_EQ(static_cast<ProbeRun*>(copy->mStates[2])->mSpeed, 7.0f);
        EXPECT_TRUE(copy->SameSettings(machine));
        // One differing setting in one state, 8 against 7, is enough to break the match, so the
        // comparison reaches into the states.
        static_cast<ProbeRun*>(copy->mStates[2])->mSpeed = 8.0f;
        EXPECT_FALSE(copy->SameSettings(machine));
        delete copy;
    }
    EXPECT_EQ(probe::Live(), before);
}

TEST_F(StateMachineTest, StateThatGivesNoCopyIsReported)
{
    StateMachine machine;
    machine.mName = "Legs";
    probe::Add<ProbeIdle>(&machine);
    // ProbeFrozen's Clone returns null, so the copy ends with one state and the initial state has
    // no counterpart in it. The pointer must then become null, not keep pointing into the
    // original.
    machine.mInitial = probe::Add<ProbeFrozen>(&machine);

    testing::internal::CaptureStderr();
    StateMachine* copy = machine.Clone();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Legs"), std::string::npos) << err;
    EXPECT_NE(err.find("ProbeFrozen"), std::string::npos) << err;
    ASSERT_EQ(copy->mStates.size(), 1u);
    EXPECT_EQ(copy->mInitial, nullptr);
    EXPECT_FALSE(copy->SameSettings(machine));
    delete copy;
}
