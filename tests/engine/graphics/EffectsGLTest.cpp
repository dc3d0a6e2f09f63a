// Read-back pictures of shadows, outlines, text and particles.
#include "GameClass.h"
#include "GameObject.h"
#include "Window.h"
#include "common/GLContext.h"
#include "common/ScratchDir.h"
#include "graphics/CameraComp.h"
#include "graphics/FrameBuffer.h"
#include "graphics/GetOutlined.h"
#include "graphics/RenderManager.h"
#include "graphics/RenderProperties.h"
#include "graphics/ShaderProgram.h"
#include "graphics/Shadow.h"
#include "graphics/Sprite.h"
#include "graphics/TextureDevice.h"
#include "graphics/particles/ParticleManager.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/text/TextComp.h"
#include "level/space/Space.h"
#include "resourcemanager/Font.h"
#include "resourcemanager/importer/TextImporter.h"

#include <GL/glew.h>
#include <filesystem>
#include <memory>

namespace
{
// The target is kSize square and the camera views kSize by kSize units, so one world unit is one
// pixel: world (0, 0) lies at pixel (32, 32), and world (x, y) at (32 + x, 32 + y).
constexpr int kSize = 64;
Space* gSpace = nullptr;

// Each test draws into mTarget with its own managers and reads pixels back. SetUp puts shared
// state (window size, render properties, GL clear values) into a known condition before drawing;
// TearDown gives back the window size and destroys the managers, so that one test's settings do
// not reach the next.
class EffectsGLTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        mCwd = std::make_unique<ScopedWorkingDir>(std::filesystem::path(TARKEL_SOURCE_DIR) / "tests");
        Window& window = *(*GameClass::GetInstance())->mWindow;
        mSavedW = window.mWidth;
        mSavedH = window.mHeight;
        window.mWidth = kSize;
        window.mHeight = kSize;
        RenderProperties::Get() = RenderProperties();
        RenderProperties::Get().mMaxHeight = 990;
        RenderProperties::Get().mGeneralShadowColor = {0.157f, 0.132f, 0.132f, 0.176f};
        ASSERT_TRUE(Render().Initialize());
        ASSERT_TRUE((*ParticleManager::GetInstance())->Initialize());
        const unsigned char white[4] = {255, 255, 255, 255};
        // A single white texel makes each texture sample 1, so a drawn pixel shows the sprite's
        // mModColor itself.
        mWhite.mPayload =
            new Texture{TextureDevice::Current().CreateImageTexture(white, 1, 1, 4, true, true), 1, 1};
        mCamera = new CameraComp();
        mCamera->mViewSize = {kSize, kSize};
        mCameraObject.AttachComponent(mCamera);
        gSpace = &mSpace;
        SetLevelSpaceLookup([](const std::string& name) { return name == "Main" ? gSpace : nullptr; });
        mTarget.Bind(kSize, kSize);
        glViewport(0, 0, kSize, kSize);
        // glClear obeys the scissor rectangle and the stencil mask, so both are opened first;
        // otherwise parts of the target could keep old contents.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glClearStencil(0);
        glStencilMask(0xff);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        Render().SetBlendMode(0);
    }
    void TearDown() override
    {
        // The objects go while both managers still exist; destroying the managers first would
        // leave components to be destroyed without them.
        mObjects.clear();
        SetLevelSpaceLookup(nullptr);
        mTarget.Delete();
        (*ParticleManager::GetInstance())->Teardown();
        DestroySingleton<ParticleManager>();
        Render().DeletePrograms();
        DestroySingleton<RenderManager>();
        Window& window = *(*GameClass::GetInstance())->mWindow;
        window.mWidth = mSavedW;
        window.mHeight = mSavedH;
    }
    static RenderManager& Render() { return **RenderManager::GetInstance(); }

    // The fixture owns the object. The pointer returned stays good as mObjects grows, since the
    // vector moves the unique_ptrs and not the objects. The space name is the one the lookup
    // answers to.
    GameObject* AddObject(Vec2 position, Vec2 scale)
    {
        auto object = std::make_unique<GameObject>();
        object->mPosition = position;
        object->mScale = scale;
        object->mSceneSpace = "Main";
        mObjects.push_back(std::move(object));
        return mObjects.back().get();
    }
    Sprite* AddSprite(Vec2 position, Color color)
    {
        auto* sprite = new Sprite();
        sprite->mProgram = Render().mQuadProgram;
        sprite->mModel = &Render().mQuadModel;
        sprite->mTexture = &mWhite;
        sprite->mModColor = color;
        sprite->mbVisible = true;
        AddObject(position, {40, 40})->AttachComponent(sprite);
        return sprite;
    }
    void DrawCamera(std::vector<IComp*> list)
    {
        mLists.push_back(std::move(list));
        RenderManager::CellVectors cells{&mLists.back()};
        Render().DrawCamera(cells, mCamera);
    }
    static RGBA8 At(int x, int y) { return GLContext::ReadPixel(x, y); }

    std::unique_ptr<ScopedWorkingDir> mCwd;
    float mSavedW = 0, mSavedH = 0;
    TResource<Texture> mWhite{"white"};
    GameObject mCameraObject;
    CameraComp* mCamera = nullptr;
    Space mSpace{"Main"};
    FrameBuffer mTarget;
    std::vector<std::unique_ptr<GameObject>> mObjects;
    // A list, because the cells handed to DrawCamera point at its elements and later push_backs do
    // not move them.
    std::list<std::vector<IComp*>> mLists;
};
} // namespace

