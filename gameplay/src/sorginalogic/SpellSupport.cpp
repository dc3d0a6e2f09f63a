/*
 * Plays animations, places sounds and does small vector and random arithmetic through free
 * functions that keep no state of their own. The sound helpers skip a missing object, and
 * UnitOrZero and DrawBelow answer a zero input with a zero result instead of dividing by it.
 */
#include "sorginalogic/SpellSupport.h"

#include "GameClass.h"
#include "GameObject.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "logiccomponents/SFXMusicLogic.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/skeleton/AnimationState.h"
#include "statemachine/Actor.h"
#include "statemachine/StateMachine.h"

#include <cmath>
#include <cstdlib>

float PlayExact(AnimationChange* animation, SpineAnimation* skeleton, const char* name)
{
    if (animation != nullptr)
        animation->ChangeAnimation(name, true);
    return TrackEnd(skeleton);
}

void SoundFollowing(const char* cue, GameObject* target)
{
    if (target != nullptr)
        SpawnSoundFollowing(cue, target);
}

void SoundAt(const char* cue, const Vec2& position)
{
    GameObject* sound = SpawnAt(cue, position);
    if (SFXMusicLogic* logic = sound != nullptr ? sound->GetComponent<SFXMusicLogic>() : nullptr)
        logic->PlaceAt(position);
}

Vec2 UnitOrZero(const Vec2& v)
{
    const float length = v.Length();
    return length > 0.0f ? v / length : Vec2();
}

Vec2 PointAround(const Vec2& centre, int radius, int angle)
{
    // Whole radians lie about 57 degrees apart: radius 100 and angle 1 give a point roughly (54,
    // 84) away from the centre.
    const double a = static_cast<double>(angle);
    return centre + Vec2(static_cast<float>(radius * std::cos(a)), static_cast<float>(radius * std::sin(a)));
}

int DrawBelow(int range)
{
    // A range of -5 draws from 0 to 4, just as 5 does.
    const int magnitude = std::abs(range);
    return magnitude > 0 ? std::rand() % magnitude : 0;
}
