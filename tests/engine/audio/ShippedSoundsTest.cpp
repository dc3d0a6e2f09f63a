// The shipped sounds list loads on the real sound system, and the shipped emitters (the hurt-cry archetype
// and the game world's music) name sounds under the paths that list gives them, and play.
#include "Factory.h"
#include "GameObject.h"
#include "Singleton.h"
#include "audio/AudioManager.h"
#include "audio/ChannelSlot.h"
#include "audio/SoundEmitter.h"
#include "common/DummyAudio.h"
#include "common/ScratchDir.h"
#include "resourcemanager/ActualResourceManager.h"
#include "resourcemanager/Sound.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
// Runs the shipped data through the real loader, factory and audio manager, with sound going to
// the dummy driver.
class ShippedSounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseDummyAudioDriver();
        DestroySingleton<AudioManager>();
        ASSERT_TRUE(Audio().SetUp());
        (*Factory::GetInstance())->Register<SoundEmitter>();
        // The listed paths begin with ../Resources, so they resolve only from a directory beside
        // that folder. The test works in run, next to a link to the real resources, and the source
        // tree isn't used as the working directory.
        std::filesystem::create_directories(mDir.Path() / "run");
        std::filesystem::create_directory_symlink(TARKEL_SOURCE_DIR "/Resources", mDir.Path() / "Resources");
        mRun = std::make_unique<ScopedWorkingDir>(mDir.Path() / "run");

        // Anything the loader writes to stderr while reading the list fails the set-up.
        testing::internal::CaptureStderr();
        (*ActualResourceManager::GetInstance())->LoadList(SOUNDS_LIST);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }

    void TearDown() override
    {
        // The objects go first: their emitters point to loaded sounds and are known to the audio
        // manager.
        mObjects.clear();
        Audio().StopAll();
        DestroySingleton<ActualResourceManager>();
        DestroySingleton<AudioManager>();
    }

    static AudioManager& Audio() { return **AudioManager::GetInstance(); }

    SoundEmitter* Read(const nlohmann::json& record)
    {
        // The object is kept even when it has no emitter. The result is then null, and otherwise
        // stays valid until TearDown.
        mObjects.push_back(std::make_unique<GameObject>());
        mObjects.back()->FromJson(record);
        return mObjects.back()->GetComponent<SoundEmitter>();
    }

    static nlohmann::json Parse(const std::string& relative)
    {
        std::ifstream file(std::string(TARKEL_SOURCE_DIR "/Resources/") + relative);
        return nlohmann::json::parse(file);
    }

    ScratchDir mDir;
    // Declared after mDir so that it is destroyed first, before the directory it works in.
    std::unique_ptr<ScopedWorkingDir> mRun;
    std::vector<std::unique_ptr<GameObject>> mObjects;
};

TEST_F(ShippedSounds, EverySoundIsRegisteredUnderItsListPath)
{
    // Sounds are looked up by the path as the list spells it, doubled slashes included, so emitter
    // records must use the same spelling.
    for (const char* path :
         {"..//Resources//Sound//etxea01.wav", "..//Resources//Sound//death.wav",
          "..//Resources//Sound//Characters/ErrementariHurt01.wav",
          "..//Resources//Sound//Environment/HitSoft.wav", "..//Resources//Sound//Environment/WoodBreak.mp3"})
        EXPECT_NE(Audio().FindFirstSound(path), nullptr) << path;
}

TEST_F(ShippedSounds, HurtCryArchetypePlaysItsEffect)
{
    SoundEmitter* emitter = Read(Parse("Archetypes/SFXEmitterPlayeHurt.json"));
    ASSERT_NE(emitter, nullptr);
    ASSERT_NE(emitter->mSound, nullptr);
    EXPECT_TRUE(emitter->sfx);
    // An effect can be played straight after reading, with no Initialize or StartEmitters.
    emitter->Play(false);
    ASSERT_NE(emitter->GetSlot(), nullptr);
    EXPECT_TRUE(emitter->GetSlot()->IsPlaying());
}

TEST_F(ShippedSounds, GameWorldMusicStartsLoopingWithTheLevel)
{
    const nlohmann::json cell = Parse("Levels/Grids/LevelWithSpaces/MainArea/0_0.json");
    SoundEmitter* music = nullptr;
    // Records without an emitter give null and are skipped. If several have one, the last is
    // tested.
    for (const nlohmann::json& record : cell["GameObjects"])
        if (SoundEmitter* emitter = Read(record))
            music = emitter;
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->mSound, nullptr);
    EXPECT_FALSE(music->sfx);

    // A level load initialises the streamed objects, then starts the emitters. The music's own object: the
    // cell holds others after it.
    ASSERT_NE(music->GetOwner(), nullptr);
    // Must come before StartEmitters, which passes over music that has never held a slot.
    music->GetOwner()->Initialize();
    Audio().StartEmitters();
    ChannelSlot* slot = music->GetSlot();
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->IsPlaying());
    EXPECT_TRUE(slot->mbChannelLooping);
}
} // namespace
