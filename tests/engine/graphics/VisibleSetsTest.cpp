// The visible sets: which cell vectors RenderManager::Update gathers around a space's camera, and in what
// order.
#include "GameClass.h"
#include "common/LevelFixture.h"
#include "graphics/RenderManager.h"
#include "graphics/Sprite.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"

#include <gtest/gtest.h>

namespace
{
struct VisibleSetsTest : LevelFixture
{
    void SetUp() override
    {
        LevelFixture::SetUp();
        (*SpacePartitioning::GetInstance())->ClearCameras();
        DestroySingleton<RenderManager>();
        mSpace = new Space("Main");
        mList->mSpaces.push_back(mSpace);
        // Every cell from -5000 to 5000 holds a sprite list, except (0, 0), which holds another type only.
        for (float x = -5000; x <= 5000; x += Space::CellSize)
            for (float y = -5000; y <= 5000; y += Space::CellSize)
                mSpace->mCells[Vec2(x, y)].mComponents[RawTypeName<Sprite>()];
        mSpace->mCells[Vec2(0, 0)].mComponents.clear();
        mSpace->mCells[Vec2(0, 0)].mComponents["other"];
    }
    void TearDown() override
    {
        (*SpacePartitioning::GetInstance())->ClearCameras();
        DestroySingleton<RenderManager>();
        LevelFixture::TearDown();
    }
    std::vector<IComp*>* SpritesOf(float x, float y)
    {
        return &mSpace->mCells.at(Vec2(x, y)).mComponents.at(RawTypeName<Sprite>());
    }

    Space* mSpace = nullptr;
};

TEST_F(VisibleSetsTest, CellsAroundTheCameraTopRowFirstAndNoCellCreated)
{
    (*SpacePartitioning::GetInstance())
        ->CamerasFromJson(nlohmann::json::array({CameraRecord("Main", 1000, 1000, 1920, 1080)}));
    const std::size_t cells = mSpace->mCells.size();
    RenderManager& render = **RenderManager::GetInstance();
    // Rows 0 and -2500, columns -2500, 0 and 2500; (0, 0) has no sprite list.
    const RenderManager::CellVectors expected = {SpritesOf(-2500, 0), SpritesOf(2500, 0),
                                                 SpritesOf(-2500, -2500), SpritesOf(0, -2500),
                                                 SpritesOf(2500, -2500)};
    render.Update();
    EXPECT_EQ(render.mVisibleRenderables[mSpace], expected);
    // The next frame refills the set instead of adding to it.
    render.Update();
    EXPECT_EQ(render.mVisibleRenderables[mSpace], expected);
    EXPECT_EQ(mSpace->mCells.size(), cells);
}
} // namespace
