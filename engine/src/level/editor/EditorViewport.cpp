// The editor's mouse tools in the level view: picking, the gizmo (move, rotation ring, scale handles), the
// objects under a right click, the selection rectangle and its group drag, collider boxes, copy and paste.
// Handle sizes are window pixels times k, the world size of one pixel, so they keep their size at any zoom.
#include "EditorFlags.h"
#include "Factory.h"
#include "GameClass.h"
#include "GameObject.h"
#include "IComp.h"
#include "InputHandler.h"
#include "Window.h"
#include "graphics/Camera.h"
#include "graphics/RenderManager.h"
#include "level/editor/Editor.h"
#include "level/editor/EditorGui.h"
#include "level/editor/EditorObjects.h"
#include "level/editor/EditorState.h"
#include "level/editor/UndoRedo.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "physics/BoxCollider.h"
#include "physics/ShapeTests.h"
#include "serializer/JsonRead.h"

#include <algorithm>
#include <cmath>
#include <imgui.h>
#include <iostream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
// Index into mKeyCurrent. While this key is held, DragSelect draws no rectangle and MoveSelection
// moves no group.
constexpr int kSlotLeftCtrl = 224;
const Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};
const Color kHalfCyan{0.0f, 1.0f, 1.0f, 0.5f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kYellow{1.0f, 1.0f, 0.0f, 1.0f};
const Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Color kPurple{0.541f, 0.168f, 0.886f, 1.0f};

bool ImGuiWantsMouse()
{
    // The context is tested first because ImGui::GetIO needs a current one. Without a context the
    // mouse belongs to the level view.
    return ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantCaptureMouse;
}

// World units per window pixel.
float PixelSize()
{
    const Window& window = *(*GameClass::GetInstance())->mWindow;
    // A window without width counts as one pixel wide, so the division below stays finite. With a
    // camera 1920 units wide and a window of 960 pixels the result is 2.
    const float width = window.mWidth > 0.0f ? window.mWidth : 1.0f;
    return (*Camera::GetInstance())->mSize.x / width;
}

// The object's local offset (a, b) turned by its rotation.
Vec2 Turned(const GameObject& object, float a, float b)
{
    // Counter-clockwise rotation: at a quarter turn the offset (0, 50) becomes (-50, 0).
    const float c = std::cos(object.mRotation);
    const float s = std::sin(object.mRotation);
    return {a * c - b * s, a * s + b * c};
}

// World positions of the handle centres. HandleGizmo tests presses against them and DrawGizmo
// draws at them, so what is seen and what is grabbed stay together.
struct GizmoShapes
{
    Vec2 mRing;
    Vec2 mTop;
    Vec2 mRight;
    Vec2 mCorner;
};

// For an unturned object at the origin with scale (200, 100) and k = 2, the top handle is at (0,
// 50), the right one at (100, 0), the corner at (100, 50) and the ring at (0, 90), which is 20
// pixels above the top edge.
GizmoShapes ShapesOf(const GameObject& object, float k)
{
    const float hx = object.mScale.x / 2.0f;
    const float hy = object.mScale.y / 2.0f;
    return {object.mPosition + Turned(object, 0.0f, hy + 20.0f * k),
            object.mPosition + Turned(object, 0.0f, hy), object.mPosition + Turned(object, hx, 0.0f),
            object.mPosition + Turned(object, hx, hy)};
}

bool InBox(const GameObject& object, const Vec2& point)
{
    return PointInRotatedRect(point, object.mPosition, object.mScale.x, object.mScale.y, object.mRotation);
}

bool InColliderBox(const GameObject& object, const BoxCollider& collider, const Vec2& point)
{
    // The offset is added along the world axes and only the box is turned, as in DrawColliders, so
    // a hit matches the drawn outline.
    return PointInRotatedRect(point, object.mPosition + collider.mOffset, collider.mCollSize.x,
                              collider.mCollSize.y, object.mRotation);
}

SpaceList* CurrentSpaces()
{
    return (*GameClass::GetInstance())->mSpaces;
}

// True just in the frame the button goes down, so a held button does not pick again.
bool LeftPressed(const InputHandler& input)
{
    return input.mMouseCurrent[0] && !input.mMousePrevious[0];
}

// Builds a pasted object from a copied record; null, reported, when the record no longer reads.
GameObject* BuildCopy(const nlohmann::json& record)
{
    // The unique_ptr frees a half-read object when the record fails. On success the caller owns
    // the raw pointer until FileCopy takes it.
    auto object = std::make_unique<GameObject>();
    if (!ReadRecord("the clipboard", [&] { object->FromJson(record); }))
        return nullptr;
    object->mName += "(Clone)";
    return object.release();
}

// Files a pasted object in the space its record names; false, the object deleted, when there is none.
bool FileCopy(GameObject* object)
{
    SpaceList* list = CurrentSpaces();
    Space* space = list != nullptr ? list->GetSpace(object->mSceneSpace) : nullptr;
    if (space == nullptr)
    {
        std::cerr << "Nothing pasted: the level has no space \"" << object->mSceneSpace << "\"" << std::endl;
        delete object;
        return false;
    }
    // From here the space holds the object, while EditorObjects keeps a handle to it. DeleteObject
    // removes it from the space and from both editor lists, so an object filed here must be
    // entered in them too.
    space->AddObject(object);
    EditorObjects.push_back(object->GetHandle());
    if (object->mbArchetypeInstance)
        ListArchetypeInstance(object->mArchetypeName, object);
    return true;
}
} // namespace

