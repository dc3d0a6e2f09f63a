/*
 * Exercises a box collider away from the collision pass: how it takes its size at initialization,
 * loads and saves its record, is cloned and copied from an archetype, and is resized by dragging
 * its corners. The drag tests go through the collider's handles, where Pick starts a drag or ends
 * the handle mode and Drag then changes size and offset together. ColliderHandleMode is global
 * state, so a test sets it before picking.
 */
#include "physics/BoxCollider.h"

#include "EditorFlags.h"
#include "PhysicsFixture.h"

#include <nlohmann/json.hpp>

namespace
{
using BoxColliderTest = PhysicsWorld;

nlohmann::json Record(const char* text)
{
    return nlohmann::json::parse(text);
}
} // namespace

TEST_F(BoxColliderTest, ZeroSizeTakesTheOwnersScale)
{
    struct Case
    {
        Vec2 mSize;
        Vec2 mExpected;
    };
    // Both sides must be zero for the owner's scale to be taken. A size of 0 by 5 counts as chosen
    // and stays as it is.
    const Case cases[] = {{{0.0f, 0.0f}, {120.0f, 40.0f}}, {{0.0f, 5.0f}, {0.0f, 5.0f}}};
    for (const Case& c : cases)
    {
        GameObject object;
        object.mScale = {120.0f, 40.0f};
        auto* collider = static_cast<BoxCollider*>(object.AttachComponent(new BoxCollider()));
        collider->mCollSize = c.mSize;
        object.Initialize();
        EXPECT_EQ(collider->mCollSize, c.mExpected);
        // The list kind depends on whether the owner has a body: 1 files the collider with the
        // static ones, 0 with the dynamic ones.
        EXPECT_EQ(collider->mListKind, 1) << "no body: static";
    }
}

TEST_F(BoxColliderTest, ReadsAndWritesItsRecord)
{
    BoxCollider collider;
    collider.ghost = true;
    // The flag was set to true beforehand, so this load must actively reset it rather than leave
    // the field alone when the key is absent.
    collider.FromJson(Record(R"({"mCollSize": {"x": 30, "y": 50}})"));
    EXPECT_EQ(collider.mCollSize, Vec2(30.0f, 50.0f));
    EXPECT_FALSE(collider.ghost) << "an absent ghost is solid";
    EXPECT_EQ(collider.mCollisionShape, 1);

    // A fractional shape code is cut off, not rounded: 4.9 loads as 4 and is saved as 4.
    collider.FromJson(Record(
        R"({"mCollSize": {"x": 1, "y": 2}, "mOffset": {"x": 3, "y": 4}, "ghost": true, "mCollisionShape": 4.9})"));
    nlohmann::json record;
    collider.ToJson(record);
    EXPECT_EQ(record, Record(R"({"_type": "BoxCollider", "mCollSize": {"x": 1.0, "y": 2.0},
        "mOffset": {"x": 3.0, "y": 4.0}, "ghost": true, "mCollisionShape": 4})"));
}

TEST_F(BoxColliderTest, BadRecordsFailWithTheLibrarysTypeError)
{
    struct Case
    {
        const char* mText;
        const char* mMessage;
    };
    // A number is refused for a boolean, although a vector accepts a boolean for a number. The
    // size is required: without it, its x reads as null. The offset may be absent, as the third
    // record gets past it to the shape code.
    const Case cases[] = {
        {R"({"mCollSize": {"x": 1, "y": 1}, "ghost": 1})", "type must be boolean, but is number"},
        {R"({"mOffset": {"x": 1, "y": 1}})", "type must be number, but is null"},
        {R"({"mCollSize": {"x": 1, "y": 1}, "mCollisionShape": "OBB"})",
         "type must be number, but is string"},
    };
    for (const Case& c : cases)
    {
        BoxCollider collider;
        try
        {
            collider.FromJson(Record(c.mText));
            // This records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.mText;
        }
        catch (const nlohmann::json::type_error& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.mMessage), std::string::npos) << error.what();
        }
    }
}

TEST_F(BoxColliderTest, ShapeOutsideTheRangeIsReportedAndKept)
{
    BoxCollider collider;
    testing::internal::CaptureStderr();
    collider.FromJson(Record(R"({"mCollSize": {"x": 1, "y": 1}, "mCollisionShape": 9})"));
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("\"mCollisionShape\" 9"), std::string::npos) << message;
    nlohmann::json record;
    collider.ToJson(record);
    EXPECT_EQ(record["mCollisionShape"], 9) << "the file keeps what it said";
}

