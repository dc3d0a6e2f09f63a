/*
 * Checks the component's logic without a graphics target: Make swaps its batch drawer for one that
 * records into gDrawn, and the tests read textures, vertices and batch counts from there.
 * LoadFolder puts the small skeleton into the resource manager, Make builds a component on it, and
 * Advance sets the time step and updates. gDrawn only grows while a test runs, so it has to be
 * cleared before a later frame is looked at alone. Tests about records, copies and settings
 * compare the component's fields instead.
 */
#include "graphics/spinecomp/SpineAnimation.h"

#include "common/ImGuiHarness.h"
#include "engine/graphics/spinecomp/SpineFixture.h"
#include "platform/skeleton/SkeletonData.h"
#include "serializer/FieldTable.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace
{
using spinetest::gDrawn;
using SpineAnimationTest = spinetest::SpineFixture;

// In 0..360.
float ArmRotation(SpineAnimation& animation)
{
    // fmod keeps the sign of its first argument, so two full turns are added to make it positive.
    // A rotation of -90 becomes 630 and then 270.
    return std::fmod(animation.mSkeleton->FindBone("arm")->mRotation + 720.0f, 360.0f);
}

// Sends each name through SetAnimation and ChangeAnimation. Both keep what is playing unless the
// name matches exactly; ChangeAnimation is also held to the message it writes to stderr.
TEST_F(SpineAnimationTest, AnimationsPlayByExactNameOnly)
{
    SpineAnimation& animation = Make(LoadFolder());
    ASSERT_TRUE(animation.mAnimationState);
    struct Case
    {
        const char* mName;
        // The animation expected to run afterwards; Spin means that the request changed nothing.
        const char* mPlaying;
        // What ChangeAnimation writes to stderr, empty when the name was found.
        const char* mReport;
    };
    // Wrong case and a trailing space both count as unknown names, while an empty name has a
    // message of its own.
    for (const Case& c :
         {Case{"spin", "Spin", "Animation Not Found\n"}, Case{"Idle ", "Spin", "Animation Not Found\n"},
          Case{"", "Spin", "No animation specified\n"}, Case{"Idle", "Idle", ""}})
    {
        // Back to Spin before each request, so that what an earlier call left playing does not
        // count.
        animation.SetAnimation(true, "Spin");
        animation.SetAnimation(true, c.mName);
        EXPECT_EQ(animation.mCurrentAnimation, c.mPlaying) << c.mName;
        EXPECT_EQ(animation.mAnimationState->GetCurrent()->mAnimation->mName, c.mPlaying) << c.mName;

        animation.SetAnimation(true, "Spin");
        testing::internal::CaptureStderr();
        animation.ChangeAnimation(c.mName);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.mReport) << c.mName;
        EXPECT_EQ(animation.mCurrentAnimation, c.mPlaying) << c.mName;
    }
}

TEST_F(SpineAnimationTest, InitializePlaysTheStoredAnimationOrTheFirst)
{
    const std::string file = LoadFolder();
    EXPECT_EQ(Make(file, "Idle").mAnimationState->GetCurrent()->mAnimation->mName, "Idle");
    // Spin is written first in the fixture's skeleton, so it takes over for a name the skeleton
    // lacks.
    SpineAnimation& unknown = Make(file, "Missing");
    EXPECT_EQ(unknown.mAnimationState->GetCurrent()->mAnimation->mName, "Spin");
}

TEST_F(SpineAnimationTest, SpinAdvancesWithTimeAndSpeedAndStopsWhilePaused)
{
    SpineAnimation& animation = Make(LoadFolder());
    // Spin turns 360 degrees a second: 0.25 s gives 90, 0.125 s at double speed gives 90 more, and
    // the paused 0.25 s adds nothing.
    Advance(animation, 0.25);
    EXPECT_NEAR(ArmRotation(animation), 90.0f, 1e-3f);
    animation.mRelSpeed = 2.0f;
    Advance(animation, 0.125);
    EXPECT_NEAR(ArmRotation(animation), 180.0f, 1e-3f);
    animation.mbPause = true;
    Advance(animation, 0.25);
    EXPECT_NEAR(ArmRotation(animation), 180.0f, 1e-3f);
}

