// The emitter's and listener's records, copies and sound switches, and emitters whose sound is unloaded or
// reloaded under them.
#include "engine/audio/AudioFixture.h"

#include "graphics/RenderManager.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

namespace
{
using SoundComponentsTest = AudioFixture;
using nlohmann::json;

// Records and the manager's name list are expected to give this string back character for
// character, doubled slashes included.
const std::string kHurt = "..//Resources//Sound//Characters/ErrementariHurt01.wav";

TEST_F(SoundComponentsTest, EmitterRecordRoundTrips)
{
    Sound* sound = AddSound(kHurt);
    SoundEmitter written;
    written.mSound = sound;
    written.sfx = true;
    // 0.75 is exact in binary, so the float and the parsed double compare equal; a value such as
    // 0.4f would not equal 0.4 in the JSON.
    written.volume = 0.75f;
    written.isLooping = true;
    written.isPaused = true;
    written.play = true;
    json record;
    written.ToJson(record);
    EXPECT_EQ(record, json::parse(R"({"_type": "SoundEmitter", "sfx": true, "volume": 0.75, "isLooping": true,
        "isPaused": true, "play": true, "cue": {"filename": ")" +
                                  kHurt + R"("}})"));

    // The record holds a path, not a pointer: the read finds the sound by that path, which is why
    // it is registered first.
    SoundEmitter read;
    read.FromJson(record);
    EXPECT_EQ(read.mSound, sound);
    EXPECT_TRUE(read.sfx);
    EXPECT_EQ(read.volume, 0.75f);
    EXPECT_TRUE(read.isLooping);
    EXPECT_TRUE(read.isPaused);
    EXPECT_TRUE(read.play);
}

TEST_F(SoundComponentsTest, EmitterWithoutSoundWritesNullAndReadsBackWithout)
{
    SoundEmitter written;
    json record;
    written.ToJson(record);
    EXPECT_TRUE(record["cue"]["filename"].is_null());
    SoundEmitter read;
    read.FromJson(record);
    EXPECT_EQ(read.mSound, nullptr);
}

TEST_F(SoundComponentsTest, EmitterReadTakesTheLastRegistrationAndKeepsItsSoundForUnknownPaths)
{
    AddSound(kHurt);
    Sound* last = AddSound(kHurt);
    Sound* other = AddSound("other.wav");
    // The library converts a JSON boolean to a number on request, so a volume of true reads as 1.0
    // and raises nothing.
    json record = json::parse(R"({"sfx": false, "volume": true, "isLooping": false, "isPaused": false,
        "play": false, "cue": {"filename": ")" +
                              kHurt + R"("}})");
    SoundEmitter emitter;
    emitter.FromJson(record);
    EXPECT_EQ(emitter.mSound, last);
    EXPECT_EQ(emitter.volume, 1.0f);

    // Another sound is set first, so that keeping it can be told from finding the last
    // registration again and from clearing the pointer. An unknown path and a missing cue both
    // keep it.
    emitter.mSound = other;
    record["cue"]["filename"] = "missing.wav";
    emitter.FromJson(record);
    EXPECT_EQ(emitter.mSound, other);
    record.erase("cue");
    emitter.FromJson(record);
    EXPECT_EQ(emitter.mSound, other);
}

TEST_F(SoundComponentsTest, WronglyTypedEmitterRecordRaisesTheLibrarysTypeError)
{
    const json good = json::parse(R"({"sfx": false, "volume": 1, "isLooping": false, "isPaused": false,
        "play": false, "cue": {"filename": null}})");
    const std::pair<const char*, json> cases[] = {
        {"sfx", "yes"}, {"volume", "loud"}, {"play", nullptr}, {"cue", {{"filename", 3}}}};
    for (const auto& [key, value] : cases)
    {
        json record = good;
        // One key is spoiled at a time in an otherwise good record, so a throw can be laid to that
        // key.
        record[key] = value;
        SoundEmitter emitter;
        EXPECT_THROW(emitter.FromJson(record), json::type_error) << key;
    }
}

