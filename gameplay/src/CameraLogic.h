#pragma once

#include "ISystem.h"
#include "ObjectHandle.h"
#include "math/Vec2.h"

#include <vector>

class CameraComp;
class CameraJoint;
class GameObject;
class Sprite;

// The camera director of "LevelWithSpaces": it eases the main camera towards the hero, or towards the
// point of the camera joint that holds him (with its zoom and maybe the letterbox bars), runs scripted
// cinematics that travel or fade to a destination and back, shakes, and keeps the background camera on
// the main one. Joints register themselves; the director owns none of them, and it knows every object it
// works on by handle, so nothing it keeps outlives the object.
class CameraLogic : public ISystem
{
public:
    CameraLogic() = default;
    ~CameraLogic() override;

    TypeNode* RegisterType() override;
    static CameraLogic** GetInstance();
    // The director if it exists; never creates it.
    static CameraLogic* Existing();
    // Finds the cameras, the hero, the bars and the fader of "LevelWithSpaces"; in any other level, or in
    // the editor, it only forgets the previous level's. The joint list stays.
    bool Initialize() override;
    void Update() override;
    void* InstanceAddress() override { return GetInstance(); }
    ISystem* Instance() override { return *GetInstance(); }
    // Empties the list of camera joints.
    virtual void Shutdown();

    // A scripted move to a destination (or a fade there when fade is set), held for holdTime and back to
    // the hero; pause puts the game in menu mode until it ends.
    void StartCinematic(float zoomScalar, float holdTime, Vec2 destination, bool fade, bool letterbox,
                        bool pause, float moveCap, float zoomRate);
    // Slides the letterbox bars in or out (and hides or shows the HUD with them).
    void SetLetterbox(bool show);
    // A shake of the camera; the counter runs on from where the last shake left it.
    void StartShake(float amplitude, float frequency, float duration);

    // Joints by their objects' handles; a joint's object holds one joint.
    void AddJoint(ObjectHandle joint);
    // Forgets every entry of the joint; the current joint stops being current.
    void RemoveJoint(ObjectHandle joint);
    // The joint of an entry, or null once its object is gone.
    static CameraJoint* JointOf(ObjectHandle joint);
    CameraJoint* CurrentJoint() const { return JointOf(mCurrentJoint); }

    // The cameras of the three spaces, or null.
    CameraComp* HudCamera() const;
    CameraComp* MainCamera() const;
    CameraComp* BackgroundCamera() const;

    struct Bar
    {
        ObjectHandle mObject;
        Vec2 mTarget;
        Vec2 mParked;
    };

    ObjectHandle mPlayer;
    // The camera objects of "HUD", "MainArea" and "Background".
    ObjectHandle mHudCamera;
    ObjectHandle mMainCamera;
    ObjectHandle mBackgroundCamera;
    bool mbJointActive = false;
    float mFollowFactor = 0.0f;
    Vec2 mDefaultViewSize;
    Vec2 mTargetViewSize;
    std::vector<ObjectHandle> mJoints;
    ObjectHandle mCurrentJoint;
    Vec2 mCinematicDestination;
    Vec2 mCinematicViewSize;
    // "fader", with its sprite.
    ObjectHandle mFader;
    float mFadeAlpha = 0.0f;
    bool mbFaded = false;
    bool mbReturning = false;
    bool mbFade = false;
    float mCinematicMoveCap = 0.02f;
    float mCinematicZoomRate = 0.02f;
    float mHoldTimer = 0.0f;
    float mHoldTime = 1.0f;
    bool mbCinematic = false;
    float mShakeAmplitude = 20.0f;
    float mShakeFrequency = 5.0f;
    float mShakeTimer = 0.0f;
    float mShakeDuration = 1.0f;
    float mShakeCounter = 0.0f;
    bool mbShaking = false;
    Bar mTopBar;
    Bar mBottomBar;
    bool mbLetterbox = false;
    bool mbBarsMoving = false;
    // The HUD objects whose sprites the letterbox hid, shown again when it has gone: sprites hidden before
    // stay hidden.
    std::vector<ObjectHandle> mHiddenHud;

    static constexpr float kFollowStep = 0.0005f;
    static constexpr float kFollowCap = 0.05f;
    static constexpr float kBarSlide = 60.0f;

private:
    void ChooseJoint();
    void FollowHero(Vec2& position, Vec2& zoom);
    void UpdateCinematic(Vec2& position, Vec2& zoom);
    void EndCinematic();
    void Shake(Vec2& position);
    void MoveBars();
    void HideHud();
    void ShowHud();
};
