#include "hudlogic/FaceSprite.h"

#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/Sprite.h"
#include "logiccomponents/Health.h"
#include "platform/os/Assert.h"

#include <string>

namespace
{
struct Band
{
    float mAbove; // the band holds healths above this
    const char* mTexture;
};
constexpr Band kBands[] = {
    {80.0f, "..//Resources//Textures//HUD/BAR_Face_100.png"},
    {50.0f, "..//Resources//Textures//HUD/BAR_Face_80.png"},
    {30.0f, "..//Resources//Textures//HUD/BAR_Face_50.png"},
    {15.0f, "..//Resources//Textures//HUD/BAR_Face_25.png"},
};
constexpr const char* kLowest = "..//Resources//Textures//HUD/BAR_Face_5.png";
} // namespace

const char* FaceSprite::TextureFor(float health)
{
    if (health > 100.0f || !(health >= 0.0f))
        return nullptr;
    for (const Band& band : kBands)
        if (health > band.mAbove)
            return band.mTexture;
    return kLowest;
}

void FaceSprite::Initialize()
{
    mSprite = mOwner != nullptr ? mOwner->GetComponent<Sprite>() : nullptr;
    TARKEL_ASSERT(mSprite != nullptr);
    GameObject* player = FindLevelObject("player");
    TARKEL_ASSERT(player != nullptr);
    mPlayer = player;
    Health* player_health = player != nullptr ? player->GetComponent<Health>() : nullptr;
    TARKEL_ASSERT(player_health != nullptr);
    mPlayerHealth = player_health;
}

void FaceSprite::Update()
{
    if (mSprite == nullptr || mPlayerHealth == nullptr)
        return;
    const char* texture = TextureFor(mPlayerHealth->mHitPoints);
    // Set only on a change: the lookup by name would cost a string per frame.
    if (texture != nullptr && (mSprite->mTexture == nullptr || mSprite->mTexture->mName != texture))
        mSprite->SetTexture(texture);
}
