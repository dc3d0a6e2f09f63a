#pragma once

#include "IComp.h"
#include "math/Vec2.h"

class Space;

// How a body takes part in the simulation. Only Dynamic bodies move under the step; Static and Kinematic
// get an inverse mass of 0, so they never move and take no share of a response between two bodies.
enum class ColliderState : int
{
    Dynamic = 0,
    Static = 1,
    Kinematic = 2
};

// Gives its object a velocity. PhysicsSystem steps it once per frame with the fixed 1/60 s step.
class RigidBody : public TComp<RigidBody, IComp>
{
public:
    // Stepped by the physics system.
    static constexpr ComponentCategory kCategory = ComponentCategory::Body;
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr float kDamping = 0.83f;
    // Inverse mass per unit of scale area.
    static constexpr float kInvMassPerArea = 0.00658f;

    RigidBody() = default;
    // A copy has every field but is filed in no body list until its own Initialize.
    RigidBody(const RigidBody& other);
    RigidBody& operator=(const RigidBody&) = delete;
    ~RigidBody() override;

    // Joins the body list of the owner's space, sets the inverse mass from the owner's scale and links the
    // owner's collider to this body.
    void Initialize() override;
    // One integration step; does nothing for an inverse mass of 0.
    void Update() override;
    // Leaves the body list and unlinks the owner's collider.
    void Shutdown() override;
    bool Edit() override;
    void OnEditorMove() override;
    // The inspector's state choice: the inverse mass becomes 1 for Dynamic, else 0, until Initialize.
    void ChooseState(int state);
    // Velocity and acceleration are state of the run: compared and shown, neither saved nor copied.
    const IFieldTable* GetFieldTable() const override;

    Vec2 mVelocity;
    Vec2 mAcceleration;
    Vec2 mGravity;
    float mInvMass = 1.0f;
    float mDrag = 0.98f;
    int mColliderState = static_cast<int>(ColliderState::Dynamic);

private:
    void Unregister();

    // The list this body joined (its space, possibly none) while mbRegistered is set.
    Space* mListSpace = nullptr;
    bool mbRegistered = false;
};
