#include "playerlogic/PlayerIdleState.h"
#include "playerlogic/PlayerRunState.h"

#include "GameClass.h"
#include "GameObject.h"
#include "common/GameWorld.h"
#include "common/StandInState.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "logiccomponents/Health.h"
#include "platform/skeleton/Animation.h"
#include "playerlogic/PlayerInfo.h"
#include "statemachine/Actor.h"
#include "statemachine/StateMachine.h"

#include <SDL.h>
#include <memory>

namespace
{
// The hero in his idle and run states; the states his actions lead to are stand-ins that do nothing.
class PlayerStatesTest : public GameWorld
{
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        Load(HudRecords());
        mHero = Load(HeroRecord());
        mMachine = mHero->GetComponent<Actor>()->mStateMachines.front();
        // The order matters: idle and run are already in the machine, so the first name added here
        // gets index 2, which the test of the missing action relies on.
        for (const char* name :
             {"PlayerSuperHammerHitState", "PlayerTackleState", "PlayerHammerSpinState", "PlayerDeathState"})
            mMachine->AddState(new StandInState(name));
        mInfo = mHero->GetComponent<PlayerInfo>();
        StartLevel();
        Frames(1);
    }

    std::string Current() const { return mMachine->mCurrent != nullptr ? mMachine->mCurrent->mName : ""; }
    // Follows the pointers without checks, so the hero must have an animation playing on his
    // current track.
    std::string Playing() const
    {
        return mHero->GetComponent<SpineAnimation>()->mAnimationState->GetCurrent()->mAnimation->mName;
    }
    // Gives access to the machine's own idle state, whose timers the tests read. The cast is
    // unchecked and relies on the state being there under that name.
    PlayerIdleState& Idle() const
    {
        return *static_cast<PlayerIdleState*>(mMachine->FindState("PlayerIdleState"));
    }
    // Frames until the hero is in the named state, at most limit; the count, or -1.
    int FramesUntil(const char* state, int limit)
    {
        // The state is checked after each frame, so 1 means the first frame was enough; callers
        // test for a count above 0 to know it was reached at all.
        for (int i = 1; i <= limit; ++i)
        {
            Frames(1);
            if (Current() == state)
                return i;
        }
        return -1;
    }

    GameObject* mHero = nullptr;
    StateMachine* mMachine = nullptr;
    PlayerInfo* mInfo = nullptr;
};

