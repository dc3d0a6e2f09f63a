#pragma once

#include "level/Level.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A level that records every call into a shared log and runs a script in its Update.
class FakeLevel : public Level
{
public:
    FakeLevel(std::string name, std::vector<std::string>& log) : mName(std::move(name)), mLog(log) {}
    void Load() override { mLog.push_back(mName + ".Load"); }
    void Initialize() override { mLog.push_back(mName + ".Initialize"); }
    void Update() override
    {
        mLog.push_back(mName + ".Update");
        if (mOnUpdate)
            mOnUpdate(mFrames);
        ++mFrames;
    }
    void Render() override { mLog.push_back(mName + ".Render"); }
    void Free() override { mLog.push_back(mName + ".Free"); }
    void Unload() override { mLog.push_back(mName + ".Unload"); }

    std::string mName;
    std::vector<std::string>& mLog;
    std::function<void(int frame)> mOnUpdate;
    int mFrames = 0;
};

// Fresh engine singletons, SDL events without a window, and a loop state that tests can drive.
class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Registers a fake level under an id; the manager owns it.
    FakeLevel& AddLevel(int id, const std::string& name);
    static void PushQuit();
    static void PushWindowEvent(int windowEvent);
    static void PushKey(int keycode, bool down);

    std::vector<std::string> mLog;
};
