/*
 * Runs particle systems by hand: settings are filled in directly or from a record, Initialize
 * sizes the buffers and registers the system with the ParticleManager, UpdateParticles emits and
 * ages, and the tests then read the particle arrays. Systems can be chained through
 * NextPartSystem; the object holds the first link as its component and calls on that link reach
 * the others. The editor flag, the manager's lists and the random seed are shared between tests,
 * so the fixture sets them again around each one.
 */
#include "graphics/particles/ParticleSystem.h"
#include "GameClass.h"
#include "GameObject.h"
#include "common/ImGuiHarness.h"
#include "graphics/particles/ParticleManager.h"
#include "resourcemanager/ActualResourceManager.h"
#include <imgui_internal.h> // the hovered item, to find a row

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
// One object at (100, 200) with one system that is initialised without a GL context.
struct ParticleTest : testing::Test
{
    void SetUp() override
    {
        // Spawning draws from std::rand, so a fixed seed places the particles the same way in each
        // run.
        std::srand(1234);
        object.mPosition = {100.0f, 200.0f};
        system = new ParticleSystem();
        object.AttachComponent(system);
        (*GameClass::GetInstance())->mbEditorMode = false;
    }
    void TearDown() override
    {
        (*GameClass::GetInstance())->mbEditorMode = false;
        (*ParticleManager::GetInstance())->mDrawQueue.clear();
    }

    // Long-lived particles that stand still.
    void Steady(int rate, int capacity = 1024)
    {
        // The settings have to be in place before Initialize, which sizes the buffers from the
        // capacity. Equal minimum and maximum life leave nothing to chance, and 10 outlasts the
        // short updates of the tests.
        system->mEmitRate = rate;
        system->minLife = system->maxLife = 10.0f;
        system->maxParticles = capacity;
        system->Initialize();
    }

    GameObject object;
    // Attached to object, which holds it from then on. A test that deletes this link must point it
    // at the surviving one.
    ParticleSystem* system = nullptr;
};

// Where particle i spawned relative to its owner, and its radius.
struct Spawned
{
    Vec2 offset;
    float radius;
};

// Particle data lies in parallel arrays, one per property, so one index reads them all. The index
// has to be below mLiveCount.
Spawned SpawnedAt(const ParticleSystem& s, int i)
{
    return {{s.mParticles.mOffsetX[i], s.mParticles.mOffsetY[i]}, s.mParticles.mRadius[i]};
}
} // namespace

TEST_F(ParticleTest, EveryShapeSpawnsOnItsOutlineOrInside)
{
    struct Case
    {
        int shape;
        bool fill;
        // Whether a spawn offset (relative to CenterOffset) lies where the shape puts it.
        bool (*ok)(Vec2 o, const Spawned& s);
    };
    // Radius 50, frame (0.5, 2) for the round shapes, (100, 10) for the rectangle, line (-30,0)..(30,0).
    const Case cases[] = {
        {SHAPE_POINT, false, [](Vec2 o, const Spawned&) { return o.x == 0 && o.y == 0; }},
        {SHAPE_LINE, false, [](Vec2 o, const Spawned&) { return o.y == -5 && o.x >= -30 && o.x <= 30; }},
        {SHAPE_CIRCLE, false, [](Vec2 o, const Spawned&) { return std::abs(o.Length() - 50) < 1e-3f; }},
        {SHAPE_CIRCLE, true, [](Vec2 o, const Spawned&) { return o.Length() <= 50.001f; }},
        {SHAPE_ELLIPSE, false,
         [](Vec2 o, const Spawned&)
         { return std::abs((o.x / 25) * (o.x / 25) + (o.y / 100) * (o.y / 100) - 1) < 1e-3f; }},
        {SHAPE_HELIX, false,
         [](Vec2 o, const Spawned&)
         { return std::abs((o.x / 25) * (o.x / 25) + (o.y / 100) * (o.y / 100) - 1) < 1e-3f; }},
        {SHAPE_RECTANGLE, false,
         [](Vec2 o, const Spawned&)
         {
             // The frame is 100 by 10, so the vertical edges are at x = 50 and -50 with y within
             // 5, and the horizontal ones at y = 5 and -5. The small margins absorb float
             // rounding.
             const bool onX = std::abs(std::abs(o.x) - 50) < 1e-3f && std::abs(o.y) <= 5.001f;
             const bool onY = std::abs(std::abs(o.y) - 5) < 1e-3f && std::abs(o.x) <= 50.001f;
             return onX || onY;
         }},
        {SHAPE_RECTANGLE, true,
         [](Vec2 o, const Spawned&) { return std::abs(o.x) <= 50.001f && std::abs(o.y) <= 5.001f; }},
        {SHAPE_EXPLOSION, false,
         [](Vec2 o, const Spawned& s)
         {
             // Spawns within a fifth of the radius, heading outwards at the full radius.
             return o.Length() <= 10.001f && std::abs(std::abs(s.radius) - 50) <= 10.001f;
         }},
        {42, false, [](Vec2, const Spawned& s) { return s.offset.x == 0 && s.offset.y == 0; }},
    };
    for (const Case& c : cases)
    {
        GameObject owner;
        owner.mPosition = {100.0f, 200.0f};
        auto* s = new ParticleSystem();
        owner.AttachComponent(s);
        s->mShape = c.shape;
        s->mFillShape = c.fill;
        s->mRadius = 50;
        // Round shapes take the frame as factors of the radius, 50 * 0.5 = 25 and 50 * 2 = 100 for
        // the half-axes. The rectangle takes it as its full width and height and ignores the
        // radius.
        s->mFrame = c.shape == SHAPE_RECTANGLE ? Vec2{100, 10} : Vec2{0.5f, 2.0f};
        s->explosion_speed = {1, 1};
        s->mLineStart = {-30, -5};
        s->mLineEnd = {30, -5};
        s->CenterOffset = {0, 5};
        s->mEmitRate = 200;
        s->minLife = s->maxLife = 1;
        s->Initialize();
        // The rate counts particles per update, not per second, so one short step emits all 200.
        s->UpdateParticles(0.01);
        ASSERT_EQ(s->mLiveCount, 200) << c.shape;
        for (int i = 0; i < s->mLiveCount; ++i)
        {
            const Spawned state = SpawnedAt(*s, i);
            // A line is placed by its end points alone: CenterOffset would move its y from -5 to
            // 0. The other offsets are taken relative to the centre, except that the unknown shape
            // 42 checks the raw offset, because it gets no centre offset either.
            const Vec2 rel = c.shape == SHAPE_LINE ? state.offset : state.offset - s->CenterOffset;
            ASSERT_TRUE(c.ok(rel, state)) << "shape " << c.shape << " fill " << c.fill << " at " << rel;
            // Spawn positions are kept in world coordinates, the owner's position plus the offset,
            // so they do not follow the owner afterwards.
            EXPECT_EQ((Vec2{s->mParticles.mSpawnX[i], s->mParticles.mSpawnY[i]}),
                      owner.mPosition + state.offset);
        }
        // Takes the system off the manager's list before its owner leaves scope.
        s->Shutdown();
    }
}

