// The menu cursor: navigation timing, the confirm delay, the stick, the back input and the volume knobs.

#include "MenuFixture.h"

namespace
{
class MenuCursorTest : public MenuFixture
{
protected:
    // Boxes "B0" to "B<n-1>" in a column, each the down neighbour of the one above; "B0" starts.
    void Column(int n, int function = kMenuNone)
    {
        for (int i = 0; i < n; ++i)
        {
            BoxSpec spec;
            spec.mUp = i > 0 ? "B" + std::to_string(i - 1) : "None";
            spec.mDown = i + 1 < n ? "B" + std::to_string(i + 1) : "None";
            spec.mActive = i == 0;
            spec.mFunction = function;
            Box("B" + std::to_string(i), {0.0f, -100.0f * i}, spec);
        }
        Cursor();
        Menus().mbMenuClosed = false;
    }

    // The settings menu's music row: the "Music" ON/OFF box above its knob.
    void MusicRow()
    {
        BoxSpec music;
        music.mActive = true;
        music.mOnOff = true;
        music.mFunction = kMenuOnOff;
        music.mDown = "MusicCursor";
        Box("Music", {0, 0}, music);
        Knob("MusicCursor", kVolumeMusic, 100.0f, 500.0f, "Music", "None");
        Cursor();
        Menus().mbMenuClosed = false;
    }
};

TEST_F(MenuCursorTest, HoldingADirectionMovesAtOnceThenEveryRepeatDelay)
{
    // Frames of 1/64 s: outside menu mode the cursor updates once a frame, in menu mode twice, so a move
    // needs 33 updates after the last one (more than 0.5 s).
    struct Case
    {
        bool mMenuMode;
        int mFramesHeld;
        int mMoves;
    };
    const Case cases[] = {{false, 1, 1}, {false, 33, 1}, {false, 34, 2}, {false, 67, 3},
                          {true, 1, 1},  {true, 16, 1},  {true, 17, 2},  {true, 34, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "menu mode " << c.mMenuMode << ", " << c.mFramesHeld << " frames");
        ResetLevel();
        Column(8);
        States().mbMenuMode = c.mMenuMode;
        Frames(40);
        PushKey(SDLK_DOWN, true);
        Frames(c.mFramesHeld);
        EXPECT_EQ(CurrentName(), "B" + std::to_string(c.mMoves));
        EXPECT_EQ(CountObjects("SFXEmitterMenu1"), c.mMoves) << "a move sound per move";
        PushKey(SDLK_DOWN, false);
        Frame();
    }
}

TEST_F(MenuCursorTest, ReleasingAndPressingAgainMovesAtOnce)
{
    Column(4);
    Frames(40);
    PushKey(SDLK_DOWN, true);
    Frame();
    EXPECT_EQ(CurrentName(), "B1");
    PushKey(SDLK_DOWN, false);
    Frame();
    PushKey(SDLK_DOWN, true);
    Frame();
    EXPECT_EQ(CurrentName(), "B2");
    // A direction without a neighbour passes to the next held one; with none, nothing moves.
    PushKey(SDLK_DOWN, false);
    PushKey(SDLK_LEFT, true);
    PushKey(SDLK_UP, true);
    Frame();
    EXPECT_EQ(CurrentName(), "B1");
    EXPECT_EQ(TextOf("B1")->mTextColor, MenuColors::kSelected);
    EXPECT_EQ(TextOf("B2")->mTextColor, MenuColors::kUnselected);
    // The cursor sits beside the current box's outline.
    const GameObject* outline = Find("OutB1");
    EXPECT_EQ(Find("Cursor")->mPosition,
              Vec2(outline->mPosition.x + 0.5f * outline->mScale.x + 25.0f, -100.0f));
}

TEST_F(MenuCursorTest, ConfirmRunsTheFunctionAfterTheDelay)
{
    // The confirm delay is 0.1 s of update time: 7 updates of 1/64 s after the press.
    struct Case
    {
        bool mMenuMode;
        int mFramesBefore;
    };
    for (const Case c : {Case{false, 7}, Case{true, 3}})
    {
        SCOPED_TRACE(testing::Message() << "menu mode " << c.mMenuMode);
        ResetLevel();
        Column(2, kMenuControls);
        Plain("Controller", false);
        States().mbMenuMode = c.mMenuMode;
        Frame();
        PushKey(SDLK_RETURN, true);
        Frame();
        EXPECT_EQ(SpriteOf("OutB0")->GetTextureName(), MenuTextures::kButtonPressed);
        EXPECT_EQ(TextOf("B0")->mTextColor, MenuColors::kPressed);
        EXPECT_FLOAT_EQ(Find("Cursor")->mRotation, 0.99f);
        EXPECT_EQ(CountObjects("SFXEmitterMenu2"), 1);
        PushKey(SDLK_RETURN, false);
        Frames(c.mFramesBefore - 1);
        EXPECT_FALSE(SpriteOf("Controller")->mbVisible);
        Frame();
        EXPECT_TRUE(SpriteOf("Controller")->mbVisible);
        EXPECT_EQ(SpriteOf("OutB0")->GetTextureName(), MenuTextures::kButton);
        EXPECT_EQ(TextOf("B0")->mTextColor, MenuColors::kSelected);
        EXPECT_FLOAT_EQ(Find("Cursor")->mRotation, 0.0f);
    }
}

TEST_F(MenuCursorTest, APressAfterAMenuClosedWaitsItsDelayToo)
{
    BoxSpec start;
    start.mActive = true;
    start.mFunction = kMenuChangeLevel;
    start.mDown = "Controls";
    Box("StartGame", {0, 0}, start);
    BoxSpec controls;
    controls.mUp = "StartGame";
    controls.mFunction = kMenuControls;
    Box("Controls", {0, -100}, controls);
    Plain("Controller", false);
    Cursor();
    Menus().mbMenuClosed = false;
    Frame();
    Tap(SDLK_RETURN);
    Frames(10);
    ASSERT_TRUE(Menus().mbMenuClosed) << "StartGame closes the menu";
    // The press that closed the menu leaves its texture; the menu opens again and another box is confirmed.
    EXPECT_EQ(SpriteOf("OutStartGame")->GetTextureName(), MenuTextures::kButtonPressed);
    Menus().mbMenuClosed = false;
    Frames(40);
    Tap(SDLK_DOWN);
    ASSERT_EQ(CurrentName(), "Controls");
    PushKey(SDLK_RETURN, true);
    Frame();
    PushKey(SDLK_RETURN, false);
    Frame();
    EXPECT_FALSE(SpriteOf("Controller")->mbVisible) << "the function waits for its delay";
    Frames(6);
    EXPECT_TRUE(SpriteOf("Controller")->mbVisible);
}

TEST_F(MenuCursorTest, StickSectors)
{
    struct Case
    {
        Sint16 mX;
        Sint16 mRawY; // the raw axis points down
        int mDirection;
    };
    const Case cases[] = {
        {0, 0, MenuCursorLogic::kNone},         {32767, 0, MenuCursorLogic::kRight},
        {-32768, 0, MenuCursorLogic::kLeft},    {0, -32768, MenuCursorLogic::kUp},
        {0, 32767, MenuCursorLogic::kDown},     {20000, -20000, MenuCursorLogic::kRight},
        {-20000, -20000, MenuCursorLogic::kUp}, {-20000, 10000, MenuCursorLogic::kLeft},
        {20000, 20000, MenuCursorLogic::kDown}, {5000, -5000, MenuCursorLogic::kNone},
    };
    Column(2);
    for (const Case& c : cases)
    {
        PushStick(c.mX, c.mRawY);
        Frame();
        EXPECT_EQ(CursorLogic()->mDirection, c.mDirection) << c.mX << ", " << c.mRawY;
    }
    // The stick steers like the arrows.
    Frames(40);
    PushStick(0, 32767);
    Frame();
    EXPECT_EQ(CurrentName(), "B1");
}

TEST_F(MenuCursorTest, BackRunsTheResumeBoxAndNeedsOne)
{
    Column(3);
    Frame();
    Tap(SDLK_ESCAPE);
    EXPECT_EQ(CurrentName(), "B0") << "no ResumeBox: the back input does nothing";
    EXPECT_EQ(CountObjects("SFXEmitterMenu2"), 0);

    BoxSpec resume;
    resume.mFunction = kMenuControls;
    Box("ResumeBox", {0, 300}, resume);
    Plain("Controller", false);
    Menus().LinkBoxes();
    Frames(40);
    Tap(SDLK_DOWN);
    ASSERT_EQ(CurrentName(), "B1");
    PushButton(6, true); // START
    Frame();
    EXPECT_EQ(CurrentName(), "ResumeBox");
    EXPECT_EQ(TextOf("B1")->mTextColor, MenuColors::kUnselected);
    EXPECT_TRUE(SpriteOf("Controller")->mbVisible) << "its function ran at once";
    EXPECT_EQ(CountObjects("SFXEmitterMenu2"), 1);
    PushButton(6, false);
    Frame();
    // The function disabled the back input: the next back press does nothing.
    Tap(SDLK_ESCAPE);
    EXPECT_TRUE(SpriteOf("Controller")->mbVisible);
}

TEST_F(MenuCursorTest, KnobSlidesWithinItsEndsAndLeavesByUpOrDown)
{
    MusicRow();
    Audio().mMusicVolume = 0.5f;
    AudioBarLogic& bar = *Find("MusicCursor")->GetComponent<AudioBarLogic>();
    Frames(40);
    Tap(SDLK_DOWN);
    ASSERT_EQ(CurrentName(), "MusicCursor");
    EXPECT_TRUE(CursorLogic()->mbMusic);

    // Held right to the end: the knob stops at the end and the volume at 1.
    PushKey(SDLK_RIGHT, true);
    Frames(40);
    EXPECT_FLOAT_EQ(Find("MusicCursor")->mPosition.x, bar.HighEnd());
    EXPECT_FLOAT_EQ(Audio().mMusicVolume, 1.0f);
    EXPECT_EQ(SpriteOf("MusicCursor")->GetTextureName(), MenuTextures::kKnob) << "resting at the end";
    // Still at the end, Up does not leave in the same call.
    PushKey(SDLK_UP, true);
    Frame();
    EXPECT_EQ(CurrentName(), "MusicCursor");
    EXPECT_EQ(Find("Cursor")->mPosition, Vec2(bar.HighEnd() + 40.0f, -90.0f));
    // Released, the slide sounds its stop; Up still held now leaves the knob.
    PushKey(SDLK_RIGHT, false);
    Frame();
    EXPECT_EQ(CurrentName(), "Music");
    EXPECT_FALSE(CursorLogic()->InKnobMode());
    PushKey(SDLK_UP, false);
    Frame();

    Tap(SDLK_DOWN);
    PushKey(SDLK_LEFT, true);
    Frames(60);
    EXPECT_FLOAT_EQ(Find("MusicCursor")->mPosition.x, bar.LowEnd());
    EXPECT_FLOAT_EQ(Audio().mMusicVolume, 0.0f);
}

TEST_F(MenuCursorTest, KnobPositionsAndVolumesAtTheEnds)
{
    struct Case
    {
        float mRange;
        float mOffset;
        float mX;
        float mVolume;
    };
    // Volume 0 sits at the left end; the slide's right end and anything beyond it give 1.
    const Case volumes[] = {{100, 500, 405, 0.0f}, {100, 500, 300, 0.0f}, {100, 500, 595, 1.0f},
                            {100, 500, 900, 1.0f}, {100, 500, 495, 0.5f}, {0, 500, 600, 0.0f},
                            {-50, 500, 500, 0.0f}};
    AudioBarLogic bar;
    for (const Case& c : volumes)
    {
        bar.mRange = c.mRange;
        bar.mXOffset = c.mOffset;
        EXPECT_FLOAT_EQ(bar.VolumeAt(c.mX), c.mVolume) << c.mRange << " " << c.mX;
    }
    bar.mRange = 100;
    bar.mXOffset = 500;
    EXPECT_FLOAT_EQ(bar.PositionOf(0.0f), 405.0f);
    EXPECT_FLOAT_EQ(bar.PositionOf(1.0f), 585.0f);
    EXPECT_FLOAT_EQ(bar.PositionOf(7.0f), 585.0f) << "a volume beyond 1 stays on the slide";
    EXPECT_FLOAT_EQ(bar.PositionOf(-1.0f), 405.0f);
}

TEST_F(MenuCursorTest, MutingAndUnmuting)
{
    MusicRow();
    Audio().mMusicVolume = 0.6f;
    AudioBarLogic& bar = *Find("MusicCursor")->GetComponent<AudioBarLogic>();
    MenuBoxLogic& music = *BoxOf("Music");
    EXPECT_EQ(TextOf("Music")->mDisplayText, "Music ON");
    Frame();

    Tap(SDLK_RETURN);
    Frames(8);
    EXPECT_EQ(TextOf("Music")->mDisplayText, "Music OFF");
    EXPECT_FALSE(music.mbOn);
    EXPECT_FLOAT_EQ(Audio().mMusicVolume, 0.0f);
    EXPECT_FLOAT_EQ(music.mSavedVolume, 0.6f);
    EXPECT_FLOAT_EQ(Find("MusicCursor")->mPosition.x, bar.LowEnd());

    Tap(SDLK_RETURN);
    Frames(8);
    EXPECT_EQ(TextOf("Music")->mDisplayText, "Music ON");
    EXPECT_FLOAT_EQ(Audio().mMusicVolume, 0.6f);
    EXPECT_FLOAT_EQ(music.mSavedVolume, 0.0f);
    EXPECT_FLOAT_EQ(Find("MusicCursor")->mPosition.x, bar.PositionOf(0.6f));

    // Muted again, raising the knob turns the box back on without a stored volume.
    Tap(SDLK_RETURN);
    Frames(8);
    Frames(40);
    Tap(SDLK_DOWN);
    PushKey(SDLK_RIGHT, true);
    Frame();
    EXPECT_EQ(TextOf("Music")->mDisplayText, "Music ON");
    EXPECT_TRUE(music.mbOn);
    EXPECT_FLOAT_EQ(music.mSavedVolume, 0.0f);
    EXPECT_GT(Audio().mMusicVolume, 0.0f);
}
} // namespace
