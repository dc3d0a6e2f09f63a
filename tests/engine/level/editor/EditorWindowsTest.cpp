// The editor's windows drawn frame by frame over the fixture's level: the names typed for new levels,
// spaces, archetypes and resources, the inspector's undo steps and archetype links, archetype edition, the
// resource list, the region tool and the draw order.
#include "EditorFlags.h"
#include "Factory.h"
#include "GameClass.h"
#include "GameObject.h"
#include "common/EditorFixture.h"
#include "common/TestComponents.h"
#include "graphics/Camera.h"
#include "graphics/FloorGrid.h"
#include "level/GameStateManager.h"
#include "level/Region.h"
#include "level/editor/DrawOrder.h"
#include "level/editor/Editor.h"
#include "level/editor/EditorObjects.h"
#include "level/editor/EditorState.h"
#include "level/editor/OnEditArchetype.h"
#include "level/editor/ResourceWindow.h"
#include "level/editor/TextBuffer.h"
#include "level/editor/UndoRedo.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "serializer/FieldTable.h"

#include <SDL.h>
#include <filesystem>
#include <fstream>

// A component whose inspector changes its value by gProbeStep each frame it is drawn (a drag of a widget)
// and asks for its own removal while gProbeRemove is set (its remove button).
int gProbeStep = 0;
// The switches are globals and not members because undo and loading replace the component objects;
// this way they reach whichever one is being drawn.
bool gProbeRemove = false;
class EditProbe : public TComp<EditProbe, IComp>
{
public:
    bool Edit() override
    {
        // The removal is queued in the log and not done here, since this object's own method is
        // still running. Returning true reports the request as a change.
        if (gProbeRemove && sEditLog != nullptr)
        {
            sEditLog->mRemoveRequests.push_back(this);
            return true;
        }
        mValue += gProbeStep;
        // The result says whether the value moved. The first frame with a step of 0 returns false,
        // which is how the inspector learns that the widget was let go.
        return gProbeStep != 0;
    }
    void FromJson(const nlohmann::json& record) override { mValue = ReadInt(record, "mValue"); }
    void ToJson(nlohmann::json& record) override
    {
        WriteTypeTag(record);
        record["mValue"] = mValue;
    }
    // The cast is unchecked, so other has to be an EditProbe.
    void CopyFrom(IComp* other) override { mValue = static_cast<EditProbe*>(other)->mValue; }
    bool Equals(IComp* other) override
    {
        // Another type, and null as well, gives a null pointer here and so counts as different.
        auto* o = dynamic_cast<EditProbe*>(other);
        return o != nullptr && o->mValue == mValue;
    }
    int mValue = 0;
};

namespace
{
namespace fs = std::filesystem;

// Works on the same level as the other editor tests, with the windows drawn as well and EditProbe
// known to the Factory so that records naming it can be loaded. Its helpers imitate a widget being
// dragged and a click on a window pixel.
class EditorWindowsTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        (*Factory::GetInstance())->Register<EditProbe>();
        // The globals keep their values from one test to the next, so each test starts from a
        // known state.
        gProbeStep = 0;
        gProbeRemove = false;
        mbDrawGui = true;
        // The resource window is one shared object. Assigning a fresh one empties its lists here
        // and again in TearDown.
        ResourceWindow::Get() = ResourceWindow();
    }
    void TearDown() override
    {
        ResourceWindow::Get() = ResourceWindow();
        EditorFixture::TearDown();
    }
    EditorState& State() { return EditorState::Get(); }
    static nlohmann::json Probe(const std::string& name, float x, float y, int value)
    {
        nlohmann::json record = Box(name, x, y);
        // The assignment replaces Box's own component list, so the object has the probe and no
        // ValueComp.
        record["Components"] = {{{"_type", "EditProbe"}, {"mValue", value}}};
        return record;
    }
    static int ValueOf(const GameObject* object)
    {
        // A missing object and a missing component both give -1, a value the tests do not use, so
        // a failed lookup shows up in the comparison.
        const EditProbe* probe = object != nullptr ? object->GetComponent<EditProbe>() : nullptr;
        return probe != nullptr ? probe->mValue : -1;
    }
    // The inspector drags the probe's widget for frames frames, then lets go.
    void DragProbe(int frames, int step = 1)
    {
        gProbeStep = step;
        Frame(frames);
        gProbeStep = 0;
        // This extra frame with a step of 0 ends the change. Without it the undo step would not be
        // complete, and two drags could run together.
        Frame();
    }
    // A left click at a window pixel, pressed and released in frames of their own.
    void ClickPixel(float x, float y)
    {
        // Pixels count from the top left and MoveMouse takes world units from the middle with y
        // upwards, so pixel (900, 700) becomes (100, -250). This holds for a camera at the origin
        // with a view of 1600 by 900.
        MoveMouse({x - 800.0f, 450.0f - y});
        // ImGui learns where the mouse is in one frame before the button goes down in the next.
        Frame();
        Button(SDL_BUTTON_LEFT, true);
        Frame();
        Button(SDL_BUTTON_LEFT, false);
        Frame();
    }
    void WriteArchetype(const std::string& name, int value)
    {
        nlohmann::json record = Probe(name, 0, 0, value);
        // A size unlike the usual 200 by 200 shows later that an instance took its scale from the
        // archetype.
        record["mScale"] = {{"x", 50}, {"y", 60}};
        Write("Archetypes/" + name + ".json", record);
    }
};

