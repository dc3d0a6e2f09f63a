// Every shipped skeleton drawn by the engine: each animation shows something, stays in its frame and moves,
// and the directional sets turn (the east side mirrors the west). With TARKEL_SKELETON_SHEETS set to a
// folder, the frames are also written there as one PNG per skeleton, to look at.

#include "graphics/spinecomp/SpineAnimation.h"

#include "Config.h"
#include "GameObject.h"
#include "Singleton.h"
#include "TimeManager.h"
#include "common/GLContext.h"
#include "common/ScratchDir.h"
#include "graphics/FrameBuffer.h"
#include "graphics/RenderManager.h"
#include "graphics/ShaderProgram.h"
#include "graphics/spinecomp/SpineDataSaver.h"
#include "math/Mat4.h"
#include "platform/skeleton/SkeletonData.h"
#include "resourcemanager/ActualResourceManager.h"
#include "resourcemanager/SpineData.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stb_image_write.h>
#include <string>
#include <vector>

namespace
{
// Side in pixels of the square frame; the target, the viewport, the measuring and the sheet cells
// must all agree on it.
constexpr int kSize = 160;

struct Folder
{
    const char* name;
    float half;  // half the world width shown
    bool moving; // every animation moves (scenery has still poses on purpose)
};

const Folder kFolders[] = {
    {"Zodor", 260, true},    {"Companion", 160, true}, {"Galtzagorri", 160, true}, {"Lamia", 220, true},
    {"Gentila", 420, true},  {"Basajaun", 360, true},  {"Sorgina1", 260, true},    {"Sorgina2", 260, true},
    {"Sorgina3", 260, true}, {"Akerbeltz", 520, true}, {"Altar", 320, false},      {"Stalactite", 260, false},
    {"Fire", 160, true},     {"Tree", 380, true},      {"Door", 260, false},       {"HitEffect", 200, true},
    {"DustRock", 200, true},
};

// A name counts as directional only when all eight of these endings exist for its base.
const char* kSuffixes[] = {"_N", "_NE", "_E", "_SE", "_S", "_SW", "_W", "_NW"};

// What Measure finds in one frame: the pixels with any alpha, their mean column (0 when there are
// none) and whether one lies on the border.
struct Coverage
{
    int count = 0;
    double centreX = 0.0;
    bool touchesEdge = false;
};

Coverage Measure(const std::vector<RGBA8>& frame)
{
    Coverage c;
    for (int y = 0; y < kSize; ++y)
    {
        for (int x = 0; x < kSize; ++x)
        {
            // Draw clears to alpha 0, so whatever alpha is left came from the skeleton, even where
            // it is black.
            if (frame[y * kSize + x].a == 0)
                continue;
            ++c.count;
            c.centreX += x;
            c.touchesEdge = c.touchesEdge || x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1;
        }
    }
    if (c.count > 0)
        c.centreX /= c.count;
    return c;
}

class ShippedSkeletonsGLTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // The shipped paths are "..//Resources//...", read from a folder beside Resources.
        mRun = std::make_unique<ScopedWorkingDir>(std::filesystem::path(TARKEL_SOURCE_DIR) / "tests");
        // FAST_LOAD is shared by the whole program, so its old value is kept here for TearDown to
        // put back.
        mFastLoad = FAST_LOAD;
        FAST_LOAD = false;
        const std::string folder =
            (std::filesystem::path(TARKEL_SOURCE_DIR) / "Resources/Shaders/Quad//").string();
        ASSERT_TRUE(CreateShaderProgram(&mProgram, folder));
        RenderManager& render = **RenderManager::GetInstance();
        // Lent only: the fixture owns the program, and TearDown clears this pointer before
        // deleting it.
        render.mQuadProgram = mProgram;
        render.mMaxHeight = 0.0f;
        // Bound once and left bound: Draw clears and reads this target without binding it again.
        mTarget.Bind(kSize, kSize);
        if (const char* dir = std::getenv("TARKEL_SKELETON_SHEETS"))
            mSheets = dir;
    }
    void TearDown() override
    {
        (*RenderManager::GetInstance())->mQuadProgram = nullptr;
        if (mProgram)
        {
            mProgram->Delete();
            delete mProgram;
        }
        DestroySingleton<SpineDataSaver>();
        DestroySingleton<ActualResourceManager>();
        FAST_LOAD = mFastLoad;
        mRun.reset();
    }

    // The skeleton posed at `seconds` into the animation, drawn with its feet low in the frame.
    std::vector<RGBA8> Draw(SpineAnimation& animation, const std::string& name, float seconds, float half)
    {
        // The time is set by hand and the frame time is 0, so Update poses the skeleton at exactly
        // this moment instead of moving on from it. The animation has to be set first, as
        // GetCurrent then gives its track.
        animation.SetAnimation(true, name);
        animation.mAnimationState->GetCurrent()->mTrackTime = seconds;
        (*TimeManager::GetInstance())->mDeltaTime = 0.0;
        animation.Update();
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that it adds up to coverage: a half-clear part over the
        // empty frame leaves 0.5, where the colour factors would leave 0.25. Colour ends up
        // already multiplied by alpha, which WriteSheet counts on.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        mProgram->Use();
        // Shows half world units to each side of the centre: for 260, the 160 pixels span 520
        // units, 3.25 to a pixel.
        Mat4 view = Mat4::Scale({1.0f / half, 1.0f / half, 1.0f});
        view.m[7] = -0.5f; // the owner (the feet) halfway down from the centre
        mProgram->SetMatrix("mtxWorldToView", view);
        animation.Draw();
        glDisable(GL_BLEND);
        return GLContext::ReadPixels(0, 0, kSize, kSize);
    }

    void AddToSheet(const std::vector<RGBA8>& frame) { mSheet.push_back(frame); }

    void WriteSheet(const std::string& name)
    {
        if (mSheets.empty() || mSheet.empty())
            return;
        const int columns = 12;
        // Rounded up: 15 frames need (15 + 11) / 12 = 2 rows.
        const int rows = static_cast<int>((mSheet.size() + columns - 1) / columns);
        std::vector<unsigned char> pixels(static_cast<size_t>(columns * kSize) * rows * kSize * 4, 40);
        for (size_t i = 0; i < mSheet.size(); ++i)
        {
            // Frame 14 goes to column 2 of row 1, so its corner is at x 320, y 160.
            const int ox = static_cast<int>(i % columns) * kSize, oy = static_cast<int>(i / columns) * kSize;
            for (int y = 0; y < kSize; ++y)
            {
                for (int x = 0; x < kSize; ++x)
                {
                    // GL rows run bottom up; the sheet is written top down, over a grey ground.
                    const RGBA8& p = mSheet[i][(kSize - 1 - y) * kSize + x];
                    unsigned char* out = &pixels[((oy + y) * columns * kSize + ox + x) * 4];
                    const float a = p.a / 255.0f;
                    // The frame's colour already carries its alpha, so only the ground is
                    // weighted: alpha 0 gives the plain 90, 100, 90 and full alpha the colour
                    // itself.
                    out[0] = static_cast<unsigned char>(p.r + 90 * (1 - a));
                    out[1] = static_cast<unsigned char>(p.g + 100 * (1 - a));
                    out[2] = static_cast<unsigned char>(p.b + 90 * (1 - a));
                    out[3] = 255;
                }
            }
        }
        std::filesystem::create_directories(mSheets);
        const std::string path = (std::filesystem::path(mSheets) / (name + ".png")).string();
        stbi_write_png(path.c_str(), columns * kSize, rows * kSize, 4, pixels.data(), columns * kSize * 4);
        mSheet.clear();
    }

    std::unique_ptr<ScopedWorkingDir> mRun;
    bool mFastLoad = false;
    ShaderProgram* mProgram = nullptr;
    FrameBuffer mTarget;
    std::string mSheets;
    std::vector<std::vector<RGBA8>> mSheet;
};

