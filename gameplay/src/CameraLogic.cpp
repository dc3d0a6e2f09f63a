/*
 * Directs the main camera of the world level: each Update picks a joint near the hero, moves
 * position and view size by a running cinematic, else by the active joint, else after the hero,
 * then adds the shake, slides the letterbox bars and copies the result to the background camera.
 * The movements share mFollowFactor, the blend weight, which is reset to 0 when the goal changes
 * and grows in steps so that the camera starts gently. Initialize has to find the cameras and the
 * default view size first; without a main camera, Update stops after choosing a joint.
 */
#include "CameraLogic.h"

#include "CameraJoint.h"
#include "GameCheck.h"
#include "GameClass.h"
#include "GameLookup.h"
#include "GameNames.h"
#include "GameObject.h"
#include "TypeRegistry.h"
#include "graphics/CameraComp.h"
#include "graphics/Sprite.h"
#include "level/GameStateManager.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"

#include <algorithm>
#include <cmath>

namespace
{
// Created by the first GetInstance and set back to null by the destructor, so Existing never
// returns a deleted director.
CameraLogic* gCameraLogic = nullptr;

// a := b * f + a * (1 - f).
void Blend(Vec2& a, const Vec2& b, float f)
{
    a = b * f + a * (1.0f - f);
}

float Distance(const Vec2& a, const Vec2& b)
{
    return (a - b).Length();
}

// The handle of the camera object of a space, or none.
ObjectHandle CameraOf(const char* spaceName)
{
    const SpaceList* spaces = (*GameClass::GetInstance())->mSpaces;
    Space* space = spaces != nullptr ? spaces->GetSpace(spaceName) : nullptr;
    const CameraComp* camera =
        space != nullptr ? (*SpacePartitioning::GetInstance())->GetCamera(space) : nullptr;
    // A missing space list, space, camera or owner each ends in an empty handle.
    return camera != nullptr && camera->GetOwner() != nullptr ? camera->GetOwner()->GetHandle()
                                                              : ObjectHandle();
}

ObjectHandle HandleOf(const char* name)
{
    const GameObject* object = FindLevelObject(name);
    return object != nullptr ? object->GetHandle() : ObjectHandle();
}
} // namespace

CameraLogic::~CameraLogic()
{
    if (gCameraLogic == this)
        gCameraLogic = nullptr;
}

TypeNode* CameraLogic::RegisterType()
{
    return TypeRegistry::Register(TypeName<CameraLogic>().c_str(), TypeName<ISystem>().c_str());
}

CameraLogic** CameraLogic::GetInstance()
{
    // Callers get the address of the pointer, not the object, and therefore dereference twice.
    if (gCameraLogic == nullptr)
        gCameraLogic = new CameraLogic();
    return &gCameraLogic;
}

CameraLogic* CameraLogic::Existing()
{
    return gCameraLogic;
}

CameraComp* CameraLogic::HudCamera() const
{
    return mHudCamera.Get<CameraComp>();
}

CameraComp* CameraLogic::MainCamera() const
{
    return mMainCamera.Get<CameraComp>();
}

CameraComp* CameraLogic::BackgroundCamera() const
{
    return mBackgroundCamera.Get<CameraComp>();
}

CameraJoint* CameraLogic::JointOf(ObjectHandle joint)
{
    return joint.Get<CameraJoint>();
}

bool CameraLogic::Initialize()
{
    // The handles are emptied before the early returns, so in the editor or another level Update
    // finds no main camera and leaves the view alone.
    mPlayer = ObjectHandle();
    mMainCamera = ObjectHandle();
    mBackgroundCamera = ObjectHandle();
    if ((*GameClass::GetInstance())->mbEditorMode || CurrentLevelName != GameNames::kWorldLevel)
        return true;
    const SpaceList* spaces = (*GameClass::GetInstance())->mSpaces;
    // A level that did not load was reported by its reader; there is nothing here to direct.
    if (spaces == nullptr || spaces->mSpaces.empty())
        return true;
    // The background space is optional and has no check, but ChooseJoint picks no joint without
    // its camera.
    if (spaces->GetSpace("Background") != nullptr)
        mBackgroundCamera = CameraOf("Background");
    mMainCamera = CameraOf(GameNames::kMainArea);
    GAME_CHECK(MainCamera() != nullptr);
    mHudCamera = CameraOf("HUD");
    GAME_CHECK(HudCamera() != nullptr);
    mPlayer = HandleOf("player");
    GAME_CHECK(mPlayer.Get() != nullptr);

    mTopBar.mObject = HandleOf("fadertop");
    GAME_CHECK(mTopBar.mObject.Get() != nullptr);
    mBottomBar.mObject = HandleOf("faderbot");
    GAME_CHECK(mBottomBar.mObject.Get() != nullptr);
    if (const CameraComp* hud = HudCamera())
    {
        const Vec2 centre = hud->mOwner->mPosition;
        // Half the view height plus 100 puts the centre of a bar outside the view: for a height of
        // 900 the bars are parked 550 above and below the centre.
        const float offset = hud->mViewSize.y * 0.5f + 100.0f;
        mTopBar.mParked = {centre.x, centre.y + offset};
        mBottomBar.mParked = {centre.x, centre.y - offset};
        for (Bar* bar : {&mTopBar, &mBottomBar})
            if (GameObject* object = bar->mObject.Get())
                object->mPosition = bar->mParked;
    }
    mFader = HandleOf("fader");
    GAME_CHECK(mFader.Get<Sprite>() != nullptr);

    mFadeAlpha = 0.0f;
    mbFaded = mbReturning = mbFade = false;
    mCinematicMoveCap = 0.02f;
    mCinematicZoomRate = 0.02f;
    mHoldTimer = 0.0f;
    mHoldTime = 1.0f;
    mHiddenHud.clear();
    // Joint scalars and cinematic zooms multiply this size, so it is read before the director has
    // changed the view.
    if (const CameraComp* main = MainCamera())
        mDefaultViewSize = main->mViewSize;
    return true;
}