TEST_F(EffectsGLTest, ReceiversDarkenInsideAnEmittersEllipseAndOverlapsDoNotAdd)
{
    // Two receivers: one at the centre under both emitters, one far to the right.
    Sprite* inside = AddSprite({-16, 0}, {1, 1, 1, 1});
    Sprite* outside = AddSprite({24, 0}, {1, 1, 1, 1});
    for (Sprite* s : {inside, outside})
    {
        // 20 by 10 around world x -16 and 24: the receivers cover pixel columns 6 to 26 and 46 to
        // the right edge, at rows 27 to 37, so the samples at (16, 32) and (58, 32) fall inside
        // them.
        s->GetOwner()->mScale = {20, 10};
        auto* shadow = static_cast<Shadow*>(s->GetOwner()->AttachComponent(new Shadow()));
        shadow->mbReceiveShadow = true;
    }
    std::vector<IComp*> emitters;
    for (float x : {-20.0f, -12.0f})
    {
        GameObject* caster = AddObject({x, 0}, {60, 30});
        caster->AttachComponent(new Shadow());
        auto* emitter = static_cast<ShadowEmitter*>(caster->AttachComponent(new ShadowEmitter()));
        emitter->Initialize();
        emitters.push_back(emitter);
    }
    // The manager is given a pointer to the vector, so the pop_back below takes effect without
    // registering again.
    Render().mVisibleShadowEmitters[&mSpace] = {&emitters};
    DrawCamera({inside, outside});
    // White less 2 x 0.176 x 1: 0.648 of full, however many emitters cover it.
    EXPECT_TRUE(At(16, 32).Near({165, 165, 165, 255})) << At(16, 32);
    EXPECT_TRUE(At(58, 32).Near({255, 255, 255, 255})) << At(62, 32);
    emitters.pop_back();
    DrawCamera({inside});
    EXPECT_TRUE(At(16, 32).Near({165, 165, 165, 255})) << "one emitter alone: " << At(16, 32);
}

TEST_F(EffectsGLTest, ShadowsOfASpaceLieUnderItsObjectsAndNeverHideThem)
{
    // A shadow at depth 0 is nearer than any sprite; only the depth clear after the pass lets the sprite
    // on top of it show.
    Sprite* sprite = AddSprite({0, 10}, {1, 0, 0, 1});
    auto* shadow = static_cast<Shadow*>(sprite->GetOwner()->AttachComponent(new Shadow()));
    shadow->mTexture = &mWhite;
    shadow->mModColor = {0, 1, 0, 1};
    // The sprite is 40 high around pixel row 42, rows 22 to 62. The shadow is 1.5 x 40 = 60 high,
    // rows 12 to 72. Row 42 therefore has both, row 14 the shadow alone.
    shadow->mRelativeSize = {1.5f, 1.5f};
    shadow->mbVisible = true;
    mSpace.mbUseFrameBuffer = false;
    mSpace.mbDrawShadows = true;
    std::vector<IComp*> shadows{shadow};
    std::vector<IComp*> sprites{sprite};
    Render().mCameras[&mSpace] = {mCamera};
    Render().mVisibleShadows[&mSpace] = {&shadows};
    Render().mVisibleRenderables[&mSpace] = {&sprites};
    Render().DrawSpace(&mSpace);
    EXPECT_EQ(glGetError(), 0u);
    EXPECT_TRUE(At(32, 42).Near({255, 0, 0, 255})) << "sprite over its shadow " << At(32, 42);
    EXPECT_TRUE(At(32, 14).Near({0, 255, 0, 255})) << "shadow beyond the sprite " << At(32, 14);
}

