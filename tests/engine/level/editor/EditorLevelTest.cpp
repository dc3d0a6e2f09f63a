// The editor as a game state: the level and archetype scans, the start level, saving and the autosave (and
// never over a level that did not load), zoom and pan, and opening another level.
#include "GameClass.h"
#include "GameObject.h"
#include "InputHandler.h"
#include "TimeManager.h"
#include "common/EditorFixture.h"
#include "common/TestComponents.h"
#include "graphics/Camera.h"
#include "level/GameStateManager.h"
#include "level/editor/Editor.h"
#include "level/editor/EditorState.h"
#include "level/editor/OnGui.h"
#include "level/editor/UndoRedo.h"
#include "level/space/Space.h"

#include <SDL.h>
#include <filesystem>
#include <imgui.h>

namespace
{
// Runs the editor over level files written to a temporary resources folder and reads the outcome
// from EditorState, the objects and the files. An edit is saved to CurrentGame, the working copy,
// and the autosave also brings it to Levels, the shipped one, so the tests compare the two
// folders. Time comes from the TimeManager's frame time, which lets a few frames stand for
// minutes. Files and CurrentLevelName have to be set before StartEditor, which picks and loads the
// level.
class EditorLevelTest : public EditorFixture
{
protected:
    EditorState& State() { return EditorState::Get(); }
    // The value holds for all following frames until it is set again, so a test that drags with
    // the mouse first goes back to a short one.
    static void FrameTime(double seconds) { (*TimeManager::GetInstance())->mDeltaTime = seconds; }
    // A's x goes from 100 to 150, which is why later checks look for the text "150.0" in the saved
    // cells.
    void MoveA() { Drag({100, 100}, {150, 100}); }
};

TEST_F(EditorLevelTest, ScansListTheStemsOfJsonFilesOnly)
{
    for (const char* name : {"Levels/Zeta.json", "Levels/Alpha.json", "Levels/a.json", "Levels/notes.txt",
                             "Levels/Alpha.json.tmp123", "Archetypes/Box.json", "Archetypes/readme.md",
                             "Archetypes/ab", "Archetypes/.json"})
        Write(name, std::string("{}"));
    // A folder can end in .json as well, and must not be listed as a level.
    std::filesystem::create_directories(mRoot.Path() / "Resources" / "Levels" / "Regions.json");
    Editor editor;
    editor.ScanLevels();
    editor.ScanArchetypes();
    // The order is by character code, so the capitals come before "a". "Level" is the fixture's
    // own level.
    EXPECT_EQ(State().mLevelNames, (std::vector<std::string>{"Alpha", "Level", "Zeta", "a"}));
    // The name ".json" has no extension for std::filesystem, as its leading dot starts the stem,
    // and "ab" is shorter than the extension.
    EXPECT_EQ(State().mArchetypeNames, (std::vector<std::string>{"Box"}));
}

TEST_F(EditorLevelTest, AnEmptyLevelNameTakesTheEighthLevelOrTheFirstWhenThereAreFewer)
{
    CurrentLevelName.clear();
    StartEditor();
    EXPECT_EQ(CurrentLevelName, "Level");
    StopEditor();
    // Seven more levels make eight. "Level" sorts behind L1 to L7 because digits come before
    // letters.
    for (const char* name : {"L1", "L2", "L3", "L4", "L5", "L6", "L7"})
        Write(std::string("Levels/") + name + ".json", std::string("{}"));
    CurrentLevelName.clear();
    StartEditor();
    EXPECT_EQ(CurrentLevelName, "Level") << "L1 .. L7, then Level";
    StopEditor();
    // With nine levels the eighth is no longer the last: A0, L1 to L7, Level. This tells the
    // eighth apart from the last one.
    Write("Levels/A0.json", std::string("{}"));
    CurrentLevelName.clear();
    StartEditor();
    EXPECT_EQ(CurrentLevelName, "L7");
}

TEST_F(EditorLevelTest, TheAutosaveSavesAfterItsTimeOnlyWhenSomethingChanged)
{
    StartEditor();
    const std::string before = Read("Levels/Grids/Level/Main/0_0.json");
    // Three frames of 40 s make 120 s, past the limit of 100 s. The timer starts over even though
    // there was nothing to save.
    FrameTime(40.0);
    Frame(3);
    EXPECT_EQ(Read("Levels/Grids/Level/Main/0_0.json"), before) << "nothing changed: nothing saved";
    EXPECT_FLOAT_EQ(State().mAutosaveTimer, 0.0f);

    FrameTime(1.0 / 60.0);
    MoveA();
    // The frames of the drag have counted too, so the timer is zeroed to make the sums below
    // exact.
    State().mAutosaveTimer = 0.0f;
    FrameTime(50.0);
    Frame(2);
    EXPECT_EQ(Read("Levels/Grids/Level/Main/0_0.json"), before) << "exactly 100 s is not more than 100 s";
    // The third frame of 50 s brings the timer to 150 s, and now the save happens.
    Frame();
    EXPECT_NE(Read("Levels/Grids/Level/Main/0_0.json"), before);
    EXPECT_EQ(Read("Levels/Grids/Level/Main/0_0.json"), Read("CurrentGame/Grids/Level/Main/0_0.json"));
    EXPECT_FALSE(State().mbLevelChanged);

    // The "New level" window holds the timer; it goes on from there once the window closes.
    State().mbNewLevelOpen = true;
    // Five frames would add 250 s, enough for a save, if the timer were running.
    Frame(5);
    EXPECT_FLOAT_EQ(State().mAutosaveTimer, 0.0f);
    State().mbNewLevelOpen = false;
    Frame();
    EXPECT_FLOAT_EQ(State().mAutosaveTimer, 50.0f);
}

TEST_F(EditorLevelTest, ALevelThatDidNotLoadIsNeverSaved)
{
    // This is valid JSON with a number where the space's name belongs, so the parser accepts it
    // and the load fails later.
    Write("CurrentGame/Level.json", std::string("{\"Spaces\": [{\"space_name_\": 7}]}"));
    const std::string level = Read("CurrentGame/Level.json");
    const std::string cell = Read("CurrentGame/Grids/Level/Main/0_0.json");
    const std::string shipped = Read("Levels/Grids/Level/Main/0_0.json");
    testing::internal::CaptureStderr();
    StartEditor();
    EXPECT_TRUE(State().mbLevelLoadFailed);
    // Ctrl+S, the autosave, opening another level and Play all leave its files alone.
    Tap(SDLK_s, true);
    // Without a change the autosave would have nothing to do, and the check would pass for the
    // wrong reason. One frame of 150 s then exceeds the limit at once.
    State().mbLevelChanged = true;
    FrameTime(150.0);
    Frame();
    FrameTime(1.0 / 60.0);
    mEditor->Play();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Level \"Level\" did not load, so it is not saved"), std::string::npos) << err;
    EXPECT_EQ(Read("CurrentGame/Level.json"), level);
    EXPECT_EQ(Read("CurrentGame/Grids/Level/Main/0_0.json"), cell);
    EXPECT_EQ(Read("Levels/Grids/Level/Main/0_0.json"), shipped);
    EXPECT_FALSE(Exists("Levels/.saving"));
    EXPECT_EQ((*GameStateManager::GetInstance())->mNext, LEVEL_GAME) << "Play still plays";
}

