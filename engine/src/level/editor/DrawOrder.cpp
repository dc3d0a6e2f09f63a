/*
 * Draws the window that shows the composed scene on the left and one block of settings per space
 * on the right. DrawSpaces edits blend mode and flags in place, but only remembers a pick from an
 * order combo while it walks the list; Reorder applies it afterwards, so the rows do not move
 * under the loop. A change to a space marks the level as changed, which the editor's autosave
 * tests.
 */
#include "level/editor/DrawOrder.h"

#include "GameClass.h"
#include "Window.h"
#include "graphics/RenderProperties.h"
#include "level/editor/EditorState.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"

#include <algorithm>
#include <cstdint>
#include <imgui.h>

namespace
{
// Orders compare as unsigned: a space sent away with order -1 sorts after every other.
unsigned OrderOf(const Space* space)
{
    // As a 32-bit unsigned value, -1 becomes 4294967295.
    return static_cast<unsigned>(space->mRenderOrder);
}

void FramebufferImage(unsigned int texture, float width)
{
    if (texture == 0)
    {
        ImGui::TextDisabled("(not drawn yet)");
        return;
    }
    // GL textures start at the bottom row.
    ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture)),
                 ImVec2(width, width * 1080.0f / 1920.0f), ImVec2(0, 0), ImVec2(1, -1));
}

float ImageWidth()
{
    // Content 1000 wide gives 490. The floor of 1 keeps the image size positive in a very narrow
    // window.
    return std::max(ImGui::GetWindowContentRegionWidth() * 0.5f - 10.0f, 1.0f);
}
} // namespace

DrawOrder::DrawOrder(const std::string& title)
{
    name = title;
    open = false;
    // Editor::Free deletes the windows that have this set.
    owned = true;
}

void DrawOrder::Show(bool* isOpen)
{
    if (isOpen == nullptr)
        return;
    const Window* window = (*GameClass::GetInstance())->mWindow;
    if (window != nullptr)
        ImGui::SetNextWindowSize(ImVec2(window->mWidth - 100.0f, window->mHeight - 80.0f),
                                 ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowPos(ImVec2(50.0f, 40.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(1.0f);
    if (ImGui::Begin("Draw Order", isOpen))
    {
        ImGui::Columns(2, "draworder");
        SpaceList* list = (*GameClass::GetInstance())->mSpaces;
        if (list != nullptr)
            FramebufferImage(list->mFrameBuffer.mColorTexture, ImageWidth());
        Color& shadow = RenderProperties::Get().mGeneralShadowColor;
        // ImGui edits a plain float array, so the colour is copied out and written back only on an
        // edit.
        float colour[4] = {shadow.r, shadow.g, shadow.b, shadow.a};
        if (ImGui::ColorEdit4(" ModColor", colour))
            shadow = Color{colour[0], colour[1], colour[2], colour[3]};
        ImGui::NextColumn();
        if (ImGui::BeginChild("ChildWindow"))
            DrawSpaces();
        ImGui::EndChild();
        ImGui::Columns(1);
    }
    // End and EndChild are called even when their Begin returns false, as ImGui requires; EndCombo
    // only follows a BeginCombo that returned true.
    ImGui::End();
}

void DrawOrder::DrawSpaces()
{
    SpaceList* list = (*GameClass::GetInstance())->mSpaces;
    if (list == nullptr)
        return;
    static const char* const kBlendNames[] = {"Normal", "Add", "Mult"};
    // Measured inside the child window, so this is nearly the child's full width: 500 gives 240,
    // then 470.
    const float imageWidth = ImageWidth() * 2.0f - 10.0f;
    bool changed = false;
    size_t chosenRow = 0;
    Space* chosen = nullptr;
    ImGui::Separator();
    for (size_t r = 0; r < list->mSpaces.size(); ++r)
    {
        Space* row = list->mSpaces[r];
        // The rows share their widget labels, so the row index keeps their ImGui ids apart.
        ImGui::PushID(static_cast<int>(r));
        if (ImGui::BeginCombo("##order", row->mSpaceName.c_str()))
        {
            for (Space* candidate : list->mSpaces)
            {
                // Row 2 does not offer the spaces of orders 0 and 1, so a pick leaves the rows
                // above alone. A space of order -1 is offered in every row.
                if (OrderOf(candidate) < r)
                    continue;
                ImGui::PushID(candidate);
                if (ImGui::Selectable(candidate->mSpaceName.c_str(), OrderOf(candidate) == r) &&
                    chosen == nullptr)
                {
                    chosen = candidate;
                    chosenRow = r;
                }
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
        ImGui::Separator();
        // The clamp works on a copy: an out-of-range mode shows as the nearest entry and stays
        // stored until the user picks another.
        int blend = std::clamp(row->mBlendMode, 0, 2);
        if (ImGui::Combo("##blend", &blend, kBlendNames, 3))
        {
            row->mBlendMode = blend;
            changed = true;
        }
        // The |= operator does not short-circuit, so each checkbox is drawn even after an earlier
        // change.
        changed |= ImGui::Checkbox(" Draw Shadows", &row->mbDrawShadows);
        changed |= ImGui::Checkbox(" Draw Outlines", &row->mbDrawOutlines);
        changed |= ImGui::Checkbox(" Use FrameBuffer", &row->mbUseFrameBuffer);
        if (row->mbUseFrameBuffer)
            FramebufferImage(row->mFrameBuffer.mColorTexture, imageWidth);
        ImGui::Separator();
        ImGui::PopID();
    }
    // The list is re-sorted once every row is drawn.
    if (chosen != nullptr)
        changed |= Reorder(list->mSpaces, chosenRow, chosen);
    if (changed)
        EditorState::Get().mbLevelChanged = true;
}

bool DrawOrder::Reorder(std::vector<Space*>& spaces, size_t row, Space* chosen)
{
    if (row >= spaces.size() || chosen == nullptr || spaces[row] == chosen)
        return false;
    // With A, B, C at orders 0, 1, 2, choosing C for row 0 gives C 0, B 1, A -1, sorted as C, B,
    // A. Other spaces keep their orders, and the stable sort keeps several spaces at -1 in their
    // present sequence.
    spaces[row]->mRenderOrder = -1;
    chosen->mRenderOrder = static_cast<int>(row);
    std::stable_sort(spaces.begin(), spaces.end(),
                     [](const Space* a, const Space* b) { return OrderOf(a) < OrderOf(b); });
    return true;
}