TEST_F(EditorWindowsTest, TypedNamesThatWouldLeaveTheirFolderAreRefusedWithAMessage)
{
    StartEditor();
    Frame();
    // The file exists, so a path that points to it below is refused for its form and not because
    // nothing is there.
    Write("Textures/a.png", std::string("png"));
    ResourceWindow& resources = ResourceWindow::Get();
    ASSERT_TRUE(resources.Open());
    const size_t spaces = (*GameClass::GetInstance())->mSpaces->mSpaces.size();
    // Besides separators, drive letters and control characters, any ".." is refused, even in
    // "up..x", which would stay in its folder.
    for (const std::string& name :
         {std::string(), std::string("/etc"), std::string("a/b"), std::string("a\\b"), std::string(".."),
          std::string("up..x"), std::string("c:x"), std::string("tab\tname"), std::string("nl\nname")})
    {
        SCOPED_TRACE(name);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(mEditor->CreateLevel(name));
        EXPECT_EQ(mEditor->AddSpace(name), nullptr);
        GameObject* a = Find("A");
        // MakeArchetype takes the name from the object. A gets its own name back afterwards, or
        // the next round's Find would return null.
        a->mName = name;
        EXPECT_FALSE(mEditor->MakeArchetype(a));
        a->mName = "A";
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_NE(messages.find("Refused level name"), std::string::npos) << messages;
        EXPECT_NE(messages.find("Refused space name"), std::string::npos) << messages;
        EXPECT_NE(messages.find("Refused archetype name"), std::string::npos) << messages;
        EXPECT_EQ(CurrentLevelName, "Level");
        EXPECT_EQ((*GameClass::GetInstance())->mSpaces->mSpaces.size(), spaces);
        EXPECT_FALSE(a->mbArchetypeInstance);
    }
    // Resource paths may name subfolders, but never leave the resources folder.
    for (const std::string& path : {std::string("/etc/passwd"), std::string("../Resources/Textures/a.png"),
                                    std::string("Textures//..//..//x"), std::string("Textures\\a.png"),
                                    std::string("c:/Textures/a.png"), std::string("Textures//a\x01.png")})
    {
        testing::internal::CaptureStderr();
        // The second path ends at a file that does exist inside the folder, and is still refused
        // because it goes through "..".
        EXPECT_FALSE(resources.Add(path)) << path;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Refused resource name"), std::string::npos)
            << path;
    }
    EXPECT_TRUE(resources.Lines().empty());
    // An empty name that got through would have left a file of this name.
    EXPECT_FALSE(Exists("Archetypes/.json"));
    // A good name of each kind passes.
    EXPECT_NE(mEditor->AddSpace("Front"), nullptr);
    // The same calls work with plain names, so the refusals above were due to the names.
    EXPECT_TRUE(mEditor->MakeArchetype(Find("A")));
    EXPECT_TRUE(Exists("Archetypes/A.json"));
    EXPECT_TRUE(resources.Add("Textures/a.png"));
}

