/*
 * Feeds key, button and stick events to a loaded hero, steps the game by whole frames and reads
 * the outcome from plain fields of his movement component, his state machine and the audio, menu
 * and game-state singletons. The order is the same throughout: push the input or set a flag, run
 * at least one frame, then check, since a pushed event does nothing visible until a frame has
 * handled it. Keys stay down until a release is pushed, so cases that share a world have to undo
 * their own input. The last test does without the HUD, to show which parts of the hero depend on
 * it.
 */
#include "playerlogic/PlayerMovement.h"

#include "GameClass.h"
#include "GameObject.h"
#include "audio/AudioManager.h"
#include "common/GameWorld.h"
#include "common/StandInState.h"
#include "graphics/Sprite.h"
#include "graphics/text/TextComp.h"
#include "level/GameStateManager.h"
#include "menulogic/MenuBoxLogic.h"
#include "menulogic/MenuCursorLogic.h"
#include "menulogic/MenuManager.h"
#include "physics/BoxCollider.h"
#include "statemachine/Actor.h"
#include "statemachine/State.h"
#include "statemachine/StateMachine.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace
{
class PlayerMovementTest : public GameWorld
{
protected:
    // The HUD goes in before the hero: a hero loaded without it raises assertions, as the last
    // test shows. The level is started and one frame run, so tests begin with a state machine that
    // is already going.
    void SetUp() override
    {
        GameWorld::SetUp();
        Load(HudRecords());
        mHero = Load(HeroRecord());
        mMovement = mHero->GetComponent<PlayerMovement>();
        mMachine = mHero->GetComponent<Actor>()->mStateMachines.front();
        StartLevel();
        Frames(1);
    }

    // Pushes the events without running a frame, so keys given together are seen together, as the
    // diagonal and cancelling cases need.
    void Hold(const std::vector<SDL_Keycode>& keys, bool down)
    {
        for (SDL_Keycode key : keys)
            PushKey(key, down);
    }

    // A "Cursor" with its logic and a "ResumeBox" whose box has an outline object.
    MenuCursorLogic* MakePauseMenu(bool resumeHasBox = true)
    {
        GameObject* cursor = Load(Object("Cursor", "HUD", {0, 0}, nlohmann::json::array()));
        auto* logic = new MenuCursorLogic();
        cursor->AddComponent(logic);
        GameObject* outline = Load(Object("OutResume", "HUD", {100, 200}, nlohmann::json::array()));
        GameObject* resume = Load(Object("ResumeBox", "HUD", {100, 200}, nlohmann::json::array()));
        // Without a box on "ResumeBox" the pause has to take its starting box from the menu
        // manager; the outline object is loaded either way.
        if (resumeHasBox)
        {
            auto* box = new MenuBoxLogic();
            // The box refers to its outline by handle. The cursor's place beside the box is worked
            // out from this object.
            box->mOuterObject = outline->GetHandle();
            resume->AddComponent(box);
        }
        return logic;
    }

    // Nothing here deletes the state. The returned pointer lets a test name it as the next state
    // or compare it with the current one.
    State* AddState(const char* name)
    {
        auto* state = new StandInState(name);
        EXPECT_TRUE(mMachine->AddState(state));
        return state;
    }

    GameObject* mHero = nullptr;
    PlayerMovement* mMovement = nullptr;
    StateMachine* mMachine = nullptr;
};

// Compares each axis within 0.001, enough for the rounding of a normalised diagonal or a scaled
// stick value.
void ExpectVec(const Vec2& actual, Vec2 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST_F(PlayerMovementTest, ArrowKeysAndTheStickMakeTheMoveInputAndTheFacing)
{
    // One over the square root of two. With up and left held the input stays (-1, 1), of length
    // 1.41, while the facing is scaled to length 1.
    constexpr float kDiagonal = 0.70710678f;
    struct Case
    {
        const char* mWhat;
        std::vector<SDL_Keycode> mKeys;
        Vec2 mStick; // raw axis values
        Vec2 mInput;
        Vec2 mFacing;
    };
    // Up is +1 in the game but negative on the SDL stick axis, so a raw y of -32768 is expected as
    // +1. A raw x of 16384 is half of the range and gives 0.5, while 3000 is about 0.09 and falls
    // in the dead zone.
    const std::vector<Case> cases = {
        {"left", {SDLK_LEFT}, {}, {-1, 0}, {-1, 0}},
        {"up and left", {SDLK_UP, SDLK_LEFT}, {}, {-1, 1}, {-kDiagonal, kDiagonal}},
        {"left and right cancel, facing stays", {SDLK_LEFT, SDLK_RIGHT}, {}, {0, 0}, {0, 1}},
        {"up and down cancel", {SDLK_UP, SDLK_DOWN, SDLK_RIGHT}, {}, {1, 0}, {1, 0}},
        {"down", {SDLK_DOWN}, {}, {0, -1}, {0, -1}},
        {"half a stick", {}, {16384, 0}, {0.5f, 0}, {1, 0}},
        {"the stick wins over keys", {SDLK_LEFT}, {0, -32768}, {0, 1}, {0, 1}},
        {"inside the dead zone the keys count", {SDLK_LEFT}, {3000, 0}, {-1, 0}, {-1, 0}},
        {"nothing keeps the facing", {}, {}, {0, 0}, {0, 1}},
    };
    for (const Case& c : cases)
    {
        // Each case starts facing up, so an expected facing of (0, 1) without any input proves
        // that the facing was kept and not left over from the case before.
        mMovement->mFacing = {0.0f, 1.0f};
        Hold(c.mKeys, true);
        PushAxis(SDL_CONTROLLER_AXIS_LEFTX, static_cast<int>(c.mStick.x));
        PushAxis(SDL_CONTROLLER_AXIS_LEFTY, static_cast<int>(c.mStick.y));
        Frames(1);
        ExpectVec(mMovement->mMoveInput, c.mInput, c.mWhat);
        ExpectVec(mMovement->mFacing, c.mFacing, c.mWhat);
        // Keys and axes are returned to rest and a frame is run, otherwise this case's input would
        // mix with the next one's.
        Hold(c.mKeys, false);
        PushAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
        PushAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
        Frames(1);
    }
}

TEST_F(PlayerMovementTest, ALockKeepsTheLastInputAndHoldsDamageUntilReleased)
{
    AddState("PlayerDamaged");
    PushKey(SDLK_RIGHT, true);
    // This frame makes right the last input before the lock, the value that has to survive it.
    Frames(1);
    mMovement->mbInputLocked = true;
    // The keys change under the lock: right goes up and up goes down. Input that was still being
    // read would turn (1, 0) into (0, 1).
    PushKey(SDLK_RIGHT, false);
    PushKey(SDLK_UP, true);
    mMovement->mbDamageRequested = true;
    Frames(3);
    ExpectVec(mMovement->mMoveInput, {1, 0}, "locked");
    ExpectVec(mMovement->mFacing, {1, 0}, "locked");
    EXPECT_TRUE(mMovement->mbDamageRequested);
    EXPECT_EQ(mMachine->mCurrent->mName, "PlayerRunState");

    mMovement->mbInputLocked = false;
    // After the release the waiting request is taken and the machine reaches "PlayerDamaged". The
    // up key, held since the lock, now sets the facing.
    Frames(2);
    EXPECT_FALSE(mMovement->mbDamageRequested);
    EXPECT_EQ(mMachine->mCurrent->mName, "PlayerDamaged");
    ExpectVec(mMovement->mFacing, {0, 1}, "unlocked");
}

TEST_F(PlayerMovementTest, TheDeathStateKeepsADamageRequestPendingForGood)
{
    State* death = AddState("PlayerDeathState");
    // The damaged state is present on purpose, so the request cannot be pending merely because its
    // target is missing.
    AddState("PlayerDamaged");
    // Writing the next state directly takes the hero into death without having to drain his
    // health.
    mMachine->mNext = death;
    Frames(1);
    mMovement->mbDamageRequested = true;
    Frames(5);
    EXPECT_TRUE(mMovement->mbDamageRequested);
    EXPECT_EQ(mMachine->mCurrent, death);
    EXPECT_EQ(mMovement->mCurrentState, death);
}

TEST_F(PlayerMovementTest, SpeedsFollowTheWaterAndTheCombatTextIsSet)
{
    // Land speeds first. In water both fall to three quarters: 10 becomes 7.5 and 20 becomes 15,
    // from the first frame after the flag is set.
    EXPECT_EQ(gPlayerRunSpeed, 10.0f);
    EXPECT_EQ(gPlayerLungeSpeed, 20.0f);
    (*GameClass::GetInstance())->mbPlayerInWater = true;
    Frames(1);
    EXPECT_EQ(gPlayerRunSpeed, 7.5f);
    EXPECT_EQ(gPlayerLungeSpeed, 15.0f);
    const TextComp* text = Find("CombatType")->GetComponent<TextComp>();
    EXPECT_EQ(text->mDisplayText, "COMBAT TYPE : 1");
    EXPECT_EQ(text->mTextColor, (Color{0.0f, 1.0f, 1.0f, 1.0f}));
}

TEST_F(PlayerMovementTest, KFlipsTheGhostFlagOfTheHerosCollider)
{
    const BoxCollider* collider = mHero->GetComponent<BoxCollider>();
    PushKey(SDLK_k, true);
    Frames(3);
    EXPECT_TRUE(collider->ghost) << "once per press";
    // The release gets a frame of its own, so the second push counts as a new press and flips the
    // flag back.
    PushKey(SDLK_k, false);
    Frames(1);
    PushKey(SDLK_k, true);
    Frames(1);
    EXPECT_FALSE(collider->ghost);
}

TEST_F(PlayerMovementTest, EscapeOpensThePauseOnceAndClosingGivesTheMusicItsVolumeBack)
{
    MenuCursorLogic* cursor = MakePauseMenu();
    AudioManager& audio = **AudioManager::GetInstance();
    // Opening the menu divides the volume by five: 0.6 becomes 0.12.
    audio.mMusicVolume = 0.6f;
    PushKey(SDLK_ESCAPE, true);
    Frames(1);
    EXPECT_TRUE(mMovement->mbPauseMenuOpen);
    EXPECT_TRUE((*GameStateManager::GetInstance())->mbMenuMode);
    EXPECT_FLOAT_EQ(audio.mMusicVolume, 0.12f);
    EXPECT_TRUE(Find("FondoController")->GetComponent<Sprite>()->mbVisible);
    EXPECT_FALSE((*MenuManager::GetInstance())->mbMenuClosed);
    // Stops the test here if no box was chosen, because the next check goes through the pointer.
    ASSERT_NE(cursor->mCurrentBox, nullptr);
    EXPECT_EQ(cursor->mCurrentBox->GetOwner(), Find("ResumeBox"));
    // Beside the outline: its x, half its width and 25 more.
    ExpectVec(Find("Cursor")->mPosition, {100 + 50 + 25, 200}, "cursor");

    // Pressing again, by key or button, while the menu is open divides nothing further.
    for (int i = 0; i < 3; ++i)
    {
        // Both inputs are released for a frame before they are pushed again, which makes each
        // round a fresh press of key and button.
        PushKey(SDLK_ESCAPE, false);
        PushButton(SDL_CONTROLLER_BUTTON_START, false);
        Frames(1);
        PushKey(SDLK_ESCAPE, true);
        PushButton(SDL_CONTROLLER_BUTTON_START, true);
        Frames(1);
    }
    // One more division would have left 0.024.
    EXPECT_FLOAT_EQ(audio.mMusicVolume, 0.12f);

    mMovement->ClosePauseMenu();
    EXPECT_FALSE(mMovement->mbPauseMenuOpen);
    EXPECT_EQ(audio.mMusicVolume, 0.6f);
    // Closing a menu that is already shut must leave the volume alone; scaling it up again would
    // give 3.0.
    mMovement->ClosePauseMenu();
    EXPECT_EQ(audio.mMusicVolume, 0.6f);
}

TEST_F(PlayerMovementTest, StartOpensThePauseAndALevelEndingWhileOpenRestoresTheMusic)
{
    MakePauseMenu(false);
    auto* start = new MenuBoxLogic();
    // An active box in the manager's list is what the pause falls back on when "ResumeBox" has
    // none.
    start->mActive = true;
    GameObject* box = Load(Object("Start", "HUD", {0, 0}, nlohmann::json::array()));
    box->AddComponent(start);
    (*MenuManager::GetInstance())->mBoxes.push_back(start);
    AudioManager& audio = **AudioManager::GetInstance();
    audio.mMusicVolume = 0.5f;
    PushButton(SDL_CONTROLLER_BUTTON_START, true);
    Frames(1);
    ASSERT_TRUE(mMovement->mbPauseMenuOpen);
    EXPECT_EQ(Find("Cursor")->GetComponent<MenuCursorLogic>()->mCurrentBox, start)
        << "without a box on \"ResumeBox\" the manager's starting box";
    EXPECT_EQ(Find("Cursor")->mPosition, Vec2(0, 0)) << "a box without an outline leaves the cursor";

    // The hero is shut down with the menu still open and without a call to ClosePauseMenu, so his
    // own shutdown has to give the volume back.
    mHero->Shutdown();
    EXPECT_EQ(audio.mMusicVolume, 0.5f);
}

TEST_F(PlayerMovementTest, AMenuThatTookTheInputOrAMissingCursorKeepsThePauseShut)
{
    AudioManager& audio = **AudioManager::GetInstance();
    audio.mMusicVolume = 0.5f;
    // No cursor is loaded yet. The press has to log the failed check and leave menu mode and
    // volume as they were, not open the menu halfway.
    PushKey(SDLK_ESCAPE, true);
    Frames(1);
    EXPECT_FALSE(mMovement->mbPauseMenuOpen);
    EXPECT_FALSE((*GameStateManager::GetInstance())->mbMenuMode);
    EXPECT_EQ(audio.mMusicVolume, 0.5f);
    EXPECT_TRUE(std::any_of(Asserts().begin(), Asserts().end(),
                            [](const std::string& t)
                            { return t.find("cursor != nullptr") != std::string::npos; }));

    // With a cursor in place the missing-cursor check can no longer be the cause, so it is the
    // manager's handled flag that keeps the menu shut.
    MakePauseMenu();
    PushKey(SDLK_ESCAPE, false);
    Frames(1);
    (*MenuManager::GetInstance())->mbHandledThisFrame = true;
    PushKey(SDLK_ESCAPE, true);
    Frames(1);
    EXPECT_FALSE(mMovement->mbPauseMenuOpen);
    EXPECT_FALSE((*MenuManager::GetInstance())->mbHandledThisFrame) << "cleared at the end of the frame";
}

using BareHeroTest = GameWorld;

// The alias gives the suite its own name on the plain world, whose setup loads no HUD. Failed
// checks are collected as text, so the test can look for their expressions and carry on to the
// movement.
TEST_F(BareHeroTest, AHeroWithoutItsHudObjectsIsReportedAndStillMoves)
{
    GameObject* hero = Load(HeroRecord());
    StartLevel();
    for (const char* expression : {"CombatText() != nullptr", "ControllerBackground() != nullptr"})
        EXPECT_TRUE(std::any_of(Asserts().begin(), Asserts().end(),
                                [&](const std::string& t)
                                { return t.find(expression) != std::string::npos; }))
            << expression;
    PushKey(SDLK_RIGHT, true);
    Frames(5);
    EXPECT_GT(hero->mPosition.x, 0.0f);
}
} // namespace
