#include "logiccomponents/DestroyableObject.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/Sprite.h"

void DestroyableObject::Initialize()
{
    mbHit = false;
    mTimer = 0.0;
    mAlpha = 1.0f;
}

void DestroyableObject::Update()
{
    if (!mbHit || mOwner == nullptr)
        return;
    mTimer += FrameTime();
    if (mTimer > kRemoveAfter)
    {
        mbHit = false;
        RemoveObject(mOwner);
    }
    // Per frame, not per second: the sprite is clear after 50 frames and the alpha keeps falling after.
    mAlpha -= kFadeStep;
    if (auto* sprite = mOwner->GetComponent<Sprite>())
        sprite->mModColor = Color{1.0f, 1.0f, 1.0f, mAlpha};
}