void Editor::DrawObjectBox(const GameObject& object, const Color& color)
{
    (*RenderManager::GetInstance())
        ->DrawRotatedRect(object.mPosition, object.mRotation, object.mScale.x, object.mScale.y, color);
}

// Returns the object a press at this point takes hold of, or null. Spaces and their objects are
// searched in list order and the first hit wins. A new hit is also selected here, so a caller that
// needs the former selection must read it before the call.
GameObject* Editor::PickObject(const Vec2& point)
{
    EditorState& state = EditorState::Get();
    GameObject* selected = Selected();
    // The selected object wins over anything on top of it, tested with its own box in every view.
    if (selected != nullptr && InBox(*selected, point))
        return selected;
    SpaceList* list = CurrentSpaces();
    if (list == nullptr)
        return nullptr;
    for (Space* space : list->mSpaces)
    {
        if (!space->mbEditable)
            continue;
        for (GameObject* object : space->mObjects)
        {
            if (!object->mbSaved)
                continue;
            bool hit = false;
            if (state.mbColliderView)
            {
                // In the collider view an object without a BoxCollider cannot be hit, however
                // large its own box is.
                const BoxCollider* collider = object->GetComponent<BoxCollider>();
                hit = collider != nullptr && InColliderBox(*object, *collider, point);
            }
            else
                hit = InBox(*object, point);
            if (hit)
            {
                Select(object);
                return object;
            }
        }
    }
    return nullptr;
}

// Despite the name this takes one point: it replaces the candidate list with every saved object of
// the editable spaces whose own box contains it, overlapping ones included. The collider view
// makes no difference here.
void Editor::SelectInRect(const Vec2& point)
{
    EditorState& state = EditorState::Get();
    state.mPickCandidates.clear();
    SpaceList* list = CurrentSpaces();
    if (list == nullptr)
        return;
    for (Space* space : list->mSpaces)
        if (space->mbEditable)
            for (GameObject* object : space->mObjects)
                if (object->mbSaved && InBox(*object, point))
                    state.mPickCandidates.push_back(object->mId);
}

