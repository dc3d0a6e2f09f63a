/*
 * Plays three small animations on the shared test skeleton and checks the resulting pose and the
 * reported events. The sampling tests call Animation::Apply with explicit times. The playback
 * tests go through AnimationState: SetAnimation chooses the track entry, Update moves its time and
 * Apply writes the pose into the skeleton, so a pose check has to follow an Apply. Expected
 * rotations and positions are the setup value plus the keyed value, for example 10 + 90 = 100
 * degrees for the arm.
 */
#include "SkeletonFixture.h"

#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"

#include <utility>

using namespace skel;

namespace
{

// "move" keys every timeline kind; "other" animates nothing but the hand; "wrap" turns across 360.
const char* kAnimations = R"({
  "move": {
    "bones": {
      "arm": {
        "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90, "curve": "stepped"}, {"time": 2, "angle": 180}],
        "translate": [{"time": 0}, {"time": 2, "x": 10, "y": -20}],
        "scale": [{"time": 0.5, "x": 2, "y": 4}, {"time": 1.5, "x": 4, "y": 8}]
      }
    },
    "slots": {
      "head": {
        "attachment": [{"time": 0.5, "name": "alt"}, {"time": 1, "name": null}, {"time": 1.5, "name": "head"}],
        "color": [{"time": 0, "color": "ffffffff", "curve": "stepped"}, {"time": 1, "color": "ffffffff"},
                  {"time": 2, "color": "00000000"}]
      }
    }
  },
  "other": {"bones": {"hand": {"rotate": [{"time": 0, "angle": 45}, {"time": 0.5, "angle": 45}]}}},
  "wrap": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 350}, {"time": 1, "angle": 10}]}}}
})";

class AnimationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mAtlas = skeltest::MakeAtlas();
        mData = skeltest::Read(*mAtlas, skeltest::SkeletonText(skeltest::kDefaultSkin, kAnimations));
        ASSERT_TRUE(mData);
        // Dereferences mData, so a failed read has to stop above; a fatal failure in SetUp also
        // keeps the test body from running.
        mSkeleton = std::make_unique<Skeleton>(*mData);
    }

    // The indices follow the order in skeltest::SkeletonText: bone 1 is the arm and slot 1 the
    // head, which hangs on that arm.
    Bone& Arm() { return mSkeleton->mBones[1]; }
    const Slot& Head() { return mSkeleton->mSlots[1]; }

    // Members are destroyed in reverse order, so the skeleton goes before the data it was built
    // from, and the data before the atlas it was read with.
    std::unique_ptr<Atlas> mAtlas;
    std::unique_ptr<SkeletonData> mData;
    std::unique_ptr<Skeleton> mSkeleton;
};

struct Recorder : AnimationStateListener
{
    void Callback(AnimationState&, EventType type, TrackEntry* entry) override
    {
        // Stores the name as a string of its own, so the list can still be compared once the entry
        // has been replaced.
        mEvents.emplace_back(type, entry->mAnimation->mName);
    }
    std::vector<std::pair<EventType, std::string>> mEvents;
};

} // namespace

TEST_F(AnimationTest, AnimationsKeepTheFileOrderAndTheirDurations)
{
    ASSERT_EQ(mData->mAnimations.size(), 3u);
    EXPECT_EQ(mData->mAnimations[0].mName, "move");
    EXPECT_EQ(mData->mAnimations[1].mName, "other");
    EXPECT_EQ(mData->mAnimations[2].mName, "wrap");
    // The duration is the latest key of all timelines: rotation, translation and colour run to
    // 2.0, although scale and attachment stop at 1.5.
    EXPECT_FLOAT_EQ(mData->FindAnimation("move")->mDuration, 2.0f);
    // The lookup is case sensitive and gives null for an unknown name.
    EXPECT_EQ(mData->FindAnimation("Move"), nullptr);
}

