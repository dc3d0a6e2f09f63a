#pragma once

#include "level/Level.h"

// The game state: loads the level named by CurrentLevelName and draws its spaces into the window.
class EngineDemoLevel : public Level
{
public:
    void Load() override;
    void Initialize() override;
    void Update() override;
    void Render() override;
    void Free() override;
    void Unload() override;
};