// Carries on the rotation or scaling that HandleGizmo began, and clears the flags once the button
// is up or the mouse leaves the view. It records nothing itself: HandleGizmo compares the flags
// with their previous values and pushes the undo step.
void Editor::ApplyGizmoDrag()
{
    EditorState& state = EditorState::Get();
    const InputHandler& input = **InputHandler::GetInstance();
    const bool held = input.mMouseCurrent[0] && input.IsMouseInViewport();
    const Vec2 mouse = input.GetMouseWorldPosition();
    GameObject* selected = Selected();
    if (state.mbRotating)
    {
        // The angle is measured from the upward axis, with the sign turned so that
        // counter-clockwise is positive. A mouse straight above gives 0, one straight to the right
        // gives minus a quarter turn, which puts the ring on the right: the ring follows the
        // mouse.
        if (held && selected != nullptr)
            selected->mRotation =
                -std::atan2(mouse.x - selected->mPosition.x, mouse.y - selected->mPosition.y);
        else
            state.mbRotating = false;
    }
    if (state.mbScaling)
    {
        if (held && selected != nullptr)
        {
            // The size is worked out from the values at the press, not from the previous frame, so
            // rounding does not build up during a long drag.
            const Vec2 start = state.mScaleStartValue;
            const Vec2 d = mouse - state.mScaleStartMouse;
            switch (state.mScaleHandle)
            {
            case 1:
                // The object grows about its centre, so an edge moves by half the change in size.
                // A drag of 30 on a width of 200 gives 260, and the edge goes from 100 to 130,
                // staying under the mouse.
                selected->mScale.x = d.x * 2.0f + start.x;
                break;
            case 2:
                selected->mScale.y = d.y * 2.0f + start.y;
                break;
            case 3:
            {
                // One drag length serves both sides: the larger component, or the more negative
                // one when both shrink. (10, -5) gives 10 and (-10, -5) gives -10.
                const float a = (d.x < 0.0f && d.y < 0.0f) ? std::min(d.x, d.y) : std::max(d.x, d.y);
                if (start.x != 0.0f && start.y != 0.0f)
                {
                    // The larger of the two ratios is applied to both sides, which keeps the
                    // proportions. From (200, 100) with a = 10 the ratios are 1.2 and 1.1, so the
                    // size becomes (240, 120).
                    const float f = std::max((2.0f * a + start.y) / start.y, (2.0f * a + start.x) / start.x);
                    selected->mScale = {f * start.x, f * start.y};
                }
                else
                    // A zero size gives no ratio to keep: both sides grow by the drag.
                    selected->mScale = {start.x + 2.0f * a, start.y + 2.0f * a};
                // Past the opposite corner the size would turn negative.
                if (selected->mScale.x <= 0.0f)
                    selected->mScale.x = 10.0f;
                if (selected->mScale.y <= 0.0f)
                    selected->mScale.y = 10.0f;
                break;
            }
            default:
                break;
            }
        }
        else
        {
            // The handle returns to 0 together with the flag; HandleGizmo reads that change as the
            // release that ends the scaling.
            state.mbScaling = false;
            state.mScaleHandle = 0;
        }
    }
    if (!held)
        state.mbMoving = false;
}