TEST_F(ParticleTest, SameSeedSameParticlesAndShortRectangleEdgesGetHalf)
{
    system->mShape = SHAPE_RECTANGLE;
    system->mFrame = {100, 10};
    // The capacity must hold all 4000 particles of the single update; the default of 1024 would
    // not.
    Steady(4000, 4000);
    // Seeded after Initialize, directly before the update, so both runs start from the same point
    // in the random sequence whatever was drawn earlier.
    std::srand(77);
    system->UpdateParticles(0.01);
    int shortEdges = 0;
    // Counts the particles on the two short edges. Spread by length they would get 20 / 220, about
    // 9 percent, but the side is chosen first and each pair gets half. With 4000 samples the
    // standard deviation is about 0.008, so 0.05 leaves ample room.
    for (int i = 0; i < system->mLiveCount; ++i)
        shortEdges += std::abs(std::abs(system->mParticles.mOffsetX[i]) - 50) < 1e-3f;
    EXPECT_NEAR(shortEdges / 4000.0, 0.5, 0.05);

    const Vec2 first = SpawnedAt(*system, 0).offset;
    system->Reset();
    std::srand(77);
    system->UpdateParticles(0.01);
    EXPECT_EQ(SpawnedAt(*system, 0).offset, first);
}

TEST_F(ParticleTest, HelixAngleStepsAndWrapsAfterExceedingTwoPi)
{
    system->mShape = SHAPE_HELIX;
    system->mRadius = 1;
    system->mFrame = {1, 1};
    // A full turn takes 6.2832 / 0.006 = 1047.2 steps, so 1100 particles from one update pass the
    // wrap, near index 1048.
    Steady(1100, 2000);
    system->UpdateParticles(0.01);
    EXPECT_NEAR(system->mParticles.mAngle[0], 0.006f, 1e-6f);
    EXPECT_NEAR(system->mParticles.mAngle[1], 0.012f, 1e-6f);
    // The particle whose sum first exceeds 2 pi keeps that sum; the running angle restarts.
    int wrapped = -1;
    // Angles grow from one particle to the next, so the first one smaller than its predecessor
    // marks the restart.
    for (int i = 1; i < system->mLiveCount; ++i)
        if (system->mParticles.mAngle[i] < system->mParticles.mAngle[i - 1])
        {
            wrapped = i;
            break;
        }
    // Also fails when no wrap was found, since the index is then still -1.
    ASSERT_GT(wrapped, 1000);
    EXPECT_GT(system->mParticles.mAngle[wrapped - 1], 6.2831855f);
    EXPECT_NEAR(system->mParticles.mAngle[wrapped], 0.006f, 1e-6f);
}

