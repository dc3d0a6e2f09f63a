/*
 * Covers the life of a rigid body: Initialize derives its inverse mass and registers it, the
 * physics system steps it, and Shutdown takes it out again. The later tests check the link to a
 * collider on the same object, the editor hooks, the JSON form, and copying and comparing. Tests
 * that need a chosen inverse mass set it after Initialize, which would overwrite it.
 */
#include "physics/RigidBody.h"

#include "PhysicsFixture.h"

#include <nlohmann/json.hpp>

namespace
{
using RigidBodyTest = PhysicsWorld;

// A filed object with a body only (no collider), initialised.
GameObject* BodyObject(std::vector<std::unique_ptr<GameObject>>& objects, Vec2 scale, ColliderState state,
                       const char* space = "Main")
{
    auto object = std::make_unique<GameObject>();
    object->mSceneSpace = space;
    object->mScale = scale;
    auto* body = static_cast<RigidBody*>(object->AttachComponent(new RigidBody()));
    // Set before Initialize, which reads the state to decide the inverse mass.
    body->mColliderState = static_cast<int>(state);
    // Matches none of the values expected after Initialize, so a body that kept it would be
    // noticed.
    body->mInvMass = 5.0f;
    object->Initialize();
    objects.push_back(std::move(object));
    // The vector owns the object. The pointer stays good when the vector grows, because only the
    // unique_ptr moves, and ends when TearDown clears the list.
    return objects.back().get();
}
} // namespace

TEST_F(RigidBodyTest, InitializeSetsTheInverseMassFromScaleAndState)
{
    struct Case
    {
        ColliderState mState;
        float mExpected;
    };
    const Case cases[] = {
        {ColliderState::Dynamic, 32.9f}, {ColliderState::Static, 0.0f}, {ColliderState::Kinematic, 0.0f}};
    for (const Case& c : cases)
    {
        GameObject* object = BodyObject(mObjects, {100.0f, 50.0f}, c.mState);
        EXPECT_NEAR(Body(*object).mInvMass, c.mExpected, 1e-4f) << static_cast<int>(c.mState);
    }
}

TEST_F(RigidBodyTest, StepIntegratesWithTheFixedStepAndDamping)
{
    GameObject* object = BodyObject(mObjects, {10.0f, 10.0f}, ColliderState::Dynamic);
    RigidBody& body = Body(*object);
    body.mGravity = {0.0f, -600.0f};
    PhysicsSystem& physics = **PhysicsSystem::GetInstance();

    physics.Update();
    // Gravity adds -600 / 60 = -10 to the velocity, then damping by 0.83 gives -8.3. The position
    // moves by the damped velocity, so the order of these steps matters to both results.
    EXPECT_NEAR(body.mVelocity.y, -8.3f, 1e-4f);
    EXPECT_NEAR(object->mPosition.y, -8.3f / 60.0f, 1e-5f);

    // Fixed point of v = (v - 10) * 0.83; the position sums every step's displacement.
    float expectedY = object->mPosition.y;
    float v = body.mVelocity.y;
    // Starts at 1 because one step has already run. The distance to the fixed point shrinks by
    // 0.83 a step, so after 200 steps nothing measurable is left of it.
    for (int i = 1; i < 200; ++i)
    {
        physics.Update();
        v = (v - 10.0f) * 0.83f;
        expectedY += v / 60.0f;
    }
    // Solving v = (v - 10) * 0.83 gives v = -8.3 / 0.17, about -48.82.
    EXPECT_NEAR(body.mVelocity.y, -10.0f * 0.83f / 0.17f, 1e-3f);
    EXPECT_NEAR(object->mPosition.y, expectedY, 1e-2f);
    EXPECT_EQ(body.mVelocity.x, 0.0f);
}