TEST_F(ShippedSkeletonsGLTest, EveryAnimationShowsMovesAndTurnsInItsFrame)
{
    ActualResourceManager& resources = **ActualResourceManager::GetInstance();
    for (const Folder& f : kFolders)
    {
        SCOPED_TRACE(f.name);
        // The name serves twice, for folder and file: Zodor gives
        // ..//Resources//Spine//Zodor/Zodor.anim.
        const std::string path = std::string("..//Resources//Spine//") + f.name + "/" + f.name + ".anim";
        auto* handle = static_cast<TResource<SpineData>*>(resources.Load(nullptr, path));
        ASSERT_NE(handle, nullptr);
        ASSERT_NE(handle->Get(), nullptr);
        GameObject owner;
        owner.mScale = {200.0f, 200.0f}; // one skeleton unit to one world unit
        SpineAnimation animation;
        animation.SetOwner(&owner);
        animation.mSpineData = handle;
        animation.mbVisible = true;
        animation.Initialize();
        ASSERT_TRUE(animation.mSkeleton);

        std::set<std::string> names;
        for (const skel::Animation& a : handle->Get()->skelData->mAnimations)
            names.insert(a.mName);
        for (const skel::Animation& a : handle->Get()->skelData->mAnimations)
        {
            SCOPED_TRACE(a.mName);
            std::vector<std::vector<RGBA8>> frames;
            // Stops short of the end, where a looping animation is back at its first pose: one of
            // 3 seconds is drawn at 0, 1 and 2.
            for (float part : {0.0f, 1.0f / 3.0f, 2.0f / 3.0f})
            {
                frames.push_back(Draw(animation, a.mName, a.mDuration * part, f.half));
                AddToSheet(frames.back());
            }
            const Coverage first = Measure(frames[0]);
            EXPECT_GT(first.count, 40) << "nothing to see";
            for (const auto& frame : frames)
                EXPECT_FALSE(Measure(frame).touchesEdge) << "a part leaves the frame";
            if (f.moving)
            {
                // Fails only when all three frames are the same, so an animation may hold still
                // between two of them.
                EXPECT_FALSE(frames[0] == frames[1] && frames[1] == frames[2]) << "it stands still";
            }
        }
        // Directional sets: three facings look different, and the east side mirrors the west.
        for (const std::string& name : names)
        {
            // Looks for the south ending alone, so a set is tested once and not eight times;
            // Walk_SE ends in SE and is passed over. At least three characters leave a base before
            // the ending.
            if (name.size() < 3 || name.compare(name.size() - 2, 2, "_S") != 0)
                continue;
            const std::string base = name.substr(0, name.size() - 2);
            if (!std::all_of(std::begin(kSuffixes), std::end(kSuffixes),
                             [&](const char* s) { return names.count(base + s) > 0; }))
                continue;
            SCOPED_TRACE(base);
            // All four facings are drawn at time 0, so a difference comes from the facing and not
            // from the moment.
            const auto south = Draw(animation, base + "_S", 0.0f, f.half);
            const auto west = Draw(animation, base + "_W", 0.0f, f.half);
            const auto north = Draw(animation, base + "_N", 0.0f, f.half);
            const auto east = Draw(animation, base + "_E", 0.0f, f.half);
            EXPECT_NE(south, west);
            EXPECT_NE(south, north);
            EXPECT_NE(west, north);
            const Coverage w = Measure(west), e = Measure(east);
            // Mirrored edges may round to other pixels: for 1000 pixels in the west, the east may
            // differ by 54.
            EXPECT_NEAR(e.count, w.count, w.count * 0.05 + 4);
            // Both sides are distances from the middle. A west centre at column 70 asks for +10 in
            // the east; its exact mirror, column 89, gives +9 and passes, as pixel columns mirror
            // to 159 - x.
            EXPECT_NEAR(e.centreX - kSize / 2.0, kSize / 2.0 - w.centreX, 1.5) << "east is west mirrored";
        }
        animation.Shutdown();
        WriteSheet(f.name);
    }
}
} // namespace
