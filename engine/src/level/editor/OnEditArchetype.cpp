/*
 * Edits one archetype through a scratch GameObject and writes it back to its file. Show loads the
 * chosen archetype and has EditObject draw the widgets; a change goes to the live instances in the
 * same frame, while the save waits in mbPending for Flush. Flush writes mScratch under the name
 * mLoaded, so it must run before either is replaced: loading another archetype, closing the window
 * and destruction all call it.
 */
#include "level/editor/OnEditArchetype.h"

#include "GameObject.h"
#include "level/editor/EditorState.h"
#include "level/editor/InspectorRows.h"
#include "serializer/SafeName.h"
#include "serializer/Serializer.h"

#include <imgui.h>

namespace
{
// The position in this array is the value stored in Tag, for instance 3 for "Hazard", so
// reordering entries changes what existing tags mean.
const char* const kArchetypeTags[] = {"Enemy", "Player", "Miscellaneous", "Hazard", "GameObject", "Pickable"};
} // namespace

OnEditArchetype::OnEditArchetype(const std::string& title)
{
    name = title;
    open = false;
    owned = true;
}

OnEditArchetype::~OnEditArchetype()
{
    Flush();
}

void OnEditArchetype::Load(const std::string& archetype)
{
    Flush();
    mScratch = std::make_unique<GameObject>();
    mLoaded = archetype;
    mbChanging = false;
    // A missing file leaves the scratch empty: a change then writes a new archetype of that name.
    (*Serializer::GetInstance())->LoadArchetype(archetype, mScratch.get());
}

void OnEditArchetype::Flush()
{
    if (!mbPending || mScratch == nullptr)
        return;
    mbPending = false;
    (*Serializer::GetInstance())->SaveArchetype(mLoaded, mScratch.get());
}

void OnEditArchetype::ApplyToInstances()
{
    for (GameObject* instance : LiveArchetypeInstances(mLoaded))
        instance->ApplyArchetype(*mScratch);
}

bool OnEditArchetype::EditObject(GameObject& object)
{
    bool positionChanged = false;
    bool changed = InspectorRows::Transform(object, &positionChanged);
    int tag = object.Tag;
    if (ImGui::Combo("Object Tag", &tag, kArchetypeTags, IM_ARRAYSIZE(kArchetypeTags), 7))
    {
        object.Tag = tag;
        changed = true;
    }
    std::vector<IComp*> removals;
    changed |= InspectorRows::Components(object, removals);
    changed |= InspectorRows::AddComponent(object, EditorState::Get().mAddComponentNames, false);
    // Removal comes last, once no widget of this object still has to draw a component.
    changed |= InspectorRows::RemoveRequested(object, removals);
    return changed;
}

void OnEditArchetype::Show(bool* isOpen)
{
    if (isOpen == nullptr)
        return;
    EditorState& state = EditorState::Get();
    // Shown in the frame before too, unless the window was closed in between: then the file is read anew.
    const int frame = ImGui::GetFrameCount();
    // If the last call was in frame 41, frame 42 continues and frame 43 or later counts as
    // reopened.
    const bool reopened = frame != mLastFrame + 1;
    mLastFrame = frame;
    if (!state.mChosenArchetype.empty() &&
        (reopened || mScratch == nullptr || mLoaded != state.mChosenArchetype))
        Load(state.mChosenArchetype);

    ImGui::SetNextWindowPos(ImVec2(330.0f, 60.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(700.0f, 550.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(1.0f);
    bool changed = false;
    if (ImGui::Begin("Archetype edition", isOpen))
    {
        ImGui::Columns(2, "archetypes");
        if (mScratch != nullptr)
        {
            ImGui::TextUnformatted(mLoaded.c_str());
            ImGui::Separator();
            changed = EditObject(*mScratch);
        }
        ImGui::NextColumn();
        const std::string* chosen = nullptr;
        if (ImGui::BeginListBox("##archetypes", ImVec2(-1.0f, 25.0f * ImGui::GetTextLineHeightWithSpacing())))
        {
            for (const std::string& archetype : state.mArchetypeNames)
                if (ImGui::Selectable(archetype.c_str(), false))
                    chosen = &archetype;
            ImGui::EndListBox();
        }
        // Only the choice is stored; the check above loads it on the next call.
        if (chosen != nullptr && IsPlainName(*chosen))
            state.mChosenArchetype = *chosen;
        ImGui::Columns(1);
    }
    ImGui::End();
    if (changed)
    {
        // The instances follow at once; the file is written once the widget is let go.
        ApplyToInstances();
        mbPending = true;
        state.mbLevelChanged = true;
    }
    // A drag that changes a value in frame 10 and is held still in frame 11 keeps this true;
    // release in frame 12 makes it false and Flush writes once.
    mbChanging = changed || (mbChanging && ImGui::IsAnyItemActive());
    if (!mbChanging)
        Flush();
    if (!*isOpen)
        Flush();
}
