/*
 * Checks that a camera's default record is complete and read with strict booleans, and that Equals
 * weighs the viewport but not the clean colour or mbClean, which CopyFrom still copies.
 */
#include "graphics/CameraComp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

TEST(CameraComp, DefaultRecordAndStrictBooleans)
{
    CameraComp camera;
    json record;
    camera.ToJson(record);
    const json expected = {
        {"_type", "CameraComp"},
        {"mViewSize", {{"x", 960.0}, {"y", 540.0}}},
        {"mbClean", false},
        {"mbDrawDebug", false},
        {"mCleanColor", {{"r", 1.0}, {"g", 1.0}, {"b", 1.0}, {"a", 1.0}}},
        {"mViewport", {{"mPos", {{"x", 0.0}, {"y", 0.0}}}, {"mDimensions", {{"x", 1.0}, {"y", 1.0}}}}}};
    EXPECT_EQ(record, expected);

    record["mViewSize"]["x"] = 1920;
    CameraComp read;
    read.FromJson(record);
    EXPECT_EQ(read.mViewSize, Vec2(1920, 540));

    // The library turns a boolean into a number but not a number into a boolean, so 1 is refused;
    // the message is checked to pin the throw to this key's type.
    record["mbClean"] = 1;
    try
    {
        read.FromJson(record);
        FAIL();
    }
    catch (const json::type_error& error)
    {
        EXPECT_NE(std::string(error.what()).find("type must be boolean, but is number"), std::string::npos);
    }
}

TEST(CameraComp, EqualityIgnoresColourAndFlags)
{
    CameraComp a;
    CameraComp b;
    b.mCleanColor = {0, 0, 0, 0};
    b.mbClean = true;
    EXPECT_TRUE(a.Equals(&b));
    b.mViewport.mPos.x = 0.5f;
    EXPECT_FALSE(a.Equals(&b));
    a.CopyFrom(&b);
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_TRUE(a.mbClean);
}
