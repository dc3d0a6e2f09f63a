/*
 * Renders a small skeleton through the real quad shader into a 64 x 64 target and checks single
 * pixels of the result. SetUp builds the skeleton data by hand from the two strings and puts one
 * component on an owner at x 10. Each test picks the visible slots with Show, takes pictures with
 * Frame, which runs Update and then Draw, and looks pixels up with At. The flip, clip and shadow
 * tests switch to the keyless Still animation, so nothing turns between their frames.
 */
#include "graphics/spinecomp/SpineAnimation.h"

#include "GameClass.h"
#include "GameObject.h"
#include "TimeManager.h"
#include "common/GLContext.h"
#include "graphics/FrameBuffer.h"
#include "graphics/RenderManager.h"
#include "graphics/ShaderProgram.h"
#include "graphics/Shadow.h"
#include "graphics/spinecomp/SpineDataSaver.h"
#include "level/space/Space.h"
#include "math/Mat4.h"
#include "platform/skeleton/SkeletonJson.h"
#include "resourcemanager/SpineData.h"

#include <GL/glew.h>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace
{
constexpr int kSize = 64;

// One white 2 x 2 page; world units map to the target as x in -100..100.
const char* kAtlas = R"(
white.png
size: 2,2
format: RGBA8888
filter: Nearest,Nearest
repeat: none
white
  rotate: false
  xy: 0, 0
  size: 2, 2
  orig: 2, 2
  offset: 0, 0
  index: -1
)";

// An arm bone on the root, turning once a second, carrying a 20 x 20 square 50 units out; a big square
// on the root is cut by a triangle clip that covers only the left half of the view.
const char* kSkeleton = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
  "slots": [
    {"name": "square", "bone": "arm", "attachment": "white"},
    {"name": "clip", "bone": "root", "attachment": "clip"},
    {"name": "big", "bone": "root"}
  ],
  "skins": [{"name": "default", "attachments": {
    "square": {"white": {"x": 50, "width": 20, "height": 20}},
    "clip": {"clip": {"type": "clipping", "end": "big", "vertexCount": 3,
                      "vertices": [-100, -100, 0, -100, 0, 100]}},
    "big": {"white": {"width": 160, "height": 160}}
  }}],
  "animations": {
    "Turn": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.25, "angle": 90},
                                          {"time": 0.5, "angle": 180}, {"time": 0.75, "angle": 270},
                                          {"time": 1, "angle": 360}]}}},
    "Still": {}
  }
})";

// Answers a page's texture request with one white texture, whatever path is asked for. The page
// keeps a pointer to the handle in here, so this object must outlive every draw that uses the
// atlas.
class WhitePages : public skel::TextureLoader
{
public:
    void Load(skel::AtlasPage& page, const std::string&) override
    {
        const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                         255, 255, 255, 255, 255, 255, 255, 255};
        glGenTextures(1, &mTexture.mId);
        glBindTexture(GL_TEXTURE_2D, mTexture.mId);
        // The default minifying filter needs mipmaps; with only level 0 uploaded the texture would
        // be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        page.mRendererObject = &mHandle;
    }
    // Freeing is left to the destructor, as the texture belongs to this object and not to the
    // page.
    void Unload(void*) override {}
    ~WhitePages() override { glDeleteTextures(1, &mTexture.mId); }

    Texture mTexture;
    TResource<Texture> mHandle{"white.png", nullptr};
};

class SpineAnimationGLTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        const std::string folder =
            (std::filesystem::path(TARKEL_SOURCE_DIR) / "Resources/Shaders/Quad//").string();
        ASSERT_TRUE(CreateShaderProgram(&mProgram, folder));
        RenderManager& render = **RenderManager::GetInstance();
        render.mQuadProgram = mProgram;
        render.mMaxHeight = 0.0f;
        // The page will lead to the handle and the handle to the texture, so without this payload
        // the squares would have no texture to draw with.
        mPages.mHandle.mPayload = &mPages.mTexture;
        auto* data = new SpineData();
        data->atlas = skel::Atlas::Parse(kAtlas, "", &mPages, "white.atlas");
        ASSERT_TRUE(data->atlas);
        skel::SkeletonJson reader(*data->atlas);
        data->skelData = reader.ReadSkeletonData(kSkeleton, "white.json");
        ASSERT_TRUE(data->skelData) << reader.GetError();
        data->stateData = std::make_unique<skel::AnimationStateData>(*data->skelData);
        mData.mPayload = data;

        mOwner.mPosition = {10.0f, 0.0f};
        mOwner.mScale = {200.0f, 200.0f}; // scale / 200 = 1
        mAnimation = std::make_unique<SpineAnimation>();
        // Owner, data and animation name have to be in place before Initialize, which builds the
        // skeleton and starts the named animation.
        mAnimation->SetOwner(&mOwner);
        mAnimation->mSpineData = &mData;
        mAnimation->mCurrentAnimation = "Turn";
        mAnimation->mbVisible = true;
        mAnimation->Initialize();
        // Stays bound from here on: Frame draws into it and reads back from it without binding
        // anything itself.
        mTarget.Bind(kSize, kSize);
    }
    void TearDown() override
    {
        // The component goes first, while its data, its owner and the shader program still exist.
        mAnimation->Shutdown();
        mAnimation.reset();
        // The payload is a member of mPages and not a heap object of the handle's own, so the
        // handle lets go of it before both are destroyed.
        mPages.mHandle.mPayload = nullptr;
        (*RenderManager::GetInstance())->mQuadProgram = nullptr;
        mProgram->Delete();
        delete mProgram;
        DestroySingleton<SpineDataSaver>();
    }

    // Shows only the arm's square, or only the clipped big square.
    void Show(bool square, bool big)
    {
        // The number is the slot's index in the skeleton: 0 is square and 2 is big, with clip
        // between them. A null attachment leaves the slot with nothing to draw.
        mAnimation->mSkeleton->FindSlot("square")->mAttachment =
            square ? mAnimation->mSkeleton->GetAttachment(0, "white") : nullptr;
        mAnimation->mSkeleton->FindSlot("big")->mAttachment =
            big ? mAnimation->mSkeleton->GetAttachment(2, "white") : nullptr;
    }

    // Moves the animation on by the given seconds and returns the picture, rows of lower y first.
    // A step of 0 still brings the bones up to date, which is how a flip or a new animation takes
    // effect.
    std::vector<RGBA8> Frame(double seconds)
    {
        (*TimeManager::GetInstance())->mDeltaTime = seconds;
        mAnimation->Update();
        glViewport(0, 0, kSize, kSize);
        // Opaque black, so a pixel that nothing covers equals kBlack.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        mProgram->Use();
        // World 100 becomes 1, the edge of clip space; At repeats this mapping and has to change
        // with it.
        mProgram->SetMatrix("mtxWorldToView", Mat4::Scale({0.01f, 0.01f, 1.0f}));
        mAnimation->Draw();
        return GLContext::ReadPixels(0, 0, kSize, kSize);
    }

    // The pixel at world (x, y).
    static RGBA8 At(const std::vector<RGBA8>& frame, float x, float y)
    {
        // World 60 gives (0.6 + 1) x 0.5 x 64 = 51.2, so column 51. World 100 would give 64, one
        // past the last column, so coordinates must stay below 100.
        const int px = static_cast<int>((x / 100.0f + 1.0f) * 0.5f * kSize);
        const int py = static_cast<int>((y / 100.0f + 1.0f) * 0.5f * kSize);
        return frame[py * kSize + px];
    }

    ShaderProgram* mProgram = nullptr;
    WhitePages mPages;
    TResource<SpineData> mData{"white.anim", nullptr};
    GameObject mOwner;
    std::unique_ptr<SpineAnimation> mAnimation;
    FrameBuffer mTarget;
};

const RGBA8 kWhite{255, 255, 255, 255};
const RGBA8 kBlack{0, 0, 0, 255};

TEST_F(SpineAnimationGLTest, ALoopingRotationGivesDifferentFramesAQuarterSecondApart)
{
    Show(true, false);
    const std::vector<RGBA8> start = Frame(0.0);
    EXPECT_TRUE(At(start, 60.0f, 0.0f).Near(kWhite)) << "the square at the arm's end, right of the owner";
    const std::vector<RGBA8> quarter = Frame(0.25);
    EXPECT_NE(start, quarter);
    EXPECT_TRUE(At(quarter, 10.0f, 50.0f).Near(kWhite)) << "turned a quarter, above the owner";
    EXPECT_TRUE(At(quarter, 60.0f, 0.0f).Near(kBlack));
    // 0.25 + 0.75 is exactly 1 in binary, so the loop lands on its start without rounding and
    // whole frames can be compared.
    EXPECT_EQ(Frame(0.75), start) << "a full turn later the loop is back at its start";
}

