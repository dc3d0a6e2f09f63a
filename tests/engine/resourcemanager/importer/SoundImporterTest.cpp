/*
 * Follows a sound from the resource manager to the audio manager and on to the emitters that play
 * it. The first fixture has no sound system, so loads there give null; the second installs a
 * recording fake and compares three places after each step: the fake's sounds, the audio manager's
 * record list and the emitter's pointer. A record must leave the list and the emitters before it
 * is gone, even when the sound system went first.
 */
#include "resourcemanager/importer/SoundImporter.h"
#include "audio/AudioManager.h"
#include "audio/SoundEmitter.h"
#include "common/RecordingSoundSystem.h"
#include "resourcemanager/Sound.h"

#include "engine/resourcemanager/ResourceFixture.h"

namespace
{
using SoundImporterTest = ResourceFixture;
using Kind = ActualResourceManager::Kind;

// Without a sound system nothing loads, and what the import made is not left behind.
TEST_F(SoundImporterTest, WithoutASoundSystemASoundLoadsAsNull)
{
    const std::string path = Text("Sound//a.wav", "RIFF");
    int count = 4;
    EXPECT_EQ(Manager().Load(&count, path), nullptr);
    // A failed load leaves the caller's count as it was. The path still keeps its handle and its
    // name, as the next two checks show.
    EXPECT_EQ(count, 4);
    EXPECT_EQ(Manager().mResources[Kind::KIND_SOUND].count(path), 1u);
    EXPECT_EQ(Manager().mNames[Kind::KIND_SOUND], std::vector<std::string>{path});

    // The same holds when a handle is passed in: the result is null, and the handle stays without
    // a payload.
    TResource<Sound> existing(path);
    EXPECT_EQ(SoundImporter().Import(&existing, path, nullptr), nullptr);
    EXPECT_EQ(existing.Get(), nullptr);
}
} // namespace

namespace
{
// The sound system of the audio manager creates and releases the sounds; emitters follow their records.
class SoundImporterWithAudio : public ResourceFixture
{
protected:
    // An audio manager left from an earlier test is removed first, so that SetUp meets a new one.
    // The raw pointer is taken before the move, because afterwards the audio manager owns the
    // fake.
    void SetUp() override
    {
        DestroySingleton<AudioManager>();
        auto fake = std::make_unique<RecordingSoundSystem>();
        mFake = fake.get();
        ASSERT_TRUE(Audio().SetUp(std::move(fake)));
        mEmitter = new SoundEmitter();
    }
    // The order matters: the emitter goes while its manager exists, then the resources release
    // their sounds through the audio manager, and that goes last.
    void TearDown() override
    {
        delete mEmitter;
        DestroySingleton<ActualResourceManager>();
        DestroySingleton<AudioManager>();
    }
    static AudioManager& Audio() { return **AudioManager::GetInstance(); }
    // The cast is unchecked, so pass only a non-null handle of a sound.
    static Sound* Payload(IResource* handle) { return static_cast<TResource<Sound>*>(handle)->Get(); }

    RecordingSoundSystem* mFake = nullptr;
    SoundEmitter* mEmitter = nullptr;
};

TEST_F(SoundImporterWithAudio, LoadRegistersTheSoundAndUnloadReleasesItAndLetsEmittersGo)
{
    // No file is written for this path: the fake records the path it is asked for and needs no
    // audio data.
    const std::string path = "..//Resources//Sound//Characters/a.wav";
    IResource* handle = Manager().Load(nullptr, path);
    ASSERT_NE(handle, nullptr);
    Sound* record = Payload(handle);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mPath, path);
    EXPECT_EQ(mFake->mSounds.at(record->mSound.mId), path);
    EXPECT_EQ(Audio().mSounds, std::vector<Sound*>{record});
    EXPECT_EQ(Audio().mSoundNames, std::vector<std::string>{path});
    mEmitter->SetSound(path);
    ASSERT_EQ(mEmitter->mSound, record);

    // Copied out because the record may not be read after Unload.
    const SoundHandle released = record->mSound;
    Manager().Unload(path);
    EXPECT_EQ(mFake->mSounds.count(released.mId), 0u);
    EXPECT_EQ(Audio().mSoundCount, 0);
    EXPECT_TRUE(Audio().mSounds.empty());
    EXPECT_EQ(mEmitter->mSound, nullptr);
}

TEST_F(SoundImporterWithAudio, ReloadKeepsTheHandleAndTheEmittersOnTheNewSound)
{
    const std::string path = "..//Resources//Sound//a.wav";
    IResource* handle = Manager().Load(nullptr, path);
    mEmitter->SetSound(path);
    EXPECT_EQ(Manager().Load(nullptr, path), handle);
    Sound* reloaded = Payload(handle);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(Audio().mSounds, std::vector<Sound*>{reloaded});
    // The emitter was never told of the reload; the import moved it from the old record to the new
    // one. The fake then holds a single sound, so the old one was released.
    EXPECT_EQ(mEmitter->mSound, reloaded);
    EXPECT_EQ(mFake->mSounds.size(), 1u);
}

TEST_F(SoundImporterWithAudio, SoundThatCannotBeCreatedIsNotRegistered)
{
    const std::string path = "..//Resources//Sound//broken.wav";
    // Makes the fake refuse this path, the one way here to fail with a working system.
    mFake->mFailingPaths.insert(path);
    EXPECT_EQ(Manager().Load(nullptr, path), nullptr);
    EXPECT_TRUE(Audio().mSounds.empty());
}

// Resources outliving the sound system (shutdown in another order) must still leave no record listed.
TEST_F(SoundImporterWithAudio, UnloadAfterTheSystemIsGoneStillUnlistsTheRecord)
{
    const std::string path = "..//Resources//Sound//a.wav";
    ASSERT_NE(Manager().Load(nullptr, path), nullptr);
    mEmitter->SetSound(path);
    // From here on only the manager's list and the emitter are checked, not mFake, which belongs
    // to the released system.
    Audio().ReleaseSystem();
    Manager().Unload(path);
    EXPECT_TRUE(Audio().mSounds.empty());
    EXPECT_EQ(mEmitter->mSound, nullptr);
}
} // namespace
