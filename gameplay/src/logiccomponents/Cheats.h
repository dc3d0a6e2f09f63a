#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"
#include "math/Vec2.h"

#include <vector>

// Gathers the places a tester jumps to (six points along the world) and the objects such a jump moves: the
// hero, the music trigger "ChangeBackMusic" and the camera of "MainArea". It has nothing to save.
class Cheats : public THeaderOnly<Cheats, ILogic>
{
public:
    void Initialize() override;
    void Update() override {}

    std::vector<Vec2> mPoints;
    ObjectHandle mMusicTrigger;
    ObjectHandle mPlayer;
    ObjectHandle mMainCamera;
};
