// The region tool: with the left Control key held, a left drag draws an area; the window "Region selector"
// then names it and files it in the Region map. Only the map changes: no region file is written.
#include "InputHandler.h"
#include "graphics/RenderManager.h"
#include "level/Region.h"
#include "level/editor/Editor.h"
#include "level/editor/EditorState.h"
#include "level/editor/TextBuffer.h"

#include <imgui.h>
#include <iostream>

namespace
{
// The same slot number that EditorGui.cpp uses for the left Control key.
constexpr int kSlotLeftCtrl = 224;

// False before ImGui has a context, because GetIO may not be called without one.
bool ImGuiWantsMouse()
{
    return ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantCaptureMouse;
}
} // namespace

// Runs once per frame as a small state machine: the first frame of the drag stores the start,
// later ones move the opposite corner, and the release turns both into the pending area and opens
// the selector. While the selector is open no new drag is taken.
void Editor::DrawNewRegion()
{
    if (ImGuiWantsMouse())
        return;
    EditorState& state = EditorState::Get();
    const InputHandler& input = **InputHandler::GetInstance();
    const bool inside = input.IsMouseInViewport();
    if (state.mbRegionSelectorOpen)
        return;
    if (inside && input.mMouseCurrent[0] && input.mKeyCurrent[kSlotLeftCtrl])
    {
        const Vec2 mouse = input.GetMouseWorldPosition();
        if (!state.mbHasRegionStart)
        {
            state.mbHasRegionStart = true;
            state.mRegionStart = mouse;
        }
        // Kept apart from the current mouse position: if Control is let go before the button, the
        // area ends where it was last drawn.
        state.mRegionLast = mouse;
        // For a start of (10, 20) and a mouse at (50, 40) the size is (40, 20) and the centre
        // passed below is (30, 30).
        const Vec2 size = mouse - state.mRegionStart;
        (*RenderManager::GetInstance())
            ->DrawRotatedRect((state.mRegionStart + mouse) * 0.5f, 0.0f, size.x, size.y, Color{1, 1, 1, 1});
    }
    if (inside && !input.mMouseCurrent[0] && input.mMousePrevious[0] && state.mbHasRegionStart)
    {
        // A region that was never named is replaced (and freed) by the new one.
        state.mPendingRegion = std::make_unique<RegionArea>("", state.mRegionStart, state.mRegionLast);
        state.mbHasRegionStart = false;
        state.mbRegionSelectorOpen = true;
    }
}

// An empty name leaves the pending area and the window as they are, so the user can try again. Any
// other name uses the area up and closes the window.
void Editor::FileRegion(const std::string& name)
{
    EditorState& state = EditorState::Get();
    if (name.empty())
    {
        std::cerr << "A region needs a name" << std::endl;
        return;
    }
    // Taken out of the state first, so the early returns below free the area by themselves.
    std::unique_ptr<RegionArea> pending = std::move(state.mPendingRegion);
    state.mbRegionSelectorOpen = false;
    state.mbRegionNaming = false;
    if (pending == nullptr)
        return;
    pending->mName = name;
    std::map<std::string, RegionArea*>& areas = (*Region::GetInstance())->mAreas;
    // A name that is taken keeps its area; the new one is dropped.
    if (areas.find(name) != areas.end())
    {
        std::cerr << "A region named \"" << name << "\" exists already; the new area is dropped" << std::endl;
        return;
    }
    // The map holds plain pointers, so release() hands the area over. The check above matters:
    // emplace with a taken name would insert nothing and the pointer would be lost.
    areas.emplace(name, pending.release());
}

void Editor::ShowRegionSelector()
{
    EditorState& state = EditorState::Get();
    if (!state.mbRegionSelectorOpen || ImGui::GetCurrentContext() == nullptr)
        return;
    const InputHandler& input = **InputHandler::GetInstance();
    // The mouse position counts only the first time the window appears; after that it stays where
    // it was left.
    ImGui::SetNextWindowPos(
        ImVec2(static_cast<float>(input.mMousePixelX), static_cast<float>(input.mMousePixelY)),
        ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(700.0f, 550.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(1.0f);
    std::string filed;
    bool file = false;
    if (ImGui::Begin("Region selector", &state.mbRegionSelectorOpen))
    {
        if (ImGui::Button("Add new text"))
            state.mbRegionNaming = true;
        if (state.mbRegionNaming)
        {
            ImGui::InputText("##region", state.mRegionName, sizeof(state.mRegionName));
            ImGui::SameLine();
            if (ImGui::Button("Add"))
            {
                file = true;
                filed = BufferText(state.mRegionName);
            }
        }
        for (const auto& [name, area] : (*Region::GetInstance())->mAreas)
            if (ImGui::Button(name.c_str()))
            {
                file = true;
                filed = BufferText(state.mRegionName);
            }
    }
    // ImGui needs End after Begin even when Begin returned false for a collapsed window.
    ImGui::End();
    // Filing waits until the loop over mAreas is done, since FileRegion may insert into that map.
    if (file)
    {
        FileRegion(filed);
        // The typed name is kept when FileRegion refused it and the window stays open.
        if (!state.mbRegionSelectorOpen)
            state.mRegionName[0] = '\0';
    }
}
