// The SDL_mixer system on SDL's dummy driver, which mixes in real time without a device: decoding of the
// three file kinds, plays that end, loops whose count changes mid-play, pause, and the failures.
#include "platform/audio/SdlSoundSystem.h"
#include "common/DummyAudio.h"
#include "common/ScratchDir.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace
{
using namespace std::chrono_literals;

// Joined from string literals at compile time, so the tests do not depend on the working
// directory. The closing slash lets a file name be appended directly.
const std::string kFixtures = TARKEL_SOURCE_DIR "/tests/fixtures/Sound/";

// The clips are 0.2 s long. Bounds are generous: they only keep a broken build from hanging.
bool EndsWithin(const ISoundSystem& system, ChannelHandle channel, std::chrono::milliseconds limit)
{
    // The steady clock is not moved by changes to the system time, which could otherwise cut the
    // wait short or stretch it.
    auto end = std::chrono::steady_clock::now() + limit;
    while (system.IsPlaying(channel))
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class SdlSoundSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The driver has to be chosen before Init opens the audio device.
        UseDummyAudioDriver();
        ASSERT_TRUE(mSystem.Init(8));
    }

    // Starts the play paused, sets the count and only then lets it run, so the first pass cannot
    // end before the count is in place. A count of -1 loops for ever and 0 leaves no further pass.
    ChannelHandle PlayLooping(SoundHandle sound, int loopCount)
    {
        ChannelHandle channel = mSystem.PlaySound(sound, true);
        mSystem.SetLoopCount(channel, loopCount);
        mSystem.SetPaused(channel, false);
        return channel;
    }

    SdlSoundSystem mSystem;
};

// The parameter is the name of a fixture file. Adding it through the interface class lets the same
// base fixture serve the tests without parameters too.
class SdlSoundFormatTest : public SdlSoundSystemTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(SdlSoundFormatTest, LoadsPlaysToTheEndLoopsAndStops)
{
    SoundHandle sound = mSystem.CreateSound(kFixtures + GetParam());
    ASSERT_TRUE(sound);

    ChannelHandle once = mSystem.PlaySound(sound, false);
    ASSERT_TRUE(once);
    mSystem.SetVolume(once, 0.25f);
    EXPECT_TRUE(EndsWithin(mSystem, once, 5s));

    // A forever loop outlasts several passes, and ends once its count is lowered while it plays.
    ChannelHandle looping = PlayLooping(sound, -1);
    // Three and a half lengths of the 0.2 s clip, so a sound that did not loop would be over by
    // now.
    std::this_thread::sleep_for(700ms);
    EXPECT_TRUE(mSystem.IsPlaying(looping));
    // Each mixer channel is one pool channel: the mixer itself must still be sounding it.
    EXPECT_TRUE(Mix_Playing(looping.mIndex));
    mSystem.SetLoopCount(looping, 1);
    EXPECT_TRUE(EndsWithin(mSystem, looping, 5s));

    ChannelHandle stopped = PlayLooping(sound, -1);
    mSystem.Stop(stopped);
    EXPECT_FALSE(mSystem.IsPlaying(stopped));
    // Longer than one pass, so a loop that restarted the stopped channel would show up here.
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(mSystem.IsPlaying(stopped));
}

INSTANTIATE_TEST_SUITE_P(Formats, SdlSoundFormatTest, ::testing::Values("tone.wav", "tone.ogg", "tone.mp3"));

TEST_F(SdlSoundSystemTest, PausedPlaysDoNotAdvance)
{
    SoundHandle sound = mSystem.CreateSound(kFixtures + "tone.wav");
    ASSERT_TRUE(sound);

    // Paused from the start: nothing is consumed until it resumes.
    ChannelHandle fresh = mSystem.PlaySound(sound, true);
    // Two and a half clip lengths: a paused play that was still being consumed would have ended.
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(mSystem.IsPlaying(fresh));
    mSystem.SetPaused(fresh, false);
    EXPECT_TRUE(EndsWithin(mSystem, fresh, 5s));

    // Paused mid-play on its last pass: it holds there until resumed.
    ChannelHandle running = PlayLooping(sound, -1);
    std::this_thread::sleep_for(300ms);
    mSystem.SetPaused(running, true);
    // Lowered only after the pause; the other way round, the play could reach its end before the
    // pause took hold.
    mSystem.SetLoopCount(running, 0);
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(mSystem.IsPlaying(running));
    mSystem.SetPaused(running, false);
    EXPECT_TRUE(EndsWithin(mSystem, running, 5s));
}

TEST_F(SdlSoundSystemTest, StaleLoopCountDoesNotEndTheNextPlay)
{
    SoundHandle sound = mSystem.CreateSound(kFixtures + "tone.wav");
    ASSERT_TRUE(sound);
    ChannelHandle old = PlayLooping(sound, -1);
    mSystem.Stop(old);
    ChannelHandle current = PlayLooping(sound, -1);
    // The case only means something if the second play reuses the channel, which makes the old
    // handle stale.
    ASSERT_EQ(current.mIndex, old.mIndex);
    mSystem.SetLoopCount(old, 0);
    // Three clip lengths: if the stale count of 0 had reached the new play, it would have ended by
    // now.
    std::this_thread::sleep_for(600ms);
    EXPECT_TRUE(mSystem.IsPlaying(current));
}

