// The "Game Object" inspector and the placing of archetypes. The inspector shows the selected object's name,
// transform, tag, every component's own Edit, its space and the components to add. Undo: the snapshot taken
// before a change is recorded on the change's first frame, and dropped when the change ends (the widget let
// go), so a drag is one step and the next step starts from the state after it.
#include "EditorFlags.h"
#include "Factory.h"
#include "GameClass.h"
#include "GameObject.h"
#include "IComp.h"
#include "graphics/Camera.h"
#include "graphics/RenderManager.h"
#include "level/editor/Editor.h"
#include "level/editor/EditorObjects.h"
#include "level/editor/EditorState.h"
#include "level/editor/InspectorRows.h"
#include "level/editor/TextBuffer.h"
#include "level/editor/UndoRedo.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "serializer/FieldTable.h"
#include "serializer/SafeName.h"
#include "serializer/Serializer.h"

#include <algorithm>
#include <imgui.h>
#include <iostream>

namespace
{
constexpr float kTwoPi = 6.2831855f;
const char* const kTagNames[] = {"Enemy",    "Player",    "Miscellaneous", "Hazard",    "GameObject",
                                 "Pickable", "Breakable", "Projectile",    "TextObject"};

SpaceList* CurrentSpaces()
{
    return (*GameClass::GetInstance())->mSpaces;
}

// Cuts an instance loose from its archetype: later edits of the archetype no longer reach it.
void Detach(GameObject& object)
{
    const ObjectHandle handle = object.GetHandle();
    auto it = ArchetypeInstances.find(object.mArchetypeName);
    if (it != ArchetypeInstances.end())
        std::erase(it->second, handle);
    object.mArchetypeName.clear();
    object.mbArchetypeInstance = false;
}

// Moves the object into another space of the level, as if it had been created there.
bool MoveToSpace(GameObject& object, Space* target)
{
    Space* present = object.GetSpace();
    if (target == nullptr || target == present)
        return false;
    if (present != nullptr)
    {
        auto it = std::find(present->mObjects.begin(), present->mObjects.end(), &object);
        if (it != present->mObjects.end())
            present->mObjects.erase(it);
        present->RemoveFromGrid(&object);
    }
    object.Shutdown();
    target->AddObject(&object);
    object.Initialize();
    return true;
}
} // namespace

namespace InspectorRows
{
bool Transform(GameObject& object, bool* positionChanged)
{
    bool changed = false;
    *positionChanged = false;
    if (ImGui::TreeNode("Transform"))
    {
        if (ImGui::InputFloat2(" Position", &object.mPosition.x, "%.3f"))
            changed = *positionChanged = true;
        changed |= ImGui::InputFloat2(" Scale", &object.mScale.x, "%.3f");
        changed |= ImGui::SliderFloat(" Rotation", &object.mRotation, 0.0f, kTwoPi);
        changed |= ImGui::DragFloat2(" mSortingPos", &object.mSortingPos.x, 1.0f);
        ImGui::TreePop();
    }
    (*RenderManager::GetInstance())
        ->DrawCircle(object.mPosition + object.mSortingPos, 10.0f, 100, Color{1.0f, 0.0f, 0.0f, 1.0f}, 1.0f);
    return changed;
}

bool Components(GameObject& object, std::vector<IComp*>& removals)
{
    bool changed = false;
    FieldEditLog log;
    for (size_t i = 0; i < object.mComponents.size(); ++i)
    {
        IComp* component = object.mComponents[i];
        log.mSteps.clear();
        // The inspector's own undo is the whole object's snapshot; the log carries the remove requests.
        IComp::sEditLog = &log;
        ImGui::PushID(static_cast<int>(i));
        changed |= component->Edit();
        ImGui::PopID();
        IComp::sEditLog = nullptr;
        ImGui::Separator();
    }
    for (IComp* component : log.mRemoveRequests)
        if (std::find(removals.begin(), removals.end(), component) == removals.end())
            removals.push_back(component);
    return changed;
}

bool RemoveRequested(GameObject& object, std::vector<IComp*>& removals)
{
    bool removed = false;
    for (IComp* component : removals)
        if (std::find(object.mComponents.begin(), object.mComponents.end(), component) !=
            object.mComponents.end())
        {
            object.RemoveComponent(component);
            removed = true;
        }
    removals.clear();
    return removed;
}

bool AddComponent(GameObject& object, const std::vector<std::string>& names, bool initialise)
{
    bool changed = false;
    if (!ImGui::TreeNode("AddComponent"))
        return false;
    const std::string* chosen = nullptr;
    for (const std::string& name : names)
    {
        ImGui::Bullet();
        if (ImGui::Selectable(name.c_str()))
            chosen = &name;
    }
    ImGui::TreePop();
    if (chosen == nullptr)
        return false;
    IComp* component = (*Factory::GetInstance())->Create(*chosen);
    if (component == nullptr)
    {
        std::cerr << "No component type named " << *chosen << std::endl;
        return false;
    }
    // Both refuse, and delete, a type the object has already.
    changed = (initialise ? object.AddComponent(component) : object.AttachComponent(component)) != nullptr;
    return changed;
}
} // namespace InspectorRows