TEST_F(SpineAnimationGLTest, FlipXMirrorsAboutTheOwnersX)
{
    mAnimation->SetAnimation(true, "Still");
    Show(true, false);
    const std::vector<RGBA8> plain = Frame(0.0);
    mAnimation->mbFlipX = true;
    mAnimation->Draw(); // the flip applies from the next world update
    const std::vector<RGBA8> flipped = Frame(0.0);
    EXPECT_TRUE(At(plain, 60.0f, 0.0f).Near(kWhite));
    EXPECT_TRUE(At(plain, -40.0f, 0.0f).Near(kBlack));
    EXPECT_TRUE(At(flipped, -40.0f, 0.0f).Near(kWhite)) << "owner x 10 minus 50";
    EXPECT_TRUE(At(flipped, 60.0f, 0.0f).Near(kBlack));
}

TEST_F(SpineAnimationGLTest, AClippingAttachmentHidesPixelsOutsideItsPolygon)
{
    mAnimation->SetAnimation(true, "Still");
    Show(false, true);
    const std::vector<RGBA8> frame = Frame(0.0);
    // The clip triangle (-100,-100), (0,-100), (0,100) in skeleton space, moved by the owner's x of 10.
    EXPECT_TRUE(At(frame, -60.0f, -60.0f).Near(kWhite)) << "inside the triangle";
    // At y -60 the slanted side lies at x -70 and at y 60 at x -10, so x -60 is inside the
    // triangle below and outside it above. The big square spans x -70 to 90 and would cover both
    // points uncut.
    EXPECT_TRUE(At(frame, -60.0f, 60.0f).Near(kBlack)) << "above its slanted side";
    EXPECT_TRUE(At(frame, 50.0f, 0.0f).Near(kBlack)) << "right of it, inside the big square";
    Show(false, false);
    // Show leaves the clip slot alone, so it is emptied directly.
    mAnimation->mSkeleton->FindSlot("clip")->mAttachment = nullptr;
    Show(false, true);
    EXPECT_TRUE(At(Frame(0.0), 50.0f, 0.0f).Near(kWhite)) << "without the clip the square shows there";
}
} // namespace

// Draws the same pose with and without a visible emitter, so the shadow alone makes the
// difference.
TEST_F(SpineAnimationGLTest, ASkeletonInsideAnEmittersShadowIsDarkened)
{
    // Static, so that the lambda below can name it without a capture.
    static Space space{"Main"};
    SetLevelSpaceLookup([](const std::string& name) { return name == "Main" ? &space : nullptr; });
    RenderManager& render = **RenderManager::GetInstance();
    // The render manager is shared, so the old colour goes back once both frames are taken.
    const Color savedShadowColor = render.mGeneralShadowColor;
    // With alpha 0.176 white loses 0.352 and keeps 0.648; 0.648 x 255 is about 165, the grey
    // expected below.
    render.mGeneralShadowColor = {0.157f, 0.132f, 0.132f, 0.176f};
    (*GameClass::GetInstance())->mbEditorMode = false;
    mAnimation->SetAnimation(true, "Still");
    Show(true, false);
    mOwner.mSceneSpace = "Main";
    auto* own = static_cast<Shadow*>(mOwner.AttachComponent(new Shadow()));
    own->mbReceiveShadow = true;
    GameObject caster;
    caster.mPosition = mOwner.mPosition;
    caster.mScale = {600.0f, 300.0f};
    caster.mSceneSpace = "Main";
    caster.AttachComponent(new Shadow());
    auto* emitter = static_cast<ShadowEmitter*>(caster.AttachComponent(new ShadowEmitter()));
    emitter->Initialize();
    std::vector<IComp*> emitters{emitter};
    // The map stores the address of the local list, so it must be cleared before the list goes out
    // of scope. Clearing it also gives the unshaded frame.
    render.mVisibleShadowEmitters[&space] = {&emitters};
    const std::vector<RGBA8> shaded = Frame(0.0);
    render.mVisibleShadowEmitters.clear();
    const std::vector<RGBA8> plain = Frame(0.0);
    SetLevelSpaceLookup(nullptr);
    render.mGeneralShadowColor = savedShadowColor;
    // White less 2 x 0.176 x 1, as a sprite in the same place.
    EXPECT_TRUE(At(shaded, 60.0f, 0.0f).Near({165, 165, 165, 255})) << At(shaded, 60.0f, 0.0f);
    EXPECT_TRUE(At(plain, 60.0f, 0.0f).Near(kWhite)) << "no emitter visible: " << At(plain, 60.0f, 0.0f);
}