void CameraLogic::Shutdown()
{
    mJoints.clear();
    mCurrentJoint = ObjectHandle();
    mbJointActive = false;
}

void CameraLogic::AddJoint(ObjectHandle joint)
{
    mJoints.push_back(joint);
}

void CameraLogic::RemoveJoint(ObjectHandle joint)
{
    std::erase(mJoints, joint);
    // The current joint is dropped along with its entry, so the next ChooseJoint searches the list
    // again.
    if (mCurrentJoint == joint)
    {
        mCurrentJoint = ObjectHandle();
        mbJointActive = false;
    }
}

void CameraLogic::ChooseJoint()
{
    const GameObject* player = mPlayer.Get();
    if (player == nullptr || BackgroundCamera() == nullptr)
        return;
    const Vec2 hero = player->mPosition;
    const ObjectHandle before = mCurrentJoint;
    // The current joint keeps the camera as long as it holds the hero, whoever else holds him too.
    const CameraJoint* current = CurrentJoint();
    // The comparison is strict: a hero exactly at the range is outside, and a joint with range 0
    // never holds him.
    if (current == nullptr || !(current->range > Distance(current->mPoint, hero)))
    {
        mCurrentJoint = ObjectHandle();
        mbJointActive = false;
        // The loop does not stop at the first match, so of several joints that hold the hero the
        // last one listed wins, with its scalar setting the target size.
        for (ObjectHandle handle : mJoints)
            if (const CameraJoint* joint = JointOf(handle);
                joint != nullptr && joint->range > Distance(joint->mPoint, hero))
            {
                mCurrentJoint = handle;
                mTargetViewSize = mDefaultViewSize * joint->scalar;
                mbJointActive = true;
                mFollowFactor = 0.0f;
            }
    }
    // A change of joint restarts the easing and drops the letterbox. When the new joint is
    // cinematic and no cinematic runs, Update raises it again before MoveBars looks at it, so the
    // bars do not turn back.
    if (mCurrentJoint != before)
    {
        mFollowFactor = 0.0f;
        SetLetterbox(false);
    }
}

void CameraLogic::FollowHero(Vec2& position, Vec2& zoom)
{
    if (zoom != mDefaultViewSize)
    {
        // Blending nears the default without quite landing on it, so the size is set exactly once
        // both sides round down to it. With a default of 1600 by 900, a view of 1600.4 by 900.2
        // snaps, while 1599.6 by 900 keeps blending.
        if (mDefaultViewSize.x != std::floor(zoom.x) || mDefaultViewSize.y != std::floor(zoom.y))
            Blend(zoom, mDefaultViewSize, mFollowFactor);
        else
            zoom = mDefaultViewSize;
    }
    if (const GameObject* player = mPlayer.Get())
        Blend(position, player->mPosition, mFollowFactor);
    // The weight grows while below the cap, so the camera gathers speed after each reset to 0.
    if (mFollowFactor < kFollowCap)
        mFollowFactor += kFollowStep;
}

