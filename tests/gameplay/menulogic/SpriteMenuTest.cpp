// The picture pages (the controls picture and the credits) and the title screen's motion.

#include "MenuFixture.h"

namespace
{
// Drives the picture pages and the title emblem through simulated key and pad presses, one frame
// at a time, and checks which page is visible and who owns the input. TitlePages has to run before
// Confirm, because it builds the boxes, pages and cursor that a confirm acts on, then lets the
// menu settle for 40 frames. OpenPage reads the result back from sprite visibility, while the
// freeze and back flags in Menus() show whether the cursor is blocked.
class SpriteMenuTest : public MenuFixture
{
protected:
    // The title menu's "Controls" and "Credits" boxes with their pages.
    void TitlePages()
    {
        BoxSpec controls;
        controls.mActive = true;
        controls.mFunction = kMenuControls;
        controls.mDown = "Credits";
        Box("Controls", {0, 0}, controls);
        BoxSpec credits;
        credits.mFunction = kMenuCredits;
        credits.mUp = "Controls";
        Box("Credits", {0, -100}, credits);
        Page("Controller");
        for (int i = 1; i <= 7; ++i)
            Page("Cre" + std::to_string(i));
        Cursor();
        Menus().mbMenuClosed = false;
        States().mbMenuMode = true;
        Frames(40);
    }
    void Confirm()
    {
        Tap(SDLK_RETURN);
        Frames(4);
    }
    // The one visible page, or "".
    std::string OpenPage() const
    {
        // Visible names are joined with "+", so two pages left open together read as "Cre1+Cre2"
        // and fail a comparison with a single name.
        std::string open;
        for (const char* name : SpriteMenuLogic::kPageNames)
            if (SpriteOf(name)->mbVisible)
                open += open.empty() ? name : std::string("+") + name;
        return open;
    }
};

TEST_F(SpriteMenuTest, ControlsPictureClosesByUpDownOrBackButNotReturn)
{
    struct Case
    {
        const char* mName;
        SDL_Keycode mKey;
        int mButton;
    };
    // A button of -1 selects the keyboard branch below; the pad cases carry SDLK_UNKNOWN because
    // their key is not read.
    const Case cases[] = {{"Up", SDLK_UP, -1},
                          {"Down", SDLK_DOWN, -1},
                          {"Escape", SDLK_ESCAPE, -1},
                          {"B", SDLK_UNKNOWN, 1},
                          {"START", SDLK_UNKNOWN, 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // The cases share one fixture, so each starts from a rebuilt level, without the page or
        // flags of the case before.
        ResetLevel();
        TitlePages();
        Confirm();
        ASSERT_EQ(OpenPage(), "Controller");
        ASSERT_TRUE(Menus().mbBackDisabled);
        Tap(SDLK_RETURN);
        EXPECT_EQ(OpenPage(), "Controller") << "Return does nothing to the picture";
        Frames(8);
        if (c.mButton < 0)
            Tap(c.mKey);
        else
        {
            // Press and release get a frame each; pushed together, the button would already be up
            // when the menu looked.
            PushButton(c.mButton, true);
            Frame();
            PushButton(c.mButton, false);
            Frame();
        }
        EXPECT_EQ(OpenPage(), "");
        EXPECT_FALSE(Menus().mbBackDisabled);
    }
}

TEST_F(SpriteMenuTest, CreditsWalkDownAndUpAndCloseAfterTheLastPage)
{
    TitlePages();
    Tap(SDLK_DOWN);
    Confirm();
    ASSERT_EQ(OpenPage(), "Cre1");
    EXPECT_TRUE(Menus().mbCursorFrozen);
    // Frozen, the cursor neither moves nor confirms.
    Tap(SDLK_UP);
    EXPECT_EQ(CurrentName(), "Credits");
    EXPECT_EQ(OpenPage(), "Cre1") << "Up on the first page does nothing";

    // One page per press, never two in one frame.
    for (int page = 2; page <= 7; ++page)
    {
        Tap(SDLK_DOWN);
        EXPECT_EQ(OpenPage(), "Cre" + std::to_string(page));
    }
    Tap(SDLK_UP);
    EXPECT_EQ(OpenPage(), "Cre6");
    // The D-pad walks the pages too.
    PushButton(11, true);
    Frame();
    PushButton(11, false);
    Frame();
    EXPECT_EQ(OpenPage(), "Cre5");
    PushButton(12, true);
    Frame();
    PushButton(12, false);
    Frame();
    EXPECT_EQ(OpenPage(), "Cre6");
    Tap(SDLK_DOWN);
    EXPECT_EQ(OpenPage(), "Cre7");
    // Cre7 is the last page, so this further Down closes the credits instead of wrapping to Cre1.
    Tap(SDLK_DOWN);
    EXPECT_EQ(OpenPage(), "");
    EXPECT_FALSE(Menus().mbCursorFrozen);
    EXPECT_FALSE(Menus().mbBackDisabled);
}

TEST_F(SpriteMenuTest, ClosingAPageHandsTheInputBackInTheNextFrame)
{
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_RETURN})
    {
        SCOPED_TRACE(key);
        ResetLevel();
        TitlePages();
        Tap(SDLK_DOWN);
        Confirm();
        Tap(SDLK_DOWN);
        Tap(SDLK_DOWN);
        ASSERT_EQ(OpenPage(), "Cre3");
        // Only the press is sent before the check: the page must close on key down. Release and
        // ten more frames follow, in which a leaked Return would reopen Cre1, as the cursor still
        // rests on "Credits".
        PushKey(key, true);
        Frame();
        EXPECT_EQ(OpenPage(), "");
        PushKey(key, false);
        Frames(10);
        EXPECT_EQ(OpenPage(), "") << "the press that closed the page confirmed nothing";
        Tap(SDLK_UP);
        EXPECT_EQ(CurrentName(), "Controls") << "the cursor answers again";
    }
}

TEST_F(SpriteMenuTest, TitleLogicOpensTheMenuAndTurnsItsObject)
{
    GameObject& title =
        Add("Emblem", {0, 0}, {1, 1}, nlohmann::json::array({{{"_type", "TitleScreenLogic"}}}));
    EXPECT_FALSE(Menus().mbMenuClosed);
    EXPECT_EQ(Menus().mTitle, title.GetComponent<TitleScreenLogic>());
    Cursor();
    Frames(10);
    EXPECT_NEAR(title.mRotation, 10 * TitleScreenLogic::kTurnPerUpdate, 1e-6f);
    // In menu mode the menu pass turns it as well.
    States().mbMenuMode = true;
    Frames(10);
    // Ten frames with one turn each plus ten menu-mode frames with two each give 10 + 20 = 30
    // turns.
    EXPECT_NEAR(title.mRotation, 30 * TitleScreenLogic::kTurnPerUpdate, 1e-6f);
}
} // namespace
