/*
 * Lays out, paints, saves and copies floor tiles inside a small level, and checks the tiles'
 * places, textures and membership of their space. The fixture adds one owner object to the space
 * "Main" and attaches the grid to it; a test then reads a record or scales the owner, in most
 * cases calls Initialize, and looks at Tiles, which maps a column and then a row to an object. An
 * entry that is present but null is an erased tile. Paint mode and the gizmo handler are global,
 * so they are set before each test and cleared after it.
 */
#include "graphics/FloorGrid.h"

#include "GameClass.h"
#include "GameObject.h"
#include "common/LevelFixture.h"
#include "graphics/RenderManager.h"
#include "graphics/Sprite.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "resourcemanager/ActualResourceManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
int gGizmoCalls = 0;

class FloorGridTest : public LevelFixture
{
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        mSpace = new Space("Main");
        mList->mSpaces.push_back(mSpace);
        mOwner = new GameObject();
        mOwner->mSceneSpace = "Main";
        mSpace->AddObject(mOwner);
        mGrid = static_cast<Grid::FloorGrid*>(mOwner->AttachComponent(new Grid::FloorGrid()));
        FloorGridPaintMode = true;
        gGizmoCalls = 0;
        Grid::FloorGrid::sGizmoHandler = [] { ++gGizmoCalls; };
    }
    void TearDown() override
    {
        Grid::FloorGrid::sGizmoHandler = nullptr;
        FloorGridPaintMode = false;
        LevelFixture::TearDown();
        DestroySingleton<RenderManager>();
        DestroySingleton<ActualResourceManager>();
    }
    bool InSpace(const GameObject* object) const
    {
        return std::find(mSpace->mObjects.begin(), mSpace->mObjects.end(), object) != mSpace->mObjects.end();
    }
    // The tile at (x, y) without adding an entry.
    GameObject* At(int x, int y) const
    {
        // find is needed because operator[] would add a null entry. Erasing through PaintAtWorld
        // returns true where an entry exists, even a null one, and false where there is none, so a
        // lookup that added entries would change results.
        const auto column = mGrid->Tiles.find(x);
        if (column == mGrid->Tiles.end())
            return nullptr;
        const auto entry = column->second.find(y);
        return entry != column->second.end() ? entry->second : nullptr;
    }
    static std::string TextureOf(const GameObject* tile)
    {
        return tile->GetComponent<Sprite>()->GetTextureName();
    }

    // Five by five tiles of 200 make the owner 1000 by 1000, with indices from -2 to 2. The tiles
    // are listed by ascending x, the order ToJson writes, so whole records can be compared.
    static nlohmann::json Record()
    {
        return {{"_type", "Grid::FloorGrid"},
                {"mRows", 5},
                {"mColumns", 5},
                {"mTileSize", {{"x", 200}, {"y", 200}}},
                {"mTexture", "../Resources/Textures/b.png"},
                {"mCenter", {{"x", 1000}, {"y", 500}}},
                {"Tiles",
                 {{{"x", -2}, {"y", 2}, {"Texture", "../Resources/Textures/a.png"}},
                  {{"x", 0}, {"y", 0}, {"Texture", ""}},
                  {{"x", 1}, {"y", -2}, {"Texture", "../Resources/Textures/b.png"}}}}};
    }

    Space* mSpace = nullptr;
    GameObject* mOwner = nullptr;
    Grid::FloorGrid* mGrid = nullptr;
};

TEST_F(FloorGridTest, RecordLaysOutTheOwnerAndEveryTile)
{
    mGrid->FromJson(Record());
    mGrid->Initialize();
    EXPECT_EQ(mOwner->mPosition, (Vec2{1000, 500}));
    EXPECT_EQ(mOwner->mScale, (Vec2{1000, 1000}));
    struct Case
    {
        int mX;
        int mY;
        Vec2 mPosition;
        const char* mTexture;
    };
    // A tile lies at the centre less index times size: (-2, 2) is at 1000 + 2 x 200 = 1400 and 500
    // - 2 x 200 = 100.
    const Case cases[] = {{-2, 2, {1400, 100}, "../Resources/Textures/a.png"},
                          {0, 0, {1000, 500}, ""},
                          {1, -2, {800, 900}, "../Resources/Textures/b.png"}};
    for (const Case& c : cases)
    {
        const GameObject* tile = mGrid->Tiles.at(c.mX).at(c.mY);
        EXPECT_EQ(tile->mPosition, c.mPosition) << c.mX << "," << c.mY;
        EXPECT_EQ(tile->mScale, (Vec2{200, 200}));
        EXPECT_EQ(TextureOf(tile), c.mTexture);
        EXPECT_FALSE(tile->mbSaved);
        EXPECT_TRUE(InSpace(tile)) << "game mode adds tiles to their space";
    }

    // Moving and scaling the owner carries every tile along.
    mOwner->mPosition = {1100, 400};
    mOwner->mScale = {500, 1000};
    // 500 / 5 makes the tiles 100 wide while 1000 / 5 keeps them 200 high, so tile (1, -2) comes
    // to 1100 - 100 = 1000 and 400 + 2 x 200 = 800.
    mGrid->FollowOwner();
    mGrid->FitTiles();
    EXPECT_EQ(mGrid->Tiles.at(1).at(-2)->mPosition, (Vec2{1000, 800}));
    EXPECT_EQ(mGrid->Tiles.at(1).at(-2)->mScale, (Vec2{100, 200}));
}