// Handles a press in a fixed order: gizmo handles first, then picking, then moving. Afterwards it
// compares the flags with those of the previous frame and turns starts and ends into undo steps.
// Each stage relies on the one before it, so the order matters.
void Editor::HandleGizmo()
{
    EditorState& state = EditorState::Get();
    InputHandler& input = **InputHandler::GetInstance();
    const bool inViewport = input.IsMouseInViewport();
    const Vec2 mouse = input.GetMouseWorldPosition();
    const float k = PixelSize();

    if (!ImGuiWantsMouse())
    {
        if (input.mMouseCurrent[2] && !input.mMousePrevious[2] && inViewport)
        {
            SelectInRect(mouse);
            state.mbCandidatesPlaced = false;
        }
        const bool pressed = LeftPressed(input) && inViewport;
        GameObject* selected = Selected();
        if (pressed && selected != nullptr)
        {
            const GizmoShapes shapes = ShapesOf(*selected, k);
            // Squared lengths are compared, which spares the root. The ring reacts within 15
            // pixels although it is drawn with 10, so it is easier to grab.
            if (!state.mbRotating)
                state.mbRotating = (mouse - shapes.mRing).LengthSq() < (15.0f * k) * (15.0f * k);
            if (!state.mbScaling)
            {
                // The first match wins: on an object so small that the handles overlap, the top
                // edge goes before the right edge and the corner.
                int handle = 0;
                if (PointInRotatedRect(mouse, shapes.mTop, 16.0f * k, 4.0f * k, selected->mRotation))
                    handle = 2;
                else if (PointInRotatedRect(mouse, shapes.mRight, 4.0f * k, 16.0f * k, selected->mRotation))
                    handle = 1;
                else if (PointInRotatedRect(mouse, shapes.mCorner, 12.0f * k, 12.0f * k, selected->mRotation))
                    handle = 3;
                if (handle != 0)
                {
                    state.mScaleHandle = handle;
                    state.mbScaling = true;
                    // ApplyGizmoDrag measures the whole drag from these two values, so they must
                    // stay as they are until the release.
                    state.mScaleStartMouse = mouse;
                    state.mScaleStartValue = selected->mScale;
                }
            }
        }
        // A press that took a handle must not pick as well: the ring lies outside the object's
        // box, so picking there could select another object or drop the selection.
        if (pressed && !state.mbRotating && !state.mbScaling)
        {
            // Read before PickObject, which may already change the selection.
            const int before = state.mSelected;
            GameObject* picked = PickObject(mouse);
            state.mSelected = picked != nullptr ? picked->mId : 0;
            // The snapshot describes the object selected before; kept, it would stop belonging to
            // the selection that the next undo step is made from.
            if (before != 0 && before != state.mSelected)
                DropSnapshot();
            if (picked != nullptr)
            {
                // Mouse and object positions are kept as a pair, so the object moves by the
                // mouse's travel and its centre does not jump to the cursor.
                state.mMoveStartMouse = mouse;
                state.mMoveStartPosition = picked->mPosition;
                state.mMoveTarget = picked->mId;
                // The candidate window stays open while the picked object is one of its entries;
                // picking something else closes it.
                if (std::find(state.mPickCandidates.begin(), state.mPickCandidates.end(), picked->mId) ==
                    state.mPickCandidates.end())
                    state.mPickCandidates.clear();
            }
            else if (!ColliderHandleMode && !EditorHandleDragging)
            {
                // A press on empty space closes the inspector, which is what lets DragSelect start
                // a rectangle. While a collider handle is in use, the inspector stays open.
                state.mbInspectorOpen = false;
                state.mPickCandidates.clear();
                state.mMoveTarget = 0;
            }
        }
        // Looked up again, because the pick above may have changed or cleared the selection.
        selected = Selected();
        if (selected != nullptr && input.mMouseCurrent[0] && inViewport && !ColliderHandleMode &&
            !EditorHandleDragging)
        {
            // Set for any held press with a selection, during rotation and scaling too, so the
            // release also shows up as the end of a move.
            state.mbMoving = true;
            // Only the object this press picked follows the mouse: a press that began elsewhere (on a
            // window, outside the view) has no start to move from.
            if (!state.mbRotating && !state.mbScaling && state.mMoveTarget == selected->mId)
                selected->mPosition = state.mMoveStartPosition + (mouse - state.mMoveStartMouse);
            for (size_t i = 0; i < selected->mComponents.size(); ++i)
                selected->mComponents[i]->OnEditorMove();
        }
    }

    // There is no test for the end of a rotation, since moveEnded covers it. A start also pushes,
    // so a change made earlier and not yet recorded gets its own step. PushUndoStep drops calls
    // where the object still equals its snapshot, so overlapping conditions do not add empty
    // steps.
    const bool rotationStarted = !state.mbWasRotating && state.mbRotating;
    const bool scalingStarted = !state.mbWasScaling && state.mbScaling;
    const bool moveEnded = state.mbWasMoving && !state.mbMoving;
    const bool handleReleased = state.mPreviousScaleHandle != 0 && state.mScaleHandle == 0;
    if ((rotationStarted || scalingStarted || moveEnded || handleReleased) && state.mbInspectorOpen)
        PushUndoStep(UNDO_MODIFIED);
    // Cleared so that the next press has to pick an object before it can move one.
    if (moveEnded)
        state.mMoveTarget = 0;
    // Stored after the comparisons above; stored earlier, no start or end would be noticed.
    state.mbWasRotating = state.mbRotating;
    state.mbWasScaling = state.mbScaling;
    state.mbWasMoving = state.mbMoving;
    state.mPreviousScaleHandle = state.mScaleHandle;

    // Outside the mouse check on purpose: while the cursor is over this window ImGui wants the
    // mouse, and the window must still be drawn.
    if (!state.mPickCandidates.empty())
        DrawPickCandidates();
}

void Editor::DrawPickCandidates()
{
    EditorState& state = EditorState::Get();
    // ImGui windows may be built only between the start and end of a frame.
    if (ImGui::GetCurrentContext() == nullptr || !EditorGui::IsFrameOpen())
        return;
    const InputHandler& input = **InputHandler::GetInstance();
    // ImGuiCond_Once applies the position the first time only, so the window opens at the cursor
    // and does not follow it afterwards.
    ImGui::SetNextWindowPos(
        ImVec2(static_cast<float>(input.mMousePixelX), static_cast<float>(input.mMousePixelY)),
        ImGuiCond_Once);
    if (ImGui::Begin("Selecteds", nullptr, ImGuiWindowFlags_AlwaysAutoResize))
    {
        for (int id : state.mPickCandidates)
        {
            GameObject* candidate = FindObject(id);
            if (candidate == nullptr)
                continue;
            // Objects may share a name, and ImGui tells buttons apart by label and id stack; the
            // object's id keeps equal names distinct.
            ImGui::PushID(id);
            if (ImGui::Button(candidate->mName.c_str(), ImVec2(90.0f, 0.0f)))
            {
                Select(candidate);
                // Choosing from the list sets no start position, so without this a held button
                // could move the object from an old one.
                state.mMoveTarget = 0;
            }
            if (ImGui::IsItemHovered())
                DrawObjectBox(*candidate, kYellow);
            ImGui::PopID();
        }
    }
    // ImGui requires End even when Begin returned false, so it stays outside the block.
    ImGui::End();
}