TEST_F(EditorLevelTest, TheWheelZoomsAndTheMiddleButtonDragsTheScene)
{
    StartEditor();
    Camera& camera = **Camera::GetInstance();
    ASSERT_EQ(camera.mSize, Vec2(1600, 900));
    Wheel(1);
    Frame();
    // A notch in takes the view to 0.96 of its size (1600 to 1536), a notch out to 1.04 (1536 to
    // 1597.44). The two are not exact inverses, so the size does not come back to 1600.
    EXPECT_TRUE(Near(camera.mSize, {1536, 864}));
    Wheel(-1);
    Frame();
    EXPECT_TRUE(Near(camera.mSize, {1597.44f, 898.56f}));
    Frame();
    EXPECT_TRUE(Near(camera.mSize, {1597.44f, 898.56f})) << "a frame without the wheel keeps the size";

    // Back at 1600 by 900 one window pixel is one world unit, so the camera moves by the same
    // numbers as the mouse.
    camera.mSize = {1600, 900};
    Drag({0, 0}, {100, 50}, 4, 2);
    // The point under the mouse stays under it: the camera moved against the drag.
    EXPECT_TRUE(Near(camera.mPosition, {-100, -50}));
    // Panning moves the camera alone; the objects keep their world positions.
    EXPECT_EQ(Find("A")->mPosition, Vec2(100, 100));
}