TEST_F(RigidBodyTest, ForceIsScaledByInverseMassAndConsumed)
{
    GameObject* object = BodyObject(mObjects, {10.0f, 10.0f}, ColliderState::Dynamic);
    RigidBody& body = Body(*object);
    body.mInvMass = 1.0f;
    // Works as a force accumulator: 60 * inverse mass 1 / 60 adds 1 to the velocity, damped to
    // 0.83. The step then clears it, so a force has to be added again to keep acting.
    body.mAcceleration += {60.0f, 0.0f};
    (*PhysicsSystem::GetInstance())->Update();
    EXPECT_NEAR(body.mVelocity.x, 0.83f, 1e-6f);
    EXPECT_EQ(body.mAcceleration, Vec2(0.0f, 0.0f));
}

TEST_F(RigidBodyTest, BodyWithoutInverseMassIsNotStepped)
{
    GameObject* object = BodyObject(mObjects, {10.0f, 10.0f}, ColliderState::Static);
    RigidBody& body = Body(*object);
    // A velocity and a force that would move the body if it were stepped. The static state gives
    // it inverse mass 0, which makes the system pass it over altogether.
    body.mVelocity = {5.0f, 5.0f};
    body.mAcceleration = {1.0f, 0.0f};
    (*PhysicsSystem::GetInstance())->Update();
    EXPECT_EQ(body.mVelocity, Vec2(5.0f, 5.0f));
    EXPECT_EQ(body.mAcceleration, Vec2(1.0f, 0.0f)) << "the accumulator is left as it was";
    EXPECT_EQ(object->mPosition, Vec2(0.0f, 0.0f));
}

TEST_F(RigidBodyTest, SystemStepsEachRegisteredBodyOnce)
{
    GameObject* filed = BodyObject(mObjects, {10.0f, 10.0f}, ColliderState::Dynamic);
    // The fixture's lookup returns null for this name, so the body has no space to belong to.
    GameObject* spaceless = BodyObject(mObjects, {10.0f, 10.0f}, ColliderState::Dynamic, "Nowhere");
    // Initialised twice (an archetype copy does that): still one entry.
    filed->Initialize();
    for (GameObject* object : {filed, spaceless})
    {
        // Comes after the second Initialize, which computes the inverse mass anew.
        Body(*object).mInvMass = 1.0f;
        Body(*object).mVelocity = {60.0f, 0.0f};
    }
    PhysicsSystem& physics = **PhysicsSystem::GetInstance();
    physics.Update();
    // One step moves it 60 * 0.83 / 60 = 0.83. A body listed twice would be stepped twice and end
    // at about 1.519.
    EXPECT_NEAR(filed->mPosition.x, 0.83f, 1e-5f);
    EXPECT_NEAR(spaceless->mPosition.x, 0.83f, 1e-5f) << "a body of no space still moves";

    // A clone is in no list until its own Initialize; a shut-down body leaves its list.
    std::unique_ptr<IComp> clone(Body(*filed).Clone());
    Body(*spaceless).Shutdown();
    physics.Update();
    // The velocity is damped again to 60 * 0.83 * 0.83, so the second step adds 0.6889. The
    // shut-down body keeps its position.
    EXPECT_NEAR(filed->mPosition.x, 0.83f + 0.83f * 0.83f, 1e-5f);
    EXPECT_NEAR(spaceless->mPosition.x, 0.83f, 1e-5f);

    physics.Shutdown();
    physics.Update();
    EXPECT_NEAR(filed->mPosition.x, 0.83f + 0.83f * 0.83f, 1e-5f) << "Shutdown empties the lists";
}

TEST_F(RigidBodyTest, BodyAndColliderLinkBothWays)
{
    GameObject& object = Add({.mbBody = true, .mState = ColliderState::Static});
    EXPECT_EQ(Collider(object).mRigidBody, &Body(object));
    EXPECT_EQ(Collider(object).mListKind, 0) << "a body of any state makes the collider dynamic";

    // The body is deleted here, so a reference taken to it earlier must not be used afterwards.
    // The collider has to drop its pointer and change from list kind 0 to 1.
    object.RemoveComponent(&Body(object));
    EXPECT_EQ(Collider(object).mRigidBody, nullptr) << "no pointer to the deleted body";
    EXPECT_EQ(Collider(object).mListKind, 1);
    // Has no expectation of its own: the pass must simply get through with the body gone.
    Pass();
}

