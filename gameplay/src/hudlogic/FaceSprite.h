#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"

// The hero's portrait on the HUD, its picture chosen by his health. Nothing is saved.
class FaceSprite : public THeaderOnly<FaceSprite, ILogic>
{
public:
    void Initialize() override;
    void Update() override;

    // The picture for a health: one of the five "BAR_Face_..." textures, or null outside 0..100.
    static const char* TextureFor(float health);

    ObjectHandle mPlayer;
};