void Editor::DrawGizmo()
{
    GameObject* selected = Selected();
    if (selected == nullptr)
        return;
    for (size_t i = 0; i < selected->mComponents.size(); ++i)
        selected->mComponents[i]->DebugDraw();
    RenderManager& render = **RenderManager::GetInstance();
    const float k = PixelSize();
    const GizmoShapes shapes = ShapesOf(*selected, k);
    DrawObjectBox(*selected, kCyan);
    render.DrawCircle(shapes.mRing, 10.0f * k, 35, kWhite, 1.0f);
    // The sizes of these three handles are those HandleGizmo tests against; change them in both
    // places.
    render.DrawRotatedRect(shapes.mTop, selected->mRotation, 16.0f * k, 4.0f * k, kWhite);
    render.DrawRotatedRect(shapes.mRight, selected->mRotation, 4.0f * k, 16.0f * k, kWhite);
    render.DrawRotatedRect(shapes.mCorner, selected->mRotation, 12.0f * k, 12.0f * k, kWhite);
}

// Draws the selection rectangle and refills the multi-selection on every frame of the drag.
// MoveSelection has to run earlier in the frame: on a press inside the group's bounds it sets
// mbGroupDragging, which stops this method from starting a new rectangle and clearing the group.
void Editor::DragSelect()
{
    EditorState& state = EditorState::Get();
    if (state.mbInspectorOpen || ImGuiWantsMouse() || state.mbGroupDragging)
        return;
    const InputHandler& input = **InputHandler::GetInstance();
    const bool inViewport = input.IsMouseInViewport();
    const bool down = input.mMouseCurrent[0] && inViewport;
    const Vec2 mouse = input.GetMouseWorldPosition();
    if (down && !input.mKeyCurrent[kSlotLeftCtrl])
    {
        if (!state.mbHasRectStart)
        {
            state.mbHasRectStart = true;
            state.mRectStart = mouse;
        }
        // Keeps MoveSelection idle until the button is released and the selection is final.
        state.mbRectDone = false;
        state.mbMultiSelect = true;
        DrawDragRect(mouse);
        const float x0 = std::min(state.mRectStart.x, mouse.x);
        const float x1 = std::max(state.mRectStart.x, mouse.x);
        const float y0 = std::min(state.mRectStart.y, mouse.y);
        const float y1 = std::max(state.mRectStart.y, mouse.y);
        state.mMultiSelection.clear();
        if (SpaceList* list = CurrentSpaces())
            for (Space* space : list->mSpaces)
                if (space->mbEditable)
                    for (GameObject* object : space->mObjects)
                    {
                        const Vec2& p = object->mPosition;
                        // The object's position counts, not its box, and the borders are excluded.
                        // A click without a drag makes a rectangle of no size and so catches
                        // nothing.
                        if (p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1)
                            state.mMultiSelection.push_back(object->mId);
                    }
    }
    if (!input.mMouseCurrent[0] && input.mMousePrevious[0] && inViewport && state.mbHasRectStart)
    {
        state.mbHasRectStart = false;
        state.mbRectDone = true;
    }
    // A click that caught nothing leaves multi-selection mode, so that PushUndoStep goes back to
    // recording the single selected object.
    if (!down && state.mMultiSelection.empty())
        state.mbMultiSelect = false;
}

