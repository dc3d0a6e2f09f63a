// The menu manager: linking, the menu functions, sub-menus, the pause menu and what the menus remember.

#include "MenuFixture.h"
#include "common/TestComponents.h"

#include <functional>

namespace
{
// Adds a complete pause menu to the fixture, along with a hero who opens it. The hero's part runs
// in the logic pass and the menu's part in the menu pass, so these tests also cover which of the
// two gets a key press.
class MenuManagerTest : public MenuFixture
{
protected:
    // Box gives the outline the same visibility as the text, so a box from this spec starts with
    // both hidden.
    BoxSpec Hidden(int function, const std::string& up = "None", const std::string& down = "None")
    {
        BoxSpec spec;
        spec.mFunction = function;
        spec.mUp = up;
        spec.mDown = down;
        spec.mTextVisible = false;
        return spec;
    }

    // The world's pause menu, hidden until the hero opens it, and a stand-in for the hero's pause input
    // doing what his movement does when Escape or START is pressed.
    void PauseMenu()
    {
        GameObject& hero = Add("player", {0, 0}, {1, 1}, nlohmann::json::array());
        // The probe's callback runs in the logic pass, after the menu pass of the same frame,
        // which is the order HeroPauseInput depends on.
        auto* input = static_cast<ProbeLogic*>(hero.AttachComponent(new ProbeLogic()));
        input->mOnUpdate = [this](ProbeLogic*) { HeroPauseInput(); };
        Plain("FondoController", false);
        Plain("MusicBar", false);
        // Down from ResumeBox leads to Music, then MusicCursor, then Quit, and the up links lead
        // back the same way. The third stop is a volume knob, linked by name just like a box.
        BoxSpec resume = Hidden(kMenuUnPause, "None", "Music");
        resume.mActive = true;
        Box("ResumeBox", {0, 200}, resume);
        BoxSpec music = Hidden(kMenuOnOff, "ResumeBox", "MusicCursor");
        music.mOnOff = true;
        Box("Music", {0, 100}, music);
        Knob("MusicCursor", kVolumeMusic, 100.0f, 0.0f, "Music", "Quit", 0.0f);
        // Knob has no argument for visibility, so the knob is hidden after it is made. The toggle
        // flips what it finds, so everything in the menu has to start hidden.
        SpriteOf("MusicCursor")->mbVisible = false;
        Box("Quit", {0, -100}, Hidden(kMenuExitMenu, "MusicCursor"));
        BoxSpec yes = Hidden(kMenuChangeLevel);
        yes.mRight = "ExitNo";
        Box("ExitYes", {-100, -200}, yes);
        BoxSpec no = Hidden(kMenuExitMenu);
        no.mLeft = "ExitYes";
        Box("ExitNo", {100, -200}, no);
        Add("ExitMessage", {0, 0}, {1, 1}, nlohmann::json::array({TextRecord("Quit?", false)}));
        Cursor();
        SpriteOf("Cursor")->mbVisible = false;
        // Menu mode is off here, so this frame skips the menu pass and lets the new objects run
        // one logic pass before a test opens the menu.
        Frame();
    }

    void HeroPauseInput()
    {
        // Either key counts on the frame it goes down, not while it is held. When the menu pass
        // has already used the press, mbHandledThisFrame is set and the hero leaves it alone;
        // otherwise one Escape would close the menu and open it again.
        const bool pressed =
            Input().IsKeyTriggered(InputHandler::KeySlot(SDLK_ESCAPE)) || Input().IsButtonTriggered(6);
        if (!pressed || Menus().mbHandledThisFrame)
            return;
        // The division comes before the check for an open menu, so a press that gets through while
        // the menu is open dims the music once more: 0.5 becomes 0.1, then 0.02.
        Audio().mMusicVolume /= 5.0f;
        if (mbHeroPauseOpen)
            return;
        mbHeroPauseOpen = true;
        States().mbMenuMode = true;
        SpriteOf("FondoController")->mbVisible = true;
        Menus().mbMenuClosed = false;
        // The current box has to be set before PlaceCursor, which puts the cursor on it.
        CursorLogic()->mCurrentBox = BoxOf("ResumeBox");
        CursorLogic()->PlaceCursor();
        // Flips visibility instead of setting it, so it must run once per opening; the early
        // return above keeps a second press from flipping the menu back.
        Menus().TogglePauseMenu();
        Menus().mbHandledThisFrame = true;
    }