TEST_F(SpineAnimationTest, FlipMirrorsTheVerticesFromTheNextUpdate)
{
    SpineAnimation& animation = Make(LoadFolder(), "Idle");
    Advance(animation, 0.0);
    animation.Draw();
    // A copy, since the clear below destroys the recorded batch. The flipped vertices can be a
    // reference, as nothing clears the list after them.
    const std::vector<Vertex> plain = gDrawn.front().mVertices;
    gDrawn.clear();

    animation.mbFlipX = true;
    animation.Draw();
    EXPECT_EQ(gDrawn.front().mVertices[0].mPosition.x, plain[0].mPosition.x) << "shown from the next update";
    gDrawn.clear();
    Advance(animation, 0.0);
    animation.Draw();
    const std::vector<Vertex>& flipped = gDrawn.front().mVertices;
    ASSERT_EQ(flipped.size(), plain.size());
    // Mirroring is about the owner's x, which is 0 here, so each x changes its sign and each y
    // stays.
    for (size_t i = 0; i < plain.size(); ++i)
    {
        EXPECT_FLOAT_EQ(flipped[i].mPosition.x, -plain[i].mPosition.x) << i;
        EXPECT_FLOAT_EQ(flipped[i].mPosition.y, plain[i].mPosition.y) << i;
    }
}

TEST_F(SpineAnimationTest, DrawsOneBatchPerRunOfTheSameAtlasPage)
{
    SpineAnimation& animation = Make(LoadFolder(), "Idle");
    // An uneven size, which must leave the batches and the texture coordinates checked below as
    // they are.
    animation.mRelSize = {2.0f, 3.0f};
    animation.Draw();
    const SpineData& data = *animation.mSpineData->Get();
    const auto& pages = data.atlas->GetPages();
    // A page holds its texture handle as an untyped pointer, so this cast has to name the type the
    // loader stored.
    auto pageTexture = [&](int i)
    { return static_cast<TResource<Texture>*>(pages[i]->mRendererObject)->Get(); };
    ASSERT_EQ(gDrawn.size(), 3u);
    // The slots show red, blue and red, from the first, second and first page. The outer two share
    // a page but are not neighbours in the draw order, so merging them would change what covers
    // what. Each batch is one quad of two triangles, hence 6 vertices.
    const Texture* expected[] = {pageTexture(0), pageTexture(1), pageTexture(0)};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(gDrawn[i].mTexture, expected[i]) << i;
        ASSERT_EQ(gDrawn[i].mVertices.size(), 6u) << i;
        // With one slot to a batch, batch i belongs to place i in the draw order. The static cast
        // relies on the fixture's slots holding region attachments and no other kind.
        const auto* region =
            static_cast<const skel::RegionAttachment*>(animation.mSkeleton->mDrawOrder[i]->mAttachment);
        // Texture coordinates are flipped in v for the bottom-up upload.
        EXPECT_FLOAT_EQ(gDrawn[i].mVertices[0].mUV.x, region->mUVs[0]) << i;
        EXPECT_FLOAT_EQ(gDrawn[i].mVertices[0].mUV.y, 1.0f - region->mUVs[1]) << i;
    }
    // Rules out that the textures above matched only because they were all null.
    EXPECT_NE(expected[0], nullptr);
}

TEST_F(SpineAnimationTest, APageWithoutTextureDrawsWithTextureZero)
{
    const std::string file = LoadFolder();
    SpineAnimation& animation = Make(file, "Idle");
    auto& pages = animation.mSpineData->Get()->atlas->GetPages();
    // A page that loaded nothing, and one whose texture has not arrived yet (background loading).
    pages[0]->mRendererObject = nullptr;
    auto* arriving = static_cast<TResource<Texture>*>(pages[1]->mRendererObject);
    Texture* payload = arriving->mPayload;
    arriving->mPayload = nullptr;
    animation.Draw();
    // Handed back, so the handle's unload frees it as usual.
    arriving->mPayload = payload;
    // Both pages now resolve to no texture, so the three slots form a single run: 3 quads x 6
    // vertices = 18.
    ASSERT_EQ(gDrawn.size(), 1u);
    EXPECT_EQ(gDrawn[0].mTexture, nullptr);
    EXPECT_EQ(gDrawn[0].mVertices.size(), 18u);
}