TEST_F(EditorWindowsTest, NewLevelRenamesTheLevelOnlyOnCreateAndNeverOverAnotherLevel)
{
    Write("Levels/Other.json", std::string("{}"));
    StartEditor();
    State().mbNewLevelOpen = true;
    FillBuffer(State().mNewLevelName, "Fr");
    // The window is drawn with half a name and then with the full one, to show that the level's
    // name does not follow the field.
    Frame(2);
    FillBuffer(State().mNewLevelName, "Fresh");
    Frame(2);
    EXPECT_EQ(CurrentLevelName, "Level") << "typing alone changes nothing";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mEditor->CreateLevel("Other"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("exists already"), std::string::npos);
    // After a refusal the window stays open for another name.
    EXPECT_TRUE(State().mbNewLevelOpen);
    EXPECT_TRUE(mEditor->CreateLevel("Fresh"));
    EXPECT_FALSE(State().mbNewLevelOpen);
    EXPECT_EQ(CurrentLevelName, "Fresh");
    ASSERT_NE(mEditor->AddSpace("Back"), nullptr);
    EXPECT_EQ(mEditor->AddSpace("Back"), nullptr) << "two spaces of one name would share their cell folder";
    // Saving now writes the level and its cells under the new name.
    Tap(SDLK_s, true);
    EXPECT_TRUE(Exists("Levels/Fresh.json"));
    EXPECT_TRUE(Exists("Levels/Grids/Fresh/Main/0_0.json"));
    // The level that was there first still holds its empty object.
    EXPECT_EQ(nlohmann::json::parse(Read("Levels/Other.json")), nlohmann::json::object());
    const nlohmann::json level = nlohmann::json::parse(Read("Levels/Fresh.json"));
    ASSERT_EQ(level["Spaces"].size(), 2u);
    // Spaces are saved in the order they were added, with "Main" first.
    EXPECT_EQ(level["Spaces"][1]["space_name_"], "Back");
}

// "Game Objects" lies at (1210, 512): rows of 19 pixels after its 19-pixel title and 8 of padding, 4 apart.
TEST_F(EditorWindowsTest, TheObjectListFiltersSelectsAndDeletesWithAnUndoStep)
{
    StartEditor();
    Frame(2);
    // The rows start at y 539 (512 + 19 + 8) and are 23 apart. The fourth spans 608 to 627, so 617
    // is its middle; the sixth spans 654 to 673, so 664 is. A change to the items above the list
    // shifts these numbers.
    ClickPixel(1300, 617); // the tree node of "Main"
    ClickPixel(1260, 664); // the first row's button: "A"
    EXPECT_EQ(State().mSelected, Find("A")->mId);
    EXPECT_TRUE(State().mbInspectorOpen);
    // The filter hides A and B, so C's row moves up to where A's was. The click at x 1341 meets
    // the row's "Delete" and not its name button.
    FillBuffer(State().mObjectFilter, "C");
    Frame();
    ClickPixel(1341, 664); // the first row listed now is C's: "Delete"
    EXPECT_EQ(Find("C"), nullptr);
    EXPECT_NE(Find("A"), nullptr);
    EXPECT_EQ(UndoCount(), 1);
    Tap(SDLK_z, true);
    EXPECT_NE(Find("C"), nullptr) << "the deletion is undone";
}