TEST_F(EffectsGLTest, OutlinedTargetShowsThroughItsCoverOnlyWhenTheSpaceDrawsOutlines)
{
    // Target higher on the screen (further away), the emitter in front of it overlapping its lower half.
    Sprite* target = AddSprite({0, 10}, {1, 0, 0, 1});
    // The target covers rows 22 to 62 and the cover rows 2 to 42, so they share rows 22 to 42,
    // where row 32 is sampled; rows 56 and 6 show each one alone.
    auto* outlined = static_cast<GetOutlined*>(target->GetOwner()->AttachComponent(new GetOutlined()));
    outlined->Initialize();
    Sprite* cover = AddSprite({0, -10}, {0, 0, 1, 1});
    cover->mbEmitOutline = true;
    std::vector<IComp*> outlinedList{outlined};
    Render().mVisibleOutlined[&mSpace] = {&outlinedList};
    for (bool outlines : {true, false})
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        mSpace.mbDrawOutlines = outlines;
        Render().SetViewMatrix(mCamera->GetViewMatrix());
        Render().DrawOutlinedTargets(&mSpace);
        // The mask is opened because glClear leaves masked stencil bits alone. Clearing between
        // the two draws means that what the outline pass finds in the stencil was written by
        // DrawCamera.
        glStencilMask(0xff);
        glClear(GL_STENCIL_BUFFER_BIT);
        DrawCamera({target, cover});
        if (mSpace.mbDrawOutlines)
            Render().DrawOutlinePass(&mSpace);
        // Overlap at y = 0: the cover is blue, and with outlines the silhouette tints it.
        const RGBA8 overlap = At(32, 32);
        if (outlines)
            EXPECT_TRUE(overlap.Near({128, 122, 230, 191}, 4)) << overlap;
        else
            EXPECT_TRUE(overlap.Near({0, 0, 255, 255})) << overlap;
        EXPECT_TRUE(At(32, 56).Near({255, 0, 0, 255})) << "uncovered target " << At(32, 56);
        EXPECT_TRUE(At(32, 6).Near({0, 0, 255, 255})) << "cover alone " << At(32, 6);
    }
}

TEST_F(EffectsGLTest, CentredTextIsSymmetricAboutItsObject)
{
    const unsigned char on[4] = {255, 255, 255, 255};
    TResource<Font> fontHandle{"font"};
    fontHandle.mPayload = new Font();
    Glyph wide;
    // One lit texel stretched over the glyph draws a solid box, so the edges of the ink are the
    // edges of the glyph.
    wide.mTextureId = TextureDevice::Current().CreateImageTexture(on, 1, 1, 4, true, true);
    wide.mSizeX = 16;
    wide.mSizeY = 10;
    wide.mBearingY = 5; // half above the baseline, which sits on the object without an "H"
    // Advances count in 64ths of a pixel, as in FreeType: 16 * 64 moves the pen 16 pixels.
    wide.mAdvance = 16 * 64;
    Glyph narrow = wide;
    narrow.mSizeX = 4;
    narrow.mAdvance = 8 * 64;
    // Bearing 2 + width 4 + 2 left over = advance 8, so the ink is centred in its cell. The cells
    // start at columns 12, 28 and 36, which puts the ink at 12 to 27, 30 to 33 and 36 to 51;
    // column 29 is a gap and 31 is lit.
    narrow.mBearingX = 2;
    (*fontHandle.mPayload)['W'] = wide;
    (*fontHandle.mPayload)['i'] = narrow;
    auto* text = new TextComp();
    AddObject({0, 0}, {1, 1})->AttachComponent(text);
    text->mProgram = Render().mTextProgram;
    text->mFont = &fontHandle;
    text->mTextSize = 1.0f;
    text->mbTextVisible = true;
    // C3 A9 is one accented letter in UTF-8. The i after it is no hex digit, so it ends the
    // escape; a letter from a to f there would have been taken into it.
    text->mDisplayText = "W\xC3\xA9iW";
    Render().SetViewMatrix(mCamera->GetViewMatrix());
    text->Draw();
    EXPECT_EQ(glGetError(), 0u);
    // Half width (16 + 8 + 16) / 2 = 20; the accented letter, which the font lacks, takes no room, so the ink
    // is mirror-symmetric.
    const std::vector<RGBA8> row = GLContext::ReadPixels(0, 32, kSize, 1);
    int first = -1, last = -1;
    for (int x = 0; x < kSize; ++x)
    {
        if (row[x].r > 128)
        {
            if (first < 0)
                first = x;
            last = x;
        }
        EXPECT_EQ(row[x].r > 128, row[kSize - 1 - x].r > 128) << "column " << x;
    }
    EXPECT_EQ(first, 32 - 20);
    EXPECT_EQ(last, 32 + 19);
    EXPECT_LT(row[29].r, 128) << "the gap beside the narrow glyph";
    EXPECT_GT(row[31].r, 128);
    glDeleteVertexArrays(1, &text->mVertexArray);
    glDeleteBuffers(1, &text->mVertexBuffer);
}