void CameraLogic::Update()
{
    ChooseJoint();
    CameraComp* main = MainCamera();
    if (main == nullptr)
        return;
    // References into the camera and its owner: the helpers that take them move the real camera
    // directly.
    Vec2& position = main->mOwner->mPosition;
    Vec2& zoom = main->mViewSize;

    CameraJoint* joint = CurrentJoint();
    if (mbCinematic)
        UpdateCinematic(position, zoom);
    else if (mbJointActive && joint != nullptr)
    {
        SetLetterbox(joint->cinematic);
        // The point is refreshed before the blend, so the camera aims at where the hero is in this
        // frame.
        joint->Update();
        Blend(position, joint->mPoint, mFollowFactor);
        Blend(zoom, mTargetViewSize, mFollowFactor);
        if (mFollowFactor < joint->move_speed)
            mFollowFactor += kFollowStep;
    }
    else
        FollowHero(position, zoom);

    // The shake is added after the movement and before the background copy, so both cameras shake
    // together.
    Shake(position);
    MoveBars();

    if (CameraComp* background = BackgroundCamera())
    {
        background->mOwner->mPosition = position;
        background->mViewSize = zoom;
    }
    // Joints that are not current are updated too, since ChooseJoint measures the hero's distance
    // to their points in the next frame.
    for (ObjectHandle handle : mJoints)
        if (CameraJoint* each = JointOf(handle))
            each->Update();
}

void CameraLogic::UpdateCinematic(Vec2& position, Vec2& zoom)
{
    if (mbFade)
    {
        // The fader's alpha climbs by 0.02 a frame to 1.5, about 75 frames, before the camera
        // jumps. mbFaded then keeps this branch shut while alpha falls back through the same
        // values.
        if (mFadeAlpha <= 1.5f && !mbFaded)
        {
            if (Sprite* fader = mFader.Get<Sprite>())
                fader->mModColor = {1.0f, 1.0f, 1.0f, mFadeAlpha};
            mFadeAlpha += 0.02f;
        }
        else if (mFadeAlpha >= 0.0f)
        {
            position = mCinematicDestination;
            if (Sprite* fader = mFader.Get<Sprite>())
                fader->mModColor = {1.0f, 1.0f, 1.0f, mFadeAlpha};
            mbFaded = true;
            mFadeAlpha -= 0.02f;
        }
        if (mbFaded)
        {
            // The hold counts from the jump, so it includes the time the fader takes to clear. At
            // 60 frames per second that is about 1.25 seconds, and a shorter hold time has no
            // effect.
            mHoldTimer += FrameTime();
            Blend(zoom, mCinematicViewSize, mCinematicZoomRate);
        }
        // This test comes before the hold test, so the second fade ends the cinematic instead of
        // starting a third.
        if (mbReturning && mbFaded && mFadeAlpha <= 0.0f)
        {
            EndCinematic();
            return;
        }
        if (mHoldTimer >= mHoldTime && mFadeAlpha <= 0.0f)
        {
            // The same fade now runs again with the hero's present position and the default view
            // size as its goal.
            mbFaded = false;
            mCinematicDestination = mPlayer.Get() != nullptr ? mPlayer.Get()->mPosition : position;
            mCinematicViewSize = mDefaultViewSize;
            mFadeAlpha = 0.0f;
            mbReturning = true;
            mHoldTimer = 0.0f;
        }
        return;
    }

    Blend(position, mCinematicDestination, mFollowFactor);
    if (mFollowFactor < mCinematicMoveCap)
        mFollowFactor += kFollowStep;
    const float d = Distance(position, mCinematicDestination);
    // Zoom and hold begin within 200 units of the destination, as the blend only creeps over the
    // last stretch.
    if (d <= 200.0f)
    {
        Blend(zoom, mCinematicViewSize, mCinematicZoomRate);
        mHoldTimer += FrameTime();
    }
    if (mbReturning && d <= 100.0f)
    {
        // The cinematic ends up to 100 units short of its goal, and the weight restarts at 0 so
        // that following the hero takes over without a jerk.
        mFollowFactor = 0.0f;
        EndCinematic();
        return;
    }
    if (mHoldTimer >= mHoldTime)
    {
        mbReturning = true;
        // The hero's position is taken once here and not tracked during the way back.
        mCinematicDestination = mPlayer.Get() != nullptr ? mPlayer.Get()->mPosition : position;
        mFollowFactor = 0.0f;
        mHoldTimer = 0.0f;
    }
}

void CameraLogic::EndCinematic()
{
    mbCinematic = false;
    SetLetterbox(false);
    (*GameStateManager::GetInstance())->mbMenuMode = false;
}

void CameraLogic::StartCinematic(float zoomScalar, float holdTime, Vec2 destination, bool fade,
                                 bool letterbox, bool pause, float moveCap, float zoomRate)
{
    // A call during a running cinematic replaces it, as all progress is reset here.
    mFollowFactor = 0.0f;
    SetLetterbox(letterbox);
    mbCinematic = true;
    mCinematicDestination = destination;
    // The zoom is relative to the default size, not the present one: 0.5 gives half the default
    // view even while a joint has zoomed out.
    mCinematicViewSize = mDefaultViewSize * zoomScalar;
    mCinematicMoveCap = moveCap;
    mCinematicZoomRate = zoomRate;
    mHoldTime = holdTime;
    mbFade = fade;
    mFadeAlpha = 0.0f;
    mHoldTimer = 0.0f;
    mbFaded = false;
    mbReturning = false;
    (*GameStateManager::GetInstance())->mbMenuMode = pause;
}