void Editor::DrawInspector()
{
    EditorState& state = EditorState::Get();
    GameObject* object = Selected();
    if (object == nullptr)
    {
        ClearSelection();
        return;
    }
    TakeSnapshot();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 20.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(320.0f, 450.0f), ImGuiCond_FirstUseEver);
    bool changed = false;
    bool positionChanged = false;
    bool otherChanged = false;
    bool cloned = false;
    std::vector<IComp*> removals;
    if (ImGui::Begin("Game Object", &state.mbInspectorOpen))
    {
        char name[20];
        FillBuffer(name, object->mName);
        ImGui::SetNextItemWidth(160.0f);
        if (ImGui::InputText("##name", name, sizeof(name)))
        {
            object->mName = BufferText(name);
            MarkLevelChanged();
        }
        ImGui::SameLine();
        cloned = ImGui::Button("Clone");
        ImGui::SameLine();
        if (ImGui::Button("Archetype"))
            MakeArchetype(object);
        ImGui::Separator();
        if (InspectorRows::Transform(*object, &positionChanged))
        {
            changed = true;
            // Rows other than the position count as edits of the instance.
            otherChanged = !positionChanged;
        }
        ImGui::Separator();
        int tag = object->Tag;
        if (ImGui::Combo(" ", &tag, kTagNames, IM_ARRAYSIZE(kTagNames), 10))
        {
            object->Tag = tag;
            MarkLevelChanged();
        }
        ImGui::Separator();
        if (InspectorRows::Components(*object, removals))
            changed = otherChanged = true;
        ImGui::NewLine();
        Space* moveTo = nullptr;
        if (ImGui::TreeNode("Spaces"))
        {
            if (SpaceList* list = CurrentSpaces())
                for (Space* space : list->mSpaces)
                {
                    ImGui::Bullet();
                    ImGui::PushID(space);
                    if (ImGui::Selectable(space->mSpaceName.c_str(),
                                          space->mSpaceName == object->mSceneSpace))
                        moveTo = space;
                    ImGui::PopID();
                }
            ImGui::TreePop();
        }
        if (MoveToSpace(*object, moveTo))
            changed = otherChanged = true;
        if (InspectorRows::AddComponent(*object, state.mAddComponentNames, true))
            changed = otherChanged = true;
        ImGui::NewLine();
        ImGui::Separator();
        ImGui::Checkbox(" AutoScale On Texture Change", &AutoScaleOnTextureChange);
    }
    ImGui::End();
    if (InspectorRows::RemoveRequested(*object, removals))
        changed = otherChanged = true;

    // One step per change: recorded on its first frame, with the state from before it.
    if (changed && !state.mbInspectorChanged)
        PushUndoStep(UNDO_MODIFIED);
    if (changed)
        MarkLevelChanged();
    if (otherChanged && object->mbArchetypeInstance)
        Detach(*object);
    // A change lasts while its widget is held; once it ends, the next step starts from the state after it.
    const bool running = changed || (state.mbInspectorChanged && ImGui::IsAnyItemActive());
    if (state.mbInspectorChanged && !running)
        DropSnapshot();
    state.mbInspectorChanged = running;

    if (cloned)
    {
        Space* space = object->GetSpace();
        if (space == nullptr)
        {
            std::cerr << "Nothing cloned: the level has no space \"" << object->mSceneSpace << "\""
                      << std::endl;
            return;
        }
        GameObject* copy = object->Clone();
        space->AddObject(copy);
        EditorObjects.push_back(copy->GetHandle());
        if (copy->mbArchetypeInstance)
            ListArchetypeInstance(copy->mArchetypeName, copy);
        // A clone is a new object like a paste: Ctrl+Z takes it back.
        (*::Undo::GetInstance())->Record(copy, copy->mId, UNDO_CREATED);
        MarkLevelChanged();
    }
}

bool Editor::MakeArchetype(GameObject* object)
{
    if (object == nullptr || !CheckPlainName(object->mName, "archetype"))
        return false;
    const std::string name = object->mName;
    if (!(*Serializer::GetInstance())->SaveArchetype(name, object))
        return false;
    if (!object->mbArchetypeInstance)
    {
        object->mbArchetypeInstance = true;
        object->mArchetypeName = name;
    }
    // Listed, so the archetype's later edits reach it as they will once the level is loaded again.
    ListArchetypeInstance(object->mArchetypeName, object);
    ScanArchetypes();
    MarkLevelChanged();
    return true;
}

GameObject* Editor::PlaceArchetype(const std::string& name)
{
    if (!CheckPlainName(name, "archetype"))
        return nullptr;
    GameObject* object = CreateFromArchetype(name);
    if (object == nullptr)
        return nullptr;
    const Vec2 camera = (*Camera::GetInstance())->mPosition;
    object->UpdateCell(object->mPosition, camera);
    object->mPosition = camera;
    EditorObjects.push_back(object->GetHandle());
    object->mbArchetypeInstance = true;
    object->mArchetypeName = name;
    ListArchetypeInstance(name, object);
    (*::Undo::GetInstance())->Record(object, object->mId, UNDO_CREATED);
    MarkLevelChanged();
    return object;
}
