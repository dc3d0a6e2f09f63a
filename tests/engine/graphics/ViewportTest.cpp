/*
 * Checks the conversion of a centre-based viewport to window pixels, and its record format.
 */
#include "graphics/Viewport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

TEST(Viewport, PixelsAreCentreBasedAndTruncated)
{
    struct Case
    {
        Viewport vp;
        Viewport::Pixels expected;
    };
    // The left edge is 800 + 10.7 - 100.9 / 2 = 760.25, cut to 760. In the last case -100.5
    // becomes -100, not -101: truncation goes towards zero.
    const Case cases[] = {
        {{{0, 0}, {1600, 900}}, {0, 0, 1600, 900}},
        {{{-400, 0}, {800, 900}}, {0, 0, 800, 900}},
        {{{10.7f, -0.5f}, {100.9f, 50.2f}}, {760, 424, 100, 50}},
        {{{-850.5f, 0}, {100, 900}}, {-100, 0, 100, 900}},
    };
    for (const Case& c : cases)
    {
        const Viewport::Pixels p = c.vp.ToPixels(1600, 900);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
        EXPECT_EQ(p.w, c.expected.w);
        EXPECT_EQ(p.h, c.expected.h);
    }
}

TEST(Viewport, JsonRoundTripAndTypeErrors)
{
    // These values are exact in binary, so text and numbers can be compared without a tolerance.
    const Viewport vp{{0.25f, -1}, {1, 0.5f}};
    nlohmann::json j;
    vp.ToJson(j);
    EXPECT_EQ(j.dump(), R"({"mDimensions":{"x":1.0,"y":0.5},"mPos":{"x":0.25,"y":-1.0}})");
    Viewport read;
    read.FromJson(j);
    EXPECT_EQ(read, vp);

    j["mDimensions"]["y"] = "wide";
    EXPECT_THROW(read.FromJson(j), nlohmann::json::type_error);
    j.erase("mPos");
    EXPECT_THROW(read.FromJson(j), nlohmann::json::type_error);
}
