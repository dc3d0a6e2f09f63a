// Whole game frames through the real passes and the presentation into a window of a chosen size: the
// composite, the letterbox, the loading indicator and the OpenGL error report.
#include "Config.h"
#include "Engine.h"
#include "GameClass.h"
#include "GameObject.h"
#include "Window.h"
#include "common/EngineFixture.h"
#include "common/GLContext.h"
#include "common/Process.h"
#include "common/ScratchDir.h"
#include "common/TestComponents.h"
#include "graphics/CameraComp.h"
#include "graphics/GLCheck.h"
#include "graphics/GetOutlined.h"
#include "graphics/RenderManager.h"
#include "graphics/RenderProperties.h"
#include "graphics/Shadow.h"
#include "graphics/Sprite.h"
#include "graphics/TextureDevice.h"
#include "level/GameStateManager.h"
#include "level/Level.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "resourcemanager/MultithreadedLoader.h"

#include <GL/glew.h>
#include <SDL.h>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
// A game level that only presents the frame, as the game level's Render does (without the swap, so the
// back buffer can be read).
class PresentingLevel : public Level
{
public:
    void Load() override
    {
        if (mOnLoad)
            mOnLoad();
    }
    void Initialize() override {}
    void Update() override
    {
        if (mOnUpdate)
            mOnUpdate();
    }
    void Render() override
    {
        (*RenderManager::GetInstance())->PresentGameFrame((*GameClass::GetInstance())->mSpaces);
        if (mOnRender)
            mOnRender();
    }
    void Free() override {}
    void Unload() override {}
    std::function<void()> mOnLoad;
    std::function<void()> mOnUpdate;
    std::function<void()> mOnRender;
};

