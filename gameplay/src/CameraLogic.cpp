#include "CameraLogic.h"

#include "CameraJoint.h"
#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "TypeRegistry.h"
#include "graphics/CameraComp.h"
#include "graphics/Sprite.h"
#include "level/GameStateManager.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "platform/os/Assert.h"

#include <algorithm>
#include <cmath>

namespace
{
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

CameraComp* CameraOf(const char* spaceName)
{
    const SpaceList* spaces = (*GameClass::GetInstance())->mSpaces;
    Space* space = spaces != nullptr ? spaces->GetSpace(spaceName) : nullptr;
    return space != nullptr ? (*SpacePartitioning::GetInstance())->GetCamera(space) : nullptr;
}

Sprite* SpriteOf(GameObject* object)
{
    return object != nullptr ? object->GetComponent<Sprite>() : nullptr;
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
    if (gCameraLogic == nullptr)
        gCameraLogic = new CameraLogic();
    return &gCameraLogic;
}

CameraLogic* CameraLogic::Existing()
{
    return gCameraLogic;
}

bool CameraLogic::Initialize()
{
    mPlayer = nullptr;
    mMainCamera = nullptr;
    mBackgroundCamera = nullptr;
    if ((*GameClass::GetInstance())->mbEditorMode || CurrentLevelName != "LevelWithSpaces")
        return true;
    const SpaceList* spaces = (*GameClass::GetInstance())->mSpaces;
    if (spaces != nullptr && spaces->GetSpace("Background") != nullptr)
        mBackgroundCamera = CameraOf("Background");
    mMainCamera = CameraOf("MainArea");
    TARKEL_ASSERT(mMainCamera != nullptr);
    mHudCamera = CameraOf("HUD");
    TARKEL_ASSERT(mHudCamera != nullptr);
    mPlayer = FindLevelObject("player");
    TARKEL_ASSERT(mPlayer != nullptr);

    mTopBar.mObject = FindLevelObject("fadertop");
    TARKEL_ASSERT(mTopBar.mObject != nullptr);
    mBottomBar.mObject = FindLevelObject("faderbot");
    TARKEL_ASSERT(mBottomBar.mObject != nullptr);
    if (mHudCamera != nullptr && mHudCamera->mOwner != nullptr)
    {
        const Vec2 centre = mHudCamera->mOwner->mPosition;
        const float offset = mHudCamera->mViewSize.y * 0.5f + 100.0f;
        mTopBar.mParked = {centre.x, centre.y + offset};
        mBottomBar.mParked = {centre.x, centre.y - offset};
        for (Bar* bar : {&mTopBar, &mBottomBar})
            if (bar->mObject != nullptr)
                bar->mObject->mPosition = bar->mParked;
    }
    mFader = SpriteOf(FindLevelObject("fader"));
    TARKEL_ASSERT(mFader != nullptr);

    mFadeAlpha = 0.0f;
    mbFaded = mbReturning = mbFade = false;
    mCinematicMoveCap = 0.02f;
    mCinematicZoomRate = 0.02f;
    mHoldTimer = 0.0f;
    mHoldTime = 1.0f;
    mHiddenHud.clear();
    if (mMainCamera != nullptr)
        mDefaultViewSize = mMainCamera->mViewSize;
    return true;
}

void CameraLogic::Shutdown()
{
    mJoints.clear();
    mCurrentJoint = nullptr;
    mbJointActive = false;
}

void CameraLogic::AddJoint(CameraJoint* joint)
{
    mJoints.push_back(joint);
}

void CameraLogic::RemoveJoint(CameraJoint* joint)
{
    mJoints.erase(std::remove(mJoints.begin(), mJoints.end(), joint), mJoints.end());
    if (mCurrentJoint == joint)
    {
        mCurrentJoint = nullptr;
        mbJointActive = false;
    }
}

void CameraLogic::ChooseJoint()
{
    if (mPlayer == nullptr || mBackgroundCamera == nullptr)
        return;
    const Vec2 hero = mPlayer->mPosition;
    const CameraJoint* before = mCurrentJoint;
    // The current joint keeps the camera as long as it holds the hero, whoever else holds him too.
    if (mCurrentJoint == nullptr || !(mCurrentJoint->range > Distance(mCurrentJoint->mPoint, hero)))
    {
        mCurrentJoint = nullptr;
        mbJointActive = false;
        for (CameraJoint* joint : mJoints)
            if (joint->range > Distance(joint->mPoint, hero))
            {
                mCurrentJoint = joint;
                mTargetViewSize = mDefaultViewSize * joint->scalar;
                mbJointActive = true;
                mFollowFactor = 0.0f;
            }
    }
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
        if (mDefaultViewSize.x != std::floor(zoom.x) || mDefaultViewSize.y != std::floor(zoom.y))
            Blend(zoom, mDefaultViewSize, mFollowFactor);
        else
            zoom = mDefaultViewSize;
    }
    if (mPlayer != nullptr)
        Blend(position, mPlayer->mPosition, mFollowFactor);
    if (mFollowFactor < kFollowCap)
        mFollowFactor += kFollowStep;
}

