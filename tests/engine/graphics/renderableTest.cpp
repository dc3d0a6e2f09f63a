/*
 * Checks a drawable's shared JSON keys, its registered parent type and its submit step, through a
 * small subclass that counts its draws.
 */
#include "graphics/renderable.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
class Drawn : public TComp<Drawn, renderable>
{
public:
    void Draw() override { ++mDraws; }
    bool Equals(IComp* other) override { return IsSameType(other); }
    int mDraws = 0;
};
} // namespace

TEST(renderable, SharedKeysAbsentKeysAndRegistration)
{
    Drawn d;
    d.mbVisible = true;
    d.mbEmitOutline = true;
    d.mModColor = {0.5f, 0.25f, 1, 0};
    nlohmann::json j;
    d.ToJsonCommon(j);
    // The keys come out in byte order, capitals first, so mModColor precedes mbEmitOutline. The
    // colour's parts are exact in binary, so a float such as 0.25 prints without stray digits.
    EXPECT_EQ(j.dump(), R"({"mModColor":{"a":0.0,"b":1.0,"g":0.25,"r":0.5},"mbEmitOutline":true,)"
                        R"("mbPartiallyVisible":false,"mbVisible":true})");

    // Absent keys: the visibility flags keep their values, the outline flag and the colour reset.
    d.mbPartiallyVisible = true;
    d.FromJsonCommon(nlohmann::json::object());
    EXPECT_TRUE(d.mbVisible);
    EXPECT_TRUE(d.mbPartiallyVisible);
    EXPECT_FALSE(d.mbEmitOutline);
    EXPECT_EQ(d.mModColor, (Color{1, 1, 1, 1}));
    // A number is refused as a flag, not read as true.
    EXPECT_THROW(d.FromJsonCommon({{"mbVisible", 1}}), nlohmann::json::type_error);

    EXPECT_EQ(d.RegisterType()->mParent->mName, "renderable");
    EXPECT_EQ(renderable::StaticRegisterType()->mName, "renderable");
    d.mbPartiallyVisible = false;
    d.Submit();
    EXPECT_EQ(d.mDraws, 1);
}
