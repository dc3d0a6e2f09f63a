/*
 * Exercises the parts of rendering that need no OpenGL context: camera matrices, blend factors,
 * the debug line queue, registration of drawables by space, and level properties read from JSON.
 * Most of this state sits in singletons and globals, so the fixture resets it before and after
 * each test, and a test can then inspect the manager's fields from a known start. Registration
 * depends on a lookup from space name to space, which has to be installed before a sprite is
 * initialised.
 */
#include "graphics/RenderManager.h"

#include "Config.h"
#include "GameObject.h"
#include "graphics/Camera.h"
#include "graphics/RenderProperties.h"
#include "graphics/Sprite.h"
#include "level/space/Space.h"

#include <GL/glew.h>
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
// Transforms the point (x, y, 0, 1) by a row-major matrix. The third column drops out because z is
// 0, and the fourth holds the translation; w is not computed, which is enough for matrices without
// perspective.
Vec3 Apply(const Mat4& m, float x, float y)
{
    return {m.m[0] * x + m.m[1] * y + m.m[3], m.m[4] * x + m.m[5] * y + m.m[7],
            m.m[8] * x + m.m[9] * y + m.m[11]};
}

// A fresh manager per test; the singleton itself lives on.
class RenderManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        DestroySingleton<RenderManager>();
        RenderProperties::Get() = RenderProperties();
        DestroySingleton<Camera>();
        SetLevelSpaceLookup(nullptr);
    }
    RenderManager& Render() { return **RenderManager::GetInstance(); }
};

TEST_F(RenderManagerTest, CameraMatricesMapTheViewRectangleOntoNdcAndBack)
{
    Camera& camera = **Camera::GetInstance();
    camera.mPosition = {100, 50};
    camera.mSize = {1920, 1080};
    // The top right corner of the view is the centre plus half the size: 100 + 960 = 1060 and 50 +
    // 540 = 590.
    const Vec3 ndc = Apply(camera.GetWorldToNDC(), 1060, 590);
    EXPECT_NEAR(ndc.x, 1.0f, 1e-5f);
    EXPECT_NEAR(ndc.y, 1.0f, 1e-5f);
    const Vec3 world = Apply(camera.GetNDCToWorld(), 1, 1);
    EXPECT_NEAR(world.x, 1060.0f, 1e-3f);
    EXPECT_NEAR(world.y, 590.0f, 1e-3f);
    EXPECT_EQ(world.z, 0.0f);

    // A quarter turn: the point above the centre appears on the right.
    camera.mRotation = static_cast<float>(M_PI / 2);
    const Vec3 turned = Apply(camera.GetWorldToNDC(), 100, 50 + 540);
    // The 540 units that pointed up now lie along the 960 unit half width, so x is 540 / 960 =
    // 0.5625.
    EXPECT_NEAR(turned.x, 540.0f * 2 / 1920, 1e-5f);
    EXPECT_NEAR(turned.y, 0.0f, 1e-5f);
}