// The frame loop's singletons, the shared context made current on a hidden window of the test's size, a
// render manager built from the shipped shaders and an empty level.
class GameFrameGLTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GLContext::Ensure()) << GLContext::Error();
        EngineFixture::SetUp();
        GLContext::ResetState();
        mCwd = std::make_unique<ScopedWorkingDir>(std::filesystem::path(TARKEL_SOURCE_DIR) / "tests");
        TestFactory().Register<CameraComp>();
        RenderProperties::Get() = RenderProperties();
        RenderProperties::Get().mMaxHeight = 990;
        mSavedCheck = CHECK_GL_ERROR;
        mList = new SpaceList();
        (*GameClass::GetInstance())->mSpaces = mList;
    }
    void TearDown() override
    {
        RenderManager& render = Render();
        render.mDebugLines.clear(); // nothing left queued for later tests
        render.mDebugLineCount = 0;
        for (Space* space : mList->mSpaces)
            space->mFrameBuffer.Delete();
        mList->mFrameBuffer.Delete();
        delete mList;
        GameClass& game = **GameClass::GetInstance();
        game.mSpaces = nullptr;
        if (mWhite.mPayload != nullptr)
            TextureDevice::Current().DeleteTexture(mWhite.mPayload->mId);
        delete mWhite.mPayload;
        mWhite.mPayload = nullptr;
        render.DeletePrograms();
        DestroySingleton<RenderManager>();
        DestroySingleton<MultithreadedLoader>();
        CHECK_GL_ERROR = mSavedCheck;
        DEBUG_LINES = false;
        game.mbLoading = false;
        SDL_GL_MakeCurrent(nullptr, nullptr);
        if (mHandle != nullptr)
            SDL_DestroyWindow(mHandle);
        game.mWindow->mHandle = nullptr;
        game.mWindow->SetSize(1600, 900);
        mCwd.reset();
        EngineFixture::TearDown();
    }

    // Makes the shared context current on a new hidden window and initialises the render manager.
    void OpenWindow(int width, int height)
    {
        SDL_GLContext context = SDL_GL_GetCurrentContext();
        mHandle = SDL_CreateWindow("frame", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(mHandle, nullptr) << SDL_GetError();
        ASSERT_EQ(SDL_GL_MakeCurrent(mHandle, context), 0) << SDL_GetError();
        Window& window = *(*GameClass::GetInstance())->mWindow;
        window.mHandle = mHandle;
        window.SetSize(width, height);
        ASSERT_TRUE(Render().Initialize());
        const unsigned char white[4] = {255, 255, 255, 255};
        mWhite.mPayload =
            new Texture{TextureDevice::Current().CreateImageTexture(white, 1, 1, 4, true, true), 1, 1};
    }
    static RenderManager& Render() { return **RenderManager::GetInstance(); }

    Space* AddSpace(const std::string& name, bool ownFrameBuffer)
    {
        Space* space = new Space(name);
        space->mbUseFrameBuffer = ownFrameBuffer;
        mList->mSpaces.push_back(space);
        return space;
    }
    CameraComp* AddCamera(const std::string& space, Vec2 at, Vec2 view, bool drawDebug)
    {
        nlohmann::json camera = {
            {"_type", "CameraComp"},
            {"mViewSize", {{"x", view.x}, {"y", view.y}}},
            {"mbClean", false},
            {"mViewport", {{"mPos", {{"x", 0}, {"y", 0}}}, {"mDimensions", {{"x", 1}, {"y", 1}}}}},
            {"mCleanColor", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 1}}},
            {"mbDrawDebug", drawDebug}};
        nlohmann::json object = {{"name", "Camera"},
                                 {"mPosition", {{"x", at.x}, {"y", at.y}}},
                                 {"mRotation", 0},
                                 {"mScale", {{"x", 1}, {"y", 1}}},
                                 {"mSortingPos", {{"x", 0}, {"y", 0}}},
                                 {"Tag", 4},
                                 {"mSceneSpace", space},
                                 {"Components", nlohmann::json::array({camera})}};
        SpacePartitioning& partitioning = **SpacePartitioning::GetInstance();
        partitioning.CamerasFromJson(nlohmann::json::array({object}));
        return partitioning.mCameras[mList->GetSpace(space)].back();
    }
    // A second component, when given, joins the object before it is filed.
    Sprite* AddSprite(Space* space, Vec2 at, Vec2 size, Color color, IComp* with = nullptr)
    {
        auto* object = new GameObject();
        object->mSceneSpace = space->mSpaceName;
        object->mPosition = at;
        object->mScale = size;
        auto* sprite = new Sprite();
        sprite->mTexture = &mWhite;
        sprite->mModColor = color;
        object->AttachComponent(sprite);
        if (with != nullptr)
            object->AttachComponent(with);
        space->AddObject(object);
        object->Initialize();
        return sprite;
    }
    PresentingLevel& StartLevel(bool begin = true)
    {
        auto* level = new PresentingLevel();
        GameStateManager& states = **GameStateManager::GetInstance();
        EXPECT_TRUE(states.AddLevel(LEVEL_GAME, level));
        EXPECT_TRUE(states.SetStartLevel(LEVEL_GAME));
        if (begin)
            Engine::BeginLevel();
        return *level;
    }

    std::unique_ptr<ScopedWorkingDir> mCwd;
    SDL_Window* mHandle = nullptr;
    SpaceList* mList = nullptr;
    TResource<Texture> mWhite{"white"};
    bool mSavedCheck = false;
};

bool IsRed(const RGBA8& p)
{
    return p.r > 150 && p.g < 80 && p.b < 80;
}

int RedPixels(int x, int y, int width, int height)
{
    int count = 0;
    for (const RGBA8& p : GLContext::ReadPixels(x, y, width, height))
        count += IsRed(p) ? 1 : 0;
    return count;
}

TEST_F(GameFrameGLTest, TheCompositeClearsStaleLevelPicturesWithoutSpaceFrameBuffers)
{
    OpenWindow(64, 64);
    Space* main = AddSpace("Main", false);
    AddCamera("Main", {0, 0}, {64, 64}, false);
    AddSprite(main, {0, 0}, {64, 64}, {1, 0, 0, 1});
    // Stale red from an earlier frame in the level framebuffer.
    mList->mFrameBuffer.Bind(64, 64);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    Render().Update();
    Render().DrawSpaces(mList);
    glBindFramebuffer(GL_FRAMEBUFFER, mList->mFrameBuffer.mFBO);
    for (const RGBA8& p : GLContext::ReadPixels(0, 0, 64, 64))
        ASSERT_TRUE(p.Near({255, 255, 255, 255})) << p;
}