TEST_F(EditorLevelTest, DeleteWaitsWhileATextFieldHasTheKeysButTheCtrlShortcutsDoNot)
{
    StartEditor();
    // The drag does two jobs: it selects A for Delete, and it records the step that Ctrl+Z takes
    // back below.
    Drag({100, 100}, {160, 100});
    ASSERT_EQ(State().mSelected, Find("A")->mId);
    // The shortcuts read ImGui's answer of the frame before, as they run before its new frame.
    const auto shortcuts = [this](SDL_Keycode key, bool ctrl, bool typing, bool windowFocused)
    {
        // ImGui works these two flags out again in each new frame. They are therefore set by hand,
        // and the events pumped and the shortcuts called directly, with no new frame in between.
        ImGui::GetIO().WantTextInput = typing;
        ImGui::GetIO().WantCaptureKeyboard = typing || windowFocused;
        if (ctrl)
            Key(SDLK_LCTRL, true);
        Key(key, true);
        (*InputHandler::GetInstance())->Update();
        (*GameStateManager::GetInstance())->PollEvents();
        mEditor->HandleShortcuts();
        Key(key, false);
        if (ctrl)
            Key(SDLK_LCTRL, false);
        Frame();
    };
    shortcuts(SDLK_DELETE, false, true, true);
    ASSERT_NE(Find("A"), nullptr) << "typing into a field";
    shortcuts(SDLK_z, true, true, true);
    // Ctrl+Z went through although a text field had the keys: A is back from x 160 to 100.
    EXPECT_TRUE(Near(Find("A")->mPosition, {100, 100}));
    // A window that merely has the focus (keyboard navigation) leaves Delete to the editor.
    shortcuts(SDLK_DELETE, false, false, true);
    EXPECT_EQ(Find("A"), nullptr);
}

TEST_F(EditorLevelTest, OpenLevelSavesTheOldOneAndStartsAfreshOnTheNew)
{
    // The new level shares the old one's space list but has a cell of its own, so Z can come from
    // no other level.
    Write("CurrentGame/Other.json", Read("CurrentGame/Level.json"));
    Write("CurrentGame/Grids/Other/Main/0_0.json",
          nlohmann::json({{"mCoords", {{"x", 0}, {"y", 0}}}, {"GameObjects", {Box("Z", -100, -100, 5)}}}));
    StartEditor();
    MoveA();
    ASSERT_EQ(UndoCount(), 1);
    mEditor->OpenLevel("Other");
    EXPECT_EQ(CurrentLevelName, "Other");
    // Opening another level saves the old one to the working copy first.
    EXPECT_NE(Read("CurrentGame/Grids/Level/Main/0_0.json").find("150.0"), std::string::npos);
    EXPECT_EQ(Read("Levels/Grids/Level/Main/0_0.json").find("150.0"), std::string::npos)
        << "opening a level does not copy to the shipped levels";
    // Undo steps belong to the level they were made on, so both the count and the step's temporary
    // file go.
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(TempExists("undo0"));
    EXPECT_EQ(State().mSelected, 0);
    ASSERT_NE(Find("Z"), nullptr);
    EXPECT_EQ(Find("A"), nullptr);
    // The component counts its initialisations: 1 means that opening the level did not initialise
    // it twice.
    EXPECT_EQ(Find("Z")->GetComponent<ValueComp>()->mInitialized, 1);
    // The first level's edit is still on its way to the shipped levels.
    EXPECT_TRUE(State().mbLevelChanged);
}

// A tool window that counts its draws and clears its open flag on the second one. The count of
// deletions lives outside the object, since it is read after the object is gone.
struct CountingWindow : OnGui
{
    explicit CountingWindow(int* deleted) : mDeleted(deleted) { owned = true; }
    ~CountingWindow() override { ++*mDeleted; }
    void Show(bool* open) override
    {
        ++mShown;
        *open = mShown < 2;
    }
    int* mDeleted;
    int mShown = 0;
};

TEST_F(EditorLevelTest, OpenToolWindowsAreShownAndOwnedOnesDeletedWhenTheEditorEnds)
{
    StartEditor();
    int deleted = 0;
    auto* owned = new CountingWindow(&deleted);
    CountingWindow kept(&deleted);
    // This window lives on the stack, so the editor must not delete it.
    kept.owned = false;
    mEditor->RegisterWindow("Graphics", owned);
    mEditor->RegisterWindow("Dialogues", &kept);
    owned->open = true;
    Frame(3);
    EXPECT_EQ(owned->mShown, 2) << "its close box cleared the flag";
    // It was registered but never opened, so it is not drawn.
    EXPECT_EQ(kept.mShown, 0);
    StopEditor();
    // The editor deleted the window it owns; the one on the stack is still alive.
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(State().mWindows.empty());

    // Entered again without having been left (as after the loading screen's one frame): the first pass ends.
    StartEditor();
    mEditor->RegisterWindow("Graphics", new CountingWindow(&deleted));
    mEditor->Initialize();
    mEditor->Load();
    // Initialize and Load without a StopEditor before them must clean up first, or the window
    // registered just above would leak.
    EXPECT_EQ(deleted, 2);
    EXPECT_NE(Find("A"), nullptr);
}
} // namespace