    // Takes one sample of each kind of object: backdrop, box text, outline, knob, bar and cursor.
    bool PauseShown() const
    {
        return SpriteOf("FondoController")->mbVisible && TextOf("ResumeBox")->mbTextVisible &&
               SpriteOf("OutResumeBox")->mbVisible && SpriteOf("MusicCursor")->mbVisible &&
               SpriteOf("MusicBar")->mbVisible && SpriteOf("Cursor")->mbVisible;
    }
    // Not the opposite of PauseShown: a menu that is half toggled fails both checks.
    bool PauseHidden() const
    {
        return !SpriteOf("FondoController")->mbVisible && !TextOf("ResumeBox")->mbTextVisible &&
               !SpriteOf("OutResumeBox")->mbVisible && !SpriteOf("MusicCursor")->mbVisible &&
               !SpriteOf("MusicBar")->mbVisible && !SpriteOf("Cursor")->mbVisible;
    }

    // Returns void because ASSERT_TRUE needs that. A failure ends this helper but not the calling
    // test.
    void OpenPause()
    {
        Tap(SDLK_ESCAPE);
        ASSERT_TRUE(States().mbMenuMode);
    }
    // The hero's movement clears its own flag when the menu resumes the game.
    void ClosedByTheMenu() { mbHeroPauseOpen = false; }

