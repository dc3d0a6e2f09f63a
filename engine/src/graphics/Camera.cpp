/*
 * Builds the matrix that takes world points into a view rectangle and the one that takes them
 * back, both from a position, a rotation and a size.
 */
#include "graphics/Camera.h"

#include "GameClass.h"
#include "Window.h"

Camera::Camera()
{
    const Window* window = (*GameClass::GetInstance())->mWindow;
    // A zero size would be divided by in WorldToView, so the default stays.
    if (window != nullptr && window->mWidth > 0.0f && window->mHeight > 0.0f)
        mSize = {window->mWidth, window->mHeight};
}

Mat4 WorldToView(const Vec2& position, float rotation, const Vec2& size)
{
    // With a width of 1920, a point 960 to the right of an unrotated camera lands at x = 1.
    return Mat4::Scale({2.0f / size.x, 2.0f / size.y, 1.0f}) * Mat4::RotationZ(-rotation) *
           Mat4::Translation({-position.x, -position.y, 0.0f});
}

Mat4 Camera::GetWorldToNDC() const
{
    return WorldToView(mPosition, mRotation, mSize);
}

Mat4 Camera::GetNDCToWorld() const
{
    return Mat4::Translation({mPosition.x, mPosition.y, 0.0f}) * Mat4::RotationZ(mRotation) *
           Mat4::Scale({mSize.x * 0.5f, mSize.y * 0.5f, 0.0f});
}
