#pragma once

#include "Singleton.h"
#include "common/FakeTextureDevice.h"
#include "common/ScratchDir.h"
#include "resourcemanager/ActualResourceManager.h"
#include "resourcemanager/MultithreadedLoader.h"
#include "resourcemanager/Texture.h"
#include "resourcemanager/ThreadPool.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

// Polls the loader as the loading frames do until it reports the end; false if it has not ended within the
// limit. Bounded by time, not polls: on a loaded machine each decode's 100 ms wait can stretch far.
inline bool FinishBackgroundLoading(std::chrono::seconds limit = std::chrono::seconds(30))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!(*MultithreadedLoader::GetInstance())->Update())
        if (std::chrono::steady_clock::now() > deadline)
            return false;
    return true;
}

// A scratch tree laid out like the game's: the working directory "run" beside "Resources", so paths read
// "..//Resources//..." as in the shipped lists. Uploads go to a fake device; each test gets a fresh manager.
class ResourceFixture : public ::testing::Test
{
protected:
    ResourceFixture() : mRun(MakeRunDir(mDir)) { DestroySingleton<MultithreadedLoader>(); }
    ~ResourceFixture() override
    {
        ThreadPool::Destroy();
        DestroySingleton<ActualResourceManager>();
        DestroySingleton<MultithreadedLoader>();
    }

    ActualResourceManager& Manager() { return **ActualResourceManager::GetInstance(); }
    // Writes below Resources/ and returns the game's name for the file ("..//Resources//" + relative).
    std::string Png(const std::string& relative, int width = 2, int height = 2, int channels = 4)
    {
        WriteTestPng((mDir.Path() / "Resources" / relative).string(), width, height, channels);
        return "..//Resources//" + relative;
    }
    std::string Text(const std::string& relative, const std::string& text)
    {
        mDir.WriteText("Resources/" + relative, text);
        return "..//Resources//" + relative;
    }
    const FakeTextureDevice::Image* Uploaded(IResource* handle)
    {
        auto* texture = static_cast<TResource<Texture>*>(handle)->Get();
        return texture != nullptr ? mDevice.Find(texture->mId) : nullptr;
    }

    static std::filesystem::path MakeRunDir(const ScratchDir& dir)
    {
        std::filesystem::create_directories(dir.Path() / "run");
        return dir.Path() / "run";
    }
    // Runs the loading phase's uploads until the background decodes are all in.
    static bool FinishLoading() { return FinishBackgroundLoading(); }

    FakeTextureDevice mDevice;
    ScratchDir mDir;
    ScopedWorkingDir mRun;
};