TEST_F(ParticleTest, EmissionLimits)
{
    struct Case
    {
        const char* what;
        // A maxTotal of 0 means there is no limit.
        int rate, maxTotal;
        bool editor, editorActive, pause;
        std::vector<int> spawnedPerUpdate;
    };
    // The update that meets the cap emits just the remainder: 27 allows 10, 10 and 7, then
    // nothing. In editor mode a system emits only while editorActive is set; in the game that flag
    // has no say, as the last case shows.
    const Case cases[] = {
        {"cap equals rate", 50, 50, false, false, false, {50, 0, 0}},
        {"cap reached in steps", 10, 27, false, false, false, {10, 10, 7, 0}},
        {"no cap", 10, 0, false, false, false, {10, 10, 10}},
        {"paused", 10, 0, false, false, true, {0, 0}},
        {"editor holds", 10, 0, true, false, false, {0, 0}},
        {"editor active", 10, 0, true, true, false, {10, 10}},
        {"editor flag off in game", 10, 0, false, false, false, {10}},
    };
    for (const Case& c : cases)
    {
        GameObject owner;
        auto* s = new ParticleSystem();
        owner.AttachComponent(s);
        s->mEmitRate = c.rate;
        s->mMaxEmittedCount = c.maxTotal;
        s->mbEditorActive = c.editorActive;
        s->mbPause = c.pause;
        // Nothing dies during the few updates, so the live count and the number emitted stay
        // together.
        s->minLife = s->maxLife = 100;
        s->Initialize();
        (*GameClass::GetInstance())->mbEditorMode = c.editor;
        int before = 0;
        for (int expected : c.spawnedPerUpdate)
        {
            s->UpdateParticles(0.01);
            // mEmittedCount is a running total, so the share of one update is its difference from
            // the total before.
            EXPECT_EQ(s->mEmittedCount - before, expected) << c.what;
            before = s->mEmittedCount;
        }
        EXPECT_EQ(s->mAliveCount, s->mLiveCount) << c.what;
        // Reset clears the total that is measured against the cap.
        s->Reset();
        EXPECT_EQ(s->mEmittedCount, 0);
        s->Shutdown();
    }
}

TEST_F(ParticleTest, OneFrameBurstEmitsOnceThenFlipsBack)
{
    Steady(5);
    system->Reset();
    system->mbPause = false;
    system->mbEditorActive = false;
    // A count of 1 asks for a single emitting update. Both flags start as false so that their
    // change to true afterwards can be seen.
    system->mToggleAfterFrames = 1;
    system->mToggleFrameCounter = 0;
    system->UpdateParticles(0.01);
    EXPECT_EQ(system->mEmittedCount, 5);
    // The flags have to flip before this update emits, or the total would reach 10.
    system->UpdateParticles(0.01);
    EXPECT_EQ(system->mEmittedCount, 5);
    EXPECT_TRUE(system->mbPause);
    EXPECT_TRUE(system->mbEditorActive);
    // Back at 0 the toggle is disarmed, so later updates leave the flags alone.
    EXPECT_EQ(system->mToggleAfterFrames, 0);
}

TEST_F(ParticleTest, DeadSlotsAreReusedThenCompactedFromTheEnd)
{
    struct Case
    {
        const char* what;
        int capacity, alive;
        std::vector<int> dying;
        int rate;
        int liveAfter;
    };
    // First case: the one new particle takes slot 1 and the dead slot 3 is cut off, leaving 3.
    // Second case: nothing is emitted, slot 5 is cut off and the particle of slot 4 moves into
    // slot 2, leaving 6 - 2 = 4.
    const Case cases[] = {
        {"respawn the first hole, drop the last", 4, 4, {1, 3}, 1, 3},
        {"move the last survivor into the hole", 6, 6, {2, 5}, 0, 4},
    };
    for (const Case& c : cases)
    {
        GameObject owner;
        auto* s = new ParticleSystem();
        owner.AttachComponent(s);
        s->maxParticles = c.capacity;
        s->mEmitRate = c.alive;
        s->minLife = s->maxLife = 100;
        s->Initialize();
        // A step of zero emits the particles without using up any life. The rate equals the wanted
        // count, so one update fills the slots.
        s->UpdateParticles(0.0);
        ASSERT_EQ(s->mLiveCount, c.alive);
        for (int i = 0; i < c.alive; ++i)
            s->mParticles.mVelXStart[i] = s->mParticles.mVelXEnd[i] =
                static_cast<float>(i); // marks each particle
        // A life of 0 marks the slot as dead; the next update either reuses or removes it.
        for (int d : c.dying)
            s->mParticles.mLife[d] = 0.0f;
        // The rate is read at each update, so it can change after Initialize.
        s->mEmitRate = c.rate;
        s->UpdateParticles(0.01);
        EXPECT_EQ(s->mLiveCount, c.liveAfter) << c.what;
        EXPECT_EQ(s->mAliveCount, c.liveAfter) << c.what;
        // The living particles must stay packed at the front: a dead one below mLiveCount would be
        // a hole that was left open.
        for (int i = 0; i < s->mLiveCount; ++i)
        {
            EXPECT_GT(s->mParticles.mLife[i], 0.0f) << c.what << " slot " << i;
        }
        s->Shutdown();
    }
    // The survivors of the second case: 0, 1, 4 (moved into 2) and 3.
}

