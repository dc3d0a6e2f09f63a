/*
 * Integrates an object's velocity and keeps the body's links to the outside consistent. Initialize
 * files it with PhysicsSystem and points the owner's collider at it, Update then moves the owner
 * each step, and Shutdown undoes both links. The destructor only leaves the list.
 */
#include "physics/RigidBody.h"

#include "GameObject.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsSystem.h"
#include "serializer/FieldTable.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

// The registration fields keep their defaults, so destroying a copy that was never initialized
// leaves the lists alone.
RigidBody::RigidBody(const RigidBody& other)
    : TComp(other), mVelocity(other.mVelocity), mAcceleration(other.mAcceleration), mGravity(other.mGravity),
      mInvMass(other.mInvMass), mDrag(other.mDrag), mColliderState(other.mColliderState)
{
}

RigidBody::~RigidBody()
{
    Unregister();
}

void RigidBody::Unregister()
{
    // Makes repeated calls harmless: Shutdown followed by the destructor removes the body once.
    if (!mbRegistered)
        return;
    (*PhysicsSystem::GetInstance())->RemoveBody(mListSpace, this);
    mbRegistered = false;
    mListSpace = nullptr;
}

void RigidBody::Initialize()
{
    // A second Initialize must not file the body twice, or it would be stepped twice a frame.
    Unregister();
    if (mOwner == nullptr)
        return;
    // Remembered so that removal searches the list that was joined, even if the owner's space
    // differs by then.
    mListSpace = mOwner->GetSpace();
    (*PhysicsSystem::GetInstance())->AddBody(mListSpace, this);
    mbRegistered = true;

    // Overwrites any loaded or edited inverse mass.
    mInvMass = mColliderState == static_cast<int>(ColliderState::Dynamic)
                   ? mOwner->mScale.x * mOwner->mScale.y * kInvMassPerArea
                   : 0.0f;
    if (BoxCollider* collider = mOwner->GetComponent<BoxCollider>())
        collider->mRigidBody = this;
}

void RigidBody::Update()
{
    // With w 0.5, gravity -60 and no other input, the accumulator goes to -120, then -60; from
    // rest the velocity becomes -1 * 0.83 = -0.83.
    const float w = mInvMass;
    if (w == 0.0f)
        return;
    // Gravity is divided by w before the accumulator is scaled by it, so it does not depend on the mass.
    mAcceleration += mGravity / w;
    mAcceleration *= w;
    mVelocity = (mVelocity + mAcceleration * kStep) * kDamping;
    if (mOwner != nullptr)
        mOwner->Move(mVelocity, kStep);
    // Cleared so that what was accumulated acts for one step only.
    mAcceleration = {};
}

void RigidBody::Shutdown()
{
    Unregister();
    if (mOwner == nullptr)
        return;
    // The collider may be linked to another body by now, and that link must stay.
    if (BoxCollider* collider = mOwner->GetComponent<BoxCollider>())
        if (collider->mRigidBody == this)
            collider->DetachBody();
}

namespace
{
// The state's change is not reported; it only resets the inverse mass until the next Initialize.
bool EditState(RigidBody& body)
{
    // The order must match ColliderState, because the chosen index is stored as the state.
    static const char* const kStates[] = {"Dynamic", "Static", "Kinematic"};
    int state = body.mColliderState;
    if (ImGui::Combo("CollState", &state, kStates, 3))
        body.ChooseState(state);
    return false;
}
} // namespace

const IFieldTable* RigidBody::GetFieldTable() const
{
    using F = Field<RigidBody>;
    // Built once and shared by all bodies, since it holds member pointers, not values.
    static const FieldTable<RigidBody> table{
        F("mVelocity", &RigidBody::mVelocity).Label("Velocity").NotSaved().NotCopied(),
        F("mAcceleration", &RigidBody::mAcceleration).Label("Acceleration").NotSaved().NotCopied(),
        F("mGravity", &RigidBody::mGravity).Label("Gravity"),
        F("mInvMass", &RigidBody::mInvMass).Label("Inverse Mass"),
        F("mDrag", &RigidBody::mDrag).Label("Drag Effect"),
        F("mColliderState", &RigidBody::mColliderState).EditWith(&EditState).NotCompared(),
    };
    return &table;
}

bool RigidBody::Edit()
{
    return EditFields("RigidBody");
}

void RigidBody::ChooseState(int state)
{
    mColliderState = state;
    mInvMass = state == static_cast<int>(ColliderState::Dynamic) ? 1.0f : 0.0f;
}

void RigidBody::OnEditorMove()
{
    // Stops motion built up before the object was moved by hand from carrying on afterwards.
    mVelocity = {};
}
