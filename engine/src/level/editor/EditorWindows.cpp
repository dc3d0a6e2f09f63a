// The editor's fixed windows: the menu bar, the level and archetype browser ("Resources"), the object list
// ("Game Objects") and the two small windows that name a new level and a new space. The inspector is in
// EditorInspector.cpp; the registered tool windows draw themselves (OnGui).
#include "GameClass.h"
#include "GameObject.h"
#include "Window.h"
#include "graphics/Camera.h"
#include "graphics/CameraComp.h"
#include "level/GameStateManager.h"
#include "level/editor/Editor.h"
#include "level/editor/EditorGui.h"
#include "level/editor/EditorObjects.h"
#include "level/editor/EditorState.h"
#include "level/editor/OnGui.h"
#include "level/editor/ResourceWindow.h"
#include "level/editor/TextBuffer.h"
#include "level/editor/UndoRedo.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "serializer/SafeName.h"

#include <algorithm>
#include <imgui.h>
#include <iostream>

namespace
{
// Null when the game holds no space list, which callers have to check. The GameClass instance
// itself must exist before these windows are drawn.
SpaceList* CurrentSpaces()
{
    return (*GameClass::GetInstance())->mSpaces;
}

float WindowWidth()
{
    const Window* window = (*GameClass::GetInstance())->mWindow;
    return window != nullptr ? window->mWidth : 0.0f;
}

// Seven rows of a list box.
ImVec2 ListBoxSize(int rows)
{
    // The width of -1 stretches the box to the right edge of the window. With a line height of 17
    // pixels, 7 rows give 7 * 17 + 4 = 123 pixels.
    return ImVec2(-1.0f, static_cast<float>(rows) * ImGui::GetTextLineHeightWithSpacing() + 4.0f);
}
} // namespace

void Editor::DrawGui()
{
    // ImGui calls are valid only with a context and between the start and end of a frame, so
    // nothing is drawn otherwise.
    if (ImGui::GetCurrentContext() == nullptr || !EditorGui::IsFrameOpen())
        return;
    EditorState& state = EditorState::Get();
    // Drawn ahead of the object list, so a level picked here is handled before
    // DrawGameObjectsWindow walks the spaces.
    DrawResourcesWindow();
    if (ImGui::BeginMainMenuBar())
    {
        if (ImGui::BeginMenu("Edit"))
        {
            // The shortcut text is only a label to ImGui, which does not react to the keys. The
            // leading :: reaches the global Undo class, since inside Editor the plain name means
            // the member function.
            if (ImGui::MenuItem("Undo", "ctrl+Z", false, !(*::Undo::GetInstance())->Empty()))
                Undo();
            if (ImGui::MenuItem("Redo", "ctrl+Y", false, !(*::Redo::GetInstance())->Empty()))
                Redo();
            ImGui::EndMenu();
        }
        DrawWindowMenus();
        ResourceWindow::Get().MenuItem();
        ImGui::EndMainMenuBar();
    }
    ResourceWindow::Get().Show();
    DrawGameObjectsWindow();
    if (state.mbInspectorOpen)
        DrawInspector();
    // Tested again instead of using else: DrawInspector may clear the flag, and the selection then
    // goes in the same frame.
    if (!state.mbInspectorOpen)
        ClearSelection();
    if (state.mbNewLevelOpen)
        DrawNewLevelWindow();
    if (state.mbNewSpaceOpen)
        DrawNewSpaceWindow();
}

void Editor::DrawWindowMenus()
{
    // One menu per category. Choosing an entry only sets the window's open flag; nothing is drawn
    // from here.
    for (auto& [category, windows] : EditorState::Get().mWindows)
    {
        if (!ImGui::BeginMenu(category.c_str()))
            continue;
        for (size_t i = 0; i < windows.size(); ++i)
        {
            // The index keeps the ImGui ids apart when two windows of a category have the same
            // name.
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::MenuItem(windows[i]->GetName().c_str()))
                windows[i]->open = true;
            ImGui::PopID();
        }
        ImGui::EndMenu();
    }
}