// Outlines the finished multi-selection and moves it as one. A press starts the drag, held frames
// add the mouse's travel, and the release pushes one undo step for the whole move.
void Editor::MoveSelection()
{
    EditorState& state = EditorState::Get();
    if (state.mbInspectorOpen || state.mMultiSelection.empty() || !state.mbRectDone)
        return;
    const std::vector<GameObject*>& group = SelectedGroup();
    // The limits start reversed, so the first object sets both corners. For an empty group they
    // stay reversed, which is why drawing and the inside test check for that.
    Vec2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const GameObject* object : group)
    {
        low = {std::min(low.x, object->mPosition.x), std::min(low.y, object->mPosition.y)};
        high = {std::max(high.x, object->mPosition.x), std::max(high.y, object->mPosition.y)};
    }
    if (!group.empty())
        DrawSelectionBounds(high, low);

    const InputHandler& input = **InputHandler::GetInstance();
    const bool inViewport = input.IsMouseInViewport();
    const bool down = input.mMouseCurrent[0] && inViewport && !input.mKeyCurrent[kSlotLeftCtrl];
    const Vec2 mouse = input.GetMouseWorldPosition();
    if (!ImGuiWantsMouse() && !state.mbHasGroupStart && down)
    {
        state.mbHasGroupStart = true;
        state.mGroupStart = mouse;
        state.mGroupApplied = Vec2();
        // Taken before anything moves: PushUndoStep compares the objects with these positions and
        // stores them as the state to go back to.
        state.mGroupMoveRecords.clear();
        for (const GameObject* object : group)
            state.mGroupMoveRecords.push_back({object->mId, object->mPosition});
    }
    if (down && state.mbHasGroupStart)
    {
        state.mbGroupDragging = true;
        const Vec2 offset = mouse - state.mGroupStart;
        // Just the part of the travel not yet applied is added. With the mouse at 30 and then 50
        // from the start, the steps are 30 and 20.
        const Vec2 step = offset - state.mGroupApplied;
        for (GameObject* object : group)
            object->mPosition += step;
        state.mGroupApplied = offset;
    }
    // Released anywhere: a drag whose button came up outside the view must not go on at the next press.
    if (!input.mMouseCurrent[0] && input.mMousePrevious[0] && state.mbGroupDragging)
    {
        // Pushed while mbMultiSelect is still set, since that flag makes PushUndoStep record the
        // group's positions. The block below may clear it.
        PushUndoStep(UNDO_POSITIONS);
        state.mbHasGroupStart = false;
        state.mGroupApplied = Vec2();
        state.mbGroupDragging = false;
    }
    const bool strictlyInside =
        !group.empty() && mouse.x > low.x && mouse.x < high.x && mouse.y > low.y && mouse.y < high.y;
    // A press on or outside the bounds drops the group. The code above may have begun a drag in
    // this same frame, but its offset was still zero, so nothing has moved.
    if (LeftPressed(input) && inViewport && !strictlyInside)
    {
        state.mbHasGroupStart = false;
        state.mGroupApplied = Vec2();
        state.mbMultiSelect = false;
        state.mMultiSelection.clear();
        state.mbGroupDragging = false;
    }
}

// The larger corner comes first; swapped arguments would give a negative size.
void Editor::DrawSelectionBounds(const Vec2& maxCorner, const Vec2& minCorner)
{
    const Vec2 centre = (maxCorner + minCorner) * 0.5f;
    (*RenderManager::GetInstance())->DrawRect(centre, maxCorner - minCorner, kPurple);
}

void Editor::DrawDragRect(const Vec2& current)
{
    const EditorState& state = EditorState::Get();
    const Vec2 centre = (state.mRectStart + current) * 0.5f;
    // The drag may go in any direction from its start, so the size is taken without sign.
    const Vec2 size{std::fabs(current.x - state.mRectStart.x), std::fabs(current.y - state.mRectStart.y)};
    (*RenderManager::GetInstance())->DrawRect(centre, size, kGreen);
}

void Editor::DrawSelectionOutlines()
{
    if (EditorState::Get().mbInspectorOpen)
        return;
    for (const GameObject* object : SelectedGroup())
        DrawObjectBox(*object, kHalfCyan);
}

// Covers the spaces that are not editable too, although PickObject passes over their objects.
void Editor::DrawColliders()
{
    SpaceList* list = CurrentSpaces();
    if (list == nullptr)
        return;
    RenderManager& render = **RenderManager::GetInstance();
    for (Space* space : list->mSpaces)
        for (const GameObject* object : space->mObjects)
            if (const BoxCollider* collider = object->GetComponent<BoxCollider>())
                render.DrawRotatedRect(object->mPosition + collider->mOffset, object->mRotation,
                                       collider->mCollSize.x, collider->mCollSize.y, kRed);
}

