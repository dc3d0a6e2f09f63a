/*
 * Runs single collision passes over small scenes and checks velocities, positions and who hears of
 * which contact. A test places objects with Add, attaches probes with Listen, calls Pass, and
 * reads the result from the bodies and probes. Where several cases share a test, Clear has to
 * empty the world between them, or the next scene would collide with the last. Some tests call the
 * impulse, separation and cell gathering functions directly, to check their numbers or order
 * without a whole pass.
 */
#include "physics/CollisionSystem.h"

#include "PhysicsFixture.h"
#include "physics/Contact.h"

#include <cmath>
#include <random>

namespace
{
using CollisionSystemTest = PhysicsWorld;

// Compares each coordinate with a tolerance of 0.0001, since the responses are computed in floats.
// The text names the failing case.
void ExpectVec(const Vec2& actual, const Vec2& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}
} // namespace

TEST_F(CollisionSystemTest, DynamicBoxBouncesOffAStaticOneAndIsPushedOut)
{
    struct Case
    {
        Vec2 mVelocity;
        Vec2 mExpectedVelocity;
    };
    // Normal (1, 0), depth 5: moving into the static box reflects, moving away keeps the velocity; both are
    // pushed out.
    const Case cases[] = {{{10.0f, 0.0f}, {-9.08f, 0.0f}}, {{-10.0f, 0.0f}, {-10.0f, 0.0f}}};
    for (const Case& c : cases)
    {
        // The boxes are 100 wide and 95 apart, which gives the depth of 5. The bounce takes away
        // 1.908 times the speed along the normal: 10 - 19.08 = -9.08. A speed of -10 along the
        // normal is already leading away and is not touched.
        GameObject& mover = Add({.mPosition = {0.0f, 0.0f}, .mbBody = true});
        GameObject& wall = Add({.mPosition = {95.0f, 0.0f}});
        Body(mover).mVelocity = c.mVelocity;
        Pass();
        ExpectVec(mover.mPosition, {-5.0f, 0.0f}, "pushed out by the depth");
        ExpectVec(Body(mover).mVelocity, c.mExpectedVelocity, "velocity");
        ExpectVec(wall.mPosition, {95.0f, 0.0f}, "the static one stays");
        Clear();
    }
}

TEST_F(CollisionSystemTest, EqualBodiesShareTheImpulseAndTheSeparation)
{
    GameObject& a = Add({.mPosition = {0.0f, 0.0f}, .mbBody = true});
    GameObject& b = Add({.mPosition = {96.0f, 0.0f}, .mbBody = true});
    Body(a).mVelocity = {10.0f, 0.0f};
    Body(b).mVelocity = {-10.0f, 0.0f};

    // The contact is written by hand to match the scene: centres 96 apart at a width of 100 leave
    // a depth of 4, and the normal points from the first body to the second.
    const Contact contact{{}, {1.0f, 0.0f}, 4.0f};
    CollisionSystem::ApplyImpulse(Body(a), Body(b), contact);
    CollisionSystem::SeparateBodies(Body(a), Body(b), contact);
    // The bodies close at 20, and 1.908 times that is 38.16. Each of two equal masses takes a
    // quarter, 9.54, which leaves 10 - 9.54 = 0.46.
    ExpectVec(Body(a).mVelocity, {0.46f, 0.0f}, "a");
    ExpectVec(Body(b).mVelocity, {-0.46f, 0.0f}, "b");
    // Squared shares: a quarter of the depth each, half the overlap left.
    ExpectVec(a.mPosition, {-1.0f, 0.0f}, "a moved");
    ExpectVec(b.mPosition, {97.0f, 0.0f}, "b moved");

    // Already separating: nothing more.
    CollisionSystem::ApplyImpulse(Body(b), Body(a), Contact{{}, {1.0f, 0.0f}, 2.0f});
    // With the bodies swapped and the normal kept, the first moves at -0.46 and the second at 0.46
    // along it. They are moving apart, so an impulse here would wrongly speed them up or pull them
    // back.
    ExpectVec(Body(a).mVelocity, {0.46f, 0.0f}, "a after a separating contact");
}

