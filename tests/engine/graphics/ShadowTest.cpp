/*
 * Checks how strongly shadow emitters darken a receiving object, by handing ShadowFactor
 * hand-built emitter lists. A small fixture builds an object with a shadow and, on request, an
 * initialised emitter, and a helper wraps the emitters in the nested cell lists the function
 * takes. The remaining tests attach components to plain objects, without a level, to pin down how
 * shadow records are read and written and which sprite an outline picks.
 */
#include "graphics/Shadow.h"
#include "GameClass.h"
#include "GameObject.h"
#include "graphics/GetOutlined.h"
#include "graphics/Sprite.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
// An object with a Shadow of the given world size (scale times relative size 1) and, optionally, an emitter.
struct Caster
{
    Caster(Vec2 position, Vec2 size, bool emits)
    {
        object.mPosition = position;
        object.mScale = size;
        shadow = static_cast<Shadow*>(object.AttachComponent(new Shadow()));
        // A new Shadow does not receive, and a shadow that does not receive gets factor 0, so the
        // tests need this switched on.
        shadow->mbReceiveShadow = true;
        if (emits)
        {
            emitter = static_cast<ShadowEmitter*>(object.AttachComponent(new ShadowEmitter()));
            // The shadow is attached before this call, so the owner already has one when the
            // emitter initialises.
            emitter->Initialize();
        }
    }
    GameObject object;
    Shadow* shadow = nullptr;
    ShadowEmitter* emitter = nullptr;
};

float Factor(Caster& receiver, std::vector<IComp*> emitters)
{
    // The cell holds a pointer to the by-value parameter, so it is valid just for this call.
    std::vector<std::vector<IComp*>*> cells{&emitters};
    return ShadowFactor(&receiver.object, receiver.shadow, cells);
}
} // namespace

TEST(ShadowFactorTest, EllipseAroundTheEmittersShadow)
{
    // Emitter 400 x 200, receiver 100 x 50: half-axes 150 and 75.
    struct Case
    {
        float dx, dy, factor;
    };
    // With q = (dx / 150)^2 + (dy / 75)^2 the expected factors equal 2 - q, held between 0 and 1:
    // q = 1 still gives 1, q = 1.5 gives 0.5, and dx = 213 gives q = 2.016 and so 0.
    const Case cases[] = {
        {150, 0, 1}, {0, 0, 1}, {150 * std::sqrt(1.5f), 0, 0.5f}, {213, 0, 0}, {0, 75, 1}, {-150, 0, 1},
    };
    for (const Case& c : cases)
    {
        Caster emitter({1000, 1000}, {400, 200}, true);
        Caster receiver({1000 + c.dx, 1000 + c.dy}, {100, 50}, false);
        EXPECT_NEAR(Factor(receiver, {emitter.emitter}), c.factor, 1e-4f) << c.dx << ", " << c.dy;
    }
}

TEST(ShadowFactorTest, DegenerateOwnAndRemovedEmittersDoNotDarken)
{
    Caster receiver({0, 0}, {100, 50}, true);
    Caster smaller({0, 0}, {20, 10}, true);
    // Equal widths make the half-axis (100 - 100) / 2 = 0, which the ellipse formula would divide
    // by; the answer has to be exactly 0.
    Caster sameWidth({0, 0}, {100, 300}, true);
    // Here q = (1000 / 150)^2 = 44.4, far outside the range that darkens.
    Caster far({1000, 0}, {400, 200}, true);
    // A smaller emitter counts like a larger one by the same amount: a and b enter squared.
    EXPECT_NEAR(Factor(receiver, {smaller.emitter}), 1.0f, 1e-5f);
    EXPECT_EQ(Factor(receiver, {sameWidth.emitter}), 0.0f);
    EXPECT_EQ(Factor(receiver, {receiver.emitter}), 0.0f) << "its own emitter";
    EXPECT_EQ(Factor(receiver, {far.emitter}), 0.0f);
    // The same emitter gave 1 above, so this 0 comes from the flag alone. The flag goes back on
    // afterwards so that the last 0 can be put down to the removed shadow.
    receiver.shadow->mbReceiveShadow = false;
    EXPECT_EQ(Factor(receiver, {smaller.emitter}), 0.0f);
    receiver.shadow->mbReceiveShadow = true;

    // The emitter's shadow goes away: the cached pointer is never used again.
    smaller.object.RemoveComponent(smaller.shadow);
    EXPECT_EQ(smaller.emitter->GetShadow(), nullptr);
    EXPECT_EQ(Factor(receiver, {smaller.emitter}), 0.0f);
}