TEST_F(GameFrameGLTest, AWindowTallerThanTheReferenceGetsBlackBarsTopAndBottom)
{
    // 1920 x 1200: the 1920 x 1080 picture sits between two 60-pixel bars.
    OpenWindow(1920, 1200);
    Space* world = AddSpace("World", true);
    CameraComp* camera = AddCamera("World", {0, 0}, {1920, 1080}, false);
    camera->mbClean = true;
    camera->mCleanColor = {0, 0, 1, 1};
    // Half the view's height, so the band shows how the picture is scaled into the letterbox.
    AddSprite(world, {0, 0}, {1920, 540}, {1, 0, 0, 1});
    Render().Update();
    Render().PresentGameFrame(mList);

    struct Row
    {
        int mY;
        RGBA8 mColor;
    };
    const RGBA8 black{0, 0, 0, 255}, blue{0, 0, 255, 255}, red{255, 0, 0, 255};
    const Row rows[] = {{0, black}, {59, black}, {60, blue},   {320, blue},   {340, red},
                        {860, red}, {880, blue}, {1139, blue}, {1140, black}, {1199, black}};
    for (const Row& row : rows)
        for (int x : {0, 960, 1919})
        {
            const RGBA8 p = GLContext::ReadPixel(x, row.mY);
            EXPECT_TRUE(p.Near(row.mColor, 4)) << x << ", " << row.mY << ": " << p;
        }
}

// The loading screen's one frame before the loop: its camera's clean colour and its sprite, as any frame
// of the level shows them, not the white of a level picture that no camera drew into.
TEST_F(GameFrameGLTest, TheLoadingScreenFrameShowsItsOwnPicture)
{
    OpenWindow(64, 36);
    PresentingLevel& level = StartLevel(false);
    level.mOnLoad = [&]
    {
        Space* logo = AddSpace("Logo", true);
        CameraComp* camera = AddCamera("Logo", {0, 0}, {64, 36}, false);
        camera->mbClean = true;
        camera->mCleanColor = {0, 0, 0, 1};
        AddSprite(logo, {0, 0}, {16, 12}, {1, 0, 0, 1});
    };
    std::vector<RGBA8> picture;
    level.mOnRender = [&] { picture = GLContext::ReadPixels(0, 0, 64, 36); };
    Engine::LoadingScreenFrame("Logo");
    ASSERT_EQ(picture.size(), 64u * 36u);
    EXPECT_TRUE(picture[18 * 64 + 32].Near({255, 0, 0, 255})) << picture[18 * 64 + 32];
    for (int at : {0, 63, 35 * 64, 35 * 64 + 63, 18 * 64 + 4})
        EXPECT_TRUE(picture[at].Near({0, 0, 0, 255})) << at << ": " << picture[at];
}

// The window manager (here SDL itself) resizes the window: the next frame fills the new letterbox, centred
// at the new size, rather than the old size anchored at the bottom left.
TEST_F(GameFrameGLTest, AResizedWindowShowsThePictureInItsNewLetterbox)
{
    OpenWindow(64, 36);
    Space* world = AddSpace("World", true);
    CameraComp* camera = AddCamera("World", {0, 0}, {1920, 1080}, false);
    camera->mbClean = true;
    camera->mCleanColor = {0, 0, 1, 1};
    AddSprite(world, {0, 0}, {1920, 1080}, {1, 0, 0, 1});
    StartLevel();

    SDL_SetWindowSize(mHandle, 128, 36);
    Window& window = *(*GameClass::GetInstance())->mWindow;
    GameStateManager& states = **GameStateManager::GetInstance();
    ASSERT_TRUE(WaitFor(10.0,
                        [&]
                        {
                            states.PollEvents();
                            return window.mWidth == 128.0f;
                        }));
    EXPECT_EQ(window.mHeight, 36.0f);
    EXPECT_EQ(window.mLetterbox.mDimensions, Vec2(64.0f, 36.0f));

    Render().Update();
    Render().PresentGameFrame(mList);
    EXPECT_EQ(world->mFrameBuffer.mWidth, 128.0f) << "the level picture is drawn at the new size";
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{32, 0, 64, 36}));
    // A hidden window's drawable keeps its first size, so only its left half can be read back.
    const std::vector<RGBA8> row = GLContext::ReadPixels(0, 18, 64, 1);
    for (int x : {0, 31})
        EXPECT_TRUE(row[x].Near({0, 0, 0, 255})) << "bar at " << x << ": " << row[x];
    for (int x : {32, 63})
        EXPECT_TRUE(row[x].Near({255, 0, 0, 255})) << "picture at " << x << ": " << row[x];
}

