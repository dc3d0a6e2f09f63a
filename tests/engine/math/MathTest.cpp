/*
 * Checks how the vector and colour types convert to and from JSON, compare and print, and how the
 * two matrix types lay out their elements. The tests share no state: each builds its values, runs
 * one conversion or product and compares the result. The matrix tests read the flat array m by
 * index, so they fix its order as row by row, with the translation in the last column.
 */
#include "math/Color.h"
#include "math/Mat3.h"
#include "math/Mat4.h"
#include "math/Vec2.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>

using nlohmann::json;

TEST(Vec2Json, ReadsNumbersAndBooleansLeniently)
{
    Vec2 v;
    v.FromJson(json::parse(R"({"x": 1, "y": true})"));
    EXPECT_EQ(v, Vec2(1, 1));
    v.FromJson(json::parse(R"({"x": 2.5, "y": -3})"));
    EXPECT_EQ(v, Vec2(2.5f, -3));
}

TEST(Vec2Json, WrongTypeRaisesTheLibraryError)
{
    Vec2 v;
    try
    {
        v.FromJson(json::parse(R"({"x": "1", "y": 0})"));
        FAIL() << "no error";
    }
    catch (const json::type_error& e)
    {
        // Part of the text is matched because the library puts its own prefix, with an error
        // number, in front.
        EXPECT_NE(std::string(e.what()).find("type must be number, but is string"), std::string::npos);
    }
    EXPECT_THROW(v.FromJson(json::parse(R"({"x": 1})")), json::type_error); // missing reads as null
    EXPECT_EQ(v.x, 1.0f); // fields read before keep their value
}

// A value beyond float's range would load as infinity and save as null, which no later load accepts.
TEST(Vec2Json, FloatsBeyondFloatRangeAreRefused)
{
    Vec2 v;
    for (const char* text : {R"({"x": 1e39, "y": 0})", R"({"x": 0, "y": -1e300})"})
        EXPECT_THROW(v.FromJson(json::parse(text)), json::out_of_range) << text;
    v.FromJson(json::parse(R"({"x": 3.4e38, "y": -3.4e38})"));
    // 3.4e38 lies just under the largest float, about 3.4028e38, so it must still load.
    EXPECT_FLOAT_EQ(v.x, 3.4e38f);
}

TEST(Vec2Json, WritesFloatsBesideOtherMembers)
{
    json j = {{"keep", 1}};
    Vec2(0.5f, -3).ToJson(j);
    // The library sorts keys by default and writes a whole float with its decimal, hence -3.0.
    EXPECT_EQ(j.dump(), R"({"keep":1,"x":0.5,"y":-3.0})");
}

TEST(Vec2, ComparisonAndStreamOutput)
{
    EXPECT_FALSE(Vec2(1, 2) != Vec2(1, 2));
    EXPECT_TRUE(Vec2(1, 2) != Vec2(1, 2.0001f));
    std::ostringstream out;
    out << Vec2(2500, -0.5f);
    EXPECT_EQ(out.str(), "{2500, -0.5}");
}

TEST(ColorJson, RoundTrip)
{
    Color c{0.25f, 0.5f, 0.75f, 1.0f};
    json j = json::object();
    c.ToJson(j);
    Color back;
    back.FromJson(j);
    EXPECT_EQ(back, c);
}

TEST(Mat3, FromTransform)
{
    Mat3 m = Mat3::FromTransform({{10, 20}, {2, 3}, 0});
    const float expected[9] = {2, 0, 10, 0, 3, 20, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(m.m[i], expected[i]) << i;

    Mat3 r = Mat3::FromTransform({{7, 0}, {1, 1}, std::numbers::pi_v<float> / 2});
    EXPECT_NEAR(r.m[0], 0, 1e-6);
    // Minus the sine sits in the first row, so a positive angle turns counter-clockwise.
    EXPECT_NEAR(r.m[1], -1, 1e-6);
    EXPECT_NEAR(r.m[2], 7, 1e-6);
}

TEST(Mat4, RotationTranslationScale)
{
    Mat4 r = Mat4::RotationZ(std::numbers::pi_v<float> / 2);
    const float col[4] = {1, 0, 0, 1};
    float out[4];
    for (int row = 0; row < 4; ++row)
    {
        out[row] = 0;
        for (int k = 0; k < 4; ++k)
            out[row] += r.m[row * 4 + k] * col[k];
    }
    EXPECT_NEAR(out[0], 0, 1e-6);
    EXPECT_NEAR(out[1], 1, 1e-6);
    EXPECT_NEAR(out[3], 1, 1e-6);

    // The right factor applies first: a shift of 1, 1, 1 is then scaled to 2, 3, 4. Swapped
    // factors would leave 1, 1, 1.
    Mat4 st = Mat4::Scale({2, 3, 4}) * Mat4::Translation({1, 1, 1});
    EXPECT_FLOAT_EQ(st.m[3], 2);
    EXPECT_FLOAT_EQ(st.m[7], 3);
    EXPECT_FLOAT_EQ(st.m[11], 4);
    EXPECT_FLOAT_EQ(st.m[15], 1);
}
