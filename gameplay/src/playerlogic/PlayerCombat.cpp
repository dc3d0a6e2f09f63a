/*
 * Helpers built on one another: the skeleton lookup feeds the track lookup, which feeds the clip
 * length, so a null at any stage ends as null or 0. Spawning creates an archetype and then places
 * it through PlaceObject. Speed scaling multiplies what is already there, so a caller that changes
 * it must later apply the reciprocal.
 */
#include "playerlogic/PlayerCombat.h"

#include "GameClass.h"
#include "GameObject.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "logiccomponents/SFXMusicLogic.h"
#include "logiccomponents/changeanimationscomponent/AnimationChange.h"
#include "platform/skeleton/AnimationState.h"

SpineAnimation* SkeletonOf(const AnimationChange* animation)
{
    return animation != nullptr ? animation->AnimationComp() : nullptr;
}

skel::TrackEntry* CurrentTrack(const AnimationChange* animation)
{
    SpineAnimation* skeleton = SkeletonOf(animation);
    return skeleton != nullptr && skeleton->mAnimationState != nullptr
               ? skeleton->mAnimationState->GetCurrent()
               : nullptr;
}

float CurrentClipLength(const AnimationChange* animation)
{
    const skel::TrackEntry* entry = CurrentTrack(animation);
    // The clip's end time is returned unscaled, so a caller that speeds the skeleton up divides by
    // the same factor: 0.9 at 1.5 times gives 0.6 s.
    return entry != nullptr ? entry->mAnimationEnd : 0.0f;
}

void ScaleSkeletonSpeed(const AnimationChange* animation, float factor)
{
    if (SpineAnimation* skeleton = SkeletonOf(animation))
        skeleton->mRelSpeed *= factor;
}

void PlaceObject(GameObject& object, const Vec2& position)
{
    // UpdateCell needs the old position, so it has to run before mPosition is overwritten.
    object.UpdateCell(object.mPosition, position);
    object.mPosition = position;
}

GameObject* SpawnAt(const char* archetype, const Vec2& position)
{
    GameObject* object = CreateFromArchetype(archetype);
    if (object != nullptr)
        PlaceObject(*object, position);
    return object;
}

GameObject* SpawnSoundFollowing(const char* archetype, GameObject* target)
{
    GameObject* sound = CreateFromArchetype(archetype);
    if (sound == nullptr)
        return nullptr;
    if (target != nullptr)
        PlaceObject(*sound, target->mPosition);
    if (auto* logic = sound->GetComponent<SFXMusicLogic>())
        logic->Follow(target);
    return sound;
}