TEST_F(EditorWindowsTest, InspectorChangesAreOneUndoStepEachAndUndoneWhole)
{
    WriteLevel({Probe("P", 100, 100, 10)});
    StartEditor();
    mEditor->Select(Find("P"));
    Frame();
    DragProbe(3);
    // Three frames at 1 each take the value from 10 to 13.
    EXPECT_EQ(ValueOf(Find("P")), 13);
    EXPECT_EQ(UndoCount(), 1) << "a drag of three frames is one step";
    DragProbe(1, 5);
    EXPECT_EQ(ValueOf(Find("P")), 18);
    EXPECT_EQ(UndoCount(), 2);
    Tap(SDLK_z, true);
    // The undo skips nothing between: 18 goes back to 13, then to 10. The values 11 and 12 from
    // inside the first drag were never steps.
    EXPECT_EQ(ValueOf(Find("P")), 13) << "back to where the second change started";
    Tap(SDLK_z, true);
    EXPECT_EQ(ValueOf(Find("P")), 10);
    Tap(SDLK_y, true);
    EXPECT_EQ(ValueOf(Find("P")), 13);

    // A removed component is an undo step too, and comes back with its value.
    gProbeRemove = true;
    Frame();
    // The switch goes off before the next frame, or the component that the undo brings back would
    // ask for its removal again.
    gProbeRemove = false;
    Frame();
    EXPECT_EQ(Find("P")->GetComponent<EditProbe>(), nullptr);
    Tap(SDLK_z, true);
    // The value is 13 because the redo above had put it there before the component was removed.
    EXPECT_EQ(ValueOf(Find("P")), 13);
}

// Each tile painted or erased through the floor's inspector is a step of its own, undone and redone whole.
TEST_F(EditorWindowsTest, EachPaintedTileOfTheFloorIsAnUndoStep)
{
    (*Factory::GetInstance())->Register<Grid::FloorGrid>();
    // Three by three tiles of 100 around (0, -250) cover x from -150 to 150 and y from -400 to
    // -100, the same area as the object's scale of 300.
    nlohmann::json floor = Box("Floor", 0, -250);
    floor["mScale"] = {{"x", 300}, {"y", 300}};
    floor["Components"] = {{{"_type", "Grid::FloorGrid"},
                            {"mCenter", {{"x", 0}, {"y", -250}}},
                            {"mRows", 3},
                            {"mColumns", 3},
                            {"mTileSize", {{"x", 100}, {"y", 100}}}}};
    WriteLevel({floor});
    StartEditor();
    mEditor->Select(Find("Floor"));
    Frame();
    auto tiles = [this]
    {
        size_t count = 0;
        // The floor is looked up on each call, since an undo may have replaced it. The map can
        // hold null entries, which do not count as painted.
        if (const auto* grid = Find("Floor")->GetComponent<Grid::FloorGrid>())
            for (const auto& [x, column] : grid->Tiles)
                for (const auto& [y, tile] : column)
                    count += tile != nullptr;
        return count;
    };
    // While this is on, the mouse paints and the gizmo leaves it alone. It is a global, so it is
    // switched off again at the end.
    FloorGridPaintMode = true;
    ClickPixel(800, 700); // world (0, -250): the middle tile
    EXPECT_EQ(tiles(), 1u);
    EXPECT_EQ(UndoCount(), 1);
    // Pixel 900 is world x 100, inside the right-hand tile, which runs from 50 to 150.
    ClickPixel(900, 700); // its neighbour
    EXPECT_EQ(tiles(), 2u);
    EXPECT_EQ(UndoCount(), 2);
    ClickPixel(900, 700); // painted already: no step
    EXPECT_EQ(UndoCount(), 2);

    Tap(SDLK_z, true);
    // Each undo takes back one tile, and the click on the tile already painted left nothing to
    // undo.
    EXPECT_EQ(tiles(), 1u);
    Tap(SDLK_z, true);
    EXPECT_EQ(tiles(), 0u);
    Tap(SDLK_y, true);
    EXPECT_EQ(tiles(), 1u);
    FloorGridPaintMode = false;
}

