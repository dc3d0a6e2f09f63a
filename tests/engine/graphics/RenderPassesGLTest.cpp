/*
 * Draws real frames into a small off-screen target and checks the result by reading single pixels
 * back. The fixture initialises the render manager, creates a white texture and a camera, and
 * binds the target last; tests then add sprites, clear, draw through the camera and compare
 * colours. Window size, render properties and the manager are shared beyond one test, so setup
 * puts them in a known state and teardown restores the window and destroys the manager. Depth and
 * blend settings are OpenGL state and carry over from one draw to the next.
 */
#include "GameClass.h"
#include "GameObject.h"
#include "Window.h"
#include "common/GLContext.h"
#include "common/ScratchDir.h"
#include "graphics/CameraComp.h"
#include "graphics/FrameBuffer.h"
#include "graphics/RenderManager.h"
#include "graphics/RenderProperties.h"
#include "graphics/ShaderProgram.h"
#include "graphics/Sprite.h"
#include "graphics/TextureDevice.h"
#include "level/space/Space.h"

#include <GL/glew.h>
#include <filesystem>
#include <memory>

namespace
{
// Window, target and camera view share this size, so one world unit is one pixel and the world
// origin lies at pixel (32, 32).
constexpr int kSize = 64;

// A render manager built from the shipped shaders, a 64 x 64 window record and target, one camera over it.
class RenderPassesGLTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // The shipped shaders are reached by a path relative to tests, so the directory has to
        // change before Initialize.
        mCwd = std::make_unique<ScopedWorkingDir>(std::filesystem::path(TARKEL_SOURCE_DIR) / "tests");
        Window& window = *(*GameClass::GetInstance())->mWindow;
        // The window record belongs to the game singleton, so its size is kept here for TearDown
        // to put back.
        mSavedW = window.mWidth;
        mSavedH = window.mHeight;
        window.mWidth = kSize;
        window.mHeight = kSize;
        RenderProperties::Get() = RenderProperties();
        RenderProperties::Get().mMaxHeight = 990;
        ASSERT_TRUE(Render().Initialize());
        // A single white texel leaves the tint unchanged, so the expected pixels follow from the
        // sprite's colour alone.
        const unsigned char white[4] = {255, 255, 255, 255};
        mWhite.mPayload =
            new Texture{TextureDevice::Current().CreateImageTexture(white, 1, 1, 4, true, true), 1, 1};
        mCameraObject.mPosition = {0, 0};
        mCamera = new CameraComp();
        mCamera->mViewSize = {kSize, kSize};
        mCameraObject.AttachComponent(mCamera);
        mTarget.Bind(kSize, kSize);
    }
    void TearDown() override
    {
        mTarget.Delete();
        // Programs are deleted while the manager that holds them still exists.
        Render().DeletePrograms();
        DestroySingleton<RenderManager>();
        Window& window = *(*GameClass::GetInstance())->mWindow;
        window.mWidth = mSavedW;
        window.mHeight = mSavedH;
    }
    static RenderManager& Render() { return **RenderManager::GetInstance(); }

    // Adds a 40 by 40 sprite centred at x = 0, which covers pixel columns 12 to 52. The fixture
    // owns the object, and growth of the list does not move it, so the returned pointer stays
    // usable for the whole test. It needs the quad program, so Initialize must have run.
    Sprite* AddSprite(float y, Color color)
    {
        auto object = std::make_unique<GameObject>();
        object->mPosition = {0, y};
        object->mScale = {40, 40};
        auto* sprite = new Sprite();
        sprite->mProgram = Render().mQuadProgram;
        sprite->mTexture = &mWhite;
        sprite->mModColor = color;
        object->AttachComponent(sprite);
        mObjects.push_back(std::move(object));
        return sprite;
    }
    void DrawCamera(const std::vector<IComp*>& list)
    {
        // The cell list takes pointers to modifiable vectors, so a local copy stands in for the
        // const argument and lives until the draw returns.
        std::vector<IComp*> copy = list;
        RenderManager::CellVectors cells{&copy};
        Render().DrawCamera(cells, mCamera);
    }
    static void ClearTo(float r, float g, float b)
    {
        // glClear obeys the scissor box, so a box left enabled by an earlier draw would leave old
        // pixels outside it.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(r, g, b, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Held as a member so that the changed directory lasts until the fixture is destroyed.
    std::unique_ptr<ScopedWorkingDir> mCwd;
    float mSavedW = 0, mSavedH = 0;
    TResource<Texture> mWhite{"white"};
    GameObject mCameraObject;
    CameraComp* mCamera = nullptr;
    FrameBuffer mTarget;
    std::vector<std::unique_ptr<GameObject>> mObjects;
};

TEST_F(RenderPassesGLTest, OverlappingSpritesDrawByHeightWhateverTheirOrder)
{
    // Rows 20 to 60 belong to this sprite and rows 4 to 44 to the other, so row 32 lies in both
    // and row 56 in this one alone.
    Sprite* high = AddSprite(8, {1, 0, 0, 1});
    Sprite* low = AddSprite(-8, {0, 1, 0, 1});
    for (const std::vector<IComp*>& order : {std::vector<IComp*>{high, low}, std::vector<IComp*>{low, high}})
    {
        ClearTo(0, 0, 1);
        glEnable(GL_DEPTH_TEST);
        Render().SetBlendMode(0);
        DrawCamera(order);
        // The overlap shows the lower sprite; above it only the higher one; the corner stays clear.
        EXPECT_TRUE(GLContext::ReadPixel(32, 32).Near({0, 255, 0, 255})) << GLContext::ReadPixel(32, 32);
        EXPECT_TRUE(GLContext::ReadPixel(32, 56).Near({255, 0, 0, 255})) << GLContext::ReadPixel(32, 56);
        EXPECT_TRUE(GLContext::ReadPixel(2, 2).Near({0, 0, 255, 255}));
    }
}

