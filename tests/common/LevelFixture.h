#pragma once

#include "common/ScratchDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

class SpaceList;

// A run folder beside a scratch Resources/ tree, the test component types and the camera registered, and a
// fresh space list as the current level "Level".
class LevelFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes below Resources/ and returns the path.
    std::string Write(const std::string& relative, const std::string& text) const;
    std::string Write(const std::string& relative, const nlohmann::json& json) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    // Replaces the current list with a new, empty one.
    void NewList();

    // A space record; objects live in cell files.
    static nlohmann::json SpaceRecord(const std::string& name);
    // A camera object of a space, at a position, with a view size.
    static nlohmann::json CameraRecord(const std::string& space, float x, float y, float w = 1920.0f,
                                       float h = 1080.0f);
    // A full object record with one ValueComp.
    static nlohmann::json ObjectRecord(const std::string& name, float x, float y, int value = 0);

    ScratchDir mRoot;
    std::unique_ptr<ScopedWorkingDir> mCwd;
    SpaceList* mList = nullptr;
};