TEST_F(EditorWindowsTest, ArchetypeEditsReachEveryInstanceAndAnInstanceEditedOnItsOwnIsCutLoose)
{
    WriteArchetype("Crate", 7);
    StartEditor();
    Camera& camera = **Camera::GetInstance();
    // An archetype is placed at the middle of the view, so moving the camera first gives each
    // instance a place of its own.
    camera.mPosition = {300, 0};
    GameObject* first = mEditor->PlaceArchetype("Crate");
    camera.mPosition = {-300, 0};
    GameObject* second = mEditor->PlaceArchetype("Crate");
    camera.mPosition = {0, -300};
    GameObject* third = mEditor->PlaceArchetype("Crate");
    ASSERT_TRUE(first && second && third);
    // The ids are kept because an edit or a deletion can leave the pointers stale; later lookups
    // go through FindObject.
    const int firstId = first->mId, secondId = second->mId, thirdId = third->mId;
    EXPECT_EQ(first->mPosition, Vec2(300, 0));
    EXPECT_EQ(UndoCount(), 3) << "each placement is a step";
    Frame();

    // An edit of the second instance of its own detaches it.
    mEditor->Select(second);
    Frame();
    // One frame with a step of 100 takes the second instance from 7 to 107 and cuts its link.
    DragProbe(1, 100);
    second = Editor::FindObject(secondId);
    EXPECT_FALSE(second->mbArchetypeInstance);
    EXPECT_EQ(second->mArchetypeName, "");
    // The third is deleted: the instance list lets it go.
    mEditor->DeleteObject(Editor::FindObject(thirdId), Editor::FindObject(thirdId)->GetSpace(), false);
    Frame();
    // Just the first is left: the second was detached by its edit, the third deleted.
    EXPECT_EQ(LiveArchetypeInstances("Crate"), std::vector<GameObject*>{Editor::FindObject(firstId)});
    for (const ObjectHandle& handle : ArchetypeInstances["Crate"])
        EXPECT_NE(handle.Get(), nullptr);

    // "Archetype edition": read when opened, so a file changed behind its back is not read again.
    mEditor->ClearSelection();
    OnEditArchetype* window = dynamic_cast<OnEditArchetype*>(State().mWindows["Edition"].front());
    // The cast gives null if the first window filed under "Edition" is of another type.
    ASSERT_NE(window, nullptr);
    State().mChosenArchetype = "Crate";
    window->open = true;
    Frame();
    ASSERT_NE(window->Edited(), nullptr);
    EXPECT_EQ(ValueOf(window->Edited()), 7);
    // No edit here leads to 1000. Had the window read the file again, the values below would start
    // from there and not from 7.
    WriteArchetype("Crate", 1000);
    gProbeStep = 2;
    Frame(2);
    // Two frames of 2 on top of 7 give 11, and the instance already has it while the file still
    // says 1000.
    EXPECT_EQ(ValueOf(Editor::FindObject(firstId)), 11) << "instances follow while the edit runs";
    EXPECT_EQ(nlohmann::json::parse(Read("Archetypes/Crate.json"))["Components"][0]["mValue"], 1000)
        << "not written while the widget is held";
    gProbeStep = 0;
    Frame();
    // Letting go writes the edited archetype, replacing the 1000 put there from outside.
    EXPECT_EQ(nlohmann::json::parse(Read("Archetypes/Crate.json"))["Components"][0]["mValue"], 11);
    first = Editor::FindObject(firstId);
    // The archetype's own position is (0, 0). It is not copied to the instances, while its scale
    // of 50 by 60 is.
    EXPECT_EQ(first->mPosition, Vec2(300, 0)) << "the instance keeps its place";
    EXPECT_EQ(first->mScale, Vec2(50, 60));
    EXPECT_EQ(ValueOf(Editor::FindObject(secondId)), 107) << "the detached one keeps its own value";
}