    // Stands for the hero's own idea of whether the pause is open. The menu does not touch it, so
    // a test must clear it before the hero can open the menu again.
    bool mbHeroPauseOpen = false;
};

// Opens the same pause menu once per way of closing it, and expects the volume from before the
// pause each time with nothing left stored in the manager.
TEST_F(MenuManagerTest, PauseOpensDimmedAndEveryWayOfClosingRestoresTheMusic)
{
    struct Way
    {
        const char* mName;
        std::function<void()> mClose;
    };
    const Way ways[] = {
        {"Escape", [this] { Tap(SDLK_ESCAPE); }},
        {"START",
         [this]
         {
             PushButton(6, true);
             Frame();
             PushButton(6, false);
             Frame();
         }},
        {"Return on ResumeBox",
         [this]
         {
             Tap(SDLK_RETURN);
             Frames(4);
         }},
        {"back to the title",
         [this]
         {
             // ChangeLevel picks its target from the name of the cursor's current box, so the
             // cursor is put on ExitYes before the direct call.
             CursorLogic()->mCurrentBox = BoxOf("ExitYes");
             MenuManager::ChangeLevel();
         }},
        {"the level ends", [this] { ResetLevel(); }},
    };
    for (const Way& way : ways)
    {
        SCOPED_TRACE(way.mName);
        // The way before may have left its level half closed, so a new one is built. The hero's
        // flag and the volume outlive ResetLevel and are set again by hand.
        ResetLevel();
        mbHeroPauseOpen = false;
        Audio().mMusicVolume = 0.6f;
        PauseMenu();
        ASSERT_TRUE(PauseHidden());
        OpenPause();
        EXPECT_TRUE(PauseShown());
        EXPECT_EQ(CurrentName(), "ResumeBox");
        // The hero divides by five: 0.6 / 5 = 0.12 is what plays, while ChannelVolume still
        // answers 0.6.
        EXPECT_FLOAT_EQ(Audio().mMusicVolume, 0.12f);
        EXPECT_FLOAT_EQ(Menus().ChannelVolume(kVolumeMusic), 0.6f) << "the menus show the game's volume";
        way.mClose();
        EXPECT_FLOAT_EQ(Audio().mMusicVolume, 0.6f);
        EXPECT_FALSE(Menus().IsPauseVolumeStored());
    }
}

TEST_F(MenuManagerTest, ResumingHidesThePauseMenuAndLeavesMenuMode)
{
    Audio().mMusicVolume = 0.5f;
    PauseMenu();
    OpenPause();
    // A second Escape resumes; the hero does not see it, since the menu took the input.
    PushKey(SDLK_ESCAPE, true);
    // A single frame with the key still down, so the checks below see the state right after the
    // menu pass took the press and the hero had his turn.
    Frame();
    EXPECT_TRUE(PauseHidden());
    EXPECT_FALSE(States().mbMenuMode);
    EXPECT_TRUE(Menus().mbMenuClosed);
    EXPECT_TRUE(mbHeroPauseOpen) << "the hero's pause input did not run again";
    // Had the hero seen this Escape as well, he would have divided the restored volume and left
    // 0.1.
    EXPECT_FLOAT_EQ(Audio().mMusicVolume, 0.5f);
    PushKey(SDLK_ESCAPE, false);
    Frame();
    // Closed, the cursor ignores input.
    const std::string resting = CurrentName();
    // Waits 0.625 s first, so that a delay between cursor moves cannot be the reason why Down has
    // no effect.
    Frames(40);
    Tap(SDLK_DOWN);
    EXPECT_EQ(CurrentName(), resting);

    // Without this the hero would take the next Escape for a press in an open menu: he would dim
    // the music and return before opening anything.
    ClosedByTheMenu();
    OpenPause();
    EXPECT_TRUE(PauseShown());
    // 0.5 / 5 = 0.1, which shows that the second pause starts from the full volume and not from an
    // already dimmed one.
    EXPECT_FLOAT_EQ(Audio().mMusicVolume, 0.1f);
}

// Follows a mute, an unmute and a slide of the knob across several pauses. What plays in the pause
// is a fifth of the chosen volume, and closing must give back the chosen volume itself.
TEST_F(MenuManagerTest, VolumeChangesInThePauseLastAndNeverMultiply)
{
    Audio().mMusicVolume = 0.6f;
    PauseMenu();
    OpenPause();
    Frames(40);
    Tap(SDLK_DOWN);
    ASSERT_EQ(CurrentName(), "Music");
    // Muted in the pause, resumed, paused again and unmuted: the game's volume, once.
    Tap(SDLK_RETURN);
    Frames(4);
    EXPECT_FLOAT_EQ(Audio().mMusicVolume, 0.0f);
    Tap(SDLK_ESCAPE);
    // The mute chosen in the pause outlasts it: closing must not bring back the 0.6 from before.
    EXPECT_FLOAT_EQ(Audio().mMusicVolume, 0.0f);
    ClosedByTheMenu();
    OpenPause();
    // Opening puts the cursor on ResumeBox, so it is moved to Music directly instead of with Down.
    CursorLogic()->mCurrentBox = BoxOf("Music");
    Tap(SDLK_RETURN);
    Frames(4);
    EXPECT_EQ(TextOf("Music")->mDisplayText, "Music ON");
    // Unmuting inside the pause brings back 0.6 in its dimmed form, 0.6 / 5 = 0.12, and closing
    // then gives 0.6.
    EXPECT_FLOAT_EQ(Audio().mMusicVolume, 0.12f);
    Tap(SDLK_ESCAPE);
    EXPECT_FLOAT_EQ(Audio().mMusicVolume, 0.6f);

    // The knob slid to its end in the pause: full volume after it, not five times that.
    ClosedByTheMenu();
    OpenPause();
    CursorLogic()->mCurrentBox = BoxOf("Music");
    Frames(40);
    Tap(SDLK_DOWN);
    ASSERT_EQ(CurrentName(), "MusicCursor");
    PushKey(SDLK_RIGHT, true);
    // Holds the key for 20/64 = 0.3125 s, long enough for the knob to reach the end of its range.
    Frames(20);
    PushKey(SDLK_RIGHT, false);
    Frame();
    // At its end the knob stands for 1.0, which plays as 1.0 / 5 = 0.2 during the pause and as 1.0
    // after it.
    EXPECT_FLOAT_EQ(Audio().mMusicVolume, 0.2f);
    Tap(SDLK_ESCAPE);
    EXPECT_FLOAT_EQ(Audio().mMusicVolume, 1.0f);
}

// Closing must put back the stored volume and not multiply the current one by five: after two
// extra divisions that would give 0.02 instead of 0.5.
TEST_F(MenuManagerTest, ExtraDivisionsByTheHeroWhileOpenDoNotOutlastThePause)
{
    Audio().mMusicVolume = 0.5f;
    PauseMenu();
    OpenPause();
    // While a picture disables the back input, Escape reaches the hero, which dims the music again.
    Menus().mbBackDisabled = true;
    // With the back input disabled the menu leaves Escape to the hero, so the two taps take the
    // music from 0.1 to 0.02 and then 0.004. His flag is already set, so the menu is not toggled
    // again.
    Tap(SDLK_ESCAPE);
    Tap(SDLK_ESCAPE);
    EXPECT_LT(Audio().mMusicVolume, 0.1f);
    Menus().mbBackDisabled = false;
    Tap(SDLK_ESCAPE);
    EXPECT_FLOAT_EQ(Audio().mMusicVolume, 0.5f);
}

// The sub-menu entries start visible, which stands for an open sub-menu. The toggle must hide them
// and leave the main box, its outline and the bar as they were, not flip everything.
TEST_F(MenuManagerTest, TogglingWithTheResolutionSubMenuOpenLeavesTheMainBoxes)
{
    Box("Resolution", {0, 0}, BoxSpec{});
    Plain("OutRe1", true);
    Plain("OutRe2", true);
    // Re1 and La1 carry text but no MenuBoxLogic, so they are not among the manager's boxes and
    // have to be reached by name.
    Add("Re1", {0, 0}, {1, 1}, nlohmann::json::array({TextRecord("1920 x 1080", true)}));
    Plain("OutLa1", true);
    Add("La1", {0, 0}, {1, 1}, nlohmann::json::array({TextRecord("English", true)}));
    Plain("AudioBar", true);
    Cursor();
    Menus().TogglePauseMenu();
    EXPECT_TRUE(TextOf("Resolution")->mbTextVisible);
    EXPECT_TRUE(SpriteOf("OutResolution")->mbVisible);
    EXPECT_TRUE(SpriteOf("AudioBar")->mbVisible);
    EXPECT_FALSE(SpriteOf("OutRe1")->mbVisible);
    EXPECT_FALSE(SpriteOf("OutRe2")->mbVisible);
    EXPECT_FALSE(TextOf("Re1")->mbTextVisible);
    EXPECT_FALSE(SpriteOf("OutLa1")->mbVisible);
    EXPECT_FALSE(TextOf("La1")->mbTextVisible);
    EXPECT_FALSE(SpriteOf("Cursor")->mbVisible) << "the cursor flips in any case";
}

TEST_F(MenuManagerTest, ExitConfirmationSwapsWithTheMainBoxes)
{
    // The title menu: the logo stands where the question appears.
    BoxSpec start;
    // Marks the box the cursor starts on.
    start.mActive = true;
    start.mDown = "Quit";
    Box("StartGame", {0, 100}, start);
    BoxSpec quit;
    quit.mFunction = kMenuExitMenu;
    quit.mUp = "StartGame";
    Box("Quit", {0, 0}, quit);
    // Here "yes" leaves the program, while in the pause menu the box of the same name changes the
    // level. "No" shares its function with Quit, so the same call opens the question and closes
    // it.
    BoxSpec yes = Hidden(kMenuExitExit);
    yes.mRight = "ExitNo";
    Box("ExitYes", {-100, -100}, yes);
    BoxSpec no = Hidden(kMenuExitMenu);
    no.mLeft = "ExitYes";
    Box("ExitNo", {100, -100}, no);
    Add("ExitMessage", {0, 0}, {1, 1}, nlohmann::json::array({TextRecord("Quit?", false)}));
    Plain("Tarkel", true);
    Cursor();
    // No pause opens this menu, so the closed flag is cleared by hand; a closed menu ignores
    // input.
    Menus().mbMenuClosed = false;
    Frames(40);
    Tap(SDLK_DOWN);
    ASSERT_EQ(CurrentName(), "Quit");

    Tap(SDLK_RETURN);
    // Eight frames are 0.125 s, enough for the pressed box to run its function and for the cursor
    // to settle on its new box.
    Frames(8);
    EXPECT_EQ(CurrentName(), "ExitNo");
    // The cursor's sorting y is 200 while the question is open and goes back to 700 with the main
    // boxes, so a swap that forgets to restore it fails further down.
    EXPECT_EQ(Find("Cursor")->mSortingPos.y, 200.0f);
    EXPECT_FALSE(TextOf("StartGame")->mbTextVisible);
    EXPECT_FALSE(SpriteOf("OutQuit")->mbVisible);
    EXPECT_TRUE(TextOf("ExitNo")->mbTextVisible);
    EXPECT_TRUE(SpriteOf("OutExitYes")->mbVisible);
    EXPECT_TRUE(TextOf("ExitMessage")->mbTextVisible);
    EXPECT_FALSE(SpriteOf("Tarkel")->mbVisible);
    EXPECT_EQ(TextOf("ExitNo")->mTextColor, MenuColors::kSelected);
    EXPECT_EQ(SpriteOf("OutQuit")->GetTextureName(), MenuTextures::kButton) << "the pressed box lets go";

    // Return on ExitNo runs the swap a second time, and everything checked above must turn round,
    // with the cursor back on the box that opened the question.
    Tap(SDLK_RETURN);
    Frames(8);
    EXPECT_EQ(CurrentName(), "Quit");
    EXPECT_EQ(Find("Cursor")->mSortingPos.y, 700.0f);
    EXPECT_TRUE(TextOf("StartGame")->mbTextVisible);
    EXPECT_FALSE(TextOf("ExitNo")->mbTextVisible);
    EXPECT_FALSE(TextOf("ExitMessage")->mbTextVisible);
    EXPECT_TRUE(SpriteOf("Tarkel")->mbVisible);
    EXPECT_EQ(TextOf("ExitNo")->mTextColor, MenuColors::kUnselected);

    // Yes quits.
    Tap(SDLK_RETURN);
    Frames(8);
    // The question is open for the second time with the cursor on ExitNo; the extra wait lets the
    // move to the left count.
    Frames(40);
    Tap(SDLK_LEFT);
    ASSERT_EQ(CurrentName(), "ExitYes");
    Tap(SDLK_RETURN);
    Frames(8);
    EXPECT_EQ(States().mNext, LEVEL_QUIT);
}

TEST_F(MenuManagerTest, SettingsSubMenusSwapWithTheKnobsAndBars)
{
    BoxSpec resolution;
    resolution.mActive = true;
    resolution.mFunction = kMenuResolutionControl;
    resolution.mDown = "Language";
    Box("Resolution", {0, 100}, resolution);
    BoxSpec language;
    language.mFunction = kMenuLanguageControl;
    language.mUp = "Resolution";
    Box("Language", {0, 0}, language);
    // Each back box has the same function as the box that opens its sub-menu, so one function must
    // tell from the current state which way to swap.
    Box("ReBack", {0, -100}, Hidden(kMenuResolutionControl));
    Box("LaBack", {0, -200}, Hidden(kMenuLanguageControl));
    Add("ReMessage", {0, 0}, {1, 1}, nlohmann::json::array({TextRecord("Resolution", false)}));
    // Plain sprites are enough in place of knobs and bars, since the test looks at nothing but
    // their visibility.
    for (const char* name : {"AudioBar", "AudioCursor", "MusicBar", "MusicCursor", "SfxBar", "SfxCursor"})
        Plain(name, true);
    Plain("SETTINGS", true);
    Cursor();
    Menus().mbMenuClosed = false;
    Frame();

    // Calls the function directly, without a key press, so no delay has to pass before the checks.
    MenuManager::ResolutionControl();
    EXPECT_EQ(CurrentName(), "ReBack");
    EXPECT_TRUE(TextOf("ReBack")->mbTextVisible);
    EXPECT_FALSE(TextOf("Resolution")->mbTextVisible);
    EXPECT_TRUE(TextOf("ReMessage")->mbTextVisible);
    EXPECT_FALSE(SpriteOf("MusicCursor")->mbVisible);
    EXPECT_FALSE(SpriteOf("SETTINGS")->mbVisible);
    MenuManager::ResolutionControl();
    EXPECT_EQ(CurrentName(), "Resolution");
    EXPECT_TRUE(SpriteOf("MusicCursor")->mbVisible);
    EXPECT_TRUE(SpriteOf("SETTINGS")->mbVisible);

    CursorLogic()->mCurrentBox = BoxOf("Language");
    // A direct call skips the press that would change the texture, so the pressed look is set by
    // hand; the last check then shows that coming back releases it.
    SpriteOf("OutLanguage")->SetTexture(MenuTextures::kButtonPressed);
    MenuManager::LanguageControl();
    EXPECT_EQ(CurrentName(), "LaBack");
    EXPECT_TRUE(TextOf("LaBack")->mbTextVisible);
    EXPECT_FALSE(SpriteOf("AudioBar")->mbVisible);
    MenuManager::LanguageControl();
    EXPECT_EQ(CurrentName(), "Language");
    EXPECT_TRUE(SpriteOf("AudioBar")->mbVisible);
    EXPECT_EQ(SpriteOf("OutLanguage")->GetTextureName(), MenuTextures::kButton);
}

// Runs the menu functions through a real press of Return. Each case gets its own level with one
// box under test, because several functions choose what to do from the name of the box.
TEST_F(MenuManagerTest, EveryFunctionReachesItsLevelOrSetting)
{
    GameClass& game = **GameClass::GetInstance();
    struct Case
    {
        const char* mBox;
        int mFunction;
        std::function<void()> mCheck;
    };
    const Case cases[] = {
        {"StartGame", kMenuChangeLevel,
         [&]
         {
             EXPECT_EQ(CurrentLevelName, "LevelWithSpaces");
             EXPECT_EQ(States().mNext, LEVEL_BY_NAME);
             EXPECT_FALSE(States().mbMenuMode);
             EXPECT_TRUE(Menus().mbMenuClosed);
         }},
        {"Settings", kMenuChangeLevel,
         [&]
         {
             EXPECT_EQ(CurrentLevelName, "SettingsLevel");
             // Going to the settings or back leads to another menu, so the closed flag stays
             // false, whereas starting the game sets it.
             EXPECT_FALSE(Menus().mbMenuClosed);
         }},
        {"Back", kMenuChangeLevel,
         [&]
         {
             EXPECT_EQ(CurrentLevelName, "Testing");
             EXPECT_FALSE(Menus().mbMenuClosed);
         }},
        {"ExitYes", kMenuChangeLevel, [&] { EXPECT_EQ(CurrentLevelName, "Testing"); }},
        {"Elsewhere", kMenuChangeLevel,
         [&]
         {
             // A box name that ChangeLevel does not know leaves both the level name and mNext as
             // they were, though the boxes are still cleared, as the check after the loop's press
             // shows.
             EXPECT_EQ(CurrentLevelName, "Level");
             EXPECT_EQ(States().mNext, 0);
         }},
        {"Anything", kMenuExitExit, [&] { EXPECT_EQ(States().mNext, LEVEL_QUIT); }},
        {"Re1", kMenuResolutionSet, [&] { EXPECT_EQ(game.mWindow->mWidth, 1920.0f); }},
        {"Re2", kMenuResolutionSet, [&] { EXPECT_EQ(game.mWindow->mHeight, 900.0f); }},
        {"Re3", kMenuResolutionSet,
         [&]
         {
             EXPECT_EQ(game.mWindow->mWidth, 1280.0f);
             EXPECT_EQ(game.mWindow->mHeight, 720.0f);
         }},
        {"La1", kMenuLanguageSet, [&] { EXPECT_EQ(game.mLanguage, 0); }},
        {"La2", kMenuLanguageSet, [&] { EXPECT_EQ(game.mLanguage, 1); }},
        {"La3", kMenuLanguageSet, [&] { EXPECT_EQ(game.mLanguage, 2); }},
        {"Controls", kMenuControls,
         [&]
         {
             EXPECT_TRUE(SpriteOf("Controller")->mbVisible);
             EXPECT_TRUE(Menus().mbBackDisabled);
             // Controls and Credits both disable the back input, but only the credits freeze the
             // cursor.
             EXPECT_FALSE(Menus().mbCursorFrozen);
         }},
        {"Credits", kMenuCredits,
         [&]
         {
             EXPECT_TRUE(SpriteOf("Cre1")->mbVisible);
             EXPECT_TRUE(Menus().mbBackDisabled);
             EXPECT_TRUE(Menus().mbCursorFrozen);
         }},
        {"Vsync", kMenuOnOff,
         [&]
         {
             // The box starts with mOnOff set, so the first press switches it off and the new
             // state is appended to its name.
             EXPECT_EQ(TextOf("Vsync")->mDisplayText, "Vsync OFF");
             EXPECT_FALSE(BoxOf("Vsync")->mbOn);
         }},
        {"Nothing", kMenuNone, [&] { EXPECT_EQ(States().mNext, 0); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mBox);
        ResetLevel();
        // ResetLevel keeps the GameStateManager, so without this mNext would carry over from the
        // case before and hide a function that does nothing.
        DestroySingleton<GameStateManager>();
        CurrentLevelName = "Level";
        // A size that none of the resolution cases expects, so a function that does nothing cannot
        // pass by chance.
        game.mWindow->SetSize(1000, 500);
        // The starting language differs from the expected one for the same reason: La1 and La2
        // start from 2, and La3 starts from 0.
        game.mLanguage = c.mFunction == kMenuLanguageSet ? 2 : 0;
        if (c.mBox == std::string("La3"))
            game.mLanguage = 0;
        BoxSpec spec;
        spec.mActive = true;
        spec.mFunction = c.mFunction;
        spec.mOnOff = c.mFunction == kMenuOnOff;
        Box(c.mBox, {0, 0}, spec);
        // A second box gives the count below something to tell apart: two boxes stay registered
        // unless the level changes.
        Box("Other", {0, -100}, BoxSpec{});
        Plain("Controller", false);
        Plain("Cre1", false);
        Cursor();
        Menus().mbMenuClosed = false;
        States().mbMenuMode = true;
        Frame();
        Tap(SDLK_RETURN);
        Frames(4);
        c.mCheck();
        if (c.mFunction == kMenuChangeLevel)
            EXPECT_TRUE(Menus().mBoxes.empty()) << "the next level's boxes register again";
        else
            EXPECT_EQ(Menus().mBoxes.size(), 2u);
        if (c.mFunction == kMenuResolutionSet || c.mFunction == kMenuLanguageSet)
        {
            // The chosen entry keeps the selected colour, since the cursor is still on it after
            // the setting was applied.
            EXPECT_EQ(TextOf(c.mBox)->mTextColor, MenuColors::kSelected);
        }
    }
}

TEST_F(MenuManagerTest, AFunctionNumberOutsideTheTableIsReportedAndDoesNothing)
{
    // The message is written while the box is being created, so the capture has to surround Box()
    // and nothing later.
    testing::internal::CaptureStderr();
    BoxSpec spec;
    spec.mActive = true;
    spec.mFunction = 15;
    GameObject& box = Box("Odd", {0, 0}, spec);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("mFunctionNum 15 names no menu function"), std::string::npos) << err;
    // Both sides of the table are checked: a number past its end and a negative one give null, and
    // a valid number gives the function itself.
    EXPECT_EQ(Menus().GetFunction(15), nullptr);
    EXPECT_EQ(Menus().GetFunction(-1), nullptr);
    EXPECT_EQ(Menus().GetFunction(kMenuUnPause), &MenuManager::UnPause);
    Cursor();
    Menus().mbMenuClosed = false;
    Frame();
    Tap(SDLK_RETURN);
    Frames(10);
    // Pressing the box must neither crash nor close the menu, and the cursor stays where it was.
    EXPECT_EQ(CurrentName(), "Odd");
    EXPECT_FALSE(Menus().mbMenuClosed);
    // Written back as it was read.
    nlohmann::json record;
    box.GetComponent<MenuBoxLogic>()->ToJson(record);
    // Saving must keep the odd number; replacing it with a default would change the level data on
    // a load and save.
    EXPECT_EQ(record["mFunctionNum"], 15);
}

TEST_F(MenuManagerTest, TheMenuPassWithoutACursorDoesNothing)
{
    BoxSpec spec;
    spec.mActive = true;
    // The box would quit the game if it ran, so an unchanged mNext shows that the press reached no
    // function.
    spec.mFunction = kMenuExitExit;
    Box("Quit", {0, 0}, spec);
    Menus().mbMenuClosed = false;
    States().mbMenuMode = true;
    Tap(SDLK_RETURN);
    Frames(10);
    // Called once more directly, so the check does not depend on what Frame() decides about menu
    // mode.
    Menus().UpdateMenus();
    EXPECT_EQ(States().mNext, 0);
    EXPECT_EQ(Menus().mCursor, nullptr);
}

// Boxes, bars, the title and the cursor register with the manager as raw pointers, so each must be
// taken out when its object goes, or the next pass would use a deleted component.
TEST_F(MenuManagerTest, ComponentsLeaveTheManagerWhenTheyGoAway)
{
    BoxSpec top;
    top.mActive = true;
    top.mDown = "Middle";
    Box("Top", {0, 100}, top);
    BoxSpec middle;
    middle.mUp = "Top";
    middle.mDown = "Knob";
    Box("Middle", {0, 0}, middle);
    Knob("Knob", kVolumeSfx, 100, 0, "Middle", "None");
    GameObject& title =
        Add("Title", {0, 0}, {1, 1}, nlohmann::json::array({{{"_type", "TitleScreenLogic"}}}));
    Cursor();
    Frames(40);
    Tap(SDLK_DOWN);
    ASSERT_EQ(CurrentName(), "Middle");
    // The knob counts among the audio bars and not among the boxes, so three linked stops give two
    // boxes and one bar.
    ASSERT_EQ(Menus().mBoxes.size(), 2u);
    ASSERT_EQ(Menus().mAudioBars.size(), 1u);
    ASSERT_NE(Menus().mTitle, nullptr);

    // The current box is destroyed: the cursor lets go of it and no box links to it any more.
    (*GameClass::GetInstance())->DestroyObject(Find("Middle"));
    // The first frame deletes the object at its end; the frames after it let the cursor find a new
    // current box.
    Frames(3);
    EXPECT_EQ(Menus().mBoxes.size(), 1u);
    // Both neighbours of the destroyed box must lose their link: the box above it and the knob
    // below it.
    EXPECT_EQ(BoxOf("Top")->Down(), nullptr);
    EXPECT_EQ(Find("Knob")->GetComponent<AudioBarLogic>()->Up(), nullptr);
    EXPECT_EQ(CurrentName(), "Top") << "the menu's first box again";

    (*GameClass::GetInstance())->DestroyObject(&title);
    (*GameClass::GetInstance())->DestroyObject(Find("Knob"));
    Frames(2);
    EXPECT_EQ(Menus().mTitle, nullptr);
    EXPECT_TRUE(Menus().mAudioBars.empty());

    // The level ends: nothing of it is left.
    (*LogicManager::GetInstance())->Shutdown();
    // Goes through the same steps as ResetLevel but keeps the manager, so its lists can be checked
    // after the level is gone.
    NewList();
    EXPECT_TRUE(Menus().mBoxes.empty());
    EXPECT_EQ(Menus().mCursor, nullptr);
}

// Gives linking several bad names and two starting boxes at once. The assertions are recorded and
// ignored, so linking runs to its end and its fallbacks can be checked too.
TEST_F(MenuManagerTest, LinkingChecksTheNamesItLinks)
{
    BoxSpec first;
    first.mActive = true;
    first.mDown = "Missing";
    Box("First", {50, 20}, first);
    BoxSpec second;
    second.mActive = true;
    second.mOuter = "NoSuchOutline";
    // Keeps Box from making the outline, so the name in the record really has no object behind it.
    second.mbMakeOutline = false;
    Box("Second", {0, -100}, second);
    Knob("Knob", kVolumeMaster, 100, 0, "Gone", "None");
    // Linking is called directly, with no frame before it, and returns the box the menu starts on.
    // Both boxes are marked active, which raises the first assertion below.
    EXPECT_EQ(Menus().LinkBoxes(), BoxOf("Second")) << "the later starting box wins";
    EXPECT_TRUE(Asserted("!active_check"));
    EXPECT_TRUE(Asserted("mDown != nullptr"));
    EXPECT_TRUE(Asserted("mUp != nullptr"));
    EXPECT_EQ(BoxOf("First")->Down(), nullptr);
    EXPECT_EQ(BoxOf("Second")->Outline(), nullptr) << "an outline name without its object is no outline";
    // The outline was made at (0, 0) and the box stands at (50, 20), so equal positions show that
    // linking moved it.
    EXPECT_EQ(Find("OutFirst")->mPosition, Find("First")->mPosition) << "the outline moves onto its box";
}
} // namespace