// A target in a space without shadows, under a cleaning camera: its uncovered part shows its own colour.
TEST_F(GameFrameGLTest, AnOutlinedTargetKeepsItsColourWhereNothingCoversIt)
{
    OpenWindow(64, 36);
    Space* main = AddSpace("Main", true);
    main->mbDrawOutlines = true;
    CameraComp* camera = AddCamera("Main", {0, 0}, {64, 36}, false);
    camera->mbClean = true;
    camera->mCleanColor = {0, 0, 0, 1};
    AddSprite(main, {0, 6}, {20, 20}, {1, 0, 0, 1}, new GetOutlined());
    Sprite* cover = AddSprite(main, {0, -6}, {20, 20}, {0, 0, 1, 1});
    cover->mbEmitOutline = true;
    StartLevel();

    Render().Update();
    Render().PresentGameFrame(mList);
    EXPECT_TRUE(GLContext::ReadPixel(32, 18 + 14).Near({255, 0, 0, 255}))
        << "uncovered target " << GLContext::ReadPixel(32, 18 + 14);
    EXPECT_TRUE(GLContext::ReadPixel(32, 18 - 14).Near({0, 0, 255, 255}))
        << "cover alone " << GLContext::ReadPixel(32, 18 - 14);
    EXPECT_TRUE(GLContext::ReadPixel(4, 18).Near({0, 0, 0, 255}))
        << "clean colour " << GLContext::ReadPixel(4, 18);
}

TEST_F(GameFrameGLTest, RedArcsWhileLoadingAndNoneAfterwards)
{
    // The indicator's centre fills a window of the reference shape at half a pixel per unit.
    OpenWindow(192, 108);
    AddSpace("Main", false);
    AddCamera("Main", {1700, -900}, {384, 216}, true);
    MultithreadedLoader& loader = **MultithreadedLoader::GetInstance();
    loader.SetTotal(2);
    loader.TaskQueued();
    loader.CountLoaded(); // half loaded, one texture still decoding
    GameClass& game = **GameClass::GetInstance();
    game.mbLoading = true;
    StartLevel();

    Engine::RunFrame();
    ASSERT_TRUE(game.mbLoading);
    // Half of each arc, clockwise from the top: the right side (radii 30 and 25 pixels) is drawn, the left
    // side is not.
    EXPECT_GT(RedPixels(96 + 20, 44, 14, 20), 4);
    EXPECT_EQ(RedPixels(0, 0, 96 - 3, 108), 0);

    loader.Push(DecodedImage{});
    Engine::RunFrame();
    EXPECT_FALSE(game.mbLoading);
    EXPECT_EQ(RedPixels(0, 0, 192, 108), 0);
}

bool SameColour(const RGBA8& p, const RGBA8& expected)
{
    // The window may keep no alpha of its own.
    return std::abs(p.r - expected.r) <= 2 && std::abs(p.g - expected.g) <= 2 &&
           std::abs(p.b - expected.b) <= 2;
}