// The dialogue font itself: "HELLO" at size 1, one world unit a pixel, has its ink centred on the object
// (the measure by bearings and widths alone put it 8 pixels left of centre in the game's window).
TEST_F(EffectsGLTest, RealTextIsCentredOnItsObject)
{
    // The word is wider than the 64-pixel target, so this test binds its own and sets the camera
    // to the same size, which keeps one unit to a pixel and puts the object on column 256.
    constexpr int kWide = 512;
    constexpr int kHigh = 128;
    FrameBuffer wide;
    wide.Bind(kWide, kHigh);
    glViewport(0, 0, kWide, kHigh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    mCamera->mViewSize = {kWide, kHigh};
    TextImporter importer;
    auto* font = static_cast<TResource<Font>*>(
        importer.Import(nullptr, TARKEL_SOURCE_DIR "/Resources/Font/Tarkel_dialogue-Regular.ttf", nullptr));
    ASSERT_NE(font, nullptr);
    auto* text = new TextComp();
    AddObject({0, 0}, {1, 1})->AttachComponent(text);
    text->mProgram = Render().mTextProgram;
    text->mFont = font;
    text->mTextSize = 1.0f;
    text->mbTextVisible = true;
    text->mDisplayText = "HELLO";
    Render().SetViewMatrix(mCamera->GetViewMatrix());
    text->Draw();
    // The start values lie beyond the far ends: with no lit pixel, first stays 512 and last -1,
    // and the ASSERT_LT below stops the test.
    int first = kWide, last = -1;
    const std::vector<RGBA8> pixels = GLContext::ReadPixels(0, 0, kWide, kHigh);
    for (int y = 0; y < kHigh; ++y)
        for (int x = 0; x < kWide; ++x)
            if (pixels[static_cast<std::size_t>(y * kWide + x)].r > 128)
            {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    ASSERT_LT(first, last);
    EXPECT_GT(last - first, 200) << "the whole word is drawn";
    // Ink from first to last inclusive: its middle sits on the object's column, to a pixel.
    EXPECT_NEAR((first + last + 1) / 2.0, kWide / 2.0, 1.0) << first << " .. " << last;
    glDeleteVertexArrays(1, &text->mVertexArray);
    glDeleteBuffers(1, &text->mVertexBuffer);
    // The importer's result is freed by the test. The texture ids live in the glyphs, so the
    // textures go before the font.
    for (const auto& [code, glyph] : *font->mPayload)
        TextureDevice::Current().DeleteTexture(glyph.mTextureId);
    delete font->mPayload;
    font->mPayload = nullptr;
    delete font;
    wide.Delete();
    mTarget.Bind(kSize, kSize);
}

TEST_F(EffectsGLTest, AdditiveParticlesBrightenWhereTheyOverlapAndAlphaOnesDoNot)
{
    for (bool additive : {true, false})
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        auto* system = new ParticleSystem();
        AddObject({0, 0}, {1, 1})->AttachComponent(system);
        system->maxParticles = 4;
        system->Initialize();
        system->mParticleTexture = &mWhite;
        system->mbRenderAlphaBlendend = additive;
        // The live count and the instances are written by hand, so that two known particles are
        // drawn and no emission or update step has a say.
        system->mLiveCount = 2;
        for (int i = 0; i < 2; ++i)
        {
            ParticleInstance& p = system->mInstances[i];
            // 20 wide at x -6 and 6, the particles cover columns 16 to 36 and 28 to 48. Column 18
            // has one of them, column 32 both: 0.4 x 255 = 102, added twice 204; at alpha 1 the
            // later one replaces the earlier and 102 stays.
            p.x = i == 0 ? -6.0f : 6.0f;
            p.y = 0;
            p.z = 0;
            p.sx = p.sy = 20;
            p.mColor = {0.4f, 0, 0, 1};
        }
        Render().SetViewMatrix(mCamera->GetViewMatrix());
        // The system's Draw puts it into the manager's queue; the manager's Draw does the drawing
        // and empties the queue, as checked below.
        system->Draw();
        (*ParticleManager::GetInstance())->Draw();
        EXPECT_EQ(glGetError(), 0u);
        const RGBA8 single = At(32 - 14, 32);
        const RGBA8 overlap = At(32, 32);
        EXPECT_TRUE(single.Near({102, 0, 0, 255})) << single;
        if (additive)
            EXPECT_TRUE(overlap.Near({204, 0, 0, 255})) << overlap;
        else
            EXPECT_TRUE(overlap.Near({102, 0, 0, 255})) << overlap;
        EXPECT_TRUE((*ParticleManager::GetInstance())->mDrawQueue.empty());
        system->Shutdown();
    }
}
