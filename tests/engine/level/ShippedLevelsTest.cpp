#include "ComponentList.h"
#include "Factory.h"
#include "GameClass.h"
#include "common/LevelFixture.h"
#include "level/GameStateManager.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "serializer/Serializer.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

// Every shipped level loads from a working copy without an error line and has a camera for its spaces.
TEST_F(LevelFixture, ShippedLevelsLoadCleanly)
{
    fs::copy(fs::path(TARKEL_SOURCE_DIR) / "Resources" / "Levels", mRoot.Path() / "Resources" / "CurrentGame",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The shipped levels hold the game's own component types.
    RegisterComponentTypes(**Factory::GetInstance());
    for (const char* name : {"Halvern_Logo", "Testing", "SettingsLevel", "LevelWithSpaces"})
    {
        NewList();
        CurrentLevelName = name;
        testing::internal::CaptureStderr();
        (*Serializer::GetInstance())->LoadLevel(name, mList);
        mList->InitializeObjects();
        (*SpacePartitioning::GetInstance())->Update();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << name;
        ASSERT_FALSE(mList->mSpaces.empty()) << name;
        for (Space* space : mList->mSpaces)
            EXPECT_TRUE(Space::GetVisibleCells(space).mbHasCamera) << name << " " << space->mSpaceName;
    }
}