TEST_F(FloorGridTest, EditorModeReadKeepsTilesOutOfTheSpace)
{
    (*GameClass::GetInstance())->mbEditorMode = true;
    // FromJson itself makes the tiles, before any Initialize, so the mode must be set before the
    // read.
    mGrid->FromJson(Record());
    for (const auto& [x, column] : mGrid->Tiles)
        for (const auto& [y, tile] : column)
            EXPECT_FALSE(InSpace(tile)) << x << "," << y;
}

TEST_F(FloorGridTest, RecordRoundTripsAndSkipsErasedTiles)
{
    mGrid->FromJson(Record());
    mGrid->Initialize();
    EXPECT_TRUE(mGrid->PaintTile(0, 0, false));
    nlohmann::json written;
    mGrid->ToJson(written);
    nlohmann::json expected = Record();
    // Entry 1 is tile (0, 0), just erased; its null entry in Tiles is not written.
    expected["Tiles"].erase(1);
    EXPECT_EQ(written, expected);

    GameObject other;
    other.mSceneSpace = "Main";
    auto* copy = static_cast<Grid::FloorGrid*>(other.AttachComponent(new Grid::FloorGrid()));
    copy->FromJson(written);
    nlohmann::json again;
    copy->ToJson(again);
    EXPECT_EQ(again, written);
    EXPECT_TRUE(copy->Equals(mGrid));
    // other is a local that the level does not hold, so its grid is shut down here while the owner
    // still exists.
    copy->Shutdown();

    // Without a brush or tiles, those keys are left out.
    Grid::FloorGrid fresh;
    nlohmann::json plain;
    fresh.ToJson(plain);
    EXPECT_FALSE(plain.contains("mTexture"));
    EXPECT_FALSE(plain.contains("Tiles"));
}

// A copy takes the brush and the tiles and lays them out from its own owner, where they stay when it follows
// the owner; Equals looks at the tiles.
TEST_F(FloorGridTest, CopyTakesEverySettingAndLaysTheTilesOutFromItsOwnOwner)
{
    mGrid->FromJson(Record());
    mGrid->Initialize();
    GameObject other;
    other.mPosition = {0, 0};
    auto* copy = static_cast<Grid::FloorGrid*>(other.AttachComponent(new Grid::FloorGrid()));
    copy->CopyFrom(mGrid);
    EXPECT_EQ(copy->mTexture, mGrid->mTexture);
    EXPECT_EQ(copy->mRows, 5u);
    EXPECT_EQ(copy->mColumns, 5u);
    EXPECT_EQ(copy->mCenter, other.mPosition);
    ASSERT_NE(copy->Tiles.at(1).at(-2), nullptr);
    EXPECT_EQ(TextureOf(copy->Tiles.at(1).at(-2)), "../Resources/Textures/b.png");
    // The copy makes tile objects of its own; with shared ones, painting or shutting down one grid
    // would pull tiles from the other.
    EXPECT_NE(copy->Tiles.at(1).at(-2), mGrid->Tiles.at(1).at(-2));
    copy->FollowOwner();
    EXPECT_EQ(copy->Tiles.at(1).at(-2)->mPosition, (Vec2{-200, 400}));
    EXPECT_TRUE(copy->Equals(mGrid)) << "the centre is the owner's position, not a setting";

    copy->CopyFrom(copy);
    EXPECT_NE(copy->Tiles.at(1).at(-2), nullptr) << "a copy onto itself keeps its tiles";
    EXPECT_TRUE(copy->PaintTile(1, -2, false));
    EXPECT_FALSE(copy->Equals(mGrid));
    copy->Shutdown();
}

TEST_F(FloorGridTest, RecordsWithBadCountsOrMissingPairsAreRefused)
{
    nlohmann::json zero = Record();
    zero["mRows"] = 0;
    // The counts divide the owner's scale into tiles, so zero is not taken: the read throws
    // nothing and leaves five rows. A missing count does throw, as the library's type error.
    mGrid->FromJson(zero);
    EXPECT_EQ(mGrid->mRows, 5u);
    EXPECT_EQ(mOwner->mScale, (Vec2{1000, 1000}));
    mGrid->Shutdown();

    nlohmann::json missing = Record();
    missing.erase("mColumns");
    EXPECT_THROW(mGrid->FromJson(missing), nlohmann::json::type_error);
}

