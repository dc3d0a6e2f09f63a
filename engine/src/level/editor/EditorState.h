#pragma once

#include "level/Region.h"
#include "math/Vec2.h"
#include "serializer/Serializer.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct OnGui;

// What the editor knows between frames, one instance for the run, shared by the editor's parts (the level,
// the viewport tools, undo and redo, the windows). Nothing here points at an object beyond the frame:
// objects are named by their ids, resolved through the level's space list when used, and what is copied or
// kept for undo is kept as JSON, so an object deleted meanwhile is simply not found.
struct EditorState
{
    static EditorState& Get();

    // The object shown in the "Game Object" window (its id; 0 for none).
    int mSelected = 0;
    // While false there is no selection.
    bool mbInspectorOpen = false;
    // The selected object's record, taken before its next change; null when there is none.
    nlohmann::json mSnapshot;
    // Whose record mSnapshot is.
    int mSnapshotOf = 0;
    // The inspector reported a change in the previous frame.
    bool mbInspectorChanged = false;

    // The objects caught by the selection rectangle, in level order.
    std::vector<int> mMultiSelection;
    bool mbMultiSelect = false;
    bool mbRectDone = false;
    bool mbGroupDragging = false;
    // Positions of the multi-selection when its drag started.
    std::vector<TransformRecord> mGroupMoveRecords;

    // Copied with Ctrl+C: the selected object's record (null for none) and the records of a multi-selection.
    nlohmann::json mClipboardObject;
    std::vector<nlohmann::json> mClipboardGroup;

    // The objects under the last right click (window "Selecteds").
    std::vector<int> mPickCandidates;
    // F1: picking uses the collider boxes and every collider is drawn.
    bool mbColliderView = false;
    bool mbNewLevelOpen = false;
    bool mbNewSpaceOpen = false;
    // Seconds since the last autosave.
    float mAutosaveTimer = 0.0f;
    // The level under edit did not load (missing or bad file): nothing saves over its files.
    bool mbLevelLoadFailed = false;
    // Something changed since the level was loaded or saved: the autosave has work to do.
    bool mbLevelChanged = false;

    // Stems of the ".json" files of "../Resources/Levels/" and "../Resources/Archetypes/", in name order.
    std::vector<std::string> mLevelNames;
    std::vector<std::string> mArchetypeNames;
    // The component types the inspectors' "AddComponent" lists offer.
    std::vector<std::string> mAddComponentNames;
    // Registered tool windows by category, categories in name order.
    std::map<std::string, std::vector<OnGui*>> mWindows;
    // The region tool: the area drawn and not yet named (owned, so one replaced or dropped is freed), the
    // corners of the one being drawn and the naming field.
    bool mbRegionSelectorOpen = false;
    std::unique_ptr<RegionArea> mPendingRegion;
    bool mbHasRegionStart = false;
    Vec2 mRegionStart;
    Vec2 mRegionLast;
    bool mbRegionNaming = false;
    char mRegionName[200] = {};

    // The windows: "Resources" and "Game Objects" open and close together; their text fields.
    bool mbObjectWindowsOpen = true;
    char mObjectFilter[30] = {};
    char mNewLevelName[128] = {};
    char mNewSpaceName[128] = {};
    // The archetype shown in "Archetype edition".
    std::string mChosenArchetype;

    // The gizmo: each flag with its value of the previous frame.
    bool mbRotating = false;
    bool mbScaling = false;
    // 0 none, 1 right edge, 2 top edge, 3 corner.
    int mScaleHandle = 0;
    bool mbMoving = false;
    bool mbWasRotating = false;
    bool mbWasScaling = false;
    int mPreviousScaleHandle = 0;
    bool mbWasMoving = false;
    Vec2 mScaleStartMouse;
    Vec2 mScaleStartValue;
    Vec2 mMoveStartMouse;
    Vec2 mMoveStartPosition;
    // The object the current press may move (the one picked by it), 0 for none.
    int mMoveTarget = 0;
    bool mbCandidatesPlaced = false;

    // The selection rectangle and the group drag.
    bool mbHasRectStart = false;
    Vec2 mRectStart;
    bool mbHasGroupStart = false;
    Vec2 mGroupStart;
    Vec2 mGroupApplied;

    // Pan with the middle or right button.
    bool mbPanning = false;
    Vec2 mPanStartMouse;
    Vec2 mPanStartCamera;

    // Play was asked for this frame (F4 is seen by two checks).
    bool mbPlayRequested = false;
};