TEST_F(CollisionSystemTest, DynamicPairIsTestedAndReportedFromBothSides)
{
    GameObject& a = Add({.mPosition = {0.0f, 0.0f}, .mbBody = true});
    GameObject& b = Add({.mPosition = {96.0f, 0.0f}, .mbBody = true});
    Body(a).mVelocity = {10.0f, 0.0f};
    Body(b).mVelocity = {-10.0f, 0.0f};
    ProbeLogic& hearA = Listen(a);
    ProbeLogic& hearB = Listen(b);
    Pass();

    // The first test leaves a gap of 2 to the second, which sees the corrected positions.
    EXPECT_LT(Body(a).mVelocity.x, 0.46f + 1e-4f);
    // Each test removes half of what is left, so the overlap goes 4, 2, 1 and the distance 96, 98,
    // 99. The bound asks for the effect of the first test and leaves the second free to add to it.
    EXPECT_GT(b.mPosition.x - a.mPosition.x, 98.0f - 1e-3f);
    EXPECT_NEAR(Body(a).mVelocity.x, -Body(b).mVelocity.x, 1e-5f) << "equal masses stay symmetric";
    // One entry comes from the object's own turn as first of the pair, the other from its
    // partner's turn.
    const std::vector<BoxCollider*> heardByA = {&Collider(b), &Collider(b)};
    const std::vector<BoxCollider*> heardByB = {&Collider(a), &Collider(a)};
    EXPECT_EQ(hearA.mCollisions, heardByA);
    EXPECT_EQ(hearB.mCollisions, heardByB);
}

// A body whose state is Static or Kinematic is still filed with the dynamic colliders, because the
// lists go by whether there is a body at all. Such a pair is therefore tested from both sides, and
// it is the response, not the test, that must do nothing.
TEST_F(CollisionSystemTest, BodiesThatCannotMoveGetNoResponse)
{
    struct Case
    {
        const char* what;
        ColliderState mStateA;
        ColliderState mStateB;
    };
    const Case cases[] = {
        {"both static: no shares, no division by zero", ColliderState::Static, ColliderState::Static},
        {"static and kinematic", ColliderState::Static, ColliderState::Kinematic},
    };
    for (const Case& c : cases)
    {
        GameObject& a = Add({.mPosition = {0.0f, 0.0f}, .mbBody = true, .mState = c.mStateA});
        GameObject& b = Add({.mPosition = {90.0f, 0.0f}, .mbBody = true, .mState = c.mStateB});
        Body(a).mVelocity = {10.0f, 0.0f};
        ProbeLogic& hear = Listen(a);
        Pass();
        ExpectVec(a.mPosition, {0.0f, 0.0f}, c.what);
        ExpectVec(b.mPosition, {90.0f, 0.0f}, c.what);
        ExpectVec(Body(a).mVelocity, {10.0f, 0.0f}, c.what);
        // Two bodies without a share would make the split 0 / 0, and the NaN would then spread to
        // positions in later frames.
        EXPECT_FALSE(std::isnan(Body(b).mVelocity.x)) << c.what;
        // The object hears the contact twice, once for each side of the pair.
        EXPECT_EQ(hear.mCollisions.size(), 2u) << c.what << ": the contact is still reported";
        Clear();
    }
}