// Loading the same name again replaces the data behind the same handle, which leaves the skeleton
// pointing into the old data. Draw and Update are each tried as the first call after a reload,
// since either one has to notice the change.
TEST_F(SpineAnimationTest, AReloadRebuildsBeforeTheNextUpdateOrDraw)
{
    const std::string file = LoadFolder();
    SpineAnimation& animation = Make(file, "Idle");
    TResource<SpineData>* handle = animation.mSpineData;

    Manager().Load(nullptr, file);
    ASSERT_NE(handle->Get(), nullptr);
    animation.Draw();
    // Compares addresses: the skeleton must be built on the very data the handle holds now.
    EXPECT_EQ(&animation.mSkeleton->GetData(), handle->Get()->skelData.get());
    EXPECT_EQ(animation.mAnimationState->GetCurrent()->mAnimation->mName, "Idle") << "the animation survives";

    Manager().Load(nullptr, file);
    Advance(animation, 0.1);
    EXPECT_EQ(&animation.mSkeleton->GetData(), handle->Get()->skelData.get());

    // A reload that fails leaves no skeleton data: the component stops drawing instead of using freed data.
    Text("Spine/Test/Test.json", "{ broken");
    // Keeps whatever the failed load prints out of the test output.
    testing::internal::CaptureStdout();
    Manager().Load(nullptr, file);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(handle->Get(), nullptr);
    gDrawn.clear();
    // Drawing, updating and choosing an animation must each cope with a handle that has no data.
    animation.Draw();
    Advance(animation, 0.1);
    animation.SetAnimation(true, "Spin");
    EXPECT_TRUE(gDrawn.empty());
    EXPECT_FALSE(animation.mSkeleton);

    Text("Spine/Test/Test.json", spinetest::kSkeleton);
    Manager().Load(nullptr, file);
    // Draw alone brings the component back once the file loads again. gDrawn was still empty, so
    // the three batches come from this call.
    animation.Draw();
    ASSERT_TRUE(animation.mSkeleton);
    EXPECT_EQ(&animation.mSkeleton->GetData(), handle->Get()->skelData.get());
    EXPECT_EQ(gDrawn.size(), 3u);
}

TEST_F(SpineAnimationTest, TemporaryAnimationReturnsAfterItsDurationWhateverTheSpeed)
{
    SpineAnimation& animation = Make(LoadFolder(), "Idle");
    const std::string file = animation.SpineFileName();
    animation.mRelSpeed = 4.0f;
    // With true the return comes after the animation's own length, which is 1 s for Spin, although
    // the delay passed is 0.
    animation.PlayTemporary(file, "Spin", true, 0.0f);
    EXPECT_TRUE(animation.mbTemporary);
    EXPECT_EQ(animation.mCurrentAnimation, "Spin");
    EXPECT_EQ(animation.mSavedAnimation, "Idle");

    animation.mbPause = true;
    Advance(animation, 5.0);
    EXPECT_TRUE(animation.mbTemporary) << "a paused component does not count down";
    animation.mbPause = false;
    // At speed 4 these 0.6 s are more than two turns of Spin, yet it keeps playing, because the
    // countdown runs on unscaled time. The next step makes it 1.1 s, past the length of 1 s.
    Advance(animation, 0.6);
    EXPECT_EQ(animation.mCurrentAnimation, "Spin");
    Advance(animation, 0.5);
    EXPECT_FALSE(animation.mbTemporary);
    EXPECT_EQ(animation.mCurrentAnimation, "Idle");

    // The animation already playing from the same file keeps what was saved.
    animation.mSavedAnimation = "kept";
    animation.PlayTemporary(file, "Idle", false, 0.0f);
    EXPECT_EQ(animation.mSavedAnimation, "kept");
    EXPECT_FALSE(animation.mbTemporary) << "a delay of 0 keeps the new animation";
}