TEST_F(PlayerStatesTest, TheHeroRunsAtTheSpeedOfHisEntryAndStandsWhenTheInputStops)
{
    struct Case
    {
        const char* mWhat;
        bool mbWater;
        bool mbSprint;
        bool mbDebuffed;
        bool mbDiagonal;
        Vec2 mStep;
    };
    // The steps add up as a base of 10, or 7.5 in water, plus 10 for a sprint, the sum halved by
    // the debuff. A sprint in water is 7.5 + 10 = 17.5 and a debuffed sprint (10 + 10) / 2 = 10. A
    // diagonal gets the full 10 on both axes, a step of about 14.1.
    const Case cases[] = {
        {"land", false, false, false, false, {10, 0}},
        {"water", true, false, false, false, {7.5f, 0}},
        {"sprint", false, true, false, false, {20, 0}},
        {"sprint in water", true, true, false, false, {17.5f, 0}},
        {"debuffed", false, false, true, false, {5, 0}},
        {"debuffed sprint", false, true, true, false, {10, 0}},
        {"diagonal, not normalised", false, false, false, true, {10, 10}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        // The speed is fixed on entering the run, so a case that began in the middle of one would
        // measure the speed of the case before.
        ASSERT_EQ(Current(), "PlayerIdleState");
        (*GameClass::GetInstance())->mbPlayerInWater = c.mbWater;
        mInfo->mbDebuffed = c.mbDebuffed;
        // Long enough that the debuff cannot run out while the case is measured.
        mInfo->mDebuffDuration = 100.0f;
        PushKey(SDLK_RIGHT, true);
        if (c.mbDiagonal)
            PushKey(SDLK_UP, true);
        if (c.mbSprint)
            PushKey(SDLK_LCTRL, true);
        Frames(5);
        EXPECT_EQ(Current(), "PlayerRunState");
        // Searching backwards from position 0 is a test for a prefix; the rest of the name is left
        // open.
        EXPECT_EQ(Playing().rfind(c.mbWater ? "ZodorRun_Water_" : "ZodorRun_", 0), 0u) << Playing();
        EXPECT_EQ(mHero->GetComponent<SpineAnimation>()->mRelSpeed, c.mbSprint ? 2.0f : 1.0f);
        // The distance is taken over a single frame once the run is under way, so the table holds
        // units per frame.
        const Vec2 before = mHero->mPosition;
        Frames(1);
        EXPECT_FLOAT_EQ(mHero->mPosition.x - before.x, c.mStep.x);
        EXPECT_FLOAT_EQ(mHero->mPosition.y - before.y, c.mStep.y);

        // Releases all the keys a case may have pressed, whichever of them this one used.
        for (SDL_Keycode key : {SDLK_RIGHT, SDLK_UP, SDLK_LCTRL})
            PushKey(key, false);
        Frames(3);
        EXPECT_EQ(Current(), "PlayerIdleState");
        EXPECT_EQ(Playing().rfind(c.mbWater ? "ZodorIddle_Water_" : "ZodorIddle_", 0), 0u) << Playing();
        EXPECT_EQ(mHero->GetComponent<SpineAnimation>()->mRelSpeed, 1.0f)
            << "leaving the run ends the sprint";
        mInfo->mbDebuffed = false;
    }
}

TEST_F(PlayerStatesTest, WaterEnteredWhileRunningSlowsTheHeroOnlyFromTheNextRun)
{
    PushKey(SDLK_LEFT, true);
    Frames(4);
    (*GameClass::GetInstance())->mbPlayerInWater = true;
    float before = mHero->mPosition.x;
    Frames(1);
    // Still the land step of 10, though the hero is in water by now. Left lowers x, hence the
    // reversed subtraction.
    EXPECT_FLOAT_EQ(before - mHero->mPosition.x, 10.0f);
    // Three frames without input take him back to idle, so the next press is a new entry into the
    // run and picks up 7.5.
    PushKey(SDLK_LEFT, false);
    Frames(3);
    PushKey(SDLK_LEFT, true);
    Frames(4);
    before = mHero->mPosition.x;
    Frames(1);
    EXPECT_FLOAT_EQ(before - mHero->mPosition.x, 7.5f);
}

// The timers count only the updates of their own state, from its creation.
TEST_F(PlayerStatesTest, TheHeavyBlowWaitsAFifthOfATenthOfASecond)
{
    // The key is pushed once and stays down. The blow starts some frames later, so the press need
    // not come after the timer has run out.
    PushKey(SDLK_x, true);
    const int frames = FramesUntil("PlayerSuperHammerHitState", 30);
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 6);
}

TEST_F(PlayerStatesTest, TheTackleWaitsThreeTenthsOfASecond)
{
    Frames(14); // about 0.25 s idle
    PushKey(SDLK_c, true);
    // About 17 frames have passed with the one from the setup, or 0.28 s, just short of the wait.
    Frames(2);
    EXPECT_EQ(Current(), "PlayerIdleState");
    PushKey(SDLK_c, false);
    Frames(6);
    // By now about 23 frames, or 0.38 s, are over. The key was released in between because a
    // tackle needs a new press.
    PushKey(SDLK_c, true);
    EXPECT_GT(FramesUntil("PlayerTackleState", 3), 0);
}

TEST_F(PlayerStatesTest, TheSpinWaitsTwoSecondsOnceUnlocked)
{
    mInfo->mbSpinUnlocked = true;
    PushKey(SDLK_v, true);
    // Two seconds are about 120 frames. The key is held all the while, and the margins allow for
    // the setup's frame and the state change.
    const int frames = FramesUntil("PlayerHammerSpinState", 200);
    EXPECT_GE(frames, 118);
    EXPECT_LE(frames, 124);
}