TEST_F(CollisionSystemTest, StaticBodyStaysStillAgainstADynamicOneButIsPushedOutByAPlainCollider)
{
    GameObject& mover = Add({.mPosition = {0.0f, 0.0f}, .mbBody = true});
    GameObject& heavy = Add({.mPosition = {90.0f, 0.0f}, .mbBody = true, .mState = ColliderState::Static});
    Body(mover).mVelocity = {10.0f, 0.0f};
    Pass();
    ExpectVec(heavy.mPosition, {90.0f, 0.0f}, "from either side of the pair");
    ExpectVec(Body(heavy).mVelocity, {0.0f, 0.0f}, "no velocity share");
    // The depth is 100 - 90 = 10, and the static body has no share in it, so the mover goes back
    // by about 10.
    EXPECT_LT(mover.mPosition.x, -9.0f) << "the dynamic one takes the whole separation";
    Clear();

    // Against a collider without a body, the push moves the first collider by the full depth and
    // does not ask for its body's state. The same state that held still above is therefore moved
    // to -10 here.
    GameObject& body = Add({.mPosition = {0.0f, 0.0f}, .mbBody = true, .mState = ColliderState::Static});
    Add({.mPosition = {90.0f, 0.0f}});
    Pass();
    ExpectVec(body.mPosition, {-10.0f, 0.0f}, "pushed out like a dynamic one");
}

TEST_F(CollisionSystemTest, GhostContactsAreReportedWithoutResponse)
{
    struct Case
    {
        const char* what;
        bool mbOtherHasBody;
    };
    // Against a second body the pair is tested twice, against a plain collider once. The checks
    // below look at the first entry, which holds for both.
    for (const Case& c :
         {Case{"ghost against a dynamic one", true}, Case{"ghost against a static one", false}})
    {
        GameObject& ghost = Add({.mPosition = {0.0f, 0.0f}, .mbBody = true, .mbGhost = true});
        GameObject& solid = Add({.mPosition = {90.0f, 0.0f}, .mbBody = c.mbOtherHasBody});
        Body(ghost).mVelocity = {10.0f, 0.0f};
        ProbeLogic& hearGhost = Listen(ghost);
        ProbeLogic& hearSolid = Listen(solid);
        Pass();
        ExpectVec(ghost.mPosition, {0.0f, 0.0f}, c.what);
        ExpectVec(solid.mPosition, {90.0f, 0.0f}, c.what);
        ExpectVec(Body(ghost).mVelocity, {10.0f, 0.0f}, c.what);
        // This must stop the test on failure, because front() on an empty vector is undefined.
        ASSERT_FALSE(hearGhost.mCollisions.empty()) << c.what;
        EXPECT_EQ(hearGhost.mCollisions.front(), &Collider(solid)) << c.what;
        ASSERT_FALSE(hearSolid.mCollisions.empty()) << c.what;
        EXPECT_EQ(hearSolid.mCollisions.front(), &Collider(ghost)) << c.what;
        Clear();
    }
}

TEST_F(CollisionSystemTest, ContactsThatAreNeverTested)
{
    struct Case
    {
        const char* what;
        Spec mA;
        Spec mB;
    };
    const Case cases[] = {
        {"two static colliders", {.mPosition = {0.0f, 0.0f}}, {.mPosition = {50.0f, 0.0f}}},
        {"owner outside the camera's cells, shape reaching in",
         {.mPosition = {10.0f, 10.0f}, .mbBody = true},
         {.mPosition = {2600.0f, 10.0f}, .mSize = {5000.0f, 100.0f}}},
        {"shape code outside 1..4",
         {.mPosition = {0.0f, 0.0f}, .mbBody = true, .mShape = static_cast<CollisionShape>(7)},
         {.mPosition = {50.0f, 0.0f}}},
        {"shape code 0 on the other side",
         {.mPosition = {0.0f, 0.0f}, .mbBody = true},
         {.mPosition = {50.0f, 0.0f}, .mbBody = true, .mShape = static_cast<CollisionShape>(0)}},
        {"no overlap: no response either",
         {.mPosition = {0.0f, 0.0f}, .mbBody = true},
         {.mPosition = {300.0f, 0.0f}, .mbBody = true}},
    };
    for (const Case& c : cases)
    {
        GameObject& a = Add(c.mA);
        GameObject& b = Add(c.mB);
        // Some cases place colliders without a body, for which there is no velocity to set or to
        // check later.
        if (RigidBody* body = a.GetComponent<RigidBody>())
            body->mVelocity = {10.0f, 0.0f};
        ProbeLogic& hearA = Listen(a);
        ProbeLogic& hearB = Listen(b);
        // The positions are taken before the pass, as the objects themselves would show any
        // unwanted push.
        const Vec2 atA = a.mPosition;
        const Vec2 atB = b.mPosition;
        // The range holds the cells (-2500, 0) and (0, 0) only.
        Pass({-2500.0f, 0.0f}, {0.0f, 0.0f});
        EXPECT_TRUE(hearA.mCollisions.empty()) << c.what;
        EXPECT_TRUE(hearB.mCollisions.empty()) << c.what;
        ExpectVec(a.mPosition, atA, c.what);
        ExpectVec(b.mPosition, atB, c.what);
        if (RigidBody* body = a.GetComponent<RigidBody>())
            ExpectVec(body->mVelocity, {10.0f, 0.0f}, c.what);
        Clear();
    }
}

