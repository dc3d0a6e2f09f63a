// Undo and redo through the editor: the step files each kind of edit leaves, what Ctrl+Z and Ctrl+Y do
// with them, and the level files they give back.
#include "level/editor/UndoRedo.h"
#include "GameClass.h"
#include "GameObject.h"
#include "common/EditorFixture.h"
#include "common/TestComponents.h"
#include "level/editor/Editor.h"
#include "level/editor/EditorState.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"

#include <SDL.h>
#include <filesystem>
#include <functional>

namespace
{
// Fixture for step files: it adds one uncopyable component to the default level and can start the
// editor over within a single test, so that many cases can share one body.
class UndoRedoTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        WriteObjects();
    }
    // A carries a component that cannot be copied: only a whole record brings it back.
    void WriteObjects()
    {
        std::vector<nlohmann::json> objects = DefaultObjects();
        objects[0]["Components"].push_back({{"_type", "NoCopyComp"}});
        WriteLevel(objects);
    }
    // The level as written, no steps, a fresh editor.
    void Restart()
    {
        // The editor stops first, so that the folder, the singletons and the state are reset while
        // none is running.
        StopEditor();
        std::filesystem::remove_all(mRoot.Path() / "Resources" / "temp");
        DestroySingleton<Undo>();
        DestroySingleton<Redo>();
        // Assigning a fresh value drops the selection and the group move records that the case
        // before left behind.
        EditorState::Get() = EditorState();
        // Cells of spaces an earlier case added go too.
        for (const char* folder : {"CurrentGame", "Levels"})
            std::filesystem::remove_all(mRoot.Path() / "Resources" / folder / "Grids" / "Level");
        // The level has to be on disk before the editor starts.
        WriteObjects();
        StartEditor();
    }

    // Builds the multi-selection straight in EditorState, without the mouse. Each name must belong
    // to an object in the level, since the result of Find() is dereferenced at once.
    void SelectGroup(const std::vector<std::string>& names)
    {
        EditorState& state = EditorState::Get();
        state.mMultiSelection.clear();
        for (const std::string& name : names)
            state.mMultiSelection.push_back(Find(name)->mId);
        state.mbMultiSelect = true;
        state.mbRectDone = true;
    }
    // Cell files and Level.json in one map, so that a single comparison covers both.
    std::map<std::string, std::string> LevelFiles() const
    {
        std::map<std::string, std::string> files = CellFiles("CurrentGame");
        files["Level.json"] = Read("CurrentGame/Level.json");
        return files;
    }
};

// undoAction is the action in undo0 after the edit, and again after the redo; redoAction is the
// one in redo0 after the undo. They differ where the reverse is another kind of edit: undoing
// "create" removes the object, so redo0 holds UNDO_DELETED.
struct EditCase
{
    const char* name;
    int undoAction;
    int redoAction;
};