TEST_F(AnimationTest, BoneTimelinesSampleAtAndBetweenKeys)
{
    // Setup: arm rotation 10, x 10, y 0, scale 1.
    struct Sample
    {
        float time, rotation, x, y, scaleX, scaleY;
    };
    const Sample samples[] = {
        {0.0f, 10, 10, 0, 1, 1},       // before the first scale key: setup scale
        {0.5f, 55, 12.5f, -5, 2, 4},   // linear rotation half way, first scale key
        {1.0f, 100, 15, -10, 3, 6},    // at the stepped key
        {1.5f, 100, 17.5f, -15, 4, 8}, // stepped: holds 90 until the next key
        {2.0f, 190, 20, -20, 4, 8},    // last key
        {5.0f, 190, 20, -20, 4, 8},    // past the end: last key
    };
    const Animation& move = *mData->FindAnimation("move");
    for (const Sample& s : samples)
    {
        // At 0.5 the rotation is 10 + 45 = 55 and a quarter of the translation is done: x = 10 +
        // 2.5, y = -5. At 1.0 the scale is half way between its keys at 0.5 and 1.5, giving 3 and
        // 6. One skeleton serves all samples, so time 0 comes first, while the scale is still the
        // setup one.
        move.Apply(*mSkeleton, s.time, false);
        EXPECT_NEAR(Arm().mRotation, s.rotation, 1e-4f) << s.time;
        EXPECT_NEAR(Arm().mX, s.x, 1e-4f) << s.time;
        EXPECT_NEAR(Arm().mY, s.y, 1e-4f) << s.time;
        EXPECT_NEAR(Arm().mScaleX, s.scaleX, 1e-4f) << s.time;
        EXPECT_NEAR(Arm().mScaleY, s.scaleY, 1e-4f) << s.time;
    }
}

TEST_F(AnimationTest, SlotTimelinesSampleAttachmentsAndColours)
{
    struct Sample
    {
        float time;
        const char* attachment; // null: none
        float alpha;
    };
    const Sample samples[] = {
        {0.25f, "head", 1.0f}, // before the first attachment key: setup attachment
        {0.5f, "alt", 1.0f},   // stepped colour holds white
        {1.25f, nullptr, 0.75f}, {1.5f, "head", 0.5f}, {2.0f, "head", 0.0f},
    };
    const Animation& move = *mData->FindAnimation("move");
    for (const Sample& s : samples)
    {
        move.Apply(*mSkeleton, s.time, false);
        if (s.attachment)
        {
            // A missing attachment has to end the test here, because the next line reads its name.
            ASSERT_TRUE(Head().mAttachment) << s.time;
            EXPECT_EQ(Head().mAttachment->mName, s.attachment) << s.time;
        }
        else
        {
            EXPECT_EQ(Head().mAttachment, nullptr) << s.time;
        }
        // The colour keys replace the slot's setup colour instead of adding to it. From 1.0 to 2.0
        // white fades to zero in all four channels, so at 1.25 red and alpha are both 0.75.
        EXPECT_NEAR(Head().mColor.mA, s.alpha, 1e-5f) << s.time;
        EXPECT_NEAR(Head().mColor.mR, s.alpha, 1e-5f) << s.time;
    }
}

TEST_F(AnimationTest, RotationTakesTheShortWayRound)
{
    // Half way along the short 20 degree turn the keyed angle is 360, or 0, which puts the arm
    // back at its setup 10. The long way would give 180 + 10 = 190. The remainder below accepts
    // any whole number of turns.
    mData->FindAnimation("wrap")->Apply(*mSkeleton, 0.5f, false);
    // 350 -> 10 passes through 0, not 180.
    EXPECT_NEAR(std::remainder(Arm().mRotation - 10.0f, 360.0f), 0.0f, 1e-3f);
}

