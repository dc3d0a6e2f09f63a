/*
 * Checks the matrix a sprite is drawn with and how its record is read, written, compared and
 * copied. Reading a record touches the resource manager and the matrix depends on the render
 * manager's height, so the fixture drops those singletons and restores the render properties after
 * each test.
 */
#include "graphics/Sprite.h"

#include "GameObject.h"
#include "graphics/RenderManager.h"
#include "graphics/RenderProperties.h"
#include "resourcemanager/ActualResourceManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
class SpriteTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        DestroySingleton<RenderManager>();
        RenderProperties::Get() = RenderProperties();
        DestroySingleton<ActualResourceManager>();
    }
};

TEST_F(SpriteTest, DepthComesFromHeightAndFlipsMirrorTheScale)
{
    (*RenderManager::GetInstance())->mMaxHeight = 990;
    GameObject object;
    object.mScale = {30, 20};
    auto* sprite = new Sprite();
    object.AttachComponent(sprite);
    struct Case
    {
        float mY;
        bool mFlipX;
        bool mFlipY;
        float mDepth;
        float mSx;
        float mSy;
    };
    // Depth is y divided by mMaxHeight plus 10, so 100 / (990 + 10) = 0.1; dividing by 990 alone
    // would give 0.10101 and miss the tolerance. A negative y gives a negative depth and is not
    // clamped.
    const Case cases[] = {{100, false, false, 0.1f, 30, 20},
                          {200, true, false, 0.2f, -30, 20},
                          {-100, false, true, -0.1f, 30, -20},
                          {0, true, true, 0.0f, -30, -20}};
    for (const Case& c : cases)
    {
        object.mPosition = {7, c.mY};
        sprite->FlipX = c.mFlipX;
        sprite->FlipY = c.mFlipY;
        const Mat4 m = sprite->ModelMatrix();
        // The matrix is stored row by row: the scale is on the diagonal at 0 and 5, the
        // translation at 3, 7 and 11.
        EXPECT_NEAR(m.m[11], c.mDepth, 1e-6f) << c.mY;
        EXPECT_EQ(m.m[0], c.mSx);
        EXPECT_EQ(m.m[5], c.mSy);
        EXPECT_EQ(m.m[3], 7.0f);
        EXPECT_EQ(m.m[7], c.mY);
    }
    // Flipping negates the scale in the matrix only. Writing it back to the object would mirror it
    // again on the next call.
    EXPECT_EQ(object.mScale, (Vec2{30, 20}));
}

TEST_F(SpriteTest, RecordRoundTripAndItsRequiredPairs)
{
    Sprite sprite;
    sprite.FromJson({{"mTextureName", "..//Resources//Textures//a.png"},
                     {"FlipX", true},
                     {"FlipY", false},
                     {"mBlendingTexture", ""},
                     {"mBlendinFactor", 1},
                     {"mbBlendTextures", true}});
    EXPECT_EQ(sprite.GetTextureName(), "..//Resources//Textures//a.png");
    EXPECT_EQ(sprite.mBlendingTexture, nullptr);
    EXPECT_TRUE(sprite.FlipX);
    EXPECT_EQ(sprite.mBlendinFactor, 1.0f);
    // Reading the record also notes the texture path in the manager's set of referenced resources.
    EXPECT_TRUE((*ActualResourceManager::GetInstance())->mReferenced.count("..//Resources//Textures//a.png"));

    nlohmann::json written;
    sprite.ToJson(written);
    EXPECT_EQ(written["_type"], "Sprite");
    EXPECT_EQ(written["mBlendingTexture"], "");
    Sprite copy;
    copy.FromJson(written);
    EXPECT_TRUE(copy.Equals(&sprite));
    // One changed field after a successful comparison shows that Equals looks at FlipY.
    copy.FlipY = true;
    EXPECT_FALSE(copy.Equals(&sprite));

    // "FlipX" needs "FlipY"; "mbBlendTextures" is only read after "mBlendinFactor".
    Sprite halfFlipped;
    EXPECT_THROW(halfFlipped.FromJson({{"FlipX", true}}), nlohmann::json::type_error);
    Sprite blend;
    // Unlike the flip pair, this incomplete record raises nothing: the key is passed over and the
    // flag stays false.
    blend.FromJson({{"mbBlendTextures", true}});
    EXPECT_FALSE(blend.mbBlendTextures);

    // Copying from a sprite without a texture keeps this one's.
    Sprite bare;
    copy.CopyFrom(&bare);
    EXPECT_EQ(copy.GetTextureName(), "..//Resources//Textures//a.png");
}
} // namespace