TEST_F(ParticleTest, AgeingFadesColourAndScaleAndNewParticlesAreInvisible)
{
    system->mColorStart = {1, 0, 0, 1};
    system->mColorEnd = {0, 0, 1, 0};
    system->mScaleStart = {10, 20};
    system->mScaleEnd = {30, 60};
    system->minLife = system->maxLife = 1.0f;
    system->mEmitRate = 1;
    // A single particle in all: instance 0 stays the same one throughout, and no replacement
    // appears when it dies.
    system->mMaxEmittedCount = 1;
    system->Initialize();
    system->UpdateParticles(0.25);
    EXPECT_EQ(system->mInstances[0].sx, 0.0f) << "not aged in the update that spawned it";
    system->UpdateParticles(0.25);
    system->UpdateParticles(0.25);
    // The spawning update does not count, so two steps of 0.25 make an age of 0.5, half of its
    // life. The values are midpoints: red from 1 to 0 gives 0.5, the width from 10 to 30 gives 20,
    // the height from 20 to 60 gives 40.
    const ParticleInstance& p = system->mInstances[0];
    EXPECT_NEAR(p.mColor.r, 0.5f, 1e-5f);
    EXPECT_NEAR(p.mColor.b, 0.5f, 1e-5f);
    EXPECT_NEAR(p.mColor.a, 0.5f, 1e-5f);
    EXPECT_NEAR(p.sx, 20.0f, 1e-4f);
    EXPECT_NEAR(p.sy, 40.0f, 1e-4f);
    // This brings the age to 1.0, the whole life, and the particle is removed in the same update.
    system->UpdateParticles(0.5);
    EXPECT_EQ(system->mLiveCount, 0);
    EXPECT_EQ(system->mAliveCount, 0);
}

TEST_F(ParticleTest, VelocitiesArePerFrameAndSlowDownEases)
{
    for (bool slow : {false, true})
    {
        GameObject owner;
        auto* s = new ParticleSystem();
        owner.AttachComponent(s);
        s->XStartVel = {10, 10};
        s->XEndtVel = {0, 0};
        s->Slow_Down = slow;
        s->minLife = s->maxLife = 1.0f;
        s->mEmitRate = 1;
        s->mMaxEmittedCount = 1;
        s->Initialize();
        s->UpdateParticles(0.1);
        // Row 0 is the plain fade from 10 to 0: at age 0.1 the speed is 9, and the particle moves
        // 9 units although the step is just 0.1. With Slow_Down a factor builds up from the
        // remaining life of earlier updates: 8 * 0.9 = 7.2, then 7 * 0.9 * 0.8 = 5.04, then 6 *
        // 0.504 = 3.024.
        const float expected[2][5] = {{9, 8, 7, 6, 5}, {9, 7.2f, 5.04f, 3.024f, 1.512f}};
        // The update that spawned the particle did not move it, so the first distance is measured
        // from the spawn point.
        float x = s->mParticles.mSpawnX[0];
        // The bool picks the row, false being 0 and true being 1.
        for (float v : expected[slow])
        {
            s->UpdateParticles(0.1);
            EXPECT_NEAR(s->mInstances[0].x - x, v, 1e-4f) << "slow " << slow;
            x = s->mInstances[0].x;
        }
        s->Shutdown();
    }
}

TEST_F(ParticleTest, GoToDestinationFollowsAMovingTarget)
{
    Vec2 target{500, 200};
    system->mbGoToDestination = true;
    // The system keeps the pointer and reads through it in each update, so the assignment to
    // target below takes effect. The variable must outlive those updates.
    system->mDestinationTarget = &target;
    // Without distortion the path is a straight line, which makes the positions predictable.
    system->mDistorsionRate = 0;
    system->minLife = system->maxLife = 1.0f;
    system->mEmitRate = 1;
    system->mMaxEmittedCount = 1;
    system->Initialize();
    system->UpdateParticles(0.1);
    system->UpdateParticles(0.4);
    // The position is interpolated from the spawn point by age over life: 0.4 of the way from 100
    // to 500 is 260.
    EXPECT_NEAR(system->mInstances[0].x, 100 + 0.4f * 400, 1e-3f);
    target = {100, 1200};
    // The age becomes 0.89, just short of the end of life. The particle lies on the line from its
    // spawn point to the new target, at 200 + 890 = 1090, rather than on a path continued from
    // where it was.
    system->UpdateParticles(0.49);
    EXPECT_NEAR(system->mInstances[0].y, 200 + 0.89f * 1000, 1e-2f);
}

TEST_F(ParticleTest, DepthFollowsTheOwnerOnlyWhenAskedTo)
{
    for (bool copyOnInit : {false, true})
    {
        GameObject owner;
        owner.mPosition = {0, 100};
        auto* s = new ParticleSystem();
        owner.AttachComponent(s);
        s->mUseEmitterDepth = true;
        s->mbCopyDepthOnInit = copyOnInit;
        s->SortingPos = 5;
        s->mDepthOffset = 1;
        s->minLife = s->maxLife = 10.0f;
        s->mEmitRate = 1;
        s->mMaxEmittedCount = 1;
        s->Initialize();
        s->UpdateParticles(0.1);
        // The owner's y of 100 plus SortingPos 5 plus mDepthOffset 1.
        EXPECT_EQ(s->mInstances[0].z, 106.0f);
        owner.mPosition.y = 300;
        s->UpdateParticles(0.1);
        // With the copy flag the depth keeps the owner's earlier y; without it the new y of 300
        // counts at once, even for particles already alive.
        EXPECT_EQ(s->mInstances[0].z, copyOnInit ? 106.0f : 306.0f);
        s->Shutdown();
    }
}