TEST_F(AnimationTest, LoopingWrapsTheTrackTimeAndNotLoopingHoldsTheEnd)
{
    AnimationStateData stateData(*mData);
    AnimationState state(stateData);
    const Animation& move = *mData->FindAnimation("move");

    TrackEntry* entry = state.SetAnimation(move, true);
    EXPECT_FLOAT_EQ(entry->mAnimationEnd, 2.0f);
    // 2.5 mod the length of 2.0 leaves 0.5, the same moment that gave 55 degrees when sampled
    // directly.
    state.Update(2.5f);
    EXPECT_FLOAT_EQ(entry->GetAnimationTime(), 0.5f);
    ASSERT_TRUE(state.Apply(*mSkeleton));
    EXPECT_NEAR(Arm().mRotation, 55.0f, 1e-4f);

    // A later start shortens the loop: start + (track time mod (end - start)).
    entry->mAnimationStart = 0.5f;
    // The loop is now 1.5 long: 0.5 + (2.0 mod 1.5) = 1.0.
    entry->mTrackTime = 2.0f;
    EXPECT_FLOAT_EQ(entry->GetAnimationTime(), 1.0f);

    // The entry just edited is replaced here, so the shortened start no longer applies and the
    // time is clamped to 2.0.
    entry = state.SetAnimation(move, false);
    state.Update(3.0f);
    EXPECT_FLOAT_EQ(entry->GetAnimationTime(), 2.0f);
    state.Apply(*mSkeleton);
    EXPECT_NEAR(Arm().mRotation, 190.0f, 1e-4f);

    // Stepping back, as a change of facing does, moves the pose back too.
    entry->mTrackTime = 0.5f;
    // 0.5 - 0.25 = 0.25, a quarter of the way to the 90 degree key, hence 22.5 on top of the setup
    // angle.
    state.Update(-0.25f);
    state.Apply(*mSkeleton);
    EXPECT_NEAR(Arm().mRotation, 10.0f + 22.5f, 1e-4f);
}

TEST_F(AnimationTest, ChangingAnimationResetsWhatTheOldOnePosed)
{
    AnimationStateData stateData(*mData);
    AnimationState state(stateData);
    state.SetAnimation(*mData->FindAnimation("move"), true);
    state.Update(0.5f);
    state.Apply(*mSkeleton);
    // Makes sure "move" really changed the slot to "alt"; otherwise the reset checked below would
    // prove nothing.
    ASSERT_NE(Head().mAttachment->mName, "head");

    state.SetAnimation(*mData->FindAnimation("other"), true);
    // No Update is needed in between: the new entry starts at time 0, where "other" already has
    // its key of 45 for the hand. The arm and the head have no timeline in "other", so their setup
    // values must come back from this one Apply.
    state.Apply(*mSkeleton);
    EXPECT_FLOAT_EQ(Arm().mRotation, 10.0f);
    EXPECT_FLOAT_EQ(Arm().mScaleX, 1.0f);
    EXPECT_EQ(Head().mAttachment->mName, "head");
    EXPECT_FLOAT_EQ(mSkeleton->mBones[2].mRotation, 45.0f);
}

TEST_F(AnimationTest, ListenerHearsStartInterruptEndAndComplete)
{
    AnimationStateData stateData(*mData);
    AnimationState state(stateData);
    Recorder recorder;
    // Set before the first SetAnimation, or the Start of "move" would go unheard.
    state.SetListener(&recorder);
    EXPECT_EQ(state.GetCurrent(), nullptr);
    state.Update(1.0f); // nothing playing: nothing to hear

    state.SetAnimation(*mData->FindAnimation("move"), true);
    // Steps of 0.9 bring the time to 2.7, past the end at 2.0 without landing on it, so Complete
    // must come from crossing the end.
    state.Update(0.9f);
    state.Update(0.9f);
    state.Update(0.9f); // crosses 2.0: one loop done
    state.Update(1.0f);
    state.Update(1.0f); // crosses 4.0
    state.SetAnimation(*mData->FindAnimation("other"), false);
    // "other" lasts 0.5 and does not loop: the second step reaches 0.8 and completes it, and the
    // third must not report it again.
    state.Update(0.4f);
    state.Update(0.4f); // reaches the end once
    state.Update(0.4f);

    using E = EventType;
    // Replacing an animation reports Interrupt and End for the old one before Start for the new
    // one. "other" has no End because nothing replaces it.
    const std::vector<std::pair<EventType, std::string>> expected = {
        {E::Start, "move"}, {E::Complete, "move"}, {E::Complete, "move"},  {E::Interrupt, "move"},
        {E::End, "move"},   {E::Start, "other"},   {E::Complete, "other"},
    };
    EXPECT_EQ(recorder.mEvents, expected);
}