TEST_F(RenderPassesGLTest, SpritesOfOneHeightKeepTheirOrderWhereTheyOverlapWhateverTheirTextures)
{
    // Two textures, so the first and third sprite could be drawn together; the third overlaps the second,
    // which must stay under it. At one height the later sprite wins where they overlap.
    const unsigned char white[4] = {255, 255, 255, 255};
    TResource<Texture> other{"other"};
    other.mPayload =
        new Texture{TextureDevice::Current().CreateImageTexture(white, 1, 1, 4, true, true), 1, 1};
    // In columns, this sprite spans 1 to 11, the middle one 12 to 52 and the last one 22 to 62.
    // Column 20 therefore shows the middle sprite alone, and column 40 lies in the overlap.
    Sprite* left = AddSprite(0, {1, 0, 0, 1});
    left->GetOwner()->mPosition = {-26, 0};
    left->GetOwner()->mScale = {10, 10};
    Sprite* middle = AddSprite(0, {0, 0, 1, 1});
    middle->mTexture = &other;
    Sprite* over = AddSprite(0, {0, 1, 0, 1});
    over->GetOwner()->mPosition = {10, 0};
    ClearTo(0, 0, 0);
    glEnable(GL_DEPTH_TEST);
    // With GL_LESS the later sprite would fail the depth test against an equal depth and the first
    // one drawn would show.
    glDepthFunc(GL_LEQUAL);
    Render().SetBlendMode(0);
    DrawCamera({left, middle, over});
    EXPECT_TRUE(GLContext::ReadPixel(6, 32).Near({255, 0, 0, 255})) << GLContext::ReadPixel(6, 32);
    EXPECT_TRUE(GLContext::ReadPixel(20, 32).Near({0, 0, 255, 255})) << GLContext::ReadPixel(20, 32);
    EXPECT_TRUE(GLContext::ReadPixel(40, 32).Near({0, 255, 0, 255})) << GLContext::ReadPixel(40, 32);
    // The depth function is context state, so OpenGL's default is put back for whatever draws
    // next.
    glDepthFunc(GL_LESS);
    TextureDevice::Current().DeleteTexture(other.mPayload->mId);
    delete other.mPayload;
    other.mPayload = nullptr;
}

// The same with a texture known to be opaque, which the normal mode may draw without blending when the
// tint is white: only that case may skip the blend.
TEST_F(RenderPassesGLTest, BlendModesOverAGreenLayer)
{
    struct Case
    {
        int mMode;
        Color mTint;
        RGBA8 mExpected;
    };
    const Color white{1, 1, 1, 1};
    // The layer below is (0, 1, 0, 1). Adding red gives yellow, and multiplying by red gives
    // black. Normal mode at alpha 0.5 halves both colours, and its alpha is 0.5 * 0.5 + 1 * 0.5 =
    // 0.75, or 191. Sums above 1 clamp to 255.
    const Case cases[] = {{1, {1, 0, 0, 1}, {255, 255, 0, 255}},         {2, {1, 0, 0, 1}, {0, 0, 0, 255}},
                          {0, {1, 0, 0, 0.5f}, {128, 128, 0, 191}},      {2, white, {0, 255, 0, 255}},
                          {1, {0.5f, 0.5f, 1, 1}, {128, 255, 255, 255}}, {0, white, {255, 255, 255, 255}},
                          {0, {1, 1, 1, 0.5f}, {128, 255, 128, 191}}};
    for (const bool opaque : {false, true})
    {
        // The flag must not change any result: a tint with alpha 0.5 still has to blend over an
        // opaque texture, and so do the add and multiply modes.
        mWhite.mPayload->mbOpaque = opaque;
        for (const Case& c : cases)
        {
            ClearTo(0, 1, 0);
            Render().SetBlendMode(c.mMode);
            Sprite* sprite = AddSprite(0, c.mTint);
            DrawCamera({sprite});
            EXPECT_TRUE(GLContext::ReadPixel(32, 32).Near(c.mExpected))
                << (opaque ? "opaque " : "") << c.mMode << " " << GLContext::ReadPixel(32, 32);
        }
    }
    Render().SetBlendMode(0);
}

TEST_F(RenderPassesGLTest, ABrokenProgramSkipsItsDrawsAndSaysSoOnce)
{
    Sprite* sprite = AddSprite(0, {1, 0, 0, 1});
    ShaderProgram broken;
    sprite->mProgram = &broken;
    ClearTo(0, 0, 1);
    testing::internal::CaptureStderr();
    DrawCamera({sprite});
    DrawCamera({sprite});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(GLContext::ReadPixel(32, 32).Near({0, 0, 255, 255}));
    // Equal first and last positions mean at most one message. Both would also be equal with no
    // message at all, which the next check rules out.
    EXPECT_EQ(err.find("skipped"), err.rfind("skipped"));
    EXPECT_NE(err.find("skipped"), std::string::npos);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
} // namespace

// The window's spaces draw with GL_LESS until a shadow pass has run: a space without outlined targets must
// not switch it, or of two drawables at one depth the later would show where the first always had.
TEST_F(RenderPassesGLTest, TheDepthFunctionStaysLessUntilAShadowPassOrAnOutlinedTarget)
{
    // The plain space has to be drawn first, because the shadowed one leaves GL_LEQUAL set.
    Space plain("Plain");
    plain.mbDrawShadows = false;
    GLint func = 0;
    Render().DrawSpace(&plain);
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_LESS);

    Space shadowed("Shadowed");
    shadowed.mbDrawShadows = true;
    Render().DrawSpace(&shadowed);
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_LEQUAL);
}