namespace
{
// A two-link chain. Names are stored as arrays of 30 character codes padded with zeros. The first
// link sets the shape details and leaves out mbRenderAlphaBlendend, whose value for an absent key
// is checked below; the second has just the required numbers and a name.
nlohmann::json ChainRecord()
{
    return nlohmann::json::parse(R"({
        "_type": "ParticleSystem", "mEmitRate": 3, "minLife": 0.5, "maxLife": 1.5,
        "name": [70,105,114,101,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],
        "mDestination": {"x": 7, "y": 8}, "mbGoToDestination": true, "mRadius": 12, "mFillShape": true,
        "mFrame": {"x": 1, "y": 2}, "mShape": 5, "maxParticles": 64,
        "NextPartSystem": {"_type": "ParticleSystem", "mEmitRate": 9, "minLife": 1, "maxLife": 2,
            "name": [83,109,111,107,101,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}
    })");
}
} // namespace

TEST_F(ParticleTest, RecordRoundTripKeepsEveryKeyedFieldAndTheChain)
{
    system->FromJson(ChainRecord());
    ASSERT_NE(system->NextPartSystem, nullptr);
    EXPECT_EQ(system->mName, "Fire");
    EXPECT_EQ(system->NextPartSystem->mName, "Smoke");
    EXPECT_EQ(system->NextPartSystem->mPrevPartSystem, system);
    EXPECT_TRUE(system->mbRenderAlphaBlendend) << "absent reads as additive";
    // A new system starts with the opposite value, so reading a record has to set this flag even
    // when the key is absent.
    EXPECT_FALSE(ParticleSystem().mbRenderAlphaBlendend);

    nlohmann::json written;
    system->ToJson(written);
    EXPECT_EQ(written["name"][0], 70);
    // The whole buffer is written, not just the used characters, because reading needs all 30
    // entries.
    EXPECT_EQ(written["name"].size(), 30u);
    EXPECT_EQ(written["_type"], "ParticleSystem");

    GameObject other;
    auto* copy = new ParticleSystem();
    other.AttachComponent(copy);
    copy->FromJson(written);
    nlohmann::json again;
    copy->ToJson(again);
    // Comparing the two records covers each written key at once. The checks after it look at the
    // values in memory, which a key dropped by both reading and writing would not reveal.
    EXPECT_EQ(again, written);
    EXPECT_EQ(copy->mDestination, (Vec2{7, 8}));
    EXPECT_TRUE(copy->mbGoToDestination);
    EXPECT_EQ(copy->NextPartSystem->mEmitRate, 9);
}

TEST_F(ParticleTest, RecordReadingRulesAndFaults)
{
    // Returns a fresh record with just the required keys, so each block below tests the one thing
    // it adds.
    auto base = []
    {
        nlohmann::json r = {{"mEmitRate", 1}, {"minLife", 1}, {"maxLife", 2}};
        return r;
    };
    {
        // Without "mRadius" the shape details are not read.
        nlohmann::json r = base();
        r["mFillShape"] = true;
        r["mFrame"] = {{"x", 3}, {"y", 4}};
        ParticleSystem s;
        s.FromJson(r);
        EXPECT_FALSE(s.mFillShape);
        EXPECT_EQ(s.mFrame, Vec2{});
    }
    {
        nlohmann::json r = base();
        // Once XStartVel is present XEndtVel is read as well. Missing, it comes back as null, and
        // taking a number from null raises the error checked below, not one about an unknown key.
        r["XStartVel"] = {{"x", 1}, {"y", 2}};
        ParticleSystem s;
        try
        {
            s.FromJson(r);
            ADD_FAILURE() << "missing XEndtVel must raise";
        }
        catch (const nlohmann::json::type_error& e)
        {
            EXPECT_NE(std::string(e.what()).find("type must be number, but is null"), std::string::npos);
        }
    }
    {
        // A short name array is out of range; a long one ignores the rest.
        nlohmann::json r = base();
        // One entry short: the read of index 29 fails.
        r["name"] = std::vector<int>(29, 65);
        ParticleSystem s;
        EXPECT_THROW(s.FromJson(r), nlohmann::json::out_of_range);
        // A name code beyond int's range is refused, not cast.
        r["name"] = nlohmann::json(std::vector<int>(30, 0));
        r["name"][4] = 1.0888888888888889e49;
        ParticleSystem u;
        EXPECT_THROW(u.FromJson(r), nlohmann::json::out_of_range);
        r["name"] = std::vector<int>(31, 65);
        ParticleSystem t;
        t.FromJson(r);
        // A full buffer keeps its terminator: 29 characters at most.
        EXPECT_EQ(t.mName, std::string(29, 'A'));
        EXPECT_EQ(t.mNameBuffer[29], '\0');
    }
    {
        nlohmann::json r = base();
        std::vector<int> name(30, 0);
        // A code above 127 does not fit a signed character: 233 is stored as 233 - 256 = -23 and
        // is written back like that.
        name[0] = 233;
        r["name"] = name;
        ParticleSystem s;
        s.FromJson(r);
        nlohmann::json out;
        s.ToJson(out);
        EXPECT_EQ(out["name"][0], -23);
    }
    struct Clamp
    {
        int file, kept;
    };
    // The capacity is held between 0 and 262144 on reading, which bounds the buffers Initialize
    // creates from it; the limit itself is still allowed.
    for (Clamp c : {Clamp{-5, 0}, Clamp{100, 100}, Clamp{262144, 262144}, Clamp{10000000, 262144}})
    {
        nlohmann::json r = base();
        r["maxParticles"] = c.file;
        ParticleSystem s;
        s.FromJson(r);
        EXPECT_EQ(s.maxParticles, c.kept) << c.file;
    }
}