// Centres at the same point give no direction to separate along, and normalizing the zero distance
// would yield NaN. The round shapes fall back to the normal (0, 1), so the first object goes down
// and the second up.
TEST_F(CollisionSystemTest, CoincidentCentresSeparateAlongUp)
{
    const CollisionShape shapes[] = {CollisionShape::CIRCLE, CollisionShape::ELLIPSE};
    for (CollisionShape shape : shapes)
    {
        GameObject& a = Add({.mPosition = {0.0f, 0.0f}, .mbBody = true, .mShape = shape});
        GameObject& b = Add({.mPosition = {0.0f, 0.0f}, .mbBody = true, .mShape = shape});
        Pass();
        EXPECT_FALSE(std::isnan(a.mPosition.x) || std::isnan(a.mPosition.y)) << static_cast<int>(shape);
        EXPECT_NEAR(a.mPosition.x, 0.0f, 1e-4f);
        EXPECT_LT(a.mPosition.y, 0.0f) << "a is moved against the normal (0, 1)";
        EXPECT_GT(b.mPosition.y, 0.0f);
        Clear();
    }
}

// All movers are ghosts, so nothing shifts during the pass and the overlaps stay as placed. The
// log then depends on the order of testing and delivery alone. The two walls are 90 apart and
// overlap as well, but two static colliders are not tested against each other.
TEST_F(CollisionSystemTest, EventsFollowListOrderAndDeliverFirstThenSecond)
{
    GameObject& mover = Add({.mPosition = {0.0f, 0.0f}, .mbBody = true, .mbGhost = true});
    GameObject& other = Add({.mPosition = {30.0f, 0.0f}, .mbBody = true, .mbGhost = true});
    GameObject& wallLeft = Add({.mPosition = {-30.0f, 0.0f}});
    GameObject& wallRight = Add({.mPosition = {60.0f, 0.0f}});
    std::vector<std::string> log;
    for (GameObject* object : {&mover, &other, &wallLeft, &wallRight})
    {
        ProbeLogic& probe = Listen(*object);
        // The object pointer is captured by value because the loop variable changes with each
        // round. The log is captured by reference and outlives the pass.
        probe.mOnCollision = [&log, object](ProbeLogic* self)
        { log.push_back(object->mName + "<-" + self->mCollisions.back()->mOwner->mName); };
    }
    Pass();
    const std::vector<std::string> expected = {
        // mover (Object0): the other dynamic one, then the statics in cell order.
        "Object0<-Object1", "Object1<-Object0", "Object0<-Object2", "Object2<-Object0", "Object0<-Object3",
        "Object3<-Object0",
        // other (Object1).
        "Object1<-Object0", "Object0<-Object1", "Object1<-Object2", "Object2<-Object1", "Object1<-Object3",
        "Object3<-Object1"};
    // Two movers with three partners each make six events, and each event is delivered to both
    // owners, so twelve entries.
    EXPECT_EQ(log, expected);
}