TEST_F(EditorWindowsTest, ResourceListLinesAreAddedNormalisedAndRemovedWithEveryCopy)
{
    Write("Textures/a.png", std::string("png"));
    Write("Sound/b.wav", std::string("wav"));
    // The list starts as an empty file, which is also the one regular file directly in Resources
    // when the files are counted at the end.
    Write("to_load.TXT", std::string());
    StartEditor();
    ResourceWindow& resources = ResourceWindow::Get();
    resources.Open();
    Frame();
    EXPECT_TRUE(resources.Add("Textures//a.png"));
    EXPECT_TRUE(resources.Add("Sound//b.wav"));
    // Lines are joined by a line break with none after the last.
    EXPECT_EQ(Read("to_load.TXT"), "Textures//a.png\nSound//b.wav");
    EXPECT_TRUE(resources.Add("Textures/./a.png")) << "one path, however it is typed";
    EXPECT_TRUE(resources.Add("Textures"));
    // The "./" is dropped and the path gets the list's double slash. A path already listed is
    // added again, and a folder ends in a double slash.
    EXPECT_EQ(Read("to_load.TXT"), "Textures//a.png\nSound//b.wav\nTextures//a.png\nTextures//");
    EXPECT_FALSE(resources.Add("")) << "an empty path is ignored";
    testing::internal::CaptureStderr();
    // The name itself is allowed, so this is the other refusal: nothing of that name exists on
    // disk.
    EXPECT_FALSE(resources.Add("Nowhere//"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("No file or folder"), std::string::npos);
    Frame();

    EXPECT_TRUE(resources.Remove("Textures//a.png"));
    // Both copies of a.png are gone, and the rest keep their order.
    EXPECT_EQ(Read("to_load.TXT"), "Sound//b.wav\nTextures//");
    EXPECT_TRUE(resources.Deleted().empty()) << "added in this opening: simply not loaded";
    EXPECT_EQ(resources.Saved(), (std::vector<std::string>{"Sound//b.wav", "Textures//"}));
    resources.Close();
    // Closing and opening again makes the lines part of the saved list. Removing one now files it
    // under Deleted, which it did not do for a line added in the same opening.
    ASSERT_TRUE(resources.Open());
    EXPECT_TRUE(resources.Remove("Sound//b.wav"));
    EXPECT_EQ(resources.Deleted(), std::vector<std::string>{"Sound//b.wav"});
    EXPECT_TRUE(resources.Restore("Sound//b.wav"));
    // A restored line goes to the end and not back to its old place.
    EXPECT_EQ(Read("to_load.TXT"), "Textures//\nSound//b.wav");
    EXPECT_TRUE(resources.Deleted().empty());
    // The list is written beside itself and renamed over: nothing else is left behind.
    size_t files = 0;
    // The iterator does not enter subfolders, so the texture and the sound are not counted, and a
    // leftover temporary file beside the list would be.
    for (const auto& entry : fs::directory_iterator(mRoot.Path() / "Resources"))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
    EXPECT_FALSE(fs::exists(mRoot.Path() / "bin" / "temp.txt"));
}

TEST_F(EditorWindowsTest, RegionsAreDrawnWithControlNamedOnceAndNeverFiledOverAnother)
{
    StartEditor();
    Region& regions = **Region::GetInstance();
    // The map holds plain pointers, so each area is deleted before the map is cleared. The
    // singleton may still have areas when the test begins.
    for (auto& [name, area] : regions.mAreas)
        delete area;
    regions.mAreas.clear();
    const auto CtrlDrag = [this](const Vec2& from, const Vec2& to)
    {
        Key(SDLK_LCTRL, true);
        Drag(from, to);
        Key(SDLK_LCTRL, false);
        // One more frame lets the editor see Control released before the next drag.
        Frame();
    };
    CtrlDrag({-700, -300}, {-500, -100});
    ASSERT_TRUE(State().mbRegionSelectorOpen);
    ASSERT_NE(State().mPendingRegion, nullptr);
    EXPECT_TRUE(Near(State().mPendingRegion->mFirst, {-700, -300}));
    EXPECT_TRUE(Near(State().mPendingRegion->mLast, {-500, -100}));
    EXPECT_FALSE(State().mbMultiSelect) << "a drag with Control is no selection rectangle";
    // The address identifies the pending area, so the check below notices if a second drag
    // replaced it.
    const RegionArea* first = State().mPendingRegion.get();
    CtrlDrag({-700, 300}, {-600, 200});
    EXPECT_EQ(State().mPendingRegion.get(), first) << "nothing is drawn while the selector is open";

    // Closed without a name, the area waits until the next one replaces it.
    State().mbRegionSelectorOpen = false;
    CtrlDrag({-700, 300}, {-600, 200});
    ASSERT_NE(State().mPendingRegion, nullptr);
    // The corners are kept as drawn, press first and release last, and not sorted: y runs from 300
    // down to 200 here.
    EXPECT_TRUE(Near(State().mPendingRegion->mFirst, {-700, 300}));
    mEditor->FileRegion("Lake");
    ASSERT_EQ(regions.mAreas.count("Lake"), 1u);
    EXPECT_TRUE(Near(regions.mAreas["Lake"]->mLast, {-600, 200}));
    // Filing hands the area over to the map under its name, empties the pending slot and closes
    // the selector.
    EXPECT_EQ(State().mPendingRegion, nullptr);
    EXPECT_FALSE(State().mbRegionSelectorOpen);

    CtrlDrag({-500, 0}, {-400, 100});
    testing::internal::CaptureStderr();
    mEditor->FileRegion("Lake");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("exists already"), std::string::npos);
    // The refused area ended at (-400, 100), so finding (-600, 200) shows that the older one was
    // not overwritten.
    EXPECT_TRUE(Near(regions.mAreas["Lake"]->mLast, {-600, 200})) << "the area of the name stays";
    EXPECT_EQ(regions.mAreas.size(), 1u);
    // The areas are freed here because the singleton lives on after the test.
    for (auto& [name, area] : regions.mAreas)
        delete area;
    regions.mAreas.clear();
}