TEST_F(ParticleTest, ARecordFailingAfterItsNextLinkFreesTheChainWithTheSystem)
{
    // The object reader deletes a half-read component without shutting it down; the leak check of the
    // sanitizer run sees a chain left behind.
    const char* records[] = {
        R"({"mEmitRate": 1, "minLife": 1, "maxLife": 2, "NextPartSystem": {"mEmitRatg": 4, "minLife": 1,
            "maxLife": 2}})",
        R"({"mEmitRate": 1, "minLife": 1, "maxLife": 2, "name": 5,
            "NextPartSystem": {"mEmitRate": 4, "minLife": 1, "maxLife": 2}})",
        R"({"mEmitRate": 1, "minLife": 1, "maxLife": 2, "NextPartSystem": {"mEmitRate": 4, "minLife": 1,
            "maxLife": 2, "NextPartSystem": {"mEmitRate": 4, "minLife": 1, "maxLife": 2, "mRadius": "x"}}})",
    };
    // The failures lie in the next link, in the first system after its link was read, and two
    // links down. In the second text the name stands before the link, yet the link is there when
    // the name fails, so the order of reading is set by the code and not by the text.
    for (const char* text : records)
    {
        // Neither attached nor initialised, so deleting it is the only thing that can free the
        // links.
        auto* read = new ParticleSystem();
        EXPECT_THROW(read->FromJson(nlohmann::json::parse(text)), nlohmann::json::exception) << text;
        // A link is hung into the chain before its own record is read, which is why it can be
        // reached and freed after the error.
        EXPECT_NE(read->NextPartSystem, nullptr) << text;
        delete read;
    }
}

TEST_F(ParticleTest, ChainInitialisesRegistersQueuesAndShutsDownTogether)
{
    ParticleManager* manager = *ParticleManager::GetInstance();
    // Taken before Initialize, because a system enters the manager's list there and not when it is
    // constructed.
    const size_t before = manager->mSystems.size();
    system->FromJson(ChainRecord());
    // Called on the last link, so the new system becomes the third.
    system->NextPartSystem->AddLink("Fire");
    system->Initialize();
    EXPECT_EQ(manager->mSystems.size(), before + 3);
    ParticleSystem* second = system->NextPartSystem;
    ParticleSystem* third = second->NextPartSystem;
    // Later links are not components of the object, but they must know it as their owner.
    EXPECT_EQ(third->GetOwner(), &object);
    // AddLink puts the given text into mNameBuffer, while mName keeps its starting value.
    EXPECT_EQ(third->mName, "New System");
    EXPECT_STREQ(third->mNameBuffer, "Fire");
    EXPECT_EQ(system->FindByName("Fire"), system);
    EXPECT_EQ(system->FindByName("Smoke"), second);
    // The search distinguishes upper and lower case.
    EXPECT_EQ(system->FindByName("smoke"), nullptr);

    // The editor draws every registered link: the chain still goes to the queue once.
    for (ParticleSystem* link : {system, second, third})
        link->Draw();
    // If each link queued itself and those after it, there would be 3 + 2 + 1 = 6 entries. The
    // order in the queue is the order of the chain.
    ASSERT_EQ(manager->mDrawQueue.size(), 3u);
    EXPECT_EQ(manager->mDrawQueue[0], system);
    EXPECT_EQ(manager->mDrawQueue[2], third);

    // Frees the links after the first, so second and third must not be used from here on. The draw
    // queue holds plain pointers and therefore has to lose its entries in the same call.
    system->Shutdown();
    EXPECT_EQ(manager->mSystems.size(), before);
    EXPECT_EQ(system->NextPartSystem, nullptr);
    EXPECT_TRUE(manager->mDrawQueue.empty());
}