TEST_F(SpineAnimationTest, SwitchingFilesReportsUnloadedNames)
{
    SpineAnimation& animation = Make(LoadFolder());
    const std::string file = animation.SpineFileName();
    // An empty name and a name that was not loaded get different messages, and in both cases the
    // component keeps its file and its skeleton.
    for (const char* name : {"", "..//Resources//Spine//Missing.anim"})
    {
        testing::internal::CaptureStderr();
        animation.SetSpineFile(name);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string(name).empty() ? "No file specified\n" : "SpineAnimFile not found\n");
        EXPECT_EQ(animation.SpineFileName(), file);
        EXPECT_TRUE(animation.mSkeleton);
    }
}

// A clone takes over the settings and gets a model of its own, but not the running state, which
// Initialize has to build. Equals looks at settings, so the two count as equal although only one
// has a skeleton.
TEST_F(SpineAnimationTest, CloneDrawsNothingUntilInitialized)
{
    SpineAnimation& animation = Make(LoadFolder());
    // Clone returns a raw pointer, and the caller has to delete it.
    std::unique_ptr<SpineAnimation> copy(static_cast<SpineAnimation*>(animation.Clone()));
    EXPECT_FALSE(copy->mSkeleton);
    EXPECT_FALSE(copy->mAnimationState);
    EXPECT_NE(copy->mModel, animation.mModel);
    EXPECT_EQ(copy->mCurrentAnimation, "Spin");
    EXPECT_TRUE(copy->Equals(&animation));
    copy->Draw();
    copy->Update();
    EXPECT_TRUE(gDrawn.empty());
}

