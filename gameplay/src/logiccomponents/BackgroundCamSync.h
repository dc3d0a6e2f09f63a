#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"

// Sits on the main camera's object and keeps the camera "BackCamera" of the space "Background" on it, at
// the same view size, so the background layer is drawn from where the main view is.
class BackgroundCamSync : public THeaderOnly<BackgroundCamSync, ILogic>
{
public:
    BackgroundCamSync();
    void Initialize() override;
    void Update() override;

    ObjectHandle mTarget;

private:
    // The target of the current level, when it has a "Background" space; kept otherwise.
    void FindTarget();
    bool mbCameraReported = false;
};
