/*
 * Picks the portrait from the hero's hit points through a table of thresholds and swaps the
 * sprite's texture when the choice differs. The hero is looked up once, in Initialize; while his
 * health or the sprite is missing, Update leaves the picture alone.
 */
#include "hudlogic/FaceSprite.h"

#include "GameCheck.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "graphics/Sprite.h"
#include "logiccomponents/Health.h"

#include <string>

namespace
{
struct Band
{
    float mAbove; // the band holds healths above this
    const char* mTexture;
};
// Ordered from the highest threshold down, because TextureFor takes the first match. The limits
// are exclusive: 80 fails the first test and gets the second picture, and 15 falls through to
// kLowest.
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
    // The negated comparison also rejects NaN, which health < 0.0f would let through.
    if (health > 100.0f || !(health >= 0.0f))
        return nullptr;
    for (const Band& band : kBands)
        if (health > band.mAbove)
            return band.mTexture;
    return kLowest;
}

void FaceSprite::Initialize()
{
    // Named so that the report names what is missing.
    Sprite* mSprite = mOwner != nullptr ? mOwner->GetComponent<Sprite>() : nullptr;
    GAME_CHECK(mSprite != nullptr);
    GameObject* player = FindLevelObject("player");
    GAME_CHECK(player != nullptr);
    mPlayer = player != nullptr ? player->GetHandle() : ObjectHandle();
    Health* player_health = mPlayer.Get<Health>();
    GAME_CHECK(player_health != nullptr);
}

void FaceSprite::Update()
{
    Sprite* sprite = mOwner != nullptr ? mOwner->GetComponent<Sprite>() : nullptr;
    const Health* health = mPlayer.Get<Health>();
    if (sprite == nullptr || health == nullptr)
        return;
    // Null for a health outside the range, in which case the last picture stays.
    const char* texture = TextureFor(health->mHitPoints);
    // Set only on a change: the lookup by name would cost a string per frame.
    if (texture != nullptr && (sprite->mTexture == nullptr || sprite->mTexture->mName != texture))
        sprite->SetTexture(texture);
}
