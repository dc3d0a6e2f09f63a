#pragma once

#include "IComp.h"
#include "ObjectHandle.h"
#include "math/Vec2.h"

class CameraComp;

// A place where the camera director takes over from following the hero: while the hero is within "range"
// of the joint's point, the camera eases there and zooms by "scalar", with the letterbox when "cinematic"
// is set. With "multiple_joints" the point follows the hero inside the rectangle of its two points. The
// director updates it; it is no logic component.
class CameraJoint : public TComp<CameraJoint, IComp>
{
public:
    // Leaves the director if Shutdown did not run.
    ~CameraJoint() override;

    // Unset points become the object's position; the joint joins the director's list.
    void Initialize() override;
    // The point: the object's position, or the hero clamped to the rectangle of the two points.
    void Update() override;
    void Shutdown() override;
    // The rows of the table, the points and ranges drawn in the view, and the points dragged by the mouse.
    bool Edit() override;
    // Every key is optional; a wrongly typed one raises the JSON library's type error. Copying and
    // comparing take every saved key.
    const IFieldTable* GetFieldTable() const override;

    // The camera of "MainArea", for the inspector's view rectangles.
    CameraComp* MainCamera() const;

    ObjectHandle mPlayer;
    // The camera object of "MainArea".
    ObjectHandle mMainCamera;
    Vec2 end_joint;
    Vec2 init_joint;
    Vec2 mPoint;
    float scale_speed = 0.02f;
    float move_speed = 0.02f;
    float range = 0.0f;
    float scalar = 1.0f;
    bool multiple_joints = false;
    bool cinematic = false;
    // Which point the inspector drags: the second (end) or the first (init).
    bool mbHandle = false;

private:
    // What a copy does not take: a clone is in no list and drags nothing until it is set up.
    struct Unshared
    {
        bool mbDragging = false;
        // The handle the joint is listed under in the director, or none.
        ObjectHandle mListedAs;
        Unshared() = default;
        Unshared(const Unshared&) {}
        Unshared& operator=(const Unshared&) { return *this; }
    };

    void DrawHandles();
    void DragHandles();
    void Unlist();
    Unshared mUnshared;
};