TEST_F(RenderManagerTest, BlendModesNormalAddMult)
{
    struct Case
    {
        int mMode;
        unsigned mSrc;
        unsigned mDst;
    };
    const Case cases[] = {
        {0, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, {1, GL_ONE, GL_ONE}, {2, GL_DST_COLOR, GL_ZERO}};
    for (const Case& c : cases)
    {
        BlendFactors f;
        ASSERT_TRUE(BlendModeFactors(c.mMode, f)) << c.mMode;
        EXPECT_EQ(f.mEquation, static_cast<unsigned>(GL_FUNC_ADD));
        EXPECT_EQ(f.mSrc, c.mSrc) << c.mMode;
        EXPECT_EQ(f.mDst, c.mDst) << c.mMode;
    }
    // Distinct start values show that a rejected mode leaves the caller's factors as they were.
    BlendFactors untouched{1, 2, 3};
    EXPECT_FALSE(BlendModeFactors(3, untouched));
    EXPECT_FALSE(BlendModeFactors(-1, untouched));
    EXPECT_EQ(untouched.mSrc, 2u);
    // Without a valid mode SetBlendMode reaches no GL call and remembers nothing.
    Render().SetBlendMode(3);
    EXPECT_EQ(Render().mBlendSrc, 0u);
}

struct Line
{
    Vec2 mFrom;
    Vec2 mTo;
};

// The count is asserted first because a failed ASSERT leaves this helper before the loop can index
// past the queued lines.
void ExpectLines(const RenderManager& render, const std::vector<Line>& lines)
{
    ASSERT_EQ(render.mDebugLineCount, lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const DebugLine& got = render.mDebugLines[i];
        EXPECT_NEAR(got.mStart.mPosition.x, lines[i].mFrom.x, 1e-5f) << i;
        EXPECT_NEAR(got.mStart.mPosition.y, lines[i].mFrom.y, 1e-5f) << i;
        EXPECT_NEAR(got.mEnd.mPosition.x, lines[i].mTo.x, 1e-5f) << i;
        EXPECT_NEAR(got.mEnd.mPosition.y, lines[i].mTo.y, 1e-5f) << i;
    }
}

TEST_F(RenderManagerTest, CirclesRunClockwiseFromTheTopAndClampTheirFraction)
{
    struct Case
    {
        float mFraction;
        int mSegments;
        std::size_t mLines;
    };
    const std::vector<Line> full = {
        {{0, 1}, {1, 0}}, {{1, 0}, {0, -1}}, {{0, -1}, {-1, 0}}, {{-1, 0}, {0, 1}}};
    // The size 2 is a diameter, so the points lie at distance 1. Lines drawn are the fraction of
    // the segments without a partial one: 0.3 of 4 is 1.2 and gives 1. A fraction of 7 acts as 1,
    // -1 as 0, and zero segments draw nothing.
    const Case cases[] = {{1.0f, 4, 4}, {0.5f, 4, 2},  {0.3f, 4, 1},
                          {7.0f, 4, 4}, {-1.0f, 4, 0}, {1.0f, 0, 0}};
    for (const Case& c : cases)
    {
        // Empties the queue between cases; the manager is fetched again afterwards because Reset
        // destroys the old one.
        Reset();
        RenderManager& render = Render();
        const Color red{1, 0, 0, 1};
        render.DrawCircle({0, 0}, 2, c.mSegments, red, c.mFraction);
        SCOPED_TRACE(c.mFraction);
        ExpectLines(render, std::vector<Line>(full.begin(), full.begin() + c.mLines));
        if (c.mLines > 0)
        {
            EXPECT_EQ(render.mDebugLines[0].mStart.mColor, red);
        }
    }
}

TEST_F(RenderManagerTest, RectanglesAndTheQueueLimit)
{
    RenderManager& render = Render();
    // A 4 by 2 rectangle turned by a quarter reaches 1 to each side and 2 up and down. Comparing
    // absolute values leaves the corner order open.
    render.DrawRotatedRect({0, 0}, static_cast<float>(M_PI / 2), 4, 2, {1, 1, 1, 1});
    ASSERT_EQ(render.mDebugLineCount, 4u);
    for (const DebugLine& line : render.mDebugLines)
    {
        EXPECT_NEAR(std::fabs(line.mStart.mPosition.x), 1.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(line.mStart.mPosition.y), 2.0f, 1e-5f);
    }
    render.DrawRect({10, 10}, {4, 2}, {1, 1, 1, 1});
    // The position is the centre, so the first line starts at the lower left corner: 10 - 2 = 8
    // and 10 - 1 = 9.
    EXPECT_EQ(render.mDebugLines[4].mStart.mPosition.x, 8.0f);
    EXPECT_EQ(render.mDebugLines[4].mStart.mPosition.y, 9.0f);

    // Outside the editor with DEBUG_LINES clear a flush draws nothing and keeps the queue.
    DEBUG_LINES = false;
    while (render.mDebugLineCount < RenderManager::kMaxDebugLines)
        render.AddDebugLine({0, 0}, {1, 1}, {1, 1, 1, 1});
    // The queue is full at this point and stays full through the flush, so the line added next has
    // to be dropped, not stored past the limit.
    render.FlushDebugLines(Mat4::Identity());
    render.AddDebugLine({0, 0}, {1, 1}, {1, 1, 1, 1});
    EXPECT_EQ(render.mDebugLineCount, RenderManager::kMaxDebugLines);
    EXPECT_EQ(render.mDebugLines.size(), RenderManager::kMaxDebugLines);
}

// LookUp receives just a name, so the test hands it the space through this pointer.
Space* gSpace = nullptr;
Space* LookUp(const std::string& name)
{
    return gSpace != nullptr && gSpace->mSpaceName == name ? gSpace : nullptr;
}

TEST_F(RenderManagerTest, RenderablesLeaveBySpaceTheyJoinedAndGoWithTheirSpace)
{
    Space world("World");
    gSpace = &world;
    SetLevelSpaceLookup(LookUp);
    RenderManager& render = Render();

    GameObject object;
    object.mSceneSpace = "World";
    object.mPosition = {0, 500};
    auto* sprite = new Sprite();
    object.AttachComponent(sprite);
    sprite->Initialize();
    ASSERT_EQ(render.mRenderables[&world].size(), 1u);
    EXPECT_EQ(render.mMaxHeight, 500.0f);
    // Initialising again does not register twice.
    sprite->Initialize();
    EXPECT_EQ(render.mRenderables[&world].size(), 1u);

    // The owner moves to another space name: leaving still finds the entry it made.
    object.mSceneSpace = "Elsewhere";
    // The sprite leaves through the space recorded when it registered. Looking the name up again
    // would give null here and leave a stale pointer in the list.
    sprite->Shutdown();
    EXPECT_TRUE(render.mRenderables[&world].empty());

    object.mSceneSpace = "World";
    sprite->Initialize();
    render.QueueSorted(&world, sprite);
    render.ForgetSpace(&world);
    // Uses count because operator[] would insert an empty entry for the key and hide whether the
    // space was really removed.
    EXPECT_EQ(render.mRenderables.count(&world), 0u);
    EXPECT_EQ(render.mSortQueue.count(&world), 0u);

    // A clone is registered nowhere until its own Initialize.
    std::unique_ptr<IComp> clone(sprite->Clone());
    EXPECT_EQ(static_cast<Sprite*>(clone.get())->mRegisteredSpace, nullptr);
    // The space is a local of this test, so the global must not keep pointing at it.
    gSpace = nullptr;
}

TEST_F(RenderManagerTest, MaxHeightGrowsOnlyPastItsAbsoluteValue)
{
    RenderManager& render = Render();
    // The new height is compared as it stands with the absolute value of the stored one. So -800
    // does not replace 500, and 500 does not replace -600, since 500 is below 600.
    render.RaiseMaxHeight(500);
    render.RaiseMaxHeight(-800);
    EXPECT_EQ(render.mMaxHeight, 500.0f);
    render.mMaxHeight = -600;
    render.RaiseMaxHeight(500);
    EXPECT_EQ(render.mMaxHeight, -600.0f);
}
} // namespace

