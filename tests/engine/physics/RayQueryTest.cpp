/*
 * Hands single objects straight to a ray query and checks that its return value, the object's hit
 * mark and the hit list agree. A query is built from a ray, a squared reach and a list owned by
 * the caller, to which it adds hits. Two queries may share that list, as the last test does.
 */
#include "physics/RayQuery.h"

#include "PhysicsFixture.h"
#include "physics/Ray.h"

#include <cmath>

namespace
{
using RayQueryTest = PhysicsWorld;
}

TEST_F(RayQueryTest, HitsTheCollidersItCrossesWithinReach)
{
    struct Case
    {
        const char* what;
        Spec mSpec;
        float mMaxDistance;
        bool mbHit;
    };
    // Pi / 4. A 20 by 20 box turned by it reaches 10 * sqrt(2) = 14.14 from its centre, so it
    // touches the ray's line from y = 13, where the unturned half height of 10 falls short.
    const float quarter = 0.7853982f;
    const Case cases[] = {
        {"unturned box ahead", {.mPosition = {100.0f, 0.0f}, .mSize = {20.0f, 20.0f}}, 140.0f, true},
        {"box turned by a quarter",
         {.mPosition = {100.0f, 0.0f}, .mSize = {20.0f, 20.0f}, .mRotation = quarter},
         140.0f,
         true},
        {"turned AABB off the line, reached only by its corner",
         {.mPosition = {100.0f, 13.0f}, .mSize = {20.0f, 20.0f}, .mRotation = quarter},
         140.0f,
         true},
        {"unturned box off the line", {.mPosition = {100.0f, 13.0f}, .mSize = {20.0f, 20.0f}}, 140.0f, false},
        {"circle as its bounding square",
         {.mPosition = {100.0f, 9.0f}, .mSize = {20.0f, 20.0f}, .mShape = CollisionShape::CIRCLE},
         140.0f,
         true},
        {"box behind the origin", {.mPosition = {-100.0f, 0.0f}, .mSize = {20.0f, 20.0f}}, 140.0f, false},
        {"box around the origin", {.mPosition = {0.0f, 0.0f}, .mSize = {20.0f, 20.0f}}, 140.0f, true},
        {"centre beyond the reach", {.mPosition = {150.0f, 0.0f}, .mSize = {20.0f, 20.0f}}, 140.0f, false},
        {"beyond the ray's length but within reach",
         {.mPosition = {90.0f, 0.0f}, .mSize = {20.0f, 20.0f}},
         140.0f,
         true},
    };
    Ray ray;
    ray.mLength = 50.0f;
    for (const Case& c : cases)
    {
        GameObject& object = Add(c.mSpec);
        // A new list for each case, since Clear() deletes the object a hit points to.
        std::vector<GameObject*> hits;
        RayQuery query(ray, c.mMaxDistance * c.mMaxDistance, hits);
        EXPECT_EQ(query.TestObject(object), c.mbHit) << c.what;
        EXPECT_EQ(object.mbHitByRay, c.mbHit) << c.what;
        EXPECT_EQ(hits.size(), c.mbHit ? 1u : 0u) << c.what;
        Clear();
    }
}

TEST_F(RayQueryTest, SkipsObjectsItMustNotReport)
{
    Ray ray;
    std::vector<GameObject*> hits;
    RayQuery query(ray, 1e6f, hits);

    GameObject bare;
    bare.mPosition = {100.0f, 0.0f};
    EXPECT_FALSE(query.TestObject(bare)) << "no collider";

    GameObject& dying = Add({.mPosition = {100.0f, 0.0f}});
    dying.mbPendingDestroy = true;
    EXPECT_FALSE(query.TestObject(dying));

    // One fan of rays reports an object once.
    GameObject& target = Add({.mPosition = {100.0f, 0.0f}});
    Ray tilted;
    // At the box's near side, x = 50, this ray is at about y = 5, well inside, so the second
    // refusal comes from the earlier report and not from a miss.
    tilted.mDirection = {std::cos(0.1f), std::sin(0.1f)};
    RayQuery second(tilted, 1e6f, hits);
    EXPECT_TRUE(query.TestObject(target));
    EXPECT_FALSE(second.TestObject(target));
    EXPECT_EQ(hits, std::vector<GameObject*>{&target});
}