TEST_F(EditorWindowsTest, DrawOrderPutsTheChosenSpaceInItsRowAndTheDisplacedOneLast)
{
    // Reorder works on a plain vector of spaces, so these can live on the stack and no editor is
    // started.
    Space a("A"), b("B"), c("C");
    a.mRenderOrder = 0;
    b.mRenderOrder = 1;
    c.mRenderOrder = 2;
    std::vector<Space*> spaces{&a, &b, &c};
    // Choosing the space that is already in the row changes nothing, and the result says so.
    EXPECT_FALSE(DrawOrder::Reorder(spaces, 0, &a));
    EXPECT_TRUE(DrawOrder::Reorder(spaces, 0, &c));
    // C takes row 0 and A, displaced from it, goes to the end. B stays in the middle.
    EXPECT_EQ(spaces, (std::vector<Space*>{&c, &b, &a}));
    EXPECT_EQ(c.mRenderOrder, 0);
    // The displaced space has the order -1 although it stands last, so its place cannot be told
    // from mRenderOrder alone.
    EXPECT_EQ(a.mRenderOrder, -1);
    EXPECT_TRUE(DrawOrder::Reorder(spaces, 1, &a));
    // A comes back into row 1, and now B is the one displaced to the end.
    EXPECT_EQ(spaces, (std::vector<Space*>{&c, &a, &b}));
}

TEST_F(EditorWindowsTest, TextBuffersStayTerminatedAndCutWholeCharacters)
{
    // Six bytes hold five characters and the terminator, so "abcdefgh" is cut to "abcde".
    char buffer[6];
    FillBuffer(buffer, "abcdefgh");
    EXPECT_STREQ(buffer, "abcde");
    FillBuffer(buffer, "abcd\xC3\xA9");
    // The text needs six bytes without its terminator. Cutting at five would leave the first half
    // of the two-byte character, so the whole character goes.
    EXPECT_STREQ(buffer, "abcd") << "the two-byte character does not fit whole";
    FillBuffer(buffer, "");
    EXPECT_STREQ(buffer, "");
    char unterminated[3] = {'x', 'y', 'z'};
    // There is no terminator in the array, so the reading has to stop at its third and last
    // element.
    EXPECT_EQ(BufferText(unterminated), "xyz");

    // A name longer than the inspector's field is shown cut and kept whole.
    const std::string longName(40, 'n');
    WriteLevel({Box(longName, 100, 100)});
    StartEditor();
    mEditor->Select(Find(longName));
    // With all tool windows open, each that shows the name does so during the frames below.
    for (auto& [category, windows] : State().mWindows)
        for (OnGui* window : windows)
            window->open = true;
    Frame(3);
    // The lookup by the full 40 characters succeeds, so no window wrote its shortened text back to
    // the object.
    EXPECT_NE(Find(longName), nullptr);
}
} // namespace