// Each case runs save, edit, save, undo, save, redo, save, and compares what the saves wrote.
TEST_F(UndoRedoTest, EveryEditLeavesItsStepAndCtrlZCtrlYGiveBackTheSameLevelFiles)
{
    const EditCase cases[] = {{"modify", UNDO_MODIFIED, UNDO_MODIFIED},
                              {"create", UNDO_CREATED, UNDO_DELETED},
                              {"delete", UNDO_DELETED, UNDO_CREATED},
                              {"space move", UNDO_MODIFIED, UNDO_MODIFIED},
                              {"group move", UNDO_POSITIONS, UNDO_POSITIONS},
                              {"group delete", UNDO_GROUP_DELETED, UNDO_GROUP_RESTORED}};
    for (const EditCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Restart();
        const std::string name = c.name;
        // A second space, as "New Space" adds it.
        Space* side = nullptr;
        if (name == "space move")
        {
            // Added before the first save, so the baseline already has the space and the later
            // comparison sees only the move.
            side = new Space("Side");
            (*GameClass::GetInstance())->mSpaces->mSpaces.push_back(side);
        }
        // The baseline comes from the editor's own save, so that both sides of each comparison
        // were written by the same code.
        Tap(SDLK_s, true);
        const std::vector<std::string> original = ObjectRecords("CurrentGame");
        ASSERT_EQ(original.size(), 3u);

        if (name == "modify")
        {
            GameObject* a = Find("A");
            mEditor->Select(a);
            // The snapshot has to come before the changes and the push after them: undo must bring
            // back mValue 1, not 9.
            mEditor->TakeSnapshot();
            a->mPosition = {150, 50};
            a->mRotation = 1.0f;
            a->GetComponent<ValueComp>()->mValue = 9;
            mEditor->PushUndoStep(UNDO_MODIFIED);
        }
        else if (name == "space move")
        {
            // What the inspector's "Spaces" list does with the chosen space.
            GameObject* a = Find("A");
            mEditor->Select(a);
            mEditor->TakeSnapshot();
            Space* main = a->GetSpace();
            // A leaves both the object list and the grid of its old space before it joins the new
            // one, so it is not held by two spaces at once.
            std::erase(main->mObjects, a);
            main->RemoveFromGrid(a);
            a->Shutdown();
            side->AddObject(a);
            a->Initialize();
            mEditor->PushUndoStep(UNDO_MODIFIED);
            // The step names the space A came from, although A is already in "Side" when it is
            // pushed.
            EXPECT_EQ(TempStep("undo0")["space"], "Main");
        }
        else if (name == "create")
            ASSERT_NE(mEditor->CreateGameObject(), nullptr);
        else if (name == "delete")
        {
            GameObject* b = Find("B");
            // With false the deletion records a step; with true, as in the next test, it adds
            // none.
            mEditor->DeleteObject(b, b->GetSpace(), false);
        }
        else if (name == "group move")
        {
            SelectGroup({"A", "B"});
            EditorState& state = EditorState::Get();
            for (GameObject* object : {Find("A"), Find("B")})
            {
                // The old position is recorded before the shift: A goes from x 100 to 400, and the
                // record keeps 100.
                state.mGroupMoveRecords.push_back({object->mId, object->mPosition});
                object->mPosition.x += 300;
            }
            mEditor->PushUndoStep(UNDO_POSITIONS);
        }
        else
        {
            SelectGroup({"A", "C"});
            mEditor->DeleteGroup();
        }
        // This frame must not record a second step for the same edit.
        Frame();
        ASSERT_EQ(UndoCount(), 1);
        EXPECT_EQ(TempStep("undo0")["action"], c.undoAction);
        EXPECT_EQ(RedoCount(), 0);
        Tap(SDLK_s, true);
        const std::map<std::string, std::string> edited = LevelFiles();
        // Without this check, an edit that changed nothing would pass the comparisons below.
        EXPECT_NE(ObjectRecords("CurrentGame"), original);

        Tap(SDLK_z, true);
        EXPECT_EQ(UndoCount(), 0);
        EXPECT_FALSE(TempExists("undo0"));
        ASSERT_EQ(RedoCount(), 1);
        EXPECT_EQ(TempStep("redo0")["action"], c.redoAction);
        Tap(SDLK_s, true);
        EXPECT_EQ(ObjectRecords("CurrentGame"), original);
        // A is looked up again, because the group delete case removed it and the undo brought it
        // back from its record.
        ASSERT_NE(Find("A"), nullptr);
        EXPECT_EQ(Find("A")->mSceneSpace, "Main");
        EXPECT_NE(Find("A")->GetComponent<NoCopyComp>(), nullptr);
        EXPECT_EQ(Find("A")->GetComponent<ValueComp>()->mValue, 1);

        Tap(SDLK_y, true);
        EXPECT_EQ(RedoCount(), 0);
        EXPECT_FALSE(TempExists("redo0"));
        ASSERT_EQ(UndoCount(), 1) << "a redone step can be undone again";
        EXPECT_EQ(TempStep("undo0")["action"], c.undoAction);
        Tap(SDLK_s, true);
        EXPECT_EQ(LevelFiles(), edited);
        EXPECT_EQ(CellFiles("Levels"), CellFiles("CurrentGame")) << "Ctrl+S copies the working copy";
    }
}

