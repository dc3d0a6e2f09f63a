// The editor's mouse tools driven by pushed mouse and key events: picking, the gizmo's move, rotation and
// scale, the selection rectangle and its group drag, the list under a right click, collider view, copy and
// paste.
#include "EditorFlags.h"
#include "GameClass.h"
#include "GameObject.h"
#include "common/EditorFixture.h"
#include "common/TestComponents.h"
#include "level/editor/Editor.h"
#include "level/editor/EditorState.h"
#include "level/editor/UndoRedo.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "physics/BoxCollider.h"

#include <SDL.h>
#include <cmath>
#include <numbers>

namespace
{
// Drives the editor's viewport through mouse and key events and checks positions, selections and
// undo steps. The view is 1600 by 900 units with the origin in the middle and y upwards, so points
// are given in world units that equal window pixels in size. A Drag with equal ends is a plain
// click. The tests begin with a level holding A at (100, 100), B at (600, 100) and C at (400,
// 300), and look objects up by name again after deletions and undos, which replace them.
class EditorViewportTest : public EditorFixture
{
protected:
    EditorState& State() { return EditorState::Get(); }
    int IdOf(const std::string& name) { return Find(name)->mId; }
};

TEST_F(EditorViewportTest, APressPicksTheObjectUnderItAndADragMovesItAsOneStep)
{
    StartEditor();
    // The press is 20 off A's centre in both axes. A moves by the mouse's way, (100, -50), and its
    // centre does not jump to the mouse.
    Drag({120, 80}, {220, 30});
    EXPECT_EQ(State().mSelected, IdOf("A"));
    EXPECT_TRUE(State().mbInspectorOpen);
    EXPECT_TRUE(Near(Find("A")->mPosition, {200, 50}));
    EXPECT_EQ(UndoCount(), 1);

    // The selected object wins over another one on top of it.
    Find("B")->mPosition = {200, 50};
    Drag({200, 50}, {200, 50});
    EXPECT_EQ(State().mSelected, IdOf("A"));

    Tap(SDLK_z, true);
    // One undo is enough to get back to the start, so the click in between recorded no step of its
    // own.
    EXPECT_TRUE(Near(Find("A")->mPosition, {100, 100}));
}

TEST_F(EditorViewportTest, TheBorderOfABoxIsOutsideAndEmptySpaceDeselects)
{
    StartEditor();
    Drag({100, 100}, {100, 100});
    ASSERT_EQ(State().mSelected, IdOf("A"));
    // A's box runs from x 0 to 200: x 200 is its border.
    Drag({200, 150}, {200, 150});
    // At y 150 the press keeps clear of the scale handles at (200, 100) and (200, 200), so it
    // counts as a click on empty space.
    EXPECT_EQ(State().mSelected, 0);
    EXPECT_FALSE(State().mbInspectorOpen);
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(EditorViewportTest, TheRingRotatesAndTheHandlesScale)
{
    StartEditor();
    GameObject* a = Find("A");
    Drag({100, 100}, {100, 100});
    // One window pixel is one world unit here: the ring sits 20 above the top edge.
    Drag({100, 220}, {300, 100});
    // Seen from the centre, the mouse goes from straight up, (0, 120), to straight right, (200,
    // 0). The angle is measured from the upward axis and clockwise is negative, which gives minus
    // a quarter turn.
    EXPECT_NEAR(a->mRotation, -std::atan2(200.0f, 0.0f), 1e-4f);
    EXPECT_EQ(UndoCount(), 1) << "one step per drag, holding the state from before it";
    Tap(SDLK_z, true);
    EXPECT_EQ(a->mRotation, 0.0f);
    EXPECT_EQ(a->mScale, Vec2(200, 200));

    // A drag from handle to to, and the scale it should leave on a 200 by 200 box.
    struct Case
    {
        const char* name;
        Vec2 handle;
        Vec2 to;
        Vec2 scale;
    };
    // The centre stays put, so a side grows by twice the mouse's way: 30 to the right gives 260.
    // An edge ignores movement along itself. The corner keeps the box's shape: 20 across gives 240
    // on both sides although the mouse rises by just 10. Past the centre the scale stops at 10 and
    // does not turn negative.
    const Case cases[] = {
        {"right edge", {200, 100}, {230, 40}, {260, 200}},
        {"top edge", {100, 200}, {40, 250}, {200, 300}},
        {"corner", {200, 200}, {220, 210}, {240, 240}},
        {"corner past the opposite corner", {200, 200}, {-200, -300}, {10, 10}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case leaves another size behind, and the handle positions in the table fit a 200 by
        // 200 box at (100, 100).
        a->mScale = {200, 200};
        a->mPosition = {100, 100};
        Drag(c.handle, c.to);
        EXPECT_TRUE(Near(a->mScale, c.scale, 0.05f));
        EXPECT_EQ(a->mPosition, Vec2(100, 100)) << "a scale drag does not move the object";
    }
}

TEST_F(EditorViewportTest, ARectangleSelectsAGroupThatMovesAsOneStep)
{
    StartEditor();
    // From empty space: nothing picked, so the rectangle starts in the same press.
    Drag({250, 0}, {750, 400});
    EXPECT_TRUE(State().mbMultiSelect);
    EXPECT_TRUE(State().mbRectDone);
    // The centres of B and C lie inside the rectangle, while A at x 100 is left of its edge at
    // 250.
    ASSERT_EQ(State().mMultiSelection, (std::vector<int>{IdOf("B"), IdOf("C")}));

    // A press inside the bounds drags the group; one step on release.
    Drag({500, 200}, {400, 100});
    // Both objects move by (-100, -100), so their distance from each other stays the same.
    EXPECT_TRUE(Near(Find("B")->mPosition, {500, 0}));
    EXPECT_TRUE(Near(Find("C")->mPosition, {300, 200}));
    EXPECT_TRUE(Near(Find("A")->mPosition, {100, 100}));
    ASSERT_EQ(UndoCount(), 1);
    // The step on disk has the kind for a group of positions, one record for both objects.
    EXPECT_EQ(TempStep("undo0")["action"], UNDO_POSITIONS);
    // The press lies within the bounds of the group at its new place, so it starts a second drag
    // and not a new rectangle.
    Drag({420, 100}, {520, 100});
    EXPECT_TRUE(Near(Find("B")->mPosition, {600, 0}));
    EXPECT_EQ(UndoCount(), 2);

    // Undo twice: back to where the second move started, then the first.
    Tap(SDLK_z, true);
    EXPECT_TRUE(Near(Find("B")->mPosition, {500, 0}));
    Tap(SDLK_z, true);
    EXPECT_TRUE(Near(Find("B")->mPosition, {600, 100}));

    // A press outside the bounds ends the selection.
    Drag({-600, -400}, {-600, -400});
    // The press meets no object and ends the group instead of dragging it.
    EXPECT_FALSE(State().mbMultiSelect);
    EXPECT_TRUE(State().mMultiSelection.empty());
}

TEST_F(EditorViewportTest, DeleteRemovesTheGroupAsOneStepAndUndoBringsItBack)
{
    StartEditor();
    Drag({250, 0}, {750, 400});
    ASSERT_EQ(State().mMultiSelection.size(), 2u);
    Tap(SDLK_DELETE);
    EXPECT_EQ(Find("B"), nullptr);
    EXPECT_EQ(Find("C"), nullptr);
    EXPECT_FALSE(State().mbMultiSelect);
    Tap(SDLK_z, true);
    ASSERT_NE(Find("B"), nullptr);
    EXPECT_EQ(Find("B")->GetComponent<ValueComp>()->mValue, 2);
    // The restored object is a new one whose component was initialised once, as after a load.
    EXPECT_EQ(Find("B")->GetComponent<ValueComp>()->mInitialized, 1);
    EXPECT_NE(Find("C"), nullptr);
    // A rename records no step; the redo deletes them again, and the undo of that keeps the new name.
    Find("B")->mName = "B2";
    // The redo records the objects as they are now before it deletes them, so the next undo
    // restores "B2" and not the name from the first deletion.
    Tap(SDLK_y, true);
    EXPECT_EQ(Find("B2"), nullptr);
    EXPECT_EQ(Find("C"), nullptr);
    // The redo puts the step back in place of the one that was undone.
    EXPECT_EQ(UndoCount(), 1);
    Tap(SDLK_z, true);
    ASSERT_NE(Find("B2"), nullptr);
    EXPECT_EQ(Find("B2")->GetComponent<ValueComp>()->mValue, 2);
    EXPECT_NE(Find("C"), nullptr);
}

TEST_F(EditorViewportTest, ARightClickListsEveryObjectUnderIt)
{
    StartEditor();
    // B now overlaps A, and the click at (160, 100) is inside both boxes.
    Find("B")->mPosition = {150, 100};
    MoveMouse({160, 100});
    Frame();
    // Button 3 is SDL's right button. Press and release get separate frames so that both are seen.
    Button(3, true);
    Frame();
    Button(3, false);
    Frame();
    EXPECT_EQ(State().mPickCandidates, (std::vector<int>{IdOf("A"), IdOf("B")}));
    // Escape clears the selection and the list.
    Key(SDLK_ESCAPE, true);
    Frame();
    Key(SDLK_ESCAPE, false);
    Frame();
    EXPECT_TRUE(State().mPickCandidates.empty());
}

TEST_F(EditorViewportTest, InColliderViewOnlyCollidersArePicked)
{
    nlohmann::json withCollider = Box("D", -400, 100);
    // The collider's centre is 100 to the right of D's, at x -300. A click at D's centre, -400,
    // therefore misses it, and one at -300 hits.
    withCollider["Components"].push_back({{"_type", "BoxCollider"},
                                          {"mCollSize", {{"x", 50}, {"y", 50}}},
                                          {"mOffset", {{"x", 100}, {"y", 0}}}});
    WriteLevel({Box("A", 100, 100), withCollider});
    StartEditor();
    Tap(SDLK_F1);
    ASSERT_TRUE(State().mbColliderView);
    Drag({100, 100}, {100, 100});
    EXPECT_EQ(State().mSelected, 0) << "A has no collider";
    Drag({-400, 100}, {-400, 100});
    EXPECT_EQ(State().mSelected, 0) << "the collider sits beside D's box";
    Drag({-300, 100}, {-300, 100});
    EXPECT_EQ(State().mSelected, IdOf("D"));
}

TEST_F(EditorViewportTest, TheGizmoLeavesTheMouseToAnInspectorHandle)
{
    StartEditor();
    Drag({100, 100}, {100, 100});
    // Each of these globals alone has to keep the gizmo off. The drag starts on the selected A and
    // would otherwise move it by (200, 200).
    for (bool* flag : {&ColliderHandleMode, &EditorHandleDragging, &FloorGridPaintMode})
    {
        *flag = true;
        Drag({100, 100}, {300, 300});
        *flag = false;
        EXPECT_TRUE(Near(Find("A")->mPosition, {100, 100}));
    }
}

TEST_F(EditorViewportTest, ThePasteIsARecordSoADeletedSourceStillPastes)
{
    StartEditor();
    Drag({100, 100}, {100, 100});
    Tap(SDLK_c, true);
    GameObject* a = Find("A");
    mEditor->DeleteObject(a, a->GetSpace(), false);
    // The deletion has to be complete, so that the paste below cannot take anything from the live
    // source.
    Frame(2);
    ASSERT_EQ(Find("A"), nullptr);
    MoveMouse({-500, -200});
    Frame();
    Tap(SDLK_v, true);
    // A pasted object gets "(Clone)" added to its name and is centred on the mouse.
    GameObject* pasted = Find("A(Clone)");
    ASSERT_NE(pasted, nullptr);
    EXPECT_TRUE(Near(pasted->mPosition, {-500, -200}));
    EXPECT_EQ(pasted->GetComponent<ValueComp>()->mValue, 1);
    EXPECT_EQ(pasted->GetComponent<ValueComp>()->mInitialized, 1);
    EXPECT_EQ(State().mSelected, 0) << "pasting does not select";
    // A paste is a step like any other.
    Tap(SDLK_z, true);
    EXPECT_EQ(Find("A(Clone)"), nullptr);
}

TEST_F(EditorViewportTest, AGroupPastesAroundTheMouseKeepingItsShape)
{
    StartEditor();
    Drag({250, 0}, {750, 400});
    Tap(SDLK_c, true);
    MoveMouse({-500, -300});
    Frame();
    Tap(SDLK_v, true);
    // B (600, 100) and C (400, 300) centre on (500, 200).
    ASSERT_NE(Find("B(Clone)"), nullptr);
    // B sits (100, -100) from the group's centre and C (-100, 100). Added to the mouse at (-500,
    // -300) this gives (-400, -400) and (-600, -200).
    EXPECT_TRUE(Near(Find("B(Clone)")->mPosition, {-400, -400}));
    EXPECT_TRUE(Near(Find("C(Clone)")->mPosition, {-600, -200}));
    // The whole group is one step, so a single undo removes both clones.
    Tap(SDLK_z, true);
    EXPECT_EQ(Find("B(Clone)"), nullptr);
    EXPECT_EQ(Find("C(Clone)"), nullptr);
    EXPECT_NE(Find("B"), nullptr);
}

TEST_F(EditorViewportTest, CreateGameObjectNeedsADefaultSpace)
{
    StartEditor();
    GameObject* created = mEditor->CreateGameObject();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->mName, "GameObject");
    EXPECT_EQ(created->mScale, Vec2(200, 200));
    // Unlike a paste, creating an object selects it.
    EXPECT_EQ(State().mSelected, created->mId);
    EXPECT_EQ(TempStep("undo0")["action"], UNDO_CREATED);

    (*GameClass::GetInstance())->mSpaces->mSpaces.front()->mbIsDefault = false;
    testing::internal::CaptureStderr();
    EXPECT_EQ(mEditor->CreateGameObject(), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "You must select first which Space you want as the default one!\n");
    // The refused call leaves no trace: no second step, and the selection stays on the object
    // created before.
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(State().mSelected, created->mId);
}
} // namespace
