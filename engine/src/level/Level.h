#pragma once

class SpaceList;

// A game state that the frame loop starts, runs and ends: Initialize, Load, frames of Update and Render,
// then Free and Unload.
class Level
{
public:
    virtual ~Level() = default;
    virtual void Load() = 0;
    virtual void Initialize() = 0;
    virtual void Update() = 0;
    virtual void Render() = 0;
    virtual void Free() = 0;
    virtual void Unload() = 0;

    SpaceList* mSpaceList = nullptr;
};
