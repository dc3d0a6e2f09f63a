#pragma once

#include "level/editor/OnGui.h"

#include <cstddef>
#include <string>
#include <vector>

class Space;

// The tool window "Draw Order": the composed scene beside the spaces' drawing settings. Each row r names
// the space drawn r-th; picking another space for it swaps that space in and sends the one it replaces to
// the end of the list. Each space's blend mode, shadows, outlines and framebuffer are set here too.
struct DrawOrder : OnGui
{
    explicit DrawOrder(const std::string& title);
    void Show(bool* open) override;
    void DrawSpaces();
    // Row row of the combo set to chosen: chosen gets order row, the space in that row order -1, and the
    // list is sorted by order (compared unsigned, so -1 goes last). False when chosen is that space.
    static bool Reorder(std::vector<Space*>& spaces, size_t row, Space* chosen);
};