TEST_F(PlayerStatesTest, InWaterOnlyTheHeavyBlowStartsAndALockedSpinNever)
{
    // More than two seconds, so the waits are over and what stops an action below is the water or
    // the lock, not a timer.
    Frames(130);
    (*GameClass::GetInstance())->mbPlayerInWater = true;
    mInfo->mbSpinUnlocked = true;
    PushKey(SDLK_c, true);
    // Stays down for the rest of the test, so the spin is still being asked for when the hero is
    // back on land with the spin locked.
    PushButton(SDL_CONTROLLER_BUTTON_B, true);
    Frames(3);
    EXPECT_EQ(Current(), "PlayerIdleState");
    (*GameClass::GetInstance())->mbPlayerInWater = false;
    mInfo->mbSpinUnlocked = false;
    Frames(3);
    EXPECT_EQ(Current(), "PlayerIdleState") << "the spin is locked, and c was pressed in water";
    (*GameClass::GetInstance())->mbPlayerInWater = true;
    PushButton(SDL_CONTROLLER_BUTTON_X, true);
    Frames(2);
    EXPECT_EQ(Current(), "PlayerSuperHammerHitState");
}

TEST_F(PlayerStatesTest, AnActionTheMachineLacksStillRestartsItsTimer)
{
    // The vector holds plain pointers, so the state is deleted before its entry is erased. The
    // hero is idle at this point, so the machine is not left standing in a deleted state.
    delete mMachine->mStates[2]; // "PlayerSuperHammerHitState"
    mMachine->mStates.erase(mMachine->mStates.begin() + 2);
    Frames(10);
    PushKey(SDLK_x, true);
    Frames(1);
    EXPECT_EQ(Current(), "PlayerIdleState");
    // After some 11 frames the timer would read about 0.18 s. A value below 0.02 is at most one
    // frame, so it was restarted by the failed attempt.
    EXPECT_LT(Idle().mClock.mHammerTimer, 0.02f);
}

TEST_F(PlayerStatesTest, AFrozenHeroDoesNothingUntilTheFreezeEndsAndThenDies)
{
    mInfo->mbFrozen = true;
    PushKey(SDLK_RIGHT, true);
    mHero->GetComponent<Health>()->mHitPoints = 0.0f;
    // Taken before the frozen frames and compared exactly afterwards: the freeze stops the timers
    // too, not just movement and the death check.
    const float timer = Idle().mClock.mSpinTimer;
    Frames(10);
    EXPECT_EQ(Current(), "PlayerIdleState");
    EXPECT_EQ(Idle().mClock.mSpinTimer, timer);
    EXPECT_EQ(mHero->mPosition.x, 0.0f);

    // Running, health gone: the run moves once more and then dies.
    mInfo->mbFrozen = false;
    Frames(3);
    EXPECT_EQ(Current(), "PlayerDeathState");
    EXPECT_GT(mHero->mPosition.x, 0.0f);
}
TEST(PlayerStateCopy, AMachineCopyKeepsEveryStateAndItsSettings)
{
    StateMachine machine;
    auto* idle = new PlayerIdleState("PlayerIdleState");
    // Fills the clock in the order its fields are declared, with the hammer timer first and the
    // spin cooldown last. The values differ, so a field copied into the wrong place would show.
    idle->mClock = {0.5f, 0.1f, 0.25f, 0.4f, 1.5f, 3.0f};
    auto* run = new PlayerRunState("PlayerRunState");
    run->mRunSpeed = 27.5f;
    run->mbSprinting = true;
    run->mClock.mTackleTimer = 0.75f;
    ASSERT_TRUE(machine.AddState(idle));
    ASSERT_TRUE(machine.AddState(run));

    std::unique_ptr<StateMachine> copy(machine.Clone());
    ASSERT_EQ(copy->mStates.size(), 2u);
    // The dynamic cast proves that the copy has the real type; a copy made as a plain base state
    // would give null here.
    auto* idleCopy = dynamic_cast<PlayerIdleState*>(copy->FindState("PlayerIdleState"));
    auto* runCopy = dynamic_cast<PlayerRunState*>(copy->FindState("PlayerRunState"));
    ASSERT_NE(idleCopy, nullptr);
    ASSERT_NE(runCopy, nullptr);
    EXPECT_NE(idleCopy, idle);
    EXPECT_EQ(idleCopy->mClock.mHammerTimer, 0.5f);
    EXPECT_EQ(idleCopy->mClock.mSpinCooldown, 3.0f);
    EXPECT_EQ(runCopy->mRunSpeed, 27.5f);
    EXPECT_TRUE(runCopy->mbSprinting);
    EXPECT_EQ(runCopy->mClock.mTackleTimer, 0.75f);
    // Compares the two machines as wholes, beyond the fields picked out above.
    EXPECT_TRUE(machine.SameSettings(*copy));
}
} // namespace
