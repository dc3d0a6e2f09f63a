/*
 * Loads the lists of the source tree's own Resources folder through the resource manager, with a
 * fake texture device taking the uploads. The load has to stay silent on both streams, and its
 * returned total has to equal the number of registered texture names. Payloads are read only after
 * the background work is finished.
 */
#include "Singleton.h"
#include "common/FakeTextureDevice.h"
#include "common/ScratchDir.h"
#include "engine/resourcemanager/ResourceFixture.h"
#include "resourcemanager/ActualResourceManager.h"
#include "resourcemanager/Font.h"
#include "resourcemanager/Texture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
// The shipped lists load every shipped texture and the dialogue font without an error line.
TEST(ShippedResources, TheThreeListsLoadCleanly)
{
    FakeTextureDevice device;
    ScratchDir dir;
    std::filesystem::create_directories(dir.Path() / "run");
    // Resource names start with "..//Resources", so the link stands beside the working folder:
    // from "run", one step up finds the shipped files without a copy.
    std::filesystem::create_directory_symlink(TARKEL_SOURCE_DIR "/Resources", dir.Path() / "Resources");
    ScopedWorkingDir run(dir.Path() / "run");

    ActualResourceManager& manager = **ActualResourceManager::GetInstance();
    bool frameRan = false;
    manager.SetLoadingScreenFrame(
        [&](const std::string&)
        {
            frameRan = true;
            // The logo needs its handle before a loading frame is drawn, so the list that brings
            // it has to come before the frame.
            EXPECT_NE(manager.FindResource("..//Resources//Textures//Halvern_Logo.png"), nullptr);
        });
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int total = manager.LoadAll();
    // Waiting inside the capture catches error lines of the background work too, and puts the
    // payloads read below in place.
    EXPECT_TRUE(FinishBackgroundLoading());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(frameRan);

    const char* const textures[] = {
        "..//Resources//Textures//Shadow2.png",
        "..//Resources//Textures//Particle.png",
        "..//Resources//Textures//HUD/BAR_Face_100.png",
        "..//Resources//Textures//HUD/BAR_Face_5.png",
        "..//Resources//Textures//menu_button_regular.png",
        "..//Resources//Textures//menu_audio_cursor_pressed.png",
        "..//Resources//Textures//helecho doble.png",
        "..//Resources//Textures//72 pixel/Breakables_Broken_Hay_W.png",
    };
    for (const char* name : textures)
    {
        const Texture* texture = manager.GetResource<Texture>(name)->Get();
        ASSERT_NE(texture, nullptr) << name;
        EXPECT_GT(texture->mWidth, 0) << name;
    }
    EXPECT_EQ(total, static_cast<int>(manager.mNames[ActualResourceManager::KIND_TEXTURE].size()));
    const auto* font = static_cast<TResource<Font>*>(
        manager.FindResource("..//Resources//Font//Tarkel_dialogue-Regular.ttf"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Get()->size(), static_cast<size_t>(kFontCodeCount));
    // The manager goes while the device still exists, so that its textures can be given back to
    // it.
    DestroySingleton<ActualResourceManager>();
    EXPECT_TRUE(device.mLive.empty());
}
} // namespace