void CameraLogic::SetLetterbox(bool show)
{
    // Update calls this every frame while a joint is active, so an unchanged request leaves the
    // targets alone.
    if (show == mbLetterbox)
        return;
    mbLetterbox = show;
    const float slide = show ? -kBarSlide : kBarSlide;
    // Targets are measured from the parked spots, so repeated calls do not add up. Showing takes
    // kBarSlide from the top bar's height and adds it to the bottom bar's; hiding uses the
    // opposite signs, so the bars come to rest kBarSlide away from their parked spots.
    mTopBar.mTarget = {mTopBar.mParked.x, mTopBar.mParked.y + slide};
    mBottomBar.mTarget = {mBottomBar.mParked.x, mBottomBar.mParked.y - slide};
}

void CameraLogic::StartShake(float amplitude, float frequency, float duration)
{
    mbShaking = true;
    // Only the timer restarts; mShakeCounter runs on, so a new shake continues the wave where the
    // last one stopped.
    mShakeTimer = 0.0f;
    mShakeAmplitude = amplitude;
    mShakeFrequency = frequency;
    mShakeDuration = duration;
}

void CameraLogic::Shake(Vec2& position)
{
    if (!mbShaking)
        return;
    mShakeTimer += FrameTime();
    // The frame that reaches the duration still shakes.
    if (mShakeTimer >= mShakeDuration)
        mbShaking = false;
    // The offset runs round a circle whose radius is the amplitude. The counter rises by 1 per
    // call, so the frequency is in radians per frame, not per second.
    position.x += std::sin(mShakeFrequency * mShakeCounter) * mShakeAmplitude;
    position.y += std::cos(mShakeFrequency * mShakeCounter) * mShakeAmplitude;
    mShakeCounter += 1.0f;
}

void CameraLogic::HideHud()
{
    mHiddenHud.clear();
    const SpaceList* spaces = (*GameClass::GetInstance())->mSpaces;
    const Space* hud = spaces != nullptr ? spaces->GetSpace("HUD") : nullptr;
    if (hud == nullptr)
        return;
    // Only sprites visible now are hidden and recorded, so ShowHud does not reveal those that were
    // hidden before. A second call before ShowHud would lose the record, which mbBarsMoving
    // prevents in MoveBars.
    for (GameObject* object : hud->mObjects)
        if (Sprite* sprite = object->GetComponent<Sprite>(); sprite != nullptr && sprite->mbVisible)
        {
            sprite->mbVisible = false;
            mHiddenHud.push_back(object->GetHandle());
        }
}

void CameraLogic::ShowHud()
{
    for (ObjectHandle handle : mHiddenHud)
        if (Sprite* sprite = handle.Get<Sprite>())
            sprite->mbVisible = true;
    mHiddenHud.clear();
}

void CameraLogic::MoveBars()
{
    if (mbLetterbox)
    {
        if (!mbBarsMoving)
        {
            // The HUD is hidden before the bars are shown, so bars that belong to that space end
            // up visible.
            HideHud();
            mbBarsMoving = true;
            for (Bar* bar : {&mTopBar, &mBottomBar})
                if (Sprite* sprite = bar->mObject.Get<Sprite>())
                    sprite->mbVisible = true;
        }
        for (Bar* bar : {&mTopBar, &mBottomBar})
            if (GameObject* object = bar->mObject.Get())
                Blend(object->mPosition, bar->mTarget, 0.03f);
        return;
    }
    // The flag stays set until the bars have left, so a letterbox that returns in between reuses
    // the record of hidden sprites.
    if (!mbBarsMoving)
        return;
    for (Bar* bar : {&mTopBar, &mBottomBar})
        if (GameObject* object = bar->mObject.Get())
            Blend(object->mPosition, bar->mTarget, 0.02f);
    const GameObject* top = mTopBar.mObject.Get();
    // Only the top bar is measured, as both move alike. The gap shrinks by 2 percent a frame, so
    // from 200 units it takes about 114 frames to come within 20, where the bars snap to their
    // targets and the HUD returns.
    if (top != nullptr && Distance(top->mPosition, mTopBar.mTarget) > 20.0f)
        return;
    mbBarsMoving = false;
    for (Bar* bar : {&mTopBar, &mBottomBar})
        if (GameObject* object = bar->mObject.Get())
            object->mPosition = bar->mTarget;
    ShowHud();
}
