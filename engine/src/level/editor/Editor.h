#pragma once

#include "level/Level.h"
#include "math/Color.h"
#include "math/Vec2.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class GameObject;
class Space;
class StepStack;
struct OnGui;

// The level editor's game state (level id 2). It loads the working copy of a level into its own space list,
// shows it with the free camera, and lets the user pick, move, rotate, scale, copy, paste and delete objects,
// undo and redo every step, save (Ctrl+S, and an autosave every 100 s when something changed) and play the
// level (F4). Its ImGui windows plug in through OnGui and DrawGui. The editor state lives in EditorState.
class Editor : public Level
{
public:
    ~Editor() override;

    void Load() override;
    void Initialize() override;
    void Update() override;
    void Render() override;
    void Free() override;
    void Unload() override;

    void ScanLevels();
    void ScanArchetypes();
    // Appends a tool window to its category; owned windows are deleted by Free.
    void RegisterWindow(const std::string& category, OnGui* window);
    void HandleShortcuts();
    void ZoomAndPan();
    // Saves and copies the level, then switches to the game on it.
    void Play();
    // Saves the level under edit (not copied) and loads another one.
    void OpenLevel(const std::string& name);
    void Autosave();
    // The save of Ctrl+S, the autosave and Play: the level under edit into the working copy, then, when
    // asked, the working copy over "../Resources/Levels". Nothing is written for a level that did not load.
    bool SaveLevel(bool copyToLevels);
    // The menu bar and the fixed windows; drawn between the level and ImGui's draw lists.
    void DrawGui();
    void DrawWindowMenus();
    void DrawResourcesWindow();
    void DrawLevelsTab();
    void DrawArchetypesTab();
    void DrawGameObjectsWindow();
    void DrawNewLevelWindow();
    void DrawNewSpaceWindow();
    // "New level"'s "Create": the level under edit is named name from now on (its next save writes it
    // there). A name that is not a plain file name, or that an existing level has, is refused with a
    // message and nothing changes.
    bool CreateLevel(const std::string& name);
    // "New Space"'s "Add": an empty space of that name at the end of the list; refused, with a message, for
    // a name that is not a plain file name or that a space of the level has.
    Space* AddSpace(const std::string& name);

    // The "Game Object" window: the selected object's name, transform, tag, components, space and the
    // components to add. A change that it counts records one undo step (a drag is one step) and cuts an
    // archetype instance loose unless only its position changed.
    void DrawInspector();
    // The inspector's "Archetype": the object saved as the archetype of its name, and listed as its
    // instance. False, with a message, for a name that is not a plain file name.
    bool MakeArchetype(GameObject* object);
    // An instance of the archetype at the camera, recorded as a created object.
    GameObject* PlaceArchetype(const std::string& name);

    // The region tool: Control and a left drag draw an area, which the window "Region selector" names.
    void DrawNewRegion();
    void ShowRegionSelector();
    // The pending area filed under name unless the map has one of that name (then it is dropped); the
    // window closes.
    void FileRegion(const std::string& name);

    // Undo and redo: the top step of one stack is applied and the step that reverses it goes on the other.
    void Undo();
    void Redo();
    // The selected object's snapshot as a step (or the group's start positions while a multi-selection is
    // held), unless nothing changed since it was taken.
    void PushUndoStep(int action);
    // Takes the snapshot of the selected object when there is none for it yet.
    void TakeSnapshot();
    void DropSnapshot();

    // The viewport tools.
    GameObject* PickObject(const Vec2& point);
    void SelectInRect(const Vec2& point);
    void HandleGizmo();
    void ApplyGizmoDrag();
    void DrawGizmo();
    void DragSelect();
    void MoveSelection();
    void DrawSelectionBounds(const Vec2& maxCorner, const Vec2& minCorner);
    void DrawDragRect(const Vec2& current);
    void DrawSelectionOutlines();
    void DrawColliders();
    // Takes the object out of the space (deleted a frame later) and out of the editor's lists; unless told
    // to skip, the deletion is recorded as an undo step first.
    void DeleteObject(GameObject* object, Space* space, bool skipRecording);
    // DeleteObject of each, unrecorded, in one pass over the editor's lists.
    void DeleteObjects(const std::vector<GameObject*>& objects);
    // The multi-selection as one undo step, then every object of it.
    void DeleteGroup();
    void Copy();
    void Paste();
    // "Create Game Objet": a sprite object at the camera in the default space, selected and recorded. Null,
    // with a message and nothing created, when the level has no default space.
    GameObject* CreateGameObject();

    // The selection, resolved now; null when nothing is selected or the object is gone.
    GameObject* Selected() const;
    void Select(GameObject* object);
    void ClearSelection();
    // The level's object with that id, or null.
    static GameObject* FindObject(int id);
    // The level's objects with those ids, in level order, in one pass.
    static std::vector<GameObject*> FindObjects(std::vector<int> ids);
    // The multi-selection's objects that still exist, in level order (valid until the level changes).
    const std::vector<GameObject*>& SelectedGroup();
    void MarkLevelChanged();

private:
    enum class StepResult
    {
        Applied,
        // The objects it names are gone: the step is dropped.
        Dropped,
        // It could not be read or applied: it stays and was reported.
        Kept
    };
    void ApplyTop(StepStack& from, StepStack& to);
    StepResult ApplyStep(nlohmann::json& step, const std::string& path, StepStack& to);
    // Builds an object of a record, initialises it and files it in the space its record names; null,
    // reported, when the record does not read or names no space of the level.
    GameObject* AddFromRecord(const nlohmann::json& record, const std::string& path,
                              const std::string& space);
    // Initialises a rebuilt object and files it in the space it names; false, reported, when there is none.
    bool FileRebuilt(std::unique_ptr<GameObject>& object, const std::string& path);
    void LoadLevelObjects(const std::string& name);
    void ForgetLevel();
    void DrawPickCandidates();
    void DrawObjectBox(const GameObject& object, const Color& color);

    std::vector<GameObject*> mGroup;
    std::vector<int> mGroupIds;
};