void Editor::DrawResourcesWindow()
{
    EditorState& state = EditorState::Get();
    if (!state.mbObjectWindowsOpen)
        return;
    // Placed against the right edge: at a width of 1920 it spans 1530 to 1910, leaving 10 pixels.
    // FirstUseEver applies this only while ImGui has no stored position, so a window the user
    // moved stays put.
    ImGui::SetNextWindowPos(ImVec2(WindowWidth() - 390.0f, 22.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(380.0f, 480.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Resources", &state.mbObjectWindowsOpen))
    {
        if (ImGui::BeginTabBar("Settings#left_tabs_bar"))
        {
            if (ImGui::BeginTabItem("Levels"))
            {
                DrawLevelsTab();
                ImGui::EndTabItem();
            }
            if (ImGui::BeginTabItem("Archetypes"))
            {
                DrawArchetypesTab();
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
    }
    // End must follow Begin even when Begin returns false, unlike the tab bar and tab items, which
    // are ended only when they were begun.
    ImGui::End();
}

void Editor::DrawLevelsTab()
{
    const std::vector<std::string>& names = EditorState::Get().mLevelNames;
    const std::string* chosen = nullptr;
    if (ImGui::BeginListBox("Levels", ListBoxSize(7)))
    {
        for (const std::string& name : names)
            if (ImGui::Selectable(name.c_str(), false))
                chosen = &name;
        ImGui::EndListBox();
    }
    // Opening replaces the level under the loop's feet: it waits until the list is drawn.
    if (chosen != nullptr)
    {
        // Copied because chosen points into mLevelNames, and the pointer would dangle if that
        // vector were refilled during OpenLevel.
        const std::string name = *chosen;
        OpenLevel(name);
    }
}

void Editor::DrawArchetypesTab()
{
    const std::vector<std::string>& names = EditorState::Get().mArchetypeNames;
    if (names.empty())
        return;
    const std::string* chosen = nullptr;
    if (ImGui::BeginListBox("Archetypes", ListBoxSize(7)))
    {
        for (const std::string& name : names)
            if (ImGui::Selectable(name.c_str(), false))
                chosen = &name;
        ImGui::EndListBox();
    }
    if (chosen != nullptr)
        PlaceArchetype(*chosen);
}

void Editor::DrawGameObjectsWindow()
{
    EditorState& state = EditorState::Get();
    if (!state.mbObjectWindowsOpen)
        return;
    // The Resources window ends at 22 + 480 = 502, so this one starts 10 pixels below it. Both
    // share mbObjectWindowsOpen, so closing one closes the other.
    ImGui::SetNextWindowPos(ImVec2(WindowWidth() - 390.0f, 512.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(380.0f, 360.0f), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Game Objects", &state.mbObjectWindowsOpen))
    {
        ImGui::End();
        return;
    }
    if (ImGui::Button("Play"))
    {
        // The ImGui window is ended before Play runs, and the return keeps the rest of this
        // function from walking spaces and objects that Play may have changed.
        ImGui::End();
        Play();
        return;
    }
    ImGui::SameLine();
    if (ImGui::Button("New level"))
    {
        // The current level is saved before the naming window opens. That window is drawn later in
        // the same DrawGui call.
        SaveLevel(false);
        ClearSelection();
        state.mbNewLevelOpen = true;
        // The field starts from the name the level has, so "Create" alone renames nothing by accident.
        FillBuffer(state.mNewLevelName, CurrentLevelName);
    }
    if (ImGui::Button("Add Space"))
        state.mbNewSpaceOpen = true;
    ImGui::SameLine();
    if (ImGui::Button("Create Game Objet"))
        CreateGameObject();
    ImGui::InputText(" Filter", state.mObjectFilter, sizeof(state.mObjectFilter));

    SpaceList* list = CurrentSpaces();
    // Clicks inside the loops are only noted here and carried out after them: deleting an object
    // at once could change mObjects while it is being iterated.
    GameObject* toDelete = nullptr;
    std::string defaultSpace;
    if (list != nullptr)
    {
        const std::string filter = BufferText(state.mObjectFilter);
        for (Space* space : list->mSpaces)
        {
            // Every space repeats the same labels, such as "##editable", so its address serves as
            // the id that tells them apart.
            ImGui::PushID(space);
            ImGui::Checkbox("##editable", &space->mbEditable);
            ImGui::SameLine();
            if (ImGui::Button(space->mbIsDefault ? "D*" : "D"))
                defaultSpace = space->mSpaceName;
            ImGui::SameLine();
            if (ImGui::TreeNode(space->mSpaceName.c_str()))
            {
                ImGui::Checkbox(" Visible", &space->mbVisible);
                for (GameObject* object : space->mObjects)
                {
                    // Objects not marked as saved are left out. The filter is a case-sensitive
                    // substring: "an" keeps "Tank" but not "Ant", and an empty filter keeps every
                    // name.
                    if (!object->mbSaved || object->mName.find(filter) == std::string::npos)
                        continue;
                    ImGui::PushID(object->mId);
                    if (ImGui::Button(object->mName.c_str(), ImVec2(90.0f, 0.0f)))
                        Select(object);
                    ImGui::SameLine();
                    if (ImGui::Button("Delete"))
                        toDelete = object;
                    ImGui::SameLine();
                    if (ImGui::Button("SetFocus"))
                        (*Camera::GetInstance())->mPosition = object->mPosition;
                    ImGui::PopID();
                }
                ImGui::TreePop();
            }
            ImGui::PopID();
        }
        ImGui::Separator();
        SpacePartitioning& partitioning = **SpacePartitioning::GetInstance();
        // A second list, of the cameras' owners. It ignores the text filter and mbSaved, so a
        // camera object can be reached even when the tree above hides it.
        for (Space* space : list->mSpaces)
        {
            const CameraComp* camera = partitioning.GetCamera(space);
            GameObject* owner = camera != nullptr ? camera->GetOwner() : nullptr;
            // A space without a camera of its own is given another space's: that one is listed there.
            if (owner == nullptr || owner->mSceneSpace != space->mSpaceName)
                continue;
            // Pushed outside the ids of the space and its tree node, so this button does not clash
            // with the same object's button in the tree.
            ImGui::PushID(owner->mId);
            if (ImGui::Button(owner->mName.c_str(), ImVec2(90.0f, 0.0f)))
                Select(owner);
            ImGui::PopID();
        }
    }
    if (!defaultSpace.empty() && list != nullptr)
    {
        list->SetDefaultSpace(defaultSpace);
        MarkLevelChanged();
    }
    // Both loops are over by now, so no iterator or later row still refers to the object.
    if (toDelete != nullptr)
        DeleteObject(toDelete, toDelete->GetSpace(), false);
    if (ImGui::Button("Save"))
        SaveLevel(false);
    ImGui::End();
}

void Editor::DrawNewLevelWindow()
{
    EditorState& state = EditorState::Get();
    // Half the width minus half of 360 centres the window: at 1920 it spans 780 to 1140.
    ImGui::SetNextWindowPos(ImVec2(WindowWidth() * 0.5f - 180.0f, 120.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360.0f, 90.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("New level", &state.mbNewLevelOpen))
    {
        ImGui::InputText("Level Name", state.mNewLevelName, sizeof(state.mNewLevelName));
        // The result needs no handling: CreateLevel closes the window when it accepts the name,
        // and a refused name leaves it open for another try.
        if (ImGui::Button("Create"))
            CreateLevel(BufferText(state.mNewLevelName));
    }
    ImGui::End();
}

void Editor::DrawNewSpaceWindow()
{
    EditorState& state = EditorState::Get();
    // Starts 20 pixels below the "New level" window, which ends at 120 + 90 = 210, so both can be
    // open without overlapping.
    ImGui::SetNextWindowPos(ImVec2(WindowWidth() * 0.5f - 180.0f, 230.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(360.0f, 90.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("New Space", &state.mbNewSpaceOpen))
    {
        ImGui::InputText("Space Name", state.mNewSpaceName, sizeof(state.mNewSpaceName));
        if (ImGui::Button("Add"))
            AddSpace(BufferText(state.mNewSpaceName));
    }
    ImGui::End();
}

// Gives the open level a new name and keeps its spaces and objects; no save is called here, the
// level is only marked as changed. Returns false when the name is refused.
bool Editor::CreateLevel(const std::string& name)
{
    if (!CheckPlainName(name, "level"))
        return false;
    EditorState& state = EditorState::Get();
    // Saving under the name of another level would write over it.
    if (name != CurrentLevelName &&
        std::find(state.mLevelNames.begin(), state.mLevelNames.end(), name) != state.mLevelNames.end())
    {
        std::cerr << "A level named \"" << name << "\" exists already; open it from the Levels list"
                  << std::endl;
        return false;
    }
    state.mbNewLevelOpen = false;
    if (name != CurrentLevelName)
    {
        CurrentLevelName = name;
        // The level is this editor's own now: saving it writes no file that failed to load.
        state.mbLevelLoadFailed = false;
        MarkLevelChanged();
    }
    ScanLevels();
    return true;
}

// Returns null when the name is refused, there is no space list or the name is taken. Otherwise
// the list holds the returned pointer, so the caller must not delete it.
Space* Editor::AddSpace(const std::string& name)
{
    if (!CheckPlainName(name, "space"))
        return nullptr;
    SpaceList* list = CurrentSpaces();
    if (list == nullptr)
        return nullptr;
    if (list->GetSpace(name) != nullptr)
    {
        // Two spaces of one name would share one folder of cell files.
        std::cerr << "The level has a space named \"" << name << "\" already" << std::endl;
        return nullptr;
    }
    EditorState::Get().mbNewSpaceOpen = false;
    auto* space = new Space(name);
    list->mSpaces.push_back(space);
    MarkLevelChanged();
    return space;
}