TEST_F(BoxColliderTest, CopiesStartWithoutABodyAndArchetypesLeaveGhostAlone)
{
    GameObject& object = Add({.mbBody = true});
    BoxCollider& original = Collider(object);
    // The clone is attached to no object, so the test has to own it.
    std::unique_ptr<BoxCollider> copy(static_cast<BoxCollider*>(original.Clone()));
    EXPECT_EQ(copy->mRigidBody, nullptr);
    EXPECT_EQ(copy->mListKind, 1);
    EXPECT_EQ(copy->mCollSize, original.mCollSize);
    // The handles point back to their collider. A plain member copy would leave them on the
    // original, and dragging the copy's corner would resize the wrong collider.
    EXPECT_EQ(copy->mHandles.mCollider, copy.get());

    BoxCollider archetype;
    archetype.ghost = true;
    archetype.mCollSize = {7.0f, 8.0f};
    archetype.mCollisionShape = 2;
    original.CopyFrom(&archetype);
    EXPECT_FALSE(original.ghost) << "the instance stays solid";
    EXPECT_EQ(original.mCollSize, Vec2(7.0f, 8.0f));
    EXPECT_EQ(original.mCollisionShape, 2);
    // Equals compares the list kind, not the ghost flag.
    archetype.mListKind = original.mListKind;
    EXPECT_TRUE(original.Equals(&archetype));
    // Flips the kind between 0 and 1, so that it is the one compared value that differs.
    archetype.mListKind = 1 - original.mListKind;
    EXPECT_FALSE(original.Equals(&archetype));
}

TEST_F(BoxColliderTest, ChoosingCircleTakesTheHeightAsDiameter)
{
    BoxCollider collider;
    collider.mCollSize = {30.0f, 50.0f};
    collider.ChooseShape(static_cast<int>(CollisionShape::CIRCLE));
    EXPECT_EQ(collider.mCollSize, Vec2(50.0f, 50.0f));
    collider.ChooseShape(static_cast<int>(CollisionShape::OBB));
    EXPECT_EQ(collider.mCollisionShape, 4);
}

TEST_F(BoxColliderTest, DraggingACornerKeepsTheOppositeOneInPlace)
{
    struct Case
    {
        int mCorner;
        Vec2 mCornerAt;
        Vec2 mMove;
        Vec2 mSize;
    };
    // The corners run top right, top left, bottom right, bottom left, with y upwards. Each move
    // points away from the centre, so a collider of 100 by 100 grows by 10 and 20 in every case.
    const Case cases[] = {
        {0, {50.0f, 50.0f}, {10.0f, 20.0f}, {110.0f, 120.0f}},
        {1, {-50.0f, 50.0f}, {-10.0f, 20.0f}, {110.0f, 120.0f}},
        {2, {50.0f, -50.0f}, {10.0f, -20.0f}, {110.0f, 120.0f}},
        {3, {-50.0f, -50.0f}, {-10.0f, -20.0f}, {110.0f, 120.0f}},
    };
    for (const Case& c : cases)
    {
        GameObject& object = Add({});
        BoxCollider& collider = Collider(object);
        ColliderHandles& handles = collider.mHandles;
        handles.mCollider = &collider;
        ColliderHandleMode = true;
        EXPECT_EQ(handles.Corner(c.mCorner), c.mCornerAt);
        // The press misses the corner by one unit on each axis and must still catch it.
        handles.Pick(c.mCornerAt + Vec2{1.0f, -1.0f}, true, true, false);
        ASSERT_TRUE(handles.mbDragging) << c.mCorner;
        EXPECT_EQ(handles.mCorner, c.mCorner);
        // The same one-unit miss is added here, so the drag has to count from the point of the
        // press. Otherwise the size would be off by one.
        handles.Drag(c.mCornerAt + Vec2{1.0f, -1.0f} + c.mMove, true, true);
        EXPECT_EQ(collider.mCollSize, c.mSize) << c.mCorner;
        // Half the move goes to the centre. For corner 0 the centre becomes (5, 10) and the half
        // size (55, 60), which leaves the opposite corner at (-50, -50).
        EXPECT_EQ(collider.mOffset, c.mMove * 0.5f) << c.mCorner;
        handles.Drag(c.mCornerAt, true, false);
        EXPECT_FALSE(handles.mbDragging) << "the button went up";
        Clear();
    }
}

TEST_F(BoxColliderTest, PressOutsideTheColliderEndsTheHandleMode)
{
    GameObject& object = Add({.mShape = CollisionShape::CIRCLE});
    BoxCollider& collider = Collider(object);
    ColliderHandles& handles = collider.mHandles;
    handles.mCollider = &collider;
    ColliderHandleMode = true;

    // This point is inside the circle but far from its corners, so it neither starts a drag nor
    // ends the mode.
    handles.Pick({10.0f, 10.0f}, true, true, false);
    EXPECT_TRUE(ColliderHandleMode) << "inside: the mode stays";
    EXPECT_FALSE(handles.mbDragging);
    handles.Pick({300.0f, 0.0f}, true, true, true);
    EXPECT_TRUE(ColliderHandleMode) << "ImGui has the mouse";
    handles.Pick({300.0f, 0.0f}, true, true, false);
    EXPECT_FALSE(ColliderHandleMode);

    // A circle's drag keeps it round.
    ColliderHandleMode = true;
    handles.Pick({50.0f, 50.0f}, true, true, false);
    handles.Drag({60.0f, 80.0f}, true, true);
    // The move of 10 and 30 would make a box 110 by 130. The circle takes 130 for both sides.
    EXPECT_EQ(collider.mCollSize, Vec2(130.0f, 130.0f));
    // The flag outlives the test, so it is switched off for the tests that follow.
    ColliderHandleMode = false;
}
