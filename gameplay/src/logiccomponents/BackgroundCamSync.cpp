/*
 * Copies the position and view size of its owner's camera to the background camera on every
 * update. The target is looked up on construction and again in Initialize, and is held by handle,
 * so Update does nothing once it is gone.
 */
#include "logiccomponents/BackgroundCamSync.h"

#include "GameCheck.h"
#include "GameClass.h"
#include "GameObject.h"
#include "graphics/CameraComp.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"

BackgroundCamSync::BackgroundCamSync()
{
    FindTarget();
}

void BackgroundCamSync::FindTarget()
{
    const SpaceList* spaces =
        (*GameClass::GetInstance()) != nullptr ? (*GameClass::GetInstance())->mSpaces : nullptr;
    const Space* background = spaces != nullptr ? spaces->GetSpace("Background") : nullptr;
    if (background == nullptr)
        return;
    const GameObject* camera = background->FindObject("BackCamera");
    // A background space without the camera clears the target, whereas a missing space keeps the
    // old one.
    mTarget = camera != nullptr ? camera->GetHandle() : ObjectHandle();
}

void BackgroundCamSync::Initialize()
{
    FindTarget();
}

void BackgroundCamSync::Update()
{
    GameObject* target = mTarget.Get();
    if (target == nullptr || mOwner == nullptr)
        return;
    target->mPosition = mOwner->mPosition;
    auto* own = mOwner->GetComponent<CameraComp>();
    auto* theirs = target->GetComponent<CameraComp>();
    if (own == nullptr || theirs == nullptr)
    {
        // Reported once, not on every update; the position is still followed.
        if (!mbCameraReported)
        {
            mbCameraReported = true;
            GAME_CHECK(own != nullptr && theirs != nullptr);
        }
        return;
    }
    theirs->mViewSize = own->mViewSize;
}
