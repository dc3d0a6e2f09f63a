#pragma once

#include "level/Level.h"

// The level editor's game state. For now it only takes its turn in the frame loop: it sets the editor
// flags and the frame timing and clears the window each frame; its windows and tools come later.
class Editor : public Level
{
public:
    void Load() override;
    void Initialize() override;
    void Update() override;
    void Render() override;
    void Free() override;
    void Unload() override;
};