TEST_F(ParticleTest, CloneAndCopyRebuildTheChain)
{
    ParticleManager* manager = *ParticleManager::GetInstance();
    system->FromJson(ChainRecord());
    system->Initialize();
    system->UpdateParticles(0.01);

    // No object takes the clone over, so the test owns it.
    std::unique_ptr<ParticleSystem> clone(static_cast<ParticleSystem*>(system->Clone()));
    ASSERT_NE(clone->NextPartSystem, nullptr);
    EXPECT_NE(clone->NextPartSystem, system->NextPartSystem);
    EXPECT_EQ(clone->NextPartSystem->mPrevPartSystem, clone.get());
    EXPECT_EQ(clone->mLiveCount, 0);
    EXPECT_TRUE(clone->mInstances.empty()) << "a copy holds no particles until its Initialize";
    EXPECT_EQ(clone->NextPartSystem->mName, "Smoke");
    // Destroying an uninitialised clone frees nothing of the source.
    delete clone->NextPartSystem;
    // The link was deleted by hand; left in place, the pointer would be freed again together with
    // the clone.
    clone->NextPartSystem = nullptr;
    clone.reset();
    // The source keeps the three particles from its one update at a rate of 3.
    EXPECT_EQ(system->mLiveCount, 3);

    // Copying a system without a chain leaves one link and no stale entry in the manager's list.
    const size_t before = manager->mSystems.size();
    ParticleSystem plain;
    plain.mEmitRate = 42;
    system->CopyFrom(&plain);
    EXPECT_EQ(system->NextPartSystem, nullptr);
    EXPECT_EQ(system->mEmitRate, 42);
    // The dropped link has left the list, while the first link stays registered.
    EXPECT_EQ(manager->mSystems.size(), before - 1);

    // And copying a chain onto it makes initialised links of its own.
    ParticleSystem source;
    source.FromJson(ChainRecord());
    system->CopyFrom(&source);
    ASSERT_NE(system->NextPartSystem, nullptr);
    EXPECT_EQ(system->NextPartSystem->GetOwner(), &object);
    // Copying initialises the new link because the receiver was initialised. The source itself was
    // not, so it adds nothing to the count.
    EXPECT_EQ(manager->mSystems.size(), before);
    // The source lives on the stack, but its next link is on the heap and is freed here.
    source.Shutdown();
    system->Shutdown();
}

// Settings a copy used to drop (sorting, rotation, explosion speed, capacity, texture) come along, and
// Equals looks at every setting down the chain.
TEST_F(ParticleTest, CopyTakesEverySettingAndEqualsLooksDownTheChain)
{
    ParticleSystem source;
    source.FromJson(ChainRecord());
    source.SortingPos = 12.0f;
    source.Rotate_particles = true;
    source.rotation_speed = 0.5f;
    source.explosion_speed = {2.0f, 3.0f};
    source.mParticleTexture = (*ActualResourceManager::GetInstance())->GetResource<Texture>("spark.png");
    // Initialised as a copy's links are, so the next link has the default texture too.
    source.Initialize();
    // The receiver is already initialised, with room for 16 particles, so the copy has to resize
    // its buffers to the source's 64.
    Steady(1, 16);
    EXPECT_FALSE(system->Equals(&source));

    system->CopyFrom(&source);
    EXPECT_TRUE(system->Equals(&source));
    EXPECT_EQ(system->SortingPos, 12.0f);
    EXPECT_TRUE(system->Rotate_particles);
    EXPECT_EQ(system->explosion_speed, (Vec2{2.0f, 3.0f}));
    EXPECT_EQ(system->mParticleTexture, source.mParticleTexture);
    EXPECT_EQ(system->maxParticles, 64);
    EXPECT_EQ(system->mInstances.size(), 64u) << "an initialised copy holds the new capacity at once";
    EXPECT_EQ(system->mName, "Fire");

    using Change = void (*)(ParticleSystem&);
    // The plus turns each lambda into a plain function pointer, giving the list one common type.
    // The changes touch a number, the name buffer and a setting of the next link.
    for (Change change : {+[](ParticleSystem& s) { s.rotation_speed = 1.0f; },
                          +[](ParticleSystem& s) { s.mNameBuffer[0] = 'L'; },
                          +[](ParticleSystem& s) { s.NextPartSystem->mEmitRate = 10; }})
    {
        ParticleSystem other;
        // A fresh copy for each change, so a single setting differs in every comparison.
        other.CopyFrom(&source);
        change(other);
        EXPECT_FALSE(other.Equals(&source));
        other.Shutdown();
    }
    source.Shutdown();
    system->Shutdown();
}

TEST_F(ParticleTest, UpDownExchangeAndDeletingLinks)
{
    system->FromJson(ChainRecord());
    system->Initialize();
    ParticleSystem* second = system->NextPartSystem;
    // The settings change places but the systems do not: both pointers and the links between them
    // stay as they were, so system now carries the second link's name and rate.
    second->ExchangeWith(*system);
    EXPECT_EQ(system->mName, "Smoke");
    EXPECT_EQ(system->mEmitRate, 9);
    EXPECT_EQ(second->mName, "Fire");
    EXPECT_EQ(system->NextPartSystem, second);
    EXPECT_EQ(second->mPrevPartSystem, system);
    // Updating at once runs the exchanged settings in their new places; the first link's capacity
    // of 64 has moved to the second.
    system->UpdateParticles(0.01);

    // Deleting the first link leaves the former second link as the owner's only particle system.
    ParticleManager* manager = *ParticleManager::GetInstance();
    const size_t before = manager->mSystems.size();
    // The first link is the object's component, so its slot in the object must pass to the second
    // link, which also loses its pointer back.
    ParticleSystem::DeleteLink(system);
    ASSERT_EQ(object.mComponents.size(), 1u);
    EXPECT_EQ(object.mComponents[0], second);
    EXPECT_EQ(second->mPrevPartSystem, nullptr);
    EXPECT_EQ(manager->mSystems.size(), before - 1);
    // Moving up must not register the second link again, or it would be in the list twice.
    EXPECT_EQ(std::count(manager->mSystems.begin(), manager->mSystems.end(), second), 1);
    // The old first link has been deleted, so the fixture's pointer has to move on.
    system = second;
}

