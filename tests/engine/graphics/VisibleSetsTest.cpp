// The visible sets: which cell vectors RenderManager::Update gathers around a space's camera, in what
// order, and that they hold every drawable, a subclass of a drawable type included.
#include "GameClass.h"
#include "GameObject.h"
#include "common/LevelFixture.h"
#include "graphics/GetOutlined.h"
#include "graphics/RenderManager.h"
#include "graphics/Shadow.h"
#include "graphics/Sprite.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"

#include <gtest/gtest.h>

namespace
{
// A game's own sprite type. Kept out of the global namespace, where a game type could take its name.
class OwnSprite : public TComp<OwnSprite, Sprite>
{
};

struct VisibleSetsTest : LevelFixture
{
    void SetUp() override
    {
        LevelFixture::SetUp();
        (*SpacePartitioning::GetInstance())->ClearCameras();
        DestroySingleton<RenderManager>();
        mSpace = new Space("Main");
        mList->mSpaces.push_back(mSpace);
        // Every cell from -5000 to 5000 holds a drawable, except (0, 0), which holds a logic component only.
        for (float x = -5000; x <= 5000; x += Space::CellSize)
            for (float y = -5000; y <= 5000; y += Space::CellSize)
                mSpace->mCells[Vec2(x, y)].Category(ComponentCategory::Drawable).push_back(&mSprite);
        mSpace->mCells[Vec2(0, 0)].Category(ComponentCategory::Drawable).clear();
        mSpace->mCells[Vec2(0, 0)].Category(ComponentCategory::Logic).push_back(&mSprite);
    }
    void TearDown() override
    {
        (*SpacePartitioning::GetInstance())->ClearCameras();
        DestroySingleton<RenderManager>();
        LevelFixture::TearDown();
    }
    std::vector<IComp*>* SpritesOf(float x, float y)
    {
        return &mSpace->mCells.at(Vec2(x, y)).Category(ComponentCategory::Drawable);
    }

    Space* mSpace = nullptr;
    Sprite mSprite;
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

TEST_F(VisibleSetsTest, ADerivedSpriteIsFiledDrawnAndOutlinedAsASprite)
{
    mSpace->mCells.clear();
    (*SpacePartitioning::GetInstance())
        ->CamerasFromJson(nlohmann::json::array({CameraRecord("Main", 0, 0, 1920, 1080)}));
    auto* face = new GameObject();
    face->mPosition = {100, 100};
    auto* sprite = static_cast<OwnSprite*>(face->AttachComponent(new OwnSprite()));
    face->AttachComponent(new Shadow());
    auto* outline = static_cast<GetOutlined*>(face->AttachComponent(new GetOutlined()));
    mSpace->AddObject(face);
    outline->Initialize();
    EXPECT_EQ(outline->GetTarget(), sprite) << "the outline finds a sprite by its type, not its name";

    RenderManager& render = **RenderManager::GetInstance();
    render.Update();
    std::vector<IComp*> drawn;
    for (const std::vector<IComp*>* list : render.mVisibleRenderables[mSpace])
        drawn.insert(drawn.end(), list->begin(), list->end());
    EXPECT_EQ(drawn, std::vector<IComp*>{sprite}) << "drawn with the sprites; the shadow has its own pass";

    mSpace->DestroyObject(face);
    render.Update();
    EXPECT_TRUE(render.mVisibleRenderables[mSpace].empty()) << "unfiled from its category with the object";
}
} // namespace