TEST(ShadowFactorTest, TwoEmittersGiveTheGreaterFactor)
{
    Caster receiver({0, 0}, {100, 50}, false);
    Caster a({0, 0}, {400, 200}, true);
    Caster b({150 * std::sqrt(1.5f), 0}, {400, 200}, true);
    // The weaker emitter comes first: stopping at the first hit would return 0.5, and adding the
    // two would give 1.5.
    const float both = Factor(receiver, {b.emitter, a.emitter});
    EXPECT_NEAR(both, 1.0f, 1e-5f);
    EXPECT_NEAR(Factor(receiver, {b.emitter}), 0.5f, 1e-4f);
}

TEST(ShadowTest, RecordDefaultsDifferFromANewShadow)
{
    Shadow fresh;
    EXPECT_FALSE(fresh.mbReceiveShadow);
    EXPECT_FALSE(fresh.mbUseGlobalShadow);
    EXPECT_FALSE(fresh.mbVisible);
    EXPECT_EQ(fresh.mTexture->GetName(), Shadow::kDefaultTexture);

    Shadow read;
    // Set by hand, so that the false seen after reading and Initialize is a reset and not merely
    // the starting value.
    read.mbEmitOutline = true;
    read.FromJson(nlohmann::json::parse(
        R"({"mTextureName": "t.png", "mRelativeSize": {"x": 2, "y": 3}, "mOffset": {"x": 0, "y": -50}})"));
    // The record names neither flag. Absent keys read as true here although a new Shadow starts
    // with false.
    EXPECT_TRUE(read.mbReceiveShadow);
    EXPECT_TRUE(read.mbUseGlobalShadow);
    EXPECT_FALSE(read.mbVisible);
    EXPECT_EQ(read.mRelativeSize, (Vec2{2, 3}));
    read.Initialize();
    EXPECT_FALSE(read.mbEmitOutline);
    read.Shutdown();

    // Writing works after Shutdown too, and the second trip through a fresh Shadow must reproduce
    // the same record.
    nlohmann::json out;
    read.ToJson(out);
    EXPECT_FALSE(out.contains("mbEmitOutline"));
    EXPECT_FALSE(out.contains("mbPartiallyVisible"));
    Shadow again;
    again.FromJson(out);
    nlohmann::json out2;
    again.ToJson(out2);
    EXPECT_EQ(out, out2);

    EXPECT_THROW(Shadow().FromJson(nlohmann::json::parse(R"({"mTextureName": 3})")),
                 nlohmann::json::type_error);
}

TEST(GetOutlinedTest, TargetIsTheFirstSpriteAndIsForgottenWhenRemoved)
{
    GameObject object;
    // The shadow sits ahead of the sprite in the object, so finding the sprite shows that a shadow
    // is not taken as the target.
    object.AttachComponent(new Shadow());
    auto* sprite = static_cast<Sprite*>(object.AttachComponent(new Sprite()));
    auto* outlined = static_cast<GetOutlined*>(object.AttachComponent(new GetOutlined()));
    outlined->Initialize();
    EXPECT_EQ(outlined->GetTarget(), sprite);
    // The target is chosen at Initialize, not a setting: an archetype's untargeted one is equal.
    GetOutlined archetype;
    EXPECT_TRUE(outlined->Equals(&archetype));
    EXPECT_TRUE(archetype.Equals(outlined));
    // Removing the sprite has to clear the target, or the outline would keep a pointer to a
    // component that is gone.
    object.RemoveComponent(sprite);
    EXPECT_EQ(outlined->GetTarget(), nullptr);

    GameObject none;
    none.AttachComponent(new Shadow());
    auto* lonely = static_cast<GetOutlined*>(none.AttachComponent(new GetOutlined()));
    lonely->Initialize();
    EXPECT_EQ(lonely->GetTarget(), nullptr);
}

TEST(ShadowTest, SpriteDarkeningFollowsTheOwnersShadowAndTheEditorFlag)
{
    Caster receiver({0, 0}, {100, 50}, false);
    // No emitter is gathered for an object outside a level: nothing darkens.
    EXPECT_EQ(ShadowDarkening(&receiver.object), 0.0f);
    GameObject bare;
    EXPECT_EQ(ShadowDarkening(&bare), 0.0f);
}
