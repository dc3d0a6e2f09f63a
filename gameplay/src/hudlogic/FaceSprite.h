#pragma once

#include "ILogic.h"

class GameObject;
class Health;
class Sprite;

// The hero's portrait on the HUD, its picture chosen by his health. Nothing is saved.
class FaceSprite : public THeaderOnly<FaceSprite, ILogic>
{
public:
    void Initialize() override;
    void Update() override;

    // The picture for a health: one of the five "BAR_Face_..." textures, or null outside 0..100.
    static const char* TextureFor(float health);

    Sprite* mSprite = nullptr;
    GameObject* mPlayer = nullptr;
    Health* mPlayerHealth = nullptr;
};