void CameraLogic::Update()
{
    ChooseJoint();
    if (mMainCamera == nullptr || mMainCamera->mOwner == nullptr)
        return;
    Vec2& position = mMainCamera->mOwner->mPosition;
    Vec2& zoom = mMainCamera->mViewSize;

    if (mbCinematic)
        UpdateCinematic(position, zoom);
    else if (mbJointActive && mCurrentJoint != nullptr)
    {
        SetLetterbox(mCurrentJoint->cinematic);
        mCurrentJoint->Update();
        Blend(position, mCurrentJoint->mPoint, mFollowFactor);
        Blend(zoom, mTargetViewSize, mFollowFactor);
        if (mFollowFactor < mCurrentJoint->move_speed)
            mFollowFactor += kFollowStep;
    }
    else
        FollowHero(position, zoom);

    Shake(position);
    MoveBars();

    if (mBackgroundCamera != nullptr && mBackgroundCamera->mOwner != nullptr)
    {
        mBackgroundCamera->mOwner->mPosition = position;
        mBackgroundCamera->mViewSize = zoom;
    }
    for (CameraJoint* joint : mJoints)
        joint->Update();
}

void CameraLogic::UpdateCinematic(Vec2& position, Vec2& zoom)
{
    if (mbFade)
    {
        if (mFadeAlpha <= 1.5f && !mbFaded)
        {
            if (mFader != nullptr)
                mFader->mModColor = {1.0f, 1.0f, 1.0f, mFadeAlpha};
            mFadeAlpha += 0.02f;
        }
        else if (mFadeAlpha >= 0.0f)
        {
            position = mCinematicDestination;
            if (mFader != nullptr)
                mFader->mModColor = {1.0f, 1.0f, 1.0f, mFadeAlpha};
            mbFaded = true;
            mFadeAlpha -= 0.02f;
        }
        if (mbFaded)
        {
            mHoldTimer += FrameTime();
            Blend(zoom, mCinematicViewSize, mCinematicZoomRate);
        }
        if (mbReturning && mbFaded && mFadeAlpha <= 0.0f)
        {
            EndCinematic();
            return;
        }
        if (mHoldTimer >= mHoldTime && mFadeAlpha <= 0.0f)
        {
            mbFaded = false;
            mCinematicDestination = mPlayer != nullptr ? mPlayer->mPosition : position;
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
    if (d <= 200.0f)
    {
        Blend(zoom, mCinematicViewSize, mCinematicZoomRate);
        mHoldTimer += FrameTime();
    }
    if (mbReturning && d <= 100.0f)
    {
        mFollowFactor = 0.0f;
        EndCinematic();
        return;
    }
    if (mHoldTimer >= mHoldTime)
    {
        mbReturning = true;
        mCinematicDestination = mPlayer != nullptr ? mPlayer->mPosition : position;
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
    mFollowFactor = 0.0f;
    SetLetterbox(letterbox);
    mbCinematic = true;
    mCinematicDestination = destination;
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
    if (show == mbLetterbox)
        return;
    mbLetterbox = show;
    const float slide = show ? -kBarSlide : kBarSlide;
    mTopBar.mTarget = {mTopBar.mParked.x, mTopBar.mParked.y + slide};
    mBottomBar.mTarget = {mBottomBar.mParked.x, mBottomBar.mParked.y - slide};
}

void CameraLogic::StartShake(float amplitude, float frequency, float duration)
{
    mbShaking = true;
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
    for (GameObject* object : hud->mObjects)
        if (Sprite* sprite = object->GetComponent<Sprite>(); sprite != nullptr && sprite->mbVisible)
        {
            sprite->mbVisible = false;
            mHiddenHud.push_back(sprite);
        }
}

void CameraLogic::ShowHud()
{
    for (Sprite* sprite : mHiddenHud)
        sprite->mbVisible = true;
    mHiddenHud.clear();
}

void CameraLogic::MoveBars()
{
    if (mbLetterbox)
    {
        if (!mbBarsMoving)
        {
            HideHud();
            mbBarsMoving = true;
            for (Bar* bar : {&mTopBar, &mBottomBar})
                if (Sprite* sprite = SpriteOf(bar->mObject))
                    sprite->mbVisible = true;
        }
        for (Bar* bar : {&mTopBar, &mBottomBar})
            if (bar->mObject != nullptr)
                Blend(bar->mObject->mPosition, bar->mTarget, 0.03f);
        return;
    }
    if (!mbBarsMoving)
        return;
    for (Bar* bar : {&mTopBar, &mBottomBar})
        if (bar->mObject != nullptr)
            Blend(bar->mObject->mPosition, bar->mTarget, 0.02f);
    const bool arrived =
        mTopBar.mObject == nullptr || Distance(mTopBar.mObject->mPosition, mTopBar.mTarget) <= 20.0f;
    if (!arrived)
        return;
    mbBarsMoving = false;
    for (Bar* bar : {&mTopBar, &mBottomBar})
        if (bar->mObject != nullptr)
            bar->mObject->mPosition = bar->mTarget;
    ShowHud();
}