TEST_F(ParticleTest, InspectorRunsOverAChainWithoutChangingIt)
{
    system->FromJson(ChainRecord());
    system->Initialize();
    ImGuiHarness gui;
    // ImGui keeps state from one frame to the next, so a change that shows only in a later frame
    // is caught too.
    for (int frame = 0; frame < 3; ++frame)
        gui.Frame(
            [&]
            {
                // A closed section would skip its rows, and the test would pass without running
                // them.
                ImGui::SetNextItemOpen(true);
                EXPECT_FALSE(system->Edit());
            });
    EXPECT_EQ(system->mName, "Fire");
    ASSERT_NE(system->NextPartSystem, nullptr);
    EXPECT_EQ(system->NextPartSystem->mName, "Smoke");
}

namespace
{
// The inspector drawn with the first link ("Fire") open; true when Edit reported a change.
bool EditOpen(ImGuiHarness& gui, ParticleSystem& system, ImVec2 mouse, bool down, ImGuiID* hovered = nullptr)
{
    bool changed = false;
    gui.Frame(
        [&]
        {
            // ImGui stores whether a section is open under an id hashed from the current id stack.
            // The pushes below rebuild the stack Edit uses, so that writing 1 opens first the
            // component's section and then that of link 0. If the first link has another name, its
            // section stays closed.
            ImGuiStorage* storage = ImGui::GetStateStorage();
            ImGui::PushID("ParticleSystem");
            storage->SetInt(ImGui::GetID("ParticleSystem"), 1);
            ImGui::PushID("ParticleSystem");
            ImGui::PushID(0);
            storage->SetInt(ImGui::GetID("Fire"), 1);
            ImGui::PopID();
            ImGui::PopID();
            ImGui::PopID();
            changed = system.Edit();
            // The hovered item is known only after the rows have been submitted, so it is read
            // after Edit in the same frame.
            if (hovered != nullptr)
                *hovered = ImGui::GetHoveredID();
        },
        mouse, down);
    return changed;
}

// The id of a row of the first link's section.
ImGuiID RowId(ImGuiHarness& gui, const char* label)
{
    ImGuiID id = 0;
    gui.Frame(
        [&]
        {
            // The same path as when opening the section, plus the section's own name, because the
            // rows are placed inside it. It has to run within a frame, as the ids also depend on
            // the current window.
            ImGui::PushID("ParticleSystem");
            ImGui::PushID("ParticleSystem");
            ImGui::PushID(0);
            ImGui::PushID("Fire");
            id = ImGui::GetID(label);
            // The four pushes must be undone before the frame ends, since ImGui expects a balanced
            // id stack.
            for (int i = 0; i < 4; ++i)
                ImGui::PopID();
        });
    return id;
}
} // namespace

// Every saved setting the hand-drawn rows change counts as an edit, so the editor records its undo step;
// the editor's preview does not.
TEST_F(ParticleTest, InspectorRowsThatChangeSavedSettingsReportTheirEdit)
{
    struct Row
    {
        // The leading space is part of the label and so of the id; without it the row would not be
        // found.
        const char* label;
        // Points to the member the row toggles, so one loop can check different flags.
        bool ParticleSystem::*flag;
        // Whether Edit has to report the click as a change.
        bool counted;
    };
    const Row rows[] = {{" Pause", &ParticleSystem::mbPause, true},
                        {" DrawAlphaBlended", &ParticleSystem::mbRenderAlphaBlendend, true},
                        {" EmitOutline", &ParticleSystem::mbEmitOutline, true},
                        {" EditorActive", &ParticleSystem::mbEditorActive, false}};
    system->FromJson(ChainRecord());
    system->Initialize();
    ImGuiHarness gui;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        const ImGuiID id = RowId(gui, row.label);
        ImVec2 at(-1, -1);
        // Moves the mouse over the panel with the button up until the wanted row reports itself as
        // hovered. The steps of 3 down and 20 across are meant to land inside a row; the first hit
        // ends both loops.
        for (float y = 0; y < 600 && at.x < 0; y += 3)
            for (float x = 12; x < 200 && at.x < 0; x += 20)
            {
                ImGuiID hovered = 0;
                EditOpen(gui, *system, ImVec2(x, y), false, &hovered);
                if (hovered == id)
                    at = ImVec2(x, y);
            }
        // The position is still -1 if the sweep met no such row.
        ASSERT_GE(at.x, 0) << "row not found";
        const bool before = (*system).*row.flag;
        // A click is a press in one frame and a release in the next. The change may be reported in
        // either, so the results are combined.
        bool changed = EditOpen(gui, *system, at, true);
        changed |= EditOpen(gui, *system, at, false);
        // Checked for the uncounted row as well: it proves that the flag was toggled, so the
        // missing report below is not due to a click that went astray.
        EXPECT_NE((*system).*row.flag, before) << "the click reached the row";
        EXPECT_EQ(changed, row.counted);
    }
}