TEST_F(SpineAnimationTest, RecordRoundTripsAndAMissingVisibleKeyIsInvisible)
{
    const std::string file = LoadFolder();
    SpineAnimation source;
    source.FromJson({{"mAnimName", file},
                     {"mCurrentAnimation", "Idle"},
                     {"mOffset", {{"x", 3}, {"y", -4}}},
                     {"mRelSize", {{"x", 0.5}, {"y", 2}}},
                     {"mRelSpeed", 1.5},
                     {"mbPause", true},
                     {"mbFlipX", true},
                     {"mbRotate", false}});
    // The record above has no mbVisible key; that reads as false without an error, unlike the
    // missing mbPause at the end.
    EXPECT_FALSE(source.mbVisible);
    nlohmann::json record;
    source.ToJson(record);
    EXPECT_EQ(record["_type"], "SpineAnimation");
    SpineAnimation read;
    read.FromJson(record);
    EXPECT_EQ(read.SpineFileName(), file);
    EXPECT_EQ(read.mCurrentAnimation, "Idle");
    // The numbers chosen are exact in a float, so plain equality holds after the trip through
    // JSON.
    EXPECT_EQ(read.mOffset.x, 3.0f);
    EXPECT_EQ(read.mOffset.y, -4.0f);
    EXPECT_EQ(read.mRelSize.x, 0.5f);
    EXPECT_EQ(read.mRelSize.y, 2.0f);
    EXPECT_EQ(read.mRelSpeed, 1.5f);
    EXPECT_TRUE(read.mbPause);
    EXPECT_TRUE(read.mbFlipX);
    EXPECT_FALSE(read.mbRotate);

    nlohmann::json missing = record;
    missing.erase("mbPause");
    // type_error is what the JSON library throws when a null is converted to bool; at() on a
    // missing key would throw out_of_range instead.
    EXPECT_THROW(read.FromJson(missing), nlohmann::json::type_error);
}
// Equality after CopyFrom would prove little if Equals skipped a field, so the loop further down
// changes one field at a time on a fresh copy and expects a difference.
TEST_F(SpineAnimationTest, CopyFromTakesEverySettingAndEqualsComparesThemAll)
{
    SpineAnimation& source = Make(LoadFolder(), "Idle");
    source.mOffset = {3.0f, -4.0f};
    source.mRelSize = {0.5f, 2.0f};
    source.mRelSpeed = 1.5f;
    source.mbPause = true;
    source.mbFlipX = true;
    source.mbRotate = false;
    source.mbPartiallyVisible = true;
    source.mbEmitOutline = true;
    source.mModColor = {0.5f, 0.25f, 1.0f, 0.75f};

    SpineAnimation copy;
    copy.mDrawBatch = &spinetest::RecordBatch;
    EXPECT_FALSE(copy.Equals(&source));
    copy.CopyFrom(&source);
    EXPECT_TRUE(copy.Equals(&source));
    EXPECT_EQ(copy.SpineFileName(), source.SpineFileName());
    EXPECT_TRUE(copy.mbFlipX);
    EXPECT_FALSE(copy.mbRotate);
    EXPECT_TRUE(copy.mbPartiallyVisible);
    EXPECT_NE(copy.mModel, source.mModel) << "the batch stays the copy's own";
    ASSERT_TRUE(copy.mAnimationState) << "a new file builds the skeleton";
    EXPECT_EQ(copy.mAnimationState->GetCurrent()->mAnimation->mName, "Idle");

    using Change = void (*)(SpineAnimation&);
    // The plus turns each lambda into a plain function pointer, which gives the list a single
    // type. Each change differs from what the source holds, such as mRelSpeed 3 against 1.5; a new
    // entry must do so too.
    for (Change change :
         {+[](SpineAnimation& a) { a.mRelSpeed = 3.0f; }, +[](SpineAnimation& a) { a.mbRotate = true; },
          +[](SpineAnimation& a) { a.mOffset.y = 0.0f; },
          +[](SpineAnimation& a) { a.mCurrentAnimation = "Spin"; },
          +[](SpineAnimation& a) { a.mModColor.a = 1.0f; },
          +[](SpineAnimation& a) { a.mSpineData = nullptr; }})
    {
        SpineAnimation other;
        other.CopyFrom(&source);
        change(other);
        EXPECT_FALSE(other.Equals(&source));
    }

    // The file as the undo record holds it, and back; no file is a null value.
    const IFieldTable& table = *copy.GetFieldTable();
    EXPECT_EQ(table.GetValue(copy, "mAnimName"), source.SpineFileName());
    table.SetValue(copy, "mAnimName", nullptr);
    EXPECT_EQ(copy.SpineFileName(), "");
    EXPECT_TRUE(table.GetValue(copy, "mAnimName").is_null());
}
// The skeleton's own rows come first, the rows every renderable shares close the section.
TEST_F(SpineAnimationTest, InspectorShowsTheSkeletonRowsBeforeTheSharedOnes)
{
    SpineAnimation& animation = Make(LoadFolder());
    ImGuiHarness imgui;
    // Starts as true, so the check below also fails if Edit was not run at all.
    bool changed = true;
    const std::string text = imgui.FrameText(
        [&]
        {
            // Forces the section open, as a collapsed header would show no rows.
            ImGui::SetNextItemOpen(true);
            changed = animation.Edit();
        });
    EXPECT_FALSE(changed);
    // The header itself contains the word Animation, so the search begins at the end of its line.
    // If the header is missing, at becomes npos and the first row fails.
    size_t at = text.find('\n', text.find("Animation"));
    // Each search starts from the previous hit, so a row that comes too early is not found. The
    // space before Visible keeps it from matching inside PartiallyVisible.
    for (const char* row :
         {" Spine File", " Animation", " Offset", " Relative Size", " Relative Speed", " Pause", " FlipX",
          " Rotate ", " ModColor", " Visible", "PartiallyVisible", " EmitOutline"})
    {
        at = text.find(row, at);
        ASSERT_NE(at, std::string::npos) << row << " missing or out of order in:\n" << text;
    }
}
} // namespace