namespace
{
TEST_F(RenderManagerTest, LevelPropertiesFromJson)
{
    using nlohmann::json;
    const Color levelDefault{0.157f, 0.132f, 0.132f, 0.176f};
    // Differs from zero so that a position or scale left alone can be told from one that was
    // cleared.
    const Vec2 before{7, 8};
    struct Case
    {
        const char* mName;
        json mProps;
        Color mShadow;
        Vec2 mPosition;
        Vec2 mScale;
    };
    // Absent keys and a value that is not an object leave the camera fields untouched without
    // throwing. Numbers may be integers, and a boolean counts as 0 or 1, so b = true becomes 1.
    // The nested braces become JSON objects because each inner pair starts with a string.
    const Case cases[] = {
        {"empty", json::object(), levelDefault, before, before},
        {"not an object", json(5), levelDefault, before, before},
        {"all keys, integers and booleans",
         {{"mGeneralShadowColor", {{"r", 1}, {"g", 0}, {"b", true}, {"a", 0.5}}},
          {"CameraPosition", {{"x", -10}, {"y", 20}}},
          {"CameraScale", {{"x", 1920}, {"y", 1080}}}},
         {1, 0, 1, 0.5f},
         {-10, 20},
         {1920, 1080}},
    };
    for (const Case& c : cases)
    {
        RenderProperties props;
        props.mCameraPosition = before;
        props.mCameraScale = before;
        props.PropertiesFromJson(c.mProps);
        EXPECT_EQ(props.mGeneralShadowColor, c.mShadow) << c.mName;
        EXPECT_EQ(props.mCameraPosition, c.mPosition) << c.mName;
        EXPECT_EQ(props.mCameraScale, c.mScale) << c.mName;
    }
    RenderProperties props;
    // Text is not converted to a number: the JSON library throws, and the exception reaches the
    // caller.
    EXPECT_THROW(props.PropertiesFromJson({{"CameraScale", {{"x", "wide"}, {"y", 1}}}}), json::type_error);
}
} // namespace