TEST_F(SoundComponentsTest, ListenerRecordRoundTripsAndDefaults)
{
    SoundListener defaults;
    EXPECT_EQ(defaults.maxVolLimit, 500.0f);
    EXPECT_EQ(defaults.minVolLimit, 100.0f);
    EXPECT_EQ(defaults.rate, 400.0f);

    SoundListener written;
    written.maxVolLimit = 800.0f;
    written.minVolLimit = 50.0f;
    // 10 is not 800 - 50 = 750, so the round trip shows that rate is stored as it is set and not
    // worked out from the limits. The defaults do fit that sum: 500 - 100 = 400.
    written.rate = 10.0f;
    json record;
    written.ToJson(record);
    EXPECT_EQ(record, json::parse(R"({"_type": "SoundListener", "maxVolLimit": 800.0, "minVolLimit": 50.0,
        "rate": 10.0})"));
    SoundListener read;
    read.FromJson(record);
    EXPECT_EQ(read.maxVolLimit, 800.0f);
    EXPECT_EQ(read.minVolLimit, 50.0f);
    EXPECT_EQ(read.rate, 10.0f);
    EXPECT_THROW(read.FromJson(json::parse(R"({"maxVolLimit": "far"})")), json::type_error);
}

TEST_F(SoundComponentsTest, ClonesCopyTheSettingsButNoSlotNoPlayAndJoinNoList)
{
    SoundEmitter* emitter = MakeEmitter(AddSound(kHurt), true);
    emitter->volume = 0.4f;
    emitter->isLooping = true;
    emitter->play = true;
    // Playing gives the source a slot, so that the clone's lack of one means something; the play
    // flag is set above for the same reason.
    emitter->Play(false);
    std::unique_ptr<IComp> copy(emitter->Clone());
    auto* clone = dynamic_cast<SoundEmitter*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->mId, emitter->mId);
    EXPECT_EQ(clone->GetOwner(), nullptr);
    EXPECT_EQ(clone->mSound, emitter->mSound);
    EXPECT_EQ(clone->volume, 0.4f);
    EXPECT_TRUE(clone->isLooping);
    EXPECT_TRUE(clone->sfx);
    EXPECT_FALSE(clone->play);
    EXPECT_FALSE(clone->HoldsSlot());
    EXPECT_EQ(Manager().mEmitters.size(), 1u);

    SoundListener* listener = MakeListener();
    listener->rate = 7.0f;
    std::unique_ptr<IComp> listenerCopy(listener->Clone());
    EXPECT_EQ(dynamic_cast<SoundListener*>(listenerCopy.get())->rate, 7.0f);
    EXPECT_EQ(Manager().mListeners.size(), 1u);
}

TEST_F(SoundComponentsTest, CopyFromTakesTheSettingsButNotPlayOrTheSlot)
{
    Sound* sound = AddSound(kHurt);
    SoundEmitter* source = MakeEmitter(sound, true);
    source->volume = 0.2f;
    source->isPaused = true;
    source->play = true;
    SoundEmitter* target = MakeEmitter(nullptr, false);
    target->Play(false);
    target->CopyFrom(source);
    EXPECT_EQ(target->mSound, sound);
    EXPECT_EQ(target->volume, 0.2f);
    EXPECT_TRUE(target->isPaused);
    EXPECT_TRUE(target->sfx);
    EXPECT_FALSE(target->play);
    // Equal although the source's play is true and the target's false: play is no part of the
    // comparison. A component of another type is unequal, not an error.
    EXPECT_TRUE(target->Equals(source));
    EXPECT_FALSE(target->Equals(MakeListener()));
}

TEST_F(SoundComponentsTest, SetSoundStopsThePlayingSoundOnlyForAnotherRegisteredPath)
{
    Sound* first = AddSound(kHurt);
    Sound* other = AddSound("other.wav");
    // With two registrations of one path SetSound takes the first, as the last check on mSound
    // shows, where FromJson takes the last.
    AddSound("other.wav");
    SoundEmitter* emitter = MakeEmitter(first, true);
    emitter->Play(true);
    ChannelSlot* slot = emitter->GetSlot();

    // Neither the path already set nor an unregistered one may interrupt the sound; both calls
    // leave the slot playing and the record as it was.
    emitter->SetSound(kHurt);
    emitter->SetSound("missing.wav");
    EXPECT_TRUE(Playing(slot));
    EXPECT_EQ(emitter->mSound, first);

    emitter->SetSound("other.wav");
    EXPECT_FALSE(Playing(slot));
    EXPECT_EQ(emitter->mSound, other);
    EXPECT_EQ(Manager().mFreeSfxSlots.back(), slot);
}