TEST_F(CollisionSystemTest, CellsAreGatheredFromTheTopRowDownLeftToRight)
{
    // One static collider per cell of a 2 x 2 range, filed in another order.
    const Vec2 cells[] = {{0.0f, 0.0f}, {2500.0f, 2500.0f}, {2500.0f, 0.0f}, {0.0f, 2500.0f}};
    for (const Vec2& cell : cells)
        Add({.mPosition = cell + Vec2{10.0f, 10.0f}});
    CollisionSystem::CellVectors gathered;
    // The range is given by its top left and bottom right cells, both included. With cells 2500
    // wide, these two corners span the four cells filled above.
    CollisionSystem::GatherColliderCells(*sSpace, {0.0f, 2500.0f}, {2500.0f, 0.0f}, gathered);
    std::vector<Vec2> order;
    // Each cell holds one collider, so the first element stands for the cell, and its owner's
    // position tells which cell it was.
    for (auto* vector : gathered)
        order.push_back(static_cast<BoxCollider*>(vector->front())->mOwner->mPosition);
    const std::vector<Vec2> expected = {
        {10.0f, 2510.0f}, {2510.0f, 2510.0f}, {10.0f, 10.0f}, {2510.0f, 10.0f}};
    EXPECT_EQ(order, expected);
}

// The early rejection must not drop a hit: with ghosts nothing moves, so every pair the exact test accepts
// must be reported, touching and turned shapes included.
TEST_F(CollisionSystemTest, EveryExactHitIsReportedAmongManyShapes)
{
    // The seed is fixed so that a failing scene can be run again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-300.0f, 300.0f);
    std::uniform_real_distribution<float> size(1.0f, 120.0f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::uniform_int_distribution<int> shape(1, 4);
    for (int i = 0; i < 80; ++i)
    {
        // Two of three objects get a body, which mixes pairs of bodies with pairs of a body and a
        // static collider.
        Spec spec{.mPosition = {pos(rng), pos(rng)},
                  .mSize = {size(rng), size(rng)},
                  .mbBody = i % 3 != 0,
                  .mShape = static_cast<CollisionShape>(shape(rng)),
                  .mRotation = angle(rng),
                  .mbGhost = true};
        // Exactly touching boxes, which the AABB test counts as a hit.
        if (i == 0 || i == 1)
            spec = {.mPosition = {i * 100.0f, 500.0f}, .mbBody = i == 0, .mbGhost = true};
        // The first two boxes have their centres 100 apart and meet exactly at x 50. At y 500 they
        // are out of reach of the random shapes, whose centres stay within 300 and whose half
        // diagonals stay under 85.
        Add(spec);
    }
    // Counts the hits by asking the exact test for each ordered pair that has a dynamic collider
    // first. Two bodies count twice, a body and a static collider once, two static ones not at
    // all, which is how the pass pairs them.
    size_t expected = 0;
    for (auto& a : mObjects)
    {
        if (Collider(*a).mListKind != 0)
            continue;
        for (auto& b : mObjects)
        {
            if (a == b)
                continue;
            // The shape codes are drawn from 1 to 4, for which a test exists, so the pointer is
            // called without a check.
            const ShapeTest test = SelectTest(Collider(*a).mCollisionShape, Collider(*b).mCollisionShape);
            Contact contact{};
            if (test(Collider(*a).GetShape(), Collider(*b).GetShape(), &contact))
                ++expected;
        }
    }
    std::vector<ProbeLogic*> probes;
    for (auto& object : mObjects)
        probes.push_back(&Listen(*object));
    Pass();
    size_t delivered = 0;
    for (ProbeLogic* probe : probes)
        delivered += probe->mCollisions.size();
    // Without this, an empty scene would pass with zero on both sides.
    EXPECT_GT(expected, 20u) << "the scene should be crowded";
    // The factor 2 is there because each event is heard by both owners.
    EXPECT_EQ(delivered, 2 * expected);
}
