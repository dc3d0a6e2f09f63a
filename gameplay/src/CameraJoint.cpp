/*
 * Works out the point a camera joint pulls the camera to, and lets the editor draw and drag the
 * joint's geometry. Initialize looks up the camera and the hero and lists the joint with
 * CameraLogic, whose Update then calls the joint's Update; Shutdown or the destructor takes it off
 * the list again. The listing is remembered in mUnshared, so that joining and leaving each happen
 * once.
 */
#include "CameraJoint.h"

#include "CameraLogic.h"
#include "EditorFlags.h"
#include "GameClass.h"
#include "GameLookup.h"
#include "GameNames.h"
#include "GameObject.h"
#include "InputHandler.h"
#include "graphics/CameraComp.h"
#include "graphics/RenderManager.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "serializer/FieldTable.h"

#include <algorithm>

namespace
{
constexpr float kGrabRadius = 70.0f;
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

bool HasTwoPoints(const CameraJoint& joint)
{
    return joint.multiple_joints;
}
} // namespace

const IFieldTable* CameraJoint::GetFieldTable() const
{
    using F = Field<CameraJoint>;
    // One table serves all joints: it holds member pointers, not values, and as a static it stays
    // valid after the return.
    static const FieldTable<CameraJoint> table{
        F("range", &CameraJoint::range).Label("Range").Optional(),
        F("scalar", &CameraJoint::scalar).Label("Scalar").Optional(),
        F("move_speed", &CameraJoint::move_speed).Label("Move Speed").Optional().Drag(0.001f),
        F("scale_speed", &CameraJoint::scale_speed).Label("Scale Speed").Optional().Drag(0.001f),
        F("cinematic", &CameraJoint::cinematic).Label("Cinematic ").Optional(),
        F("multiple_joints", &CameraJoint::multiple_joints).Label("Multiple joints").Optional(),
        F("end_joint", &CameraJoint::end_joint).Label("Second joint").Optional().ShowIf(&HasTwoPoints),
        F("init_joint", &CameraJoint::init_joint).Label("init joint").Optional().ShowIf(&HasTwoPoints),
    };
    return &table;
}

CameraJoint::~CameraJoint()
{
    Unlist();
}

CameraComp* CameraJoint::MainCamera() const
{
    return mMainCamera.Get<CameraComp>();
}

void CameraJoint::Initialize()
{
    const SpaceList* spaces = (*GameClass::GetInstance())->mSpaces;
    Space* main = spaces != nullptr ? spaces->GetSpace(GameNames::kMainArea) : nullptr;
    const CameraComp* camera = (*SpacePartitioning::GetInstance())->GetCamera(main);
    mMainCamera =
        camera != nullptr && camera->GetOwner() != nullptr ? camera->GetOwner()->GetHandle() : ObjectHandle();
    const GameObject* player = FindLevelObject("player");
    mPlayer = player != nullptr ? player->GetHandle() : ObjectHandle();
    const Vec2 position = mOwner != nullptr ? mOwner->mPosition : Vec2();
    // A point equal to the default Vec2 counts as unset, so that value cannot be kept as a real
    // position.
    if (end_joint == Vec2())
        end_joint = position;
    if (init_joint == Vec2())
        init_joint = position;
    mPoint = position;
    // A second Initialize finds the handle set and does not list the joint twice. The handle is
    // stored so that Unlist removes the same entry without needing mOwner.
    if (mUnshared.mListedAs.IsNull() && mOwner != nullptr)
    {
        mUnshared.mListedAs = mOwner->GetHandle();
        (*CameraLogic::GetInstance())->AddJoint(mUnshared.mListedAs);
    }
}

void CameraJoint::Unlist()
{
    if (mUnshared.mListedAs.IsNull())
        return;
    // Existing is used instead of GetInstance because a joint destroyed after the director must
    // not create a new one.
    if (CameraLogic* director = CameraLogic::Existing())
        director->RemoveJoint(mUnshared.mListedAs);
    // Clearing the handle turns the destructor's call after Shutdown into a no-op.
    mUnshared.mListedAs = ObjectHandle();
}

void CameraJoint::Update()
{
    const GameObject* player = mPlayer.Get();
    if (!multiple_joints || player == nullptr)
    {
        if (mOwner != nullptr)
            mPoint = mOwner->mPosition;
        return;
    }
    const Vec2 hero = player->mPosition;
    // std::clamp needs its lower bound first, and the two points may lie in any order, hence the
    // min and max on each axis. With points (100, 0) and (0, 50), a hero at (130, 20) gives (100,
    // 20).
    mPoint = {std::clamp(hero.x, std::min(init_joint.x, end_joint.x), std::max(init_joint.x, end_joint.x)),
              std::clamp(hero.y, std::min(init_joint.y, end_joint.y), std::max(init_joint.y, end_joint.y))};
}

void CameraJoint::Shutdown()
{
    Unlist();
}

bool CameraJoint::Edit()
{
    const HeaderState state = BeginEditHeader("CameraJoint");
    // With the header not open, true means that removal was requested; otherwise the result tells
    // whether a table row changed.
    if (state != HeaderState::Open)
        return state == HeaderState::RemoveRequested;
    const bool changed = GetFieldTable()->Edit(*this, sEditLog);
    // Dragging comes before drawing, so the handles appear at the positions of this frame.
    if (multiple_joints)
        DragHandles();
    DrawHandles();
    EndEditHeader();
    return changed;
}

void CameraJoint::DrawHandles()
{
    RenderManager& render = **RenderManager::GetInstance();
    const CameraComp* camera = MainCamera();
    // The rectangle is the camera's present view size times the joint's scalar: 1600 by 900 with
    // 0.5 shows 800 by 450.
    const Vec2 view = camera != nullptr ? camera->mViewSize * scalar : Vec2();
    if (!multiple_joints)
    {
        const Vec2 at = mOwner != nullptr ? mOwner->mPosition : Vec2();
        render.DrawCircle(at, 2.0f * range, 40, kWhite, 1.0f);
        render.DrawRect(at, view, kWhite);
        return;
    }
    for (const Vec2& point : {end_joint, init_joint})
    {
        for (float diameter : {70.0f, 50.0f, 30.0f})
            render.DrawCircle(point, diameter, 20, kWhite, 1.0f);
        render.DrawCircle(point, 2.0f * range, 40, kWhite, 1.0f);
        render.DrawRect(point, view, kWhite);
    }
    render.AddDebugLine(end_joint, init_joint, kWhite);
}

void CameraJoint::DragHandles()
{
    const InputHandler& input = **InputHandler::GetInstance();
    const Vec2 mouse = input.GetMouseWorldPosition();
    const bool down = input.mMouseCurrent[0];
    bool& dragging = mUnshared.mbDragging;
    // A drag starts only on the frame the button goes down, so a held button moved across a point
    // does not pick it up. Once started, the drag keeps its point however far the mouse jumps.
    if (down && !input.mMousePrevious[0] && !dragging)
    {
        // The second point is tested first.
        if ((mouse - end_joint).Length() <= kGrabRadius)
            mbHandle = true;
        else if ((mouse - init_joint).Length() <= kGrabRadius)
            mbHandle = false;
        else
            return;
        dragging = true;
        EditorHandleDragging = true;
    }
    if (!dragging)
        return;
    // The release frame ends the drag without moving the point again.
    if (!down)
    {
        dragging = false;
        EditorHandleDragging = false;
        return;
    }
    (mbHandle ? end_joint : init_joint) = mouse;
}
