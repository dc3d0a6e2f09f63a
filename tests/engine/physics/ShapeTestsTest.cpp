/*
 * Runs the pairwise shape tests from tables and checks the contact that each one reports. A row
 * holds two collider shapes with the expected hit, normal, depth and point; the parameterised test
 * finds the function through SelectTest, calls it with and without a contact, and for marked rows
 * calls it again with the shapes swapped. Other tests pin the selection table, the strict
 * point-in-rectangle check and the debug marks of a box met by an ellipse. That last one works on
 * shared state, the DEBUG_LINES switch and the RenderManager singleton, so it rebuilds the manager
 * for each case and puts the switch back at the end.
 */
#include "physics/ShapeTests.h"

#include "Config.h"
#include "GameClass.h"
#include "Singleton.h"
#include "graphics/RenderManager.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <ostream>

namespace
{

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;
constexpr float kEighthTurn = std::numbers::pi_v<float> / 4;
// A square of side 100 at an eighth turn reaches 50 * kRoot2, about 70.7, along the world axes
// instead of 50; the turned-box rows build their depths and points from that.
const float kRoot2 = std::sqrt(2.0f);

// The size is the full width and height, so {100, 100} reaches 50 to each side of the centre. The
// rotation matters when the partner is an OBB: one row turns an AABB by an eighth and expects the
// same contact as from an OBB turned that way.
ColliderShape Aabb(Vec2 centre, Vec2 size, float rotation = 0.0f)
{
    return {CollisionShape::AABB, centre, size, rotation};
}

// The rotation is in radians, and positive turns run from +x toward +y. A quarter turn therefore
// takes the box's own y axis (0, 1) to (-1, 0), which is the normal expected when a circle sits at
// the centre of the turned 100 by 40 box.
ColliderShape Obb(Vec2 centre, Vec2 size, float rotation)
{
    return {CollisionShape::OBB, centre, size, rotation};
}

ColliderShape Circle(Vec2 centre, float radius)
{
    // A shape stores full extents, so the radius is doubled: radius 10 becomes a 20 by 20 size.
    return {CollisionShape::CIRCLE, centre, {2 * radius, 2 * radius}, 0.0f};
}

// The radii lie along the world axes. In a unit direction (dx, dy) the reach is rx * ry / sqrt((ry
// * dx)^2 + (rx * dy)^2). For radii 40 and 20 along (0.6, 0.8) that is 800 / sqrt(144 + 1024),
// about 23.4, the source of the 800 / sqrt(1168) in the rows.
ColliderShape Ellipse(Vec2 centre, float rx, float ry)
{
    return {CollisionShape::ELLIPSE, centre, {2 * rx, 2 * ry}, 0.0f};
}

// One row of the tables. When hit is false, the normal, depth and point are not read and stay
// empty in the rows.
struct PairCase
{
    const char* name;
    ColliderShape a;
    ColliderShape b;
    bool hit;
    // Unit vector pointing from a toward b.
    Vec2 normal;
    // Overlap along the normal. Boxes 100 wide at x 0 and 90 have half widths that sum to 100, so
    // the depth is 100 - 90 = 10. Boxes that just touch are a hit of depth 0, while circles at
    // exactly their reach are a miss. With a circle's centre inside a box, the depth is the
    // distance to the nearest side plus the radius, such as 18 + 10 = 28.
    float depth;
    // Contact point in world coordinates. For two circles it lies on the rim of a: with radius 10
    // at the origin and the normal (0.6, 0.8) it is (6, 8).
    Vec2 point;
    // Mixed-kind tests must give the same contact with the reversed normal when the order is swapped.
    bool swappable = false;
};

// The test framework prints a parameter through this operator, so a failure shows the row's name
// instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const PairCase& c)
{
    return out << c.name;
}

// The normal comes as its own argument because the swapped run expects the row's normal negated,
// while depth and point are still taken from the row.
void ExpectContact(const Contact& got, const PairCase& c, Vec2 normal)
{
    constexpr float tol = 1e-3f;
    EXPECT_NEAR(got.mNormal.x, normal.x, tol);
    EXPECT_NEAR(got.mNormal.y, normal.y, tol);
    // Tighter than the checks on the components: both could be within 1e-3 and the vector still
    // not be of unit length.
    EXPECT_NEAR(got.mNormal.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(got.mDepth, c.depth, tol);
    EXPECT_NEAR(got.mPoint.x, c.point.x, tol);
    EXPECT_NEAR(got.mPoint.y, c.point.y, tol);
}

class PairTest : public ::testing::TestWithParam<PairCase>
{
};

TEST_P(PairTest, ContactFromAToB)
{
    const PairCase& c = GetParam();
    const ShapeTest test = SelectTest(static_cast<int>(c.a.mShape), static_cast<int>(c.b.mShape));
    // Has to stop the test here, since the pointer is called next.
    ASSERT_NE(test, nullptr);

    // Starts with a zero normal and depth; the miss branch relies on this to see that nothing was
    // written.
    Contact contact;
    ASSERT_EQ(test(c.a, c.b, &contact), c.hit);
    // Asking without a contact gives the same answer.
    EXPECT_EQ(test(c.a, c.b, nullptr), c.hit);
    if (!c.hit)
    {
        EXPECT_EQ(contact.mNormal, Vec2()) << "a miss leaves the contact alone";
        EXPECT_EQ(contact.mDepth, 0.0f);
        return;
    }
    ExpectContact(contact, c, c.normal);

    if (c.swappable)
    {
        SCOPED_TRACE("swapped");
        Contact swapped;
        // Calls the function chosen for (a, b) with the arguments reversed, so a mixed-kind
        // function has to work out itself which argument is which.
        ASSERT_TRUE(test(c.b, c.a, &swapped));
        ExpectContact(swapped, c, -c.normal);
    }
}

// clang-format off
const PairCase kPairs[] = {
    {"AabbOverlapOnX", Aabb({0, 0}, {100, 100}), Aabb({90, 20}, {100, 100}), true, {1, 0}, 10, {40, -30}},
    {"AabbTouchingCountsAsHit", Aabb({0, 0}, {100, 100}), Aabb({100, 0}, {100, 100}), true, {1, 0}, 0, {-50, 50}},
    {"AabbApart", Aabb({0, 0}, {100, 100}), Aabb({100.5f, 0}, {100, 100}), false, {}, 0, {}},
    {"AabbFromAbove", Aabb({0, 50}, {100, 100}), Aabb({10, 0}, {60, 100}), true, {0, -1}, 50, {-20, 50}},
    {"AabbTieTakesY", Aabb({0, 0}, {100, 100}), Aabb({60, 60}, {100, 100}), true, {0, 1}, 40, {10, 10}},
    {"AabbCornerOfAInsideB", Aabb({0, 0}, {20, 20}), Aabb({15, 0}, {20, 100}), true, {1, 0}, 5, {10, -10}},

    {"CirclesAtExactReach", Circle({0, 0}, 50), Circle({100, 0}, 50), false, {}, 0, {}},
    {"CirclesOverlap", Circle({0, 0}, 10), Circle({6, 8}, 10), true, {0.6f, 0.8f}, 10, {6, 8}},

    {"CircleInsideBox", Aabb({5, 2}, {100, 40}), Circle({0, 0}, 10), true, {0, -1}, 28, {0, 0}, true},
    {"CircleBesideBox", Aabb({0, 0}, {100, 100}), Circle({60, 0}, 20), true, {1, 0}, 10, {50, 0}, true},
    {"CircleAtBoxCorner", Aabb({0, 0}, {100, 100}), Circle({53, 54}, 10), true, {0.6f, 0.8f}, 5, {50, 50}, true},
    {"CircleOffBoxCorner", Aabb({0, 0}, {100, 100}), Circle({56, 58}, 10), false, {}, 0, {}},
    {"CircleFirstPointsToBox", Circle({0, 0}, 10), Aabb({5, 2}, {100, 40}), true, {0, 1}, 28, {0, 0}},

    {"TurnedBoxesApartDespiteBounds", Obb({0, 0}, {100, 100}, kEighthTurn), Obb({100, 100}, {100, 100}, kEighthTurn),
     false, {}, 0, {}},
    {"ObbTieKeepsFirstAxis", Obb({0, 0}, {100, 100}, 0), Obb({60, 60}, {100, 100}, 0), true, {1, 0}, 40, {10, 10}},
    {"UnturnedObbs", Obb({0, 0}, {100, 100}, 0), Obb({90, 20}, {100, 100}, 0), true, {1, 0}, 10, {40, -30}},
    {"TurnedObbAgainstUnturned", Obb({0, 0}, {100, 100}, kEighthTurn), Obb({100, 0}, {100, 100}, 0), true, {1, 0},
     50 * kRoot2 - 50, {50 * kRoot2, 0}},
    {"AabbTurnsAgainstObb", Aabb({0, 0}, {100, 100}, kEighthTurn), Obb({100, 0}, {100, 100}, 0), true, {1, 0},
     50 * kRoot2 - 50, {50 * kRoot2, 0}},

    {"CircleAgainstTurnedBox", Circle({0, 0}, 10), Obb({20, 0}, {20, 20}, kEighthTurn), true, {1, 0},
     10 - (20 - 10 * kRoot2), {20 - 10 * kRoot2, 0}, true},
    {"CircleShortOfTurnedBox", Circle({0, 0}, 5), Obb({20, 0}, {20, 20}, kEighthTurn), false, {}, 0, {}},

    {"EllipseAboveBox", Aabb({0, 0}, {100, 100}), Ellipse({0, 70}, 40, 30), true, {0, 1}, 10, {0, 50}, true},
    {"EllipseBesideBox", Aabb({0, 0}, {100, 100}), Ellipse({80, 0}, 40, 30), true, {1, 0}, 10, {50, 0}, true},
    {"EllipseAtBoxCorner", Aabb({0, 0}, {100, 100}), Ellipse({56, 58}, 40, 20), true, {0.6f, 0.8f},
     800 / std::sqrt(1168.0f) - 10, {50, 50}, true},
    {"EllipseInsideBox", Aabb({0, 0}, {100, 40}), Ellipse({10, 5}, 8, 6), true, {0, 1}, 21, {10, 5}},
    {"EllipseAboveBoxApart", Aabb({0, 0}, {100, 100}), Ellipse({0, 81}, 40, 30), false, {}, 0, {}},

    {"EllipseBesideTurnedBox", Obb({0, 0}, {100, 100}, kEighthTurn), Ellipse({100, 0}, 40, 20), true, {1, 0},
     40 - (100 - 50 * kRoot2), {50 * kRoot2, 0}, true},
    {"EllipseAboveTurnedBox", Obb({0, 0}, {100, 100}, kEighthTurn), Ellipse({0, 100}, 20, 40), true, {0, 1},
     40 - (100 - 50 * kRoot2), {0, 50 * kRoot2}, true},
    // Its radius toward the box is ry = 20 along the world's y, not the larger one along the box's diagonal.
    {"EllipseKeepsWorldAxesAgainstTurnedBox", Obb({0, 0}, {100, 100}, kEighthTurn), Ellipse({0, 95}, 40, 20), false,
     {}, 0, {}},

    {"EllipsesStacked", Ellipse({0, 0}, 40, 20), Ellipse({0, 50}, 10, 40), true, {0, 1}, 10, {0, 20}},
    {"EllipsesSideBySide", Ellipse({0, 0}, 40, 20), Ellipse({70, 0}, 40, 10), true, {1, 0}, 10, {40, 0}},
    {"EllipsesDiagonal", Ellipse({0, 0}, 40, 20), Ellipse({30, 40}, 30, 30), true, {0.6f, 0.8f},
     800 / std::sqrt(1168.0f) + 30 - 50, Vec2{0.6f, 0.8f} * (800 / std::sqrt(1168.0f))},
    {"EllipsesApart", Ellipse({0, 0}, 40, 20), Ellipse({0, 60.5f}, 10, 40), false, {}, 0, {}},

    {"CircleBelowEllipse", Circle({0, 0}, 10), Ellipse({0, 35}, 40, 30), true, {0, 1}, 5, {0, 10}, true},
    {"CircleBesideEllipse", Circle({0, 0}, 10), Ellipse({45, 0}, 40, 30), true, {1, 0}, 5, {10, 0}, true},
    {"CircleShortOfEllipse", Circle({0, 0}, 10), Ellipse({0, 40.5f}, 40, 30), false, {}, 0, {}},
};

// Where the direction is undefined the tests still give a unit normal, up or toward the positive side, and a
// depth that separates the shapes along it.
const PairCase kCoincident[] = {
    {"CircleCircle", Circle({0, 0}, 10), Circle({0, 0}, 5), true, {0, 1}, 15, {0, 10}},
    {"EllipseEllipse", Ellipse({0, 0}, 40, 20), Ellipse({0, 0}, 10, 30), true, {0, 1}, 50, {0, 20}},
    {"CircleEllipse", Circle({0, 0}, 10), Ellipse({0, 0}, 40, 30), true, {0, 1}, 40, {0, 10}},
    {"EllipseCircle", Ellipse({0, 0}, 40, 30), Circle({0, 0}, 10), true, {0, 1}, 40, {0, -10}},
    {"CircleOnBoxCentreLine", Aabb({0, 0}, {100, 40}), Circle({10, 0}, 5), true, {0, 1}, 25, {10, 0}},
    {"CircleAtNarrowBoxCentre", Aabb({0, 0}, {40, 100}), Circle({0, 0}, 5), true, {1, 0}, 25, {0, 0}},
    {"EllipseAtBoxCentre", Aabb({0, 0}, {100, 40}), Ellipse({0, 0}, 8, 6), true, {0, 1}, 26, {0, 0}},
    {"CircleAtTurnedBoxCentre", Obb({3, 4}, {100, 40}, kQuarterTurn), Circle({3, 4}, 5), true, {-1, 0}, 25, {3, 4}},
    {"EllipseAtTurnedBoxCentre", Obb({3, 4}, {100, 40}, kQuarterTurn), Ellipse({3, 4}, 8, 6), true, {-1, 0}, 26,
     {3, 4}},
};
// clang-format on

std::string CaseName(const ::testing::TestParamInfo<PairCase>& info)
{
    // The name becomes part of the test's name, so it must be unique within its table and hold
    // only letters, digits and underscores.
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Pairs, PairTest, ::testing::ValuesIn(kPairs), CaseName);
// A second prefix over the same test body, so both tables go through the same checks and the
// degenerate rows can be filtered on their own.
INSTANTIATE_TEST_SUITE_P(CoincidentCentres, PairTest, ::testing::ValuesIn(kCoincident), CaseName);

TEST(SelectTest, PicksTheTestForEveryPairOfShapes)
{
    // The table is symmetric: a mixed pair gets the same function in either order. An AABB against
    // an OBB goes to the general TestObbObb, because one turned box is enough to rule out the
    // axis-aligned test.
    const ShapeTest expected[4][4] = {
        {TestAabbAabb, TestAabbCircle, TestAabbEllipse, TestObbObb},
        {TestAabbCircle, TestCircleCircle, TestCircleEllipse, TestCircleObb},
        {TestAabbEllipse, TestCircleEllipse, TestEllipseEllipse, TestObbEllipse},
        {TestObbObb, TestCircleObb, TestObbEllipse, TestObbObb},
    };
    // Shape codes start at 1, hence the minus one when indexing the table.
    for (int a = 1; a <= 4; ++a)
        for (int b = 1; b <= 4; ++b)
            EXPECT_EQ(SelectTest(a, b), expected[a - 1][b - 1]) << a << ", " << b;
}

TEST(SelectTest, RejectsCodesOutsideOneToFour)
{
    // Every pair has at least one code out of range, and some, such as {4, 8}, also have a good
    // one that must not hide it. INT_MAX and INT_MIN catch a lookup that does arithmetic on the
    // codes before checking their range.
    const int pairs[][2] = {{0, 1},  {1, 0}, {0, 0},       {5, 1},      {4, 8},
                            {-1, 2}, {7, 7}, {INT_MAX, 1}, {2, INT_MIN}};
    for (const auto& p : pairs)
        EXPECT_EQ(SelectTest(p[0], p[1]), nullptr) << p[0] << ", " << p[1];
}

// Strict means that a point on the border is outside: x = 10 on a box 20 wide gives false.
TEST(PointInRotatedRect, StrictInsideTurnedAndUnturned)
{
    struct Case
    {
        Vec2 point;
        Vec2 centre;
        Vec2 size;
        float angle;
        bool inside;
    };
    // A quarter turn makes the 20 by 100 box 100 wide and 20 high, so (0, 40) passes from inside
    // (40 < 50) to outside (40 > 10). At an eighth turn the 100 square has a corner at y of about
    // 70.7, which puts 60 inside and 75 outside. The border points use angle 0, so no rounding
    // from a rotation can tip them.
    const Case cases[] = {
        {{0, 40}, {0, 0}, {20, 100}, 0, true},
        {{0, 40}, {0, 0}, {20, 100}, kQuarterTurn, false},
        {{10, 0}, {0, 0}, {20, 100}, 0, false}, // on the border
        {{0, -50}, {0, 0}, {20, 100}, 0, false},
        {{109.9f, 249.9f}, {100, 200}, {20, 100}, 0, true},
        {{0, 60}, {0, 0}, {100, 100}, kEighthTurn, true}, // inside the corner that the turn brings up
        {{0, 75}, {0, 0}, {100, 100}, kEighthTurn, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointInRotatedRect(c.point, c.centre, c.size.x, c.size.y, c.angle), c.inside)
            << c.point << " in " << c.centre << " " << c.size << " at " << c.angle;
}

// A box met by an ellipse marks its point nearest the ellipse centre, in world coordinates, while debug lines
// are shown; hidden, nothing is queued, since the collision pass runs these every frame.
TEST(ShapeDebugMarks, BoxAgainstEllipseMarksTheNearestBoxPoint)
{
    struct Case
    {
        const char* name;
        ShapeTest test;
        // Passed as the first argument, with the next field as the second; the "ellipse first" row
        // deliberately puts the ellipse here.
        ColliderShape box;
        ColliderShape ellipse;
        bool shown;
        Vec2 mark;
    };
    const Case cases[] = {
        {"aabb", TestAabbEllipse, Aabb({0, 0}, {100, 100}), Ellipse({0, 70}, 40, 30), true, {0, 50}},
        {"turned box",
         TestObbEllipse,
         Obb({10, 20}, {100, 40}, kQuarterTurn),
         Ellipse({10, 100}, 8, 6),
         true,
         {10, 70}},
        {"ellipse first", TestAabbEllipse, Ellipse({0, 70}, 40, 30), Aabb({0, 0}, {100, 100}), true, {0, 50}},
        {"hidden",
         TestObbEllipse,
         Obb({10, 20}, {100, 40}, kQuarterTurn),
         Ellipse({10, 100}, 8, 6),
         false,
         {}},
    };
    const bool debugLines = DEBUG_LINES;
    ASSERT_FALSE((*GameClass::GetInstance())->mbEditorMode);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new manager for each case starts with an empty line queue, so the counts below belong
        // to this case alone. The reference has to be fetched after this call, as the old object
        // is gone.
        DestroySingleton<RenderManager>();
        RenderManager& render = **RenderManager::GetInstance();
        DEBUG_LINES = c.shown;
        Contact contact{};
        // The result is not checked, because the mark does not depend on a hit. The turned box
        // reaches up to y = 20 + 50 = 70 and the ellipse at y = 100 is only 6 high from its
        // centre, so they are apart, yet the mark at (10, 70) is still expected.
        c.test(c.box, c.ellipse, &contact);
        if (!c.shown)
        {
            EXPECT_EQ(render.mDebugLineCount, 0u);
            continue;
        }
        // The mark is a ring of ten lines. The loop below reads all ten, so a wrong count has to
        // end the test first.
        ASSERT_EQ(render.mDebugLineCount, 10u);
        // The start points are spread evenly round the ring, so their average, a tenth of each
        // summed, is its centre.
        Vec2 centre{};
        for (unsigned i = 0; i < 10; ++i)
            centre = centre + Vec2{render.mDebugLines[i].mStart.mPosition.x,
                                   render.mDebugLines[i].mStart.mPosition.y} *
                                  0.1f;
        EXPECT_NEAR(centre.x, c.mark.x, 1e-3f);
        EXPECT_NEAR(centre.y, c.mark.y, 1e-3f);
        const DebugLine& first = render.mDebugLines[0];
        const Vec2 rim{first.mStart.mPosition.x - c.mark.x, first.mStart.mPosition.y - c.mark.y};
        EXPECT_NEAR(rim.Length(), 10.0f, 1e-3f) << "diameter 20";
        EXPECT_EQ(first.mStart.mColor, (Color{1.0f, 1.0f, 0.0f, 1.0f}));
    }
    DEBUG_LINES = debugLines;
    // Drops the lines queued by the last case, so later tests do not find them.
    DestroySingleton<RenderManager>();
}
} // namespace
