#pragma once

#include "IComp.h"
#include "graphics/Viewport.h"
#include "math/Color.h"
#include "math/Mat4.h"
#include "math/Vec2.h"

// The component of a scene camera object: the view size in world units around its owner, a viewport as
// fractions of the window, an optional clear colour and a debug switch. Grid streaming and the gathering of
// visible components look around it.
class Space;

class CameraComp : public TComp<CameraComp, IComp>
{
public:
    // A scene camera: streaming and gathering look around it.
    static constexpr ComponentCategory kCategory = ComponentCategory::Camera;
    CameraComp();
    // A copy takes the five fields and is registered nowhere until its own Initialize.
    CameraComp(const CameraComp& other);
    CameraComp& operator=(const CameraComp&) = delete;
    // Leaves the render manager if Shutdown did not run.
    ~CameraComp() override;

    // Registers with the render manager under the space named by the owner's "mSceneSpace".
    void Initialize() override;
    void Shutdown() override;
    bool Edit() override;
    // The area the camera shows, as a white rectangle.
    void DebugDraw() override;
    // S(2 / view size) * R(-owner rotation) * T(-owner position).
    Mat4 GetViewMatrix() const;

    // Every key is required; "mbClean" and "mbDrawDebug" must be JSON booleans. Equal cameras have the same
    // view size and viewport; colour and flags are not compared.
    const IFieldTable* GetFieldTable() const override;

    Vec2 mViewSize{960.0f, 540.0f};
    Viewport mViewport;
    Color mCleanColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool mbClean = false;
    bool mbDrawDebug = false;
    // The space the camera registered under (null is a key too); it leaves by the same key.
    Space* mRegisteredSpace = nullptr;
    bool mbRegistered = false;
};