TEST_F(GameFrameGLTest, LaterSpacesDrawIntoTheFramebufferBeforeThemAndTheLastOneIsThePicture)
{
    // A window of the reference shape: the picture fills it, pixel for pixel. Greater y is farther.
    OpenWindow(64, 36);
    Space* first = AddSpace("First", true);
    AddCamera("First", {0, 0}, {64, 36}, false);
    AddSprite(first, {0, -5}, {200, 200}, {1, 0, 0, 1});
    // Farther than the red, yet drawn over it: each space tests depth only against its own drawing.
    Space* over = AddSpace("Over", false);
    AddCamera("Over", {0, 0}, {64, 36}, false);
    AddSprite(over, {-16, 5}, {32, 100}, {0, 1, 0, 1});
    AddSprite(over, {16, -5}, {32, 100}, {1, 1, 0, 1});
    // Shadows lie at depth 0, behind the yellow, and still show over it.
    Space* shade = AddSpace("Shade", false);
    shade->mbDrawShadows = true;
    AddCamera("Shade", {0, 0}, {64, 36}, false);
    auto* object = new GameObject();
    object->mSceneSpace = "Shade";
    object->mPosition = {16, 0};
    object->mScale = {32, 100};
    auto* shadow = new Shadow();
    shadow->mbVisible = true;
    shadow->mTexture = &mWhite;
    shadow->mModColor = {0, 0, 0, 1};
    object->AttachComponent(shadow);
    shade->AddObject(object);
    object->Initialize();

    Render().Update();
    Render().PresentGameFrame(mList);
    EXPECT_TRUE(SameColour(GLContext::ReadPixel(8, 18), {0, 255, 0, 255})) << GLContext::ReadPixel(8, 18);
    EXPECT_TRUE(SameColour(GLContext::ReadPixel(56, 18), {0, 0, 0, 255})) << GLContext::ReadPixel(56, 18);

    // A later space with a framebuffer of its own replaces the whole picture: its clear shows where it
    // draws nothing.
    Space* last = AddSpace("Last", true);
    AddCamera("Last", {0, 0}, {64, 36}, false);
    AddSprite(last, {16, 0}, {32, 100}, {0, 0, 1, 1});
    Render().Update();
    Render().PresentGameFrame(mList);
    EXPECT_TRUE(SameColour(GLContext::ReadPixel(8, 18), {255, 255, 255, 255})) << GLContext::ReadPixel(8, 18);
    EXPECT_TRUE(SameColour(GLContext::ReadPixel(56, 18), {0, 0, 255, 255})) << GLContext::ReadPixel(56, 18);
}