// A tile list whose last entry is bad (the cell reader's fuzz finding): no tile is made, so none is left in
// the space of a cell that did not load, nor unowned in the editor, where tiles stay out of the space.
TEST_F(FloorGridTest, ATileListWithABadEntryMakesNoTile)
{
    nlohmann::json bad = Record();
    // Three good entries come first, so making tiles while reading would leave three behind; the
    // list has to be checked to its end before the first tile is made.
    bad["Tiles"].push_back({{"x", 3}, {"y", "north"}, {"Texture", ""}});
    for (bool editor : {false, true})
    {
        (*GameClass::GetInstance())->mbEditorMode = editor;
        const std::size_t before = mSpace->mObjects.size();
        EXPECT_THROW(mGrid->FromJson(bad), nlohmann::json::type_error);
        EXPECT_TRUE(mGrid->Tiles.empty());
        EXPECT_EQ(mSpace->mObjects.size(), before);
    }
    (*GameClass::GetInstance())->mbEditorMode = false;
}

TEST_F(FloorGridTest, PaintingByWorldPosition)
{
    // With no record read, the tile size comes from the owner: 1000 / 5 = 200, so a tile reaches
    // 100 to each side of its centre. (-250, 150) then falls in column 1, x -300 to -100, and row
    // -1, y 100 to 300.
    mOwner->mScale = {1000, 1000};
    mGrid->Initialize();
    ActualResourceManager& resources = **ActualResourceManager::GetInstance();
    TResource<Texture>* a = resources.GetResource<Texture>("../Resources/Textures/a.png");
    TResource<Texture>* b = resources.GetResource<Texture>("../Resources/Textures/b.png");
    struct Case
    {
        Vec2 mWorld;
        bool mPaint;
        TResource<Texture>* mBrush;
        bool mChanged;
        int mX;
        int mY;
        bool mHasTile;
    };
    const Case cases[] = {
        {{0, 0}, true, a, true, 0, 0, true},          // the owner's position is tile (0, 0)
        {{10, -20}, true, a, false, 0, 0, true},      // same brush: nothing
        {{10, -20}, true, b, true, 0, 0, true},       // other brush: replaced
        {{-250, 150}, true, a, true, 1, -1, true},    // indices grow towards -x and -y
        {{0, 0}, false, a, true, 0, 0, false},        // erase leaves a null entry
        {{0, 0}, false, a, true, 0, 0, false},        // erasing it again still finds the entry
        {{210, 210}, false, a, false, -1, -1, false}, // never painted
    };
    for (const Case& c : cases)
    {
        mGrid->mTexture = c.mBrush;
        GameObject* before = At(c.mX, c.mY);
        EXPECT_EQ(mGrid->PaintAtWorld(c.mWorld, c.mPaint), c.mChanged) << c.mWorld.x << "," << c.mWorld.y;
        GameObject* tile = At(c.mX, c.mY);
        EXPECT_EQ(tile != nullptr, c.mHasTile);
        if (tile == nullptr)
            continue;
        EXPECT_EQ(TextureOf(tile), c.mBrush->mName);
        EXPECT_TRUE(InSpace(tile));
        // A different brush puts a new object in the entry and does not retexture the old one, so
        // a tile pointer kept across a paint may be stale.
        EXPECT_EQ(tile == before, !c.mChanged);
    }
    EXPECT_EQ(mGrid->Tiles.at(1).at(-1)->mPosition, (Vec2{-200, 200}));

    // The outermost column grows the grid by a tile on each side and is painted too.
    EXPECT_TRUE(mGrid->PaintAtWorld({-450, 0}, true));
    // Column 2 spans x -500 to -300, the edge of five columns. Seven columns of 200 make the owner
    // 1400 wide; the rows stay, as y 0 is in the middle row, and so does the tile size.
    EXPECT_EQ(mGrid->mColumns, 7u);
    EXPECT_EQ(mGrid->mRows, 5u);
    EXPECT_EQ(mOwner->mScale, (Vec2{1400, 1000}));
    EXPECT_EQ(mGrid->mTileSize, (Vec2{200, 200}));
    ASSERT_NE(mGrid->Tiles[2][0], nullptr);
    EXPECT_EQ(mGrid->Tiles[2][0]->mPosition, (Vec2{-400, 0}));
    EXPECT_EQ(gGizmoCalls, 0);
    EXPECT_TRUE(FloorGridPaintMode);
}

TEST_F(FloorGridTest, ClickOutsideEndsPaintingAndGoesToTheGizmo)
{
    mOwner->mScale = {1000, 600};
    mOwner->mPosition = {100, 0};
    mGrid->Initialize();
    // The grid spans x -400 to 600 and y -300 to 300. The points lie past x 600, past y 300, and
    // one unit past x -400 with y still inside.
    const Vec2 outside[] = {{700, 0}, {100, 310}, {-401, -299}};
    for (const Vec2& w : outside)
    {
        FloorGridPaintMode = true;
        EXPECT_FALSE(mGrid->PaintAtWorld(w, true)) << w.x << "," << w.y;
        EXPECT_FALSE(FloorGridPaintMode);
    }
    EXPECT_EQ(gGizmoCalls, 3);
    EXPECT_TRUE(mGrid->Tiles.empty());
}
} // namespace
