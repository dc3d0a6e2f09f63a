// The ImGui glue's input side, without a window: what the engine's frame time, mouse, keys and typed text
// become for ImGui.
#include "level/editor/EditorGui.h"
#include "InputHandler.h"
#include "TimeManager.h"
#include "common/EngineFixture.h"
#include "level/GameStateManager.h"

#include <SDL.h>
#include <cstdio>
#include <imgui.h>
#include <string>

namespace
{
// Feeds SDL events and frame times in at one end and reads ImGui's IO at the other. Open updates
// the InputHandler, polls the pushed events and then starts ImGui's frame, in that order, so input
// pushed beforehand counts for the frame being opened. The tests look at the IO between Open and
// Close where a value lasts for one frame. A context is made in SetUp and dropped in TearDown, so
// frame counts and window positions start afresh for each test.
class EditorGuiTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        EditorGui::Init();
    }
    void TearDown() override
    {
        EditorGui::Shutdown();
        EngineFixture::TearDown();
    }
    // Events pumped as a frame does, then ImGui's frame opened; Close ends it.
    static void Open()
    {
        (*InputHandler::GetInstance())->Update();
        (*GameStateManager::GetInstance())->PollEvents();
        EditorGui::NewFrame();
    }
    static void Close() { EditorGui::RenderDrawData(); }
    // ImGui empties this queue when a frame ends, so it has to be read before Close.
    static std::u32string Typed()
    {
        const ImVector<ImWchar>& queue = ImGui::GetIO().InputQueueCharacters;
        return std::u32string(queue.begin(), queue.end());
    }
    static void PushText(const char* utf8)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // The text field of an SDL event has a fixed size: snprintf cuts longer text and still
        // terminates it.
        std::snprintf(event.text.text, sizeof(event.text.text), "%s", utf8);
        SDL_PushEvent(&event);
    }
    static void PushButton(int button, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = static_cast<Uint8>(button);
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }
};

TEST_F(EditorGuiTest, ImGuiNeverSeesAFrameTimeOfZeroOrLess)
{
    for (const double delta : {0.0, -0.25, 0.02})
    {
        (*TimeManager::GetInstance())->mDeltaTime = delta;
        // ImGui asserts that the time step is above zero after its first frame. So 0.0 and -0.25
        // have to be replaced on the way, while 0.02 passes through unchanged, as the check after
        // the loop shows.
        Open();
        EXPECT_GT(ImGui::GetIO().DeltaTime, 0.0f) << delta;
        Close();
    }
    EXPECT_FLOAT_EQ(ImGui::GetIO().DeltaTime, 0.02f);
}

TEST_F(EditorGuiTest, CharactersComeFromTextInputAlone)
{
    for (const SDL_Keycode key : {SDLK_HOME, SDLK_END, SDLK_PAGEUP, SDLK_F1, SDLK_LSHIFT, SDLK_RSHIFT,
                                  SDLK_CAPSLOCK, SDLK_LCTRL, SDLK_a, SDLK_7})
    {
        // No text event goes with these presses. SDL gives keys such as Home a code with a high
        // flag bit set, while SDLK_a is simply 97, so codes that could and could not pass for
        // characters are both tried.
        PushKey(key, true);
        Open();
        EXPECT_EQ(Typed(), U"") << SDL_GetKeyName(key);
        Close();
        PushKey(key, false);
    }
    // An empty frame takes in the release of the last key before any text is pushed.
    Open();
    Close();
    PushText("aZ/");
    // These two bytes are one character in UTF-8, so five bytes in two events become four
    // characters in one frame.
    PushText("\xc3\xa9");
    Open();
    EXPECT_EQ(Typed(), U"aZ/\u00e9");
    Close();
    Open();
    EXPECT_EQ(Typed(), U"") << "a frame's text is typed once";
    Close();
}

TEST_F(EditorGuiTest, ModifiersButtonsAndKeysReachImGuiFromTheLeftHandSlots)
{
    PushKey(SDLK_RCTRL, true);
    PushKey(SDLK_RSHIFT, true);
    PushButton(SDL_BUTTON_RIGHT, true);
    Open();
    // The reference stays good for the later frames, since the context is the same throughout.
    ImGuiIO& io = ImGui::GetIO();
    EXPECT_FALSE(io.KeyCtrl);
    EXPECT_FALSE(io.KeyShift);
    EXPECT_FALSE(io.MouseDown[0] || io.MouseDown[1]) << "the right button stays with the editor";
    Close();
    PushKey(SDLK_LCTRL, true);
    PushKey(SDLK_LSHIFT, true);
    PushKey(SDLK_BACKSPACE, true);
    PushButton(SDL_BUTTON_MIDDLE, true);
    PushButton(SDL_BUTTON_LEFT, true);
    Open();
    // The right-hand keys are still down and had no effect alone, so the left-hand ones make the
    // difference.
    EXPECT_TRUE(io.KeyCtrl);
    EXPECT_TRUE(io.KeyShift);
    EXPECT_TRUE(io.MouseDown[0]);
    // ImGui's second button was up while just the right one was held, and goes down with the left
    // and middle presses.
    EXPECT_TRUE(io.MouseDown[1]);
    EXPECT_TRUE(ImGui::IsKeyDown(ImGui::GetKeyIndex(ImGuiKey_Backspace)));
    Close();
}

TEST_F(EditorGuiTest, EnteringAgainKeepsTheContextAndItsWindows)
{
    ImGuiContext* context = ImGui::GetCurrentContext();
    Open();
    ImGui::SetNextWindowPos(ImVec2(300, 200), ImGuiCond_Once);
    ImGui::Begin("Kept");
    ImGui::End();
    Close();
    // A second Init without a Shutdown must find the existing context. ImGuiCond_Once places a
    // window once per context, so x stays 300; a new context would accept the 10 asked for below.
    EditorGui::Init();
    EXPECT_EQ(ImGui::GetCurrentContext(), context);
    Open();
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_Once);
    ImGui::Begin("Kept");
    EXPECT_EQ(ImGui::GetWindowPos().x, 300.0f);
    ImGui::End();
    Close();
}

TEST_F(EditorGuiTest, AFrameThatWasNotDrawnIsClosedBeforeTheNextOpens)
{
    Open();
    ASSERT_TRUE(EditorGui::IsFrameOpen());
    Open();
    EXPECT_TRUE(EditorGui::IsFrameOpen());
    // ImGui counts each frame it starts, so 2 shows that the second Open began a new frame and did
    // not go on with the first.
    EXPECT_EQ(ImGui::GetFrameCount(), 2);
    Close();
    EXPECT_FALSE(EditorGui::IsFrameOpen());
}
} // namespace