// Outside the editor, a picture that fills the window texel for texel is drawn there directly: the same
// picture as through the last composited space's framebuffer, which is then left alone.
TEST_F(GameFrameGLTest, ThePictureDrawnStraightIntoTheWindowIsTheFramebuffersOwn)
{
    OpenWindow(64, 36);
    Space* back = AddSpace("Back", true);
    CameraComp* camera = AddCamera("Back", {0, 0}, {64, 36}, false);
    camera->mbClean = true;
    camera->mCleanColor = {0, 0, 1, 1};
    // Half transparent over the clean colour, and under a nearer one that was drawn first.
    AddSprite(back, {8, -2}, {20, 20}, {0, 1, 0, 1});
    AddSprite(back, {-4, 4}, {24, 24}, {1, 0, 0, 0.5f});
    // A later space draws over it, with a shadow under its own sprite and an outline through a cover.
    Space* over = AddSpace("Over", false);
    over->mbDrawShadows = true;
    over->mbDrawOutlines = true;
    AddCamera("Over", {0, 0}, {64, 36}, false);
    AddSprite(over, {-14, -8}, {10, 10}, {1, 1, 0, 1}, new GetOutlined());
    AddSprite(over, {-14, -12}, {12, 6}, {0, 1, 1, 1})->mbEmitOutline = true;
    auto* object = new GameObject();
    object->mSceneSpace = "Over";
    object->mPosition = {16, 8};
    object->mScale = {16, 16};
    auto* shadow = new Shadow();
    shadow->mbVisible = true;
    shadow->mTexture = &mWhite;
    shadow->mModColor = {0, 0, 0, 0.5f};
    object->AttachComponent(shadow);
    over->AddObject(object);
    object->Initialize();

    EDITOR = true; // the editor's draw order window shows the space framebuffers
    Render().Update();
    Render().PresentGameFrame(mList);
    EDITOR = false;
    const std::vector<RGBA8> copied = GLContext::ReadPixels(0, 0, 64, 36);
    ASSERT_TRUE(back->mFrameBuffer.IsCreated());
    back->mFrameBuffer.Delete();

    // Stale colour, depth and stencil in the window must not show.
    glClearColor(1, 0, 1, 1);
    glClearDepth(0.0);
    glStencilMask(0xff);
    glClearStencil(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glClearDepth(2.0);
    glClearStencil(0);
    Render().Update();
    Render().PresentGameFrame(mList);
    EXPECT_FALSE(back->mFrameBuffer.IsCreated()) << "the window took the picture";
    const std::vector<RGBA8> direct = GLContext::ReadPixels(0, 0, 64, 36);
    ASSERT_EQ(direct.size(), copied.size());
    int differing = 0;
    for (std::size_t i = 0; i < direct.size(); ++i)
        differing += SameColour(direct[i], copied[i]) ? 0 : 1;
    EXPECT_EQ(differing, 0) << "first pixel " << copied[18 * 64 + 28] << " / " << direct[18 * 64 + 28];
    // The scene shows what it was built to: the red half over the green and the clean colour, the outline
    // and the shadow.
    EXPECT_FALSE(SameColour(copied[18 * 64 + 28], {0, 0, 255, 255})) << copied[18 * 64 + 28];
    EXPECT_TRUE(SameColour(copied[2 * 64 + 2], {0, 0, 255, 255})) << copied[2 * 64 + 2];
}

TEST_F(GameFrameGLTest, AShadowSpaceWithNothingToShadeStillCleansAndLeavesDepthLessOrEqual)
{
    OpenWindow(64, 36);
    Space* main = AddSpace("Main", true);
    main->mbDrawShadows = true;
    CameraComp* camera = AddCamera("Main", {0, 0}, {64, 36}, false);
    camera->mbClean = true;
    camera->mCleanColor = {1, 0, 0, 1};
    glDepthFunc(GL_LESS);
    Render().Update();
    Render().PresentGameFrame(mList);
    // Without anything visible there is no camera pass: the shadow pass's clean is the picture.
    EXPECT_TRUE(SameColour(GLContext::ReadPixel(32, 18), {255, 0, 0, 255})) << GLContext::ReadPixel(32, 18);
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
}

TEST_F(GameFrameGLTest, ThreeHundredFramesOfASmallLevelReportNoGLError)
{
    OpenWindow(192, 108);
    Space* back = AddSpace("Back", true);
    back->mBlendMode = 1;
    Space* main = AddSpace("Main", false);
    Space* front = AddSpace("Front", true);
    front->mbDrawOutlines = true;
    CameraComp* camera = AddCamera("Back", {0, 0}, {1920, 1080}, true);
    camera->mbClean = true;
    AddCamera("Main", {0, 0}, {1920, 1080}, false);
    AddCamera("Front", {0, 0}, {1920, 1080}, false)->mViewport = {{0.25f, 0}, {0.5f, 1}};
    for (Space* space : {back, main, front})
        for (int i = 0; i < 20; ++i)
        {
            Sprite* sprite =
                AddSprite(space, {i * 90.0f - 900, i * 40.0f - 400}, {100, 100}, {1, 0.5f, 0, 1});
            sprite->mbPartiallyVisible = i % 3 == 0;
            sprite->mbEmitOutline = i % 4 == 0;
            sprite->mbBlendTextures = i % 5 == 0;
            sprite->mBlendingTexture = &mWhite;
        }
    DEBUG_LINES = true;
    CHECK_GL_ERROR = true;
    PresentingLevel& level = StartLevel();
    level.mOnUpdate = [] { (*RenderManager::GetInstance())->DrawRect({0, 0}, {300, 200}, {0, 1, 0, 1}); };

    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 300; ++frame)
        Engine::RunFrame();
    // The report itself works: a real error is named.
    glBindTexture(GL_TEXTURE_2D, 0xfffffff);
    CHECK_GL();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("GL_INVALID_OPERATION - "), std::string::npos) << err;
    EXPECT_EQ(err.find("GL_"), err.find("GL_INVALID_OPERATION - ")) << err;
    EXPECT_EQ(err.find("GL_"), err.rfind("GL_")) << err;
}
} // namespace