TEST_F(SdlSoundSystemTest, ReleaseWhileLoopingIsClean)
{
    SoundHandle sound = mSystem.CreateSound(kFixtures + "tone.ogg");
    ChannelHandle channel = PlayLooping(sound, -1);
    // Lets the loop get under way, so that Release comes while the mixer is sounding it.
    std::this_thread::sleep_for(300ms);
    mSystem.Release();
    EXPECT_FALSE(mSystem.IsPlaying(channel));
    // The mixer is free for the next system.
    EXPECT_TRUE(mSystem.Init(4));
    EXPECT_TRUE(mSystem.CreateSound(kFixtures + "tone.wav"));
}

TEST_F(SdlSoundSystemTest, EveryShippedSoundDecodes)
{
    int count = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(TARKEL_SOURCE_DIR "/Resources/Sound"))
    {
        std::string ext = entry.path().extension().string();
        // The comparison is case-sensitive, so a file ending in ".WAV" is passed over like any
        // other kind of file.
        if (ext != ".wav" && ext != ".ogg" && ext != ".mp3")
            continue;
        EXPECT_TRUE(mSystem.CreateSound(entry.path().string())) << entry.path();
        ++count;
    }
    // Without this, a folder holding no sounds would let the test pass with nothing decoded.
    EXPECT_GT(count, 0);
}

// The test name is kept apart from the file because test names cannot hold the dots and slashes of
// a path.
struct BadFile
{
    const char* mName;
    const char* mFile;
};

class SdlSoundBadFileTest : public SdlSoundSystemTest, public ::testing::WithParamInterface<BadFile>
{
};

TEST_P(SdlSoundBadFileTest, GivesAnErrorAndNoSound)
{
    std::string path = kFixtures + GetParam().mFile;
    ::testing::internal::CaptureStderr();
    SoundHandle sound = mSystem.CreateSound(path);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(sound);
    EXPECT_NE(err.find("Error when loading sound from file: " + path), std::string::npos) << err;
    // The empty handle from a failed load can be handed on to PlaySound, which refuses it.
    EXPECT_FALSE(mSystem.PlaySound(sound, false));
}

INSTANTIATE_TEST_SUITE_P(Files, SdlSoundBadFileTest,
                         ::testing::Values(BadFile{"Missing", "missing.wav"},
                                           BadFile{"Corrupt", "corrupt.wav"},
                                           BadFile{"NoFrames", "empty.wav"},
                                           BadFile{"NotASound", "../../CMakeLists.txt"}),
                         [](const auto& info) { return std::string(info.param.mName); });

// The decoder would wait for a writer on a FIFO for ever: both are refused before it opens them.
TEST_F(SdlSoundSystemTest, AFifoOrAFolderInPlaceOfTheFileIsRefusedAtOnce)
{
    ScratchDir dir;
    const std::string fifo = (dir.Path() / "fifo.wav").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The folder and the FIFO carry sound extensions, so the refusal has to come from what they
    // are and not from their names.
    std::filesystem::create_directories(dir.Path() / "folder.ogg");
    const std::string folder = (dir.Path() / "folder.ogg").string();
    for (const auto& [path, kind] :
         {std::pair<std::string, std::string>{fifo, "a FIFO"}, {folder, "a folder"}})
    {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(mSystem.CreateSound(path));
        // Compares the whole output, so a second message or a different wording also fails.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Error when loading sound from file: " + path + ": not a regular file (" + kind + ")\n");
    }
}

TEST(SdlSoundSystemInit, NoAudioDeviceMeansNoSystem)
{
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv call below may invalidate the pointer that getenv returned.
    std::string saved = previous != nullptr ? previous : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    SdlSoundSystem system;
    ::testing::internal::CaptureStderr();
    bool ok = system.Init(100);
    std::string err = ::testing::internal::GetCapturedStderr();
    // Put back before the checks, so that later tests see the variable as it was, unset included.
    if (previous != nullptr)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");

    EXPECT_FALSE(ok);
    EXPECT_NE(err.find("without sound"), std::string::npos) << err;
    EXPECT_FALSE(system.CreateSound(kFixtures + "tone.wav"));
}

TEST(SdlSoundSystemInit, OnlyOneSystemOwnsTheMixer)
{
    UseDummyAudioDriver();
    SdlSoundSystem first;
    SdlSoundSystem second;
    ASSERT_TRUE(first.Init(4));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(second.Init(4));
    ::testing::internal::GetCapturedStderr();
    // Releasing the system that never got the mixer must leave the first one working, which the
    // next two lines check.
    second.Release();
    SoundHandle sound = first.CreateSound(kFixtures + "tone.wav");
    // A paused play counts as playing and cannot run out, so the answer does not depend on timing.
    EXPECT_TRUE(first.IsPlaying(first.PlaySound(sound, true)));
}
} // namespace
