#pragma once

#include "ComponentCache.h"
#include "ILogic.h"
#include "ObjectHandle.h"
#include "math/Vec2.h"

#include <string>

class PlayerMovement;
class SpineAnimation;

// Plays a character's skeleton animations by base name: the suffix of the eight-way direction the
// character faces is appended ("ZodorRun" -> "ZodorRun_NW"), the side without art of its own is mirrored,
// a change of facing keeps the animation's phase, and the hit flash ends after its frames. The hero faces
// his PlayerMovement's facing, everybody else faces the hero. Nothing is saved.
class AnimationChange : public THeaderOnly<AnimationChange, ILogic>
{
public:
    static const char* const kSuffixes[8];

    // Finds the skeleton, the hero and the owner's PlayerMovement; plays nothing yet.
    void Initialize() override;
    // Facing, a replay of the running animation in a new direction, and the flash.
    void Update() override;

    // Plays name (with the direction suffix unless exactName). Asking again for the running base name does
    // nothing, and nothing changes in menu mode.
    void ChangeAnimation(const std::string& name, bool exactName = false);
    // Plays the base name as it stands, in the current direction unless exactName.
    void Play(bool exactName);

    // The direction of an angle (degrees, atan2(dx, dy): 0 north, 90 east): the suffix index, or -1 for the
    // two angles that fall between rows (67.5 and 157.5), and the mirroring, which every angle sets.
    static int PickSuffix(double angle, bool westArt, bool& flip);
    // Picks the direction of mFacing with west art (the east side mirrored) or east art.
    void PickDirectionMirrorWest();
    void PickDirectionMirrorEast();

    // The owner's skeleton, and its PlayerMovement (the hero's only), as the owner has them now.
    SpineAnimation* AnimationComp() const;
    PlayerMovement* Movement() const;

    bool mbUseWestArt = true;
    // "player", whom everybody but the hero faces.
    ObjectHandle mPlayer;
    bool mbExactName = false;
    bool mbFlipX = false;
    Vec2 mFacing;
    double mAngle = 0.0;
    float mTrackTime = 0.0f;
    std::string mPlayedSuffix;
    std::string mSuffix;
    std::string mBaseName;
    bool mbFlash = false;
    int mFlashFrames = 0;
    int mFlashCounter = 0;

private:
    void PickDirection(bool westArt);
    // The full name of the last play, kept so a replay reuses its storage.
    std::string mFullName;
    ComponentCache<SpineAnimation> mSkeletonCache;
    ComponentCache<PlayerMovement> mMovementCache;
};