// The importer frees a record right after removing it; an emitter (or a clone in the editor's clipboard)
// must not keep it, and a reload that registers a new record of the same path must reach them again.
TEST_F(SoundComponentsTest, UnloadedSoundLeavesNoEmitterWithItsRecordAndAReloadRelinksThem)
{
    Sound* old = AddSound(kHurt);
    SoundEmitter* emitter = MakeEmitter(old, true);
    // A clone is not in mEmitters, so clearing and relinking must reach it by some way other than
    // that list.
    std::unique_ptr<IComp> clone(emitter->Clone());
    auto* copy = static_cast<SoundEmitter*>(clone.get());

    // RemoveSound must come before the record is freed: it clears the pointers that emitters hold,
    // and after the reset those would dangle.
    Manager().RemoveSound(old);
    mRecords.front().reset();
    EXPECT_EQ(Manager().mSoundCount, 0);
    EXPECT_TRUE(Manager().mSoundNames.empty());
    EXPECT_EQ(emitter->mSound, nullptr);
    EXPECT_EQ(copy->mSound, nullptr);
    emitter->Play(false);
    EXPECT_EQ(emitter->GetSlot(), nullptr);
    // Saving meanwhile keeps the cue the level names.
    json record;
    emitter->ToJson(record);
    EXPECT_EQ(record["cue"]["filename"], kHurt);

    // The path outlives the cleared pointer, and registering a sound under it links the new record
    // to both emitters without a call on either.
    Sound* reloaded = AddSound(kHurt);
    EXPECT_EQ(emitter->mSound, reloaded);
    EXPECT_EQ(copy->mSound, reloaded);
    emitter->Play(false);
    EXPECT_NE(emitter->GetSlot(), nullptr);
}

TEST_F(SoundComponentsTest, RemoveSoundErasesThatRecordEvenWhenItsPathIsListedTwice)
{
    Sound* a = AddSound(kHurt);
    Sound* b = AddSound(kHurt);
    // The entry is matched by pointer: a search by path could stop at a, the earlier one. The
    // sound list, the names and the count shrink together.
    Manager().RemoveSound(b);
    EXPECT_EQ(Manager().mSounds, std::vector<Sound*>{a});
    EXPECT_EQ(Manager().mSoundNames, std::vector<std::string>{kHurt});
    EXPECT_EQ(Manager().mSoundCount, 1);
}

// The inspector restores rate = max - min on every frame it is open, whatever the file said.
TEST_F(SoundComponentsTest, ListenerInspectorRestoresTheLinearFall)
{
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(800.0f, 600.0f);
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Asking for the pixels builds the font atlas, which has to exist before NewFrame when no
    // rendering backend is set up.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);

    SoundListener* listener = MakeListener();
    listener->FromJson(json::parse(R"({"maxVolLimit": 600, "minVolLimit": 200, "rate": 50})"));
    ImGui::NewFrame();
    ImGui::Begin("Inspector");
    // Forced open so that the component's body runs, which a collapsed item would skip. Edit
    // returns false: restoring the rate to 600 - 200 = 400 does not count as a user's change.
    ImGui::SetNextItemOpen(true);
    EXPECT_FALSE(listener->Edit());
    ImGui::End();
    ImGui::EndFrame();
    ImGui::DestroyContext(context);
    EXPECT_EQ(listener->rate, 400.0f);
}
// The hearing range: white circles of 100 segments at the inner and the outer limit around the owner.
TEST_F(SoundComponentsTest, ListenerDrawsItsInnerAndOuterLimits)
{
    // A fresh manager starts with no debug lines, so the count of 2 x 100 below comes from this
    // draw alone.
    DestroySingleton<RenderManager>();
    RenderManager& render = **RenderManager::GetInstance();
    SoundListener* listener = MakeListener({30.0f, -20.0f});
    listener->minVolLimit = 50.0f;
    listener->maxVolLimit = 300.0f;
    listener->DebugDraw();
    ASSERT_EQ(render.mDebugLineCount, 200u);
    const float radii[] = {50.0f, 300.0f};
    for (int circle = 0; circle < 2; ++circle)
        for (int i = 0; i < 100; ++i)
        {
            const DebugLine& line = render.mDebugLines[circle * 100 + i];
            // Taking away the owner's position (30, -20) leaves the offset from the centre, whose
            // length is the radius. Entries 0 to 99 are the inner circle, 100 to 199 the outer.
            const Vec2 from{line.mStart.mPosition.x - 30.0f, line.mStart.mPosition.y + 20.0f};
            EXPECT_NEAR(from.Length(), radii[circle], 1e-3f) << circle << " " << i;
            EXPECT_EQ(line.mStart.mColor, (Color{1.0f, 1.0f, 1.0f, 1.0f}));
        }
    DestroySingleton<RenderManager>();
}
} // namespace