TEST_F(RigidBodyTest, EditorMoveStopsTheBody)
{
    RigidBody body;
    body.mVelocity = {3.0f, 4.0f};
    body.mAcceleration = {1.0f, 2.0f};
    // Clears the velocity but leaves the accumulated force in place.
    body.OnEditorMove();
    EXPECT_EQ(body.mVelocity, Vec2(0.0f, 0.0f));
    EXPECT_EQ(body.mAcceleration, Vec2(1.0f, 2.0f));

    // Choosing a state also resets the inverse mass, here on a body without an object: 0 for
    // kinematic, 1 for dynamic.
    body.ChooseState(static_cast<int>(ColliderState::Kinematic));
    EXPECT_EQ(body.mInvMass, 0.0f);
    body.ChooseState(static_cast<int>(ColliderState::Dynamic));
    EXPECT_EQ(body.mInvMass, 1.0f);
}

TEST_F(RigidBodyTest, JsonRoundTripAndTypeErrors)
{
    RigidBody body;
    body.FromJson(nlohmann::json::parse(
        R"({"mGravity": {"x": 1, "y": -2.5}, "mInvMass": 0.5, "mDrag": 0.9, "mColliderState": true})"));
    EXPECT_EQ(body.mGravity, Vec2(1.0f, -2.5f));
    EXPECT_EQ(body.mColliderState, 1) << "true reads as Static";
    nlohmann::json record;
    body.ToJson(record);
    // 0.9 is stored as a float and widened to double on writing, hence the long fraction.
    EXPECT_EQ(record, nlohmann::json::parse(R"({"_type": "RigidBody", "mGravity": {"x": 1.0, "y": -2.5},
        "mInvMass": 0.5, "mDrag": 0.8999999761581421, "mColliderState": 1})"));

    body.FromJson(nlohmann::json::parse(
        R"({"mGravity": {"x": 0, "y": 0}, "mInvMass": 1, "mDrag": 1, "mColliderState": 2.7})"));
    EXPECT_EQ(body.mColliderState, 2) << "truncated";

    // The first record lacks mInvMass and the second holds a string there. Both must raise the
    // same kind of error, so a missing key is not quietly replaced by a default.
    const char* bad[] = {
        R"({"mGravity": {"x": 0, "y": 0}, "mDrag": 1, "mColliderState": 0})",
        R"({"mGravity": {"x": 0, "y": 0}, "mInvMass": "heavy", "mDrag": 1, "mColliderState": 0})",
    };
    for (const char* text : bad)
    {
        try
        {
            body.FromJson(nlohmann::json::parse(text));
            // Reached only if nothing was thrown. An exception of another type passes the handler
            // below and fails the test as well.
            ADD_FAILURE() << text;
        }
        catch (const nlohmann::json::type_error& error)
        {
            EXPECT_NE(std::string(error.what()).find("type must be number, but is "), std::string::npos);
        }
    }
}

TEST_F(RigidBodyTest, ArchetypeCopyAndComparisonSkipTheRightFields)
{
    RigidBody source;
    source.mVelocity = {1.0f, 1.0f};
    source.mGravity = {0.0f, -9.0f};
    source.mInvMass = 2.0f;
    source.mDrag = 0.5f;
    source.mColliderState = 2;
    RigidBody target;
    // Copies the settings but not the motion, so a copy of a moving body does not compare equal to
    // its source until the velocities match.
    target.CopyFrom(&source);
    EXPECT_EQ(target.mVelocity, Vec2(0.0f, 0.0f));
    EXPECT_EQ(target.mGravity, source.mGravity);
    EXPECT_EQ(target.mColliderState, 2);
    EXPECT_FALSE(target.Equals(&source)) << "velocity differs";
    target.mVelocity = source.mVelocity;
    // Differs from the source's 2 on purpose, so equality shows that the state is ignored.
    target.mColliderState = 0;
    EXPECT_TRUE(target.Equals(&source)) << "the state is not compared";
}