TEST_F(UndoRedoTest, AStepLeavesItsFileOnlyOnceApplied)
{
    StartEditor();
    GameObject* a = Find("A");
    mEditor->Select(a);
    // No TakeSnapshot() here: selecting A and running a frame must be enough for the step to know
    // the old position (100, 100).
    Frame();
    a->mPosition = {-300, 0};
    mEditor->PushUndoStep(UNDO_MODIFIED);
    ASSERT_EQ(UndoCount(), 1);

    // Unreadable: reported, kept and still counted; the object stays as it is.
    const std::string good = Read("temp/undo0.json");
    // The text breaks off after "ID", so it cannot be parsed; the whole step is kept in good to be
    // put back later.
    Write("temp/undo0.json", std::string("{\"action\": 0, \"ID\": "));
    testing::internal::CaptureStderr();
    Tap(SDLK_z, true);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("../Resources/temp/undo0.json"), std::string::npos) << err;
    EXPECT_TRUE(TempExists("undo0"));
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(RedoCount(), 0);
    EXPECT_EQ(a->mPosition, Vec2(-300, 0));

    // Once it reads again, it applies and goes.
    Write("temp/undo0.json", good);
    Tap(SDLK_z, true);
    EXPECT_EQ(a->mPosition, Vec2(100, 100));
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_FALSE(TempExists("undo0"));

    // A step whose object is gone is dropped whole.
    Tap(SDLK_y, true);
    ASSERT_EQ(UndoCount(), 1);
    // Deleting with true adds no step, so the modify step stays on top and now refers to an object
    // that does not exist.
    mEditor->DeleteObject(a, a->GetSpace(), true);
    Frame();
    Tap(SDLK_z, true);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(RedoCount(), 0);
    EXPECT_FALSE(TempExists("undo0"));
}

TEST_F(UndoRedoTest, AStepThatCannotBeWrittenIsNotCountedAndClearingEmptiesTheTempFolder)
{
    StartEditor();
    // A directory that bears the step file's name makes writing the file fail.
    std::filesystem::create_directories(mRoot.Path() / "Resources" / "temp" / "undo0.json");
    testing::internal::CaptureStderr();
    GameObject* b = Find("B");
    mEditor->DeleteObject(b, b->GetSpace(), false);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not write ../Resources/temp/undo0.json"),
              std::string::npos);
    EXPECT_EQ(UndoCount(), 0);
    std::filesystem::remove_all(mRoot.Path() / "Resources" / "temp" / "undo0.json");

    // Two deletions and one undo leave a step on each side, so clearing has both to empty.
    for (const char* name : {"A", "C"})
    {
        GameObject* object = Find(name);
        mEditor->DeleteObject(object, object->GetSpace(), false);
    }
    Tap(SDLK_z, true);
    ASSERT_EQ(UndoCount(), 1);
    ASSERT_EQ(RedoCount(), 1);
    ClearUndoRedo();
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(RedoCount(), 0);
    // The folder itself must remain, since is_empty() throws on a missing path.
    EXPECT_TRUE(std::filesystem::is_empty(mRoot.Path() / "Resources" / "temp"));
}

TEST_F(UndoRedoTest, AClickThatChangesNothingRecordsNoStep)
{
    StartEditor();
    // Press and release at the same point: A gets selected, but its position stays and no step is
    // due.
    Drag({100, 100}, {100, 100}, 2);
    EXPECT_EQ(EditorState::Get().mSelected, Find("A")->mId);
    EXPECT_EQ(UndoCount(), 0);
    Drag({100, 100}, {160, 60}, 3);
    ASSERT_EQ(UndoCount(), 1);
    // The drag is checked with a tolerance, the undo exactly, because the old position comes back
    // from the step.
    EXPECT_TRUE(Near(Find("A")->mPosition, Vec2(160, 60)));
    Tap(SDLK_z, true);
    EXPECT_EQ(Find("A")->mPosition, Vec2(100, 100));
}
} // namespace
