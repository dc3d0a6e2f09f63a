#pragma once

#include "ISystem.h"
#include "Singleton.h"
#include "math/Mat4.h"
#include "math/Vec2.h"

// The free 2D camera of the editor view, mouse picking and debug lines drawn without a scene camera.
// The level's render properties store its position and size.
class Camera : public ISystem
{
public:
    // The size starts as the window's current size (1920 x 1080 before a window exists).
    Camera();
    ~Camera() override = default;
    static Camera** GetInstance() { return SingletonAddress<Camera>(); }
    void* InstanceAddress() override { return GetInstance(); }
    ISystem* Instance() override { return *GetInstance(); }

    // S(2 / size) * R(-rotation) * T(-position): the view rectangle onto -1..1.
    Mat4 GetWorldToNDC() const;
    // T(position) * R(rotation) * S(size / 2, 0): normalised window coordinates back to world points.
    Mat4 GetNDCToWorld() const;

    Vec2 mPosition;
    Vec2 mSize{1920.0f, 1080.0f};
    float mRotation = 0.0f;
};

// The view matrix shared by the free camera and the scene cameras.
Mat4 WorldToView(const Vec2& position, float rotation, const Vec2& size);
