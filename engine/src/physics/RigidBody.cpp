#include "physics/RigidBody.h"

#include "GameObject.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsSystem.h"
#include "serializer/JsonRead.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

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
    mListSpace = mOwner->GetSpace();
    (*PhysicsSystem::GetInstance())->AddBody(mListSpace, this);
    mbRegistered = true;

    mInvMass = mColliderState == static_cast<int>(ColliderState::Dynamic)
                   ? mOwner->mScale.x * mOwner->mScale.y * kInvMassPerArea
                   : 0.0f;
    if (BoxCollider* collider = mOwner->GetComponent<BoxCollider>())
        collider->mRigidBody = this;
}

void RigidBody::Update()
{
    const float w = mInvMass;
    if (w == 0.0f)
        return;
    // Gravity is divided by w before the accumulator is scaled by it, so it does not depend on the mass.
    mAcceleration += mGravity / w;
    mAcceleration *= w;
    mVelocity = (mVelocity + mAcceleration * kStep) * kDamping;
    if (mOwner != nullptr)
        mOwner->Move(mVelocity, kStep);
    mAcceleration = {};
}

void RigidBody::Shutdown()
{
    Unregister();
    if (mOwner == nullptr)
        return;
    if (BoxCollider* collider = mOwner->GetComponent<BoxCollider>())
        if (collider->mRigidBody == this)
            collider->DetachBody();
}

bool RigidBody::Edit()
{
    const HeaderState header = BeginEditHeader("RigidBody");
    if (header != HeaderState::Open)
        return false;
    bool changed = false;
    changed |= ImGui::DragFloat2("Velocity", &mVelocity.x);
    changed |= ImGui::DragFloat2("Acceleration", &mAcceleration.x);
    changed |= ImGui::DragFloat2("Gravity", &mGravity.x);
    changed |= ImGui::DragFloat("Inverse Mass", &mInvMass, 1.0f, 0.0f, 0.0f, "%.3f");
    changed |= ImGui::DragFloat("Drag Effect", &mDrag, 1.0f, 0.0f, 0.0f, "%.3f");
    static const char* const kStates[] = {"Dynamic", "Static", "Kinematic"};
    // The state's change is not reported; it only resets the inverse mass until the next Initialize.
    int state = mColliderState;
    if (ImGui::Combo("CollState", &state, kStates, 3))
        ChooseState(state);
    EndEditHeader();
    return changed;
}

void RigidBody::ChooseState(int state)
{
    mColliderState = state;
    mInvMass = state == static_cast<int>(ColliderState::Dynamic) ? 1.0f : 0.0f;
}

void RigidBody::OnEditorMove()
{
    mVelocity = {};
}

void RigidBody::FromJson(const nlohmann::json& record)
{
    mGravity.FromJson(Member(record, "mGravity"));
    mInvMass = ReadFloat(record, "mInvMass");
    mDrag = ReadFloat(record, "mDrag");
    mColliderState = ReadInt(record, "mColliderState");
}

void RigidBody::ToJson(nlohmann::json& record)
{
    WriteTypeTag(record);
    mGravity.ToJson(record["mGravity"]);
    record["mInvMass"] = static_cast<double>(mInvMass);
    record["mDrag"] = static_cast<double>(mDrag);
    record["mColliderState"] = mColliderState;
}

void RigidBody::CopyFrom(IComp* other)
{
    auto* source = dynamic_cast<RigidBody*>(other);
    if (source == nullptr)
        return;
    mGravity = source->mGravity;
    mInvMass = source->mInvMass;
    mDrag = source->mDrag;
    mColliderState = source->mColliderState;
}

bool RigidBody::Equals(IComp* other)
{
    auto* o = dynamic_cast<RigidBody*>(other);
    return o != nullptr && o->mVelocity == mVelocity && o->mAcceleration == mAcceleration &&
           o->mGravity == mGravity && o->mInvMass == mInvMass && o->mDrag == mDrag;
}