void Editor::Copy()
{
    EditorState& state = EditorState::Get();
    // Cleared even when nothing is selected, because Paste prefers the single object and would
    // otherwise hide a group copied now. The group records are replaced only when a
    // multi-selection exists, so an older group can still be pasted.
    state.mClipboardObject = nullptr;
    if (GameObject* selected = Selected())
    {
        state.mClipboardObject = nlohmann::json::object();
        selected->ToJson(state.mClipboardObject);
    }
    if (state.mbMultiSelect && !state.mMultiSelection.empty())
    {
        state.mClipboardGroup.clear();
        for (GameObject* object : SelectedGroup())
        {
            nlohmann::json record = nlohmann::json::object();
            object->ToJson(record);
            state.mClipboardGroup.push_back(std::move(record));
        }
    }
}

// Pastes the single object at the mouse, or else the copied group centred on it. Either way the
// paste becomes one undo step.
void Editor::Paste()
{
    EditorState& state = EditorState::Get();
    const Vec2 mouse = (*InputHandler::GetInstance())->GetMouseWorldPosition();
    if (!state.mClipboardObject.is_null())
    {
        GameObject* copy = BuildCopy(state.mClipboardObject);
        if (copy == nullptr)
            return;
        // Set before Initialize, so whatever starts up there already finds the final position.
        copy->mPosition = mouse;
        copy->Initialize();
        // On failure FileCopy has deleted the copy, so the pointer must not be used again.
        if (!FileCopy(copy))
            return;
        // A paste is an edit like any other: Ctrl+Z takes it back.
        (*::Undo::GetInstance())->Record(copy, copy->mId, UNDO_CREATED);
        MarkLevelChanged();
        return;
    }
    if (state.mClipboardGroup.empty())
        return;
    Vec2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    std::vector<GameObject*> built;
    // A record that does not read is left out, and the others are still pasted.
    for (const nlohmann::json& record : state.mClipboardGroup)
        if (GameObject* copy = BuildCopy(record))
        {
            built.push_back(copy);
            low = {std::min(low.x, copy->mPosition.x), std::min(low.y, copy->mPosition.y)};
            high = {std::max(high.x, copy->mPosition.x), std::max(high.y, copy->mPosition.y)};
        }
    const Vec2 centre = (low + high) * 0.5f;
    std::vector<GameObject*> pasted;
    for (GameObject* copy : built)
    {
        // Keeps the layout of the group. Copies at (0, 0) and (100, 0) have their centre at (50,
        // 0); with the mouse at (500, 300) they land at (450, 300) and (550, 300).
        copy->mPosition = copy->mPosition - centre + mouse;
        copy->Initialize();
        if (FileCopy(copy))
            pasted.push_back(copy);
    }
    // Without this check a paste that filed nothing would still record a step.
    if (pasted.empty())
        return;
    (*::Undo::GetInstance())->RecordObjects(pasted, UNDO_GROUP_RESTORED);
    MarkLevelChanged();
}

GameObject* Editor::CreateGameObject()
{
    SpaceList* list = CurrentSpaces();
    Space* space = nullptr;
    if (list != nullptr)
        for (Space* candidate : list->mSpaces)
            if (candidate->mbIsDefault)
            {
                // The first space marked as default is taken, should several be marked.
                space = candidate;
                break;
            }
    if (space == nullptr)
    {
        // An object in no space would be neither drawn nor saved, and no step could find it again.
        std::cerr << "You must select first which Space you want as the default one!" << std::endl;
        return nullptr;
    }
    auto* object = new GameObject();
    object->mName = "GameObject";
    object->mScale = {200.0f, 200.0f};
    object->mPosition = (*Camera::GetInstance())->mPosition;
    // Pasting and group deletion find the space by this name, so it must match the space the
    // object is added to.
    object->mSceneSpace = space->mSpaceName;
    object->AttachComponent((*Factory::GetInstance())->Create("Sprite"));
    space->AddObject(object);
    object->Initialize();
    EditorObjects.push_back(object->GetHandle());
    // By now the object has its sprite and its space, so the step recorded next describes it
    // complete.
    Select(object);
    (*::Undo::GetInstance())->Record(object, object->mId, UNDO_CREATED);
    MarkLevelChanged();
    // The space already holds the object; the caller must not delete it.
    return object;
}
