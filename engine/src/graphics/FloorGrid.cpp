/*
 * Keeps a floor of textured tile objects laid out around its owner, and lets the editor paint and
 * erase them with the mouse. Tiles maps a column offset and then a row offset to a tile object,
 * and a null entry is an erased tile. The owner's position and scale normally drive the layout:
 * FollowOwner shifts the tiles after a move, and FitTiles resizes them after a change of scale or
 * counts. Loading and growing work the other way, setting the owner's scale from the counts and
 * the tile size before calling those two.
 */
#include "graphics/FloorGrid.h"

#include "GameClass.h"
#include "GameObject.h"
#include "InputHandler.h"
#include "graphics/EditorWidgets.h"
#include "graphics/RenderManager.h"
#include "graphics/Sprite.h"
#include "level/space/Space.h"
#include "resourcemanager/ActualResourceManager.h"
#include "serializer/FieldTable.h"
#include "serializer/JsonRead.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <imgui.h>
#include <nlohmann/json.hpp>
#include <vector>

// Holds 29 characters and the terminator. It is shared by all floors, so a filter typed for one
// applies to the next.
char FloorGridTextureFilter[30] = "";

namespace Grid
{
// Optional callback, run when a paint click misses the floor.
void (*FloorGrid::sGizmoHandler)() = nullptr;

namespace
{
bool IsEditorMode()
{
    GameClass* game = *GameClass::GetInstance();
    return game != nullptr && game->mbEditorMode;
}

// A count below one would divide the floor by zero; the old count stays.
unsigned ReadCount(const nlohmann::json& value, const char* key, unsigned current)
{
    // Read as a signed wide integer so that -3 arrives as -3 and is refused, where an unsigned
    // read would turn it into a huge count.
    const long long count = value.get<long long>();
    if (count >= 1)
        return static_cast<unsigned>(count);
    std::fprintf(stderr, "Grid::FloorGrid: \"%s\" must be at least 1, got %lld; keeping %u\n", key, count,
                 current);
    return current;
}
} // namespace

// Tiles is left empty on purpose: two floors holding the same pointers would both dispose of the
// same objects. Clone and CopyTilesFrom fill it with copies.
FloorGrid::FloorGrid(const FloorGrid& other)
    : TComp<FloorGrid, IComp>(other), mRows(other.mRows), mColumns(other.mColumns),
      mTileSize(other.mTileSize), mCenter(other.mCenter), mTexture(other.mTexture)
{
}

FloorGrid::~FloorGrid()
{
    // Only the pointers are dropped here; the tile objects are disposed of in Shutdown.
    Tiles.clear();
}

// The new tile is in neither Tiles nor a space yet; the caller has to store it and add it.
GameObject* FloorGrid::NewTile(int x, int y) const
{
    auto* tile = new GameObject();
    tile->mSceneSpace = mOwner != nullptr ? mOwner->mSceneSpace : std::string();
    const Vec2 origin = mOwner != nullptr ? mOwner->mPosition : mCenter;
    // Offsets grow towards negative x and y, with tile (0, 0) centred on the origin: for an origin
    // x of 100 and tiles 64 wide, tile (1, 0) sits at x = 36 and tile (-1, 0) at 164.
    tile->mPosition = {origin.x - static_cast<float>(x) * mTileSize.x,
                       origin.y - static_cast<float>(y) * mTileSize.y};
    tile->mScale = mTileSize;
    tile->mRotation = 0.0f;
    // WriteTiles already records the tile with the floor, so it is not marked for saving by
    // itself.
    tile->mbSaved = false;
    return tile;
}

// The pointer must not be used after this, so callers overwrite or clear their map entry at once.
void FloorGrid::DisposeTile(GameObject* tile)
{
    if (tile == nullptr)
        return;
    if (Space* space = tile->GetSpace())
        space->DestroyObject(tile);
    else
        delete tile; // no level to queue it in, and nothing else knows it
}

void FloorGrid::Initialize()
{
    // The centre has to be brought up to date first, because FitTiles places the tiles from
    // mCenter.
    FollowOwner();
    FitTiles();
    for (auto& [x, column] : Tiles)
        for (auto& [y, tile] : column)
            if (tile != nullptr)
                tile->Initialize();
}

void FloorGrid::Shutdown()
{
    for (auto& [x, column] : Tiles)
        for (auto& [y, tile] : column)
            DisposeTile(tile);
    Tiles.clear();
}

void FloorGrid::FollowOwner()
{
    if (mOwner == nullptr)
        return;
    // mCenter remembers where the tiles were last laid out from. An owner moved from x = 100 to
    // 130 shifts each tile by 30, whatever its offset.
    if (mCenter != mOwner->mPosition)
    {
        const Vec2 delta = mOwner->mPosition - mCenter;
        for (auto& [x, column] : Tiles)
            for (auto& [y, tile] : column)
                if (tile != nullptr)
                    tile->mPosition += delta;
    }
    mCenter = mOwner->mPosition;
}

void FloorGrid::FitTiles()
{
    // The counts are divisors below.
    if (mOwner == nullptr || mRows == 0 || mColumns == 0)
        return;
    // An owner scaled to 640 x 320 with 10 columns and 5 rows gets tiles of 64 x 64.
    const Vec2 t{mOwner->mScale.x / static_cast<float>(mColumns),
                 mOwner->mScale.y / static_cast<float>(mRows)};
    // When the scale and the counts grew together, the size comes out the same, apart from
    // rounding, and the tiles need no new layout.
    if (t == mTileSize)
        return;
    mTileSize = t;
    for (auto& [x, column] : Tiles)
        for (auto& [y, tile] : column)
            if (tile != nullptr)
            {
                // Positions are rebuilt from the offsets, since a new tile size changes the
                // spacing as well as the tiles themselves.
                tile->mPosition = {mCenter.x - static_cast<float>(x) * t.x,
                                   mCenter.y - static_cast<float>(y) * t.y};
                tile->mScale = t;
            }
}

void FloorGrid::ReadCenter(const nlohmann::json& record)
{
    if (!record.contains("mCenter"))
        return;
    mCenter.FromJson(record["mCenter"]);
    // The owner is moved together with the centre, so the next FollowOwner finds no distance to
    // make up.
    if (mOwner != nullptr)
        mOwner->mPosition = mCenter;
}

void FloorGrid::ReadLayout(const nlohmann::json& record)
{
    // "mRows" stands for the whole layout: without it, the columns and the tile size are not read
    // either.
    if (!record.contains("mRows"))
        return;
    mRows = ReadCount(record["mRows"], "mRows", mRows);
    mColumns = ReadCount(Member(record, "mColumns"), "mColumns", mColumns);
    mTileSize.FromJson(Member(record, "mTileSize"));
    // The scale is set before FitTiles runs, which would otherwise derive a tile size from the old
    // scale and overwrite the one just read. With 10 columns of 64 it becomes 640, and FitTiles
    // gets 64 back.
    if (mOwner != nullptr)
        mOwner->mScale = {static_cast<float>(mColumns) * mTileSize.x,
                          static_cast<float>(mRows) * mTileSize.y};
    FitTiles();
    FollowOwner();
    // The record's centre wins over where the layout left it.
    ReadCenter(record);
}

void FloorGrid::ReadTiles(const nlohmann::json& record)
{
    if (!record.contains("mTileSize") || !record.contains("Tiles"))
        return;
    // Every entry is read before any tile is made: a bad entry throws with nothing made, so no tile is left
    // behind unowned or in a space whose cell read failed.
    struct TileRecord
    {
        int mX;
        int mY;
        std::string mTexture;
    };
    std::vector<TileRecord> records;
    for (const nlohmann::json& element : record["Tiles"])
        records.push_back({Member(element, "x").get<int>(), Member(element, "y").get<int>(),
                           Member(element, "Texture").get<std::string>()});
    const bool editor = IsEditorMode();
    for (const TileRecord& read : records)
    {
        const int x = read.mX;
        const int y = read.mY;
        GameObject*& entry = Tiles[x][y];
        if (entry != nullptr)
        {
            // Two elements for one tile: the later wins, and the earlier must not linger unowned.
            std::fprintf(stderr, "Grid::FloorGrid: tile (%d, %d) listed twice; the later one is kept\n", x,
                         y);
            DisposeTile(entry);
        }
        // The tile is placed with the current mTileSize, so the layout has to be read before the
        // tiles.
        GameObject* tile = NewTile(x, y);
        auto* sprite = new Sprite();
        tile->AttachComponent(sprite);
        sprite->mbVisible = true;
        sprite->SetTexture(read.mTexture);
        entry = tile;
        // In the editor a loaded tile is kept by the floor only; in the game it also joins the
        // space, after its sprite has its texture.
        if (!editor)
            if (Space* space = FindLevelSpace(tile->mSceneSpace))
                space->AddObject(tile);
    }
}

void FloorGrid::WriteTiles(nlohmann::json& record) const
{
    nlohmann::json tiles = nlohmann::json::array();
    for (const auto& [x, column] : Tiles)
        for (const auto& [y, tile] : column)
        {
            // Erased tiles leave a null entry behind, which is not written.
            if (tile == nullptr)
                continue;
            const auto* sprite = tile->GetComponent<Sprite>();
            tiles.push_back(
                {{"x", x}, {"y", y}, {"Texture", sprite != nullptr ? sprite->GetTextureName() : ""}});
        }
    // An empty floor leaves the key out, and ReadTiles then makes nothing.
    if (!tiles.empty())
        record["Tiles"] = std::move(tiles);
}

void FloorGrid::CopyTilesFrom(const FloorGrid& source)
{
    // Copying onto itself would dispose of the source's tiles in the Shutdown below.
    if (&source == this)
        return;
    Shutdown();
    const Vec2 origin = mOwner != nullptr ? mOwner->mPosition : mCenter;
    for (const auto& [x, column] : source.Tiles)
        for (const auto& [y, tile] : column)
        {
            if (tile == nullptr)
                continue;
            GameObject* copy = tile->Clone();
            // Size and position come from this floor, not from the source tile: the two owners can
            // stand in different places. The table copies the tiles last, so mTileSize is already
            // set.
            copy->mScale = mTileSize;
            copy->mPosition = {origin.x - static_cast<float>(x) * mTileSize.x,
                               origin.y - static_cast<float>(y) * mTileSize.y};
            Tiles[x][y] = copy;
        }
}

// Compares what would be written: offsets and texture names. World positions do not count, and an
// erased tile equals one that never existed.
bool FloorGrid::SameTiles(const FloorGrid& other) const
{
    nlohmann::json mine;
    nlohmann::json theirs;
    WriteTiles(mine);
    other.WriteTiles(theirs);
    return mine == theirs;
}

namespace
{
void ReadBrush(FloorGrid& grid, const nlohmann::json& record)
{
    // WriteBrush leaves the key out when there is no brush, so a record without it has to clear an
    // old one.
    grid.mTexture = nullptr;
    if (!record.contains("mTexture"))
        return;
    const std::string name = record["mTexture"].get<std::string>();
    ActualResourceManager& resources = **ActualResourceManager::GetInstance();
    grid.mTexture = resources.GetResource<Texture>(name);
    resources.MarkReferenced(name);
}

// Without a brush the key is left out.
void WriteBrush(const FloorGrid& grid, nlohmann::json& record)
{
    if (grid.mTexture != nullptr)
        record["mTexture"] = grid.mTexture->mName;
}

bool EditBrush(FloorGrid& grid)
{
    return TextureCombo(" Texture", grid.mTexture, FloorGridTextureFilter);
}

// The tiles are laid out from the owner's position, so a copy's centre stays its owner's: taking the
// source's would move every tile by the distance between the two at the next FollowOwner.
void CopyCenter(FloorGrid& to, const FloorGrid& from)
{
    to.mCenter = to.mOwner != nullptr ? to.mOwner->mPosition : from.mCenter;
}

// For the columns and the tile size, which ReadLayout has already taken with the rows; a plain
// read would bypass the minimum of one.
void NoRead(FloorGrid&, const nlohmann::json&) {}
} // namespace

const IFieldTable* FloorGrid::GetFieldTable() const
{
    using F = Field<FloorGrid>;
    // Read in this order: centre, brush, then rows with the columns and tile size they need (a count below
    // one is refused), then the tiles, which need the tile size. Copied in the same order; the tiles last.
    static const FieldTable<FloorGrid> table{
        F("mCenter", &FloorGrid::mCenter)
            .ReadWith([](FloorGrid& grid, const nlohmann::json& record) { grid.ReadCenter(record); })
            .CopyWith(&CopyCenter)
            .NotCompared() // the owner's position, not a setting of the floor
            .Hidden(),
        F("mTexture", &FloorGrid::mTexture).ReadWith(&ReadBrush).WriteWith(&WriteBrush).EditWith(&EditBrush),
        F("mRows", &FloorGrid::mRows)
            .ReadWith([](FloorGrid& grid, const nlohmann::json& record) { grid.ReadLayout(record); })
            .Hidden(),
        F("mColumns", &FloorGrid::mColumns).ReadWith(&NoRead).Hidden(),
        F("mTileSize", &FloorGrid::mTileSize).ReadWith(&NoRead).Hidden(),
        F::Custom(
            "Tiles", [](FloorGrid& grid, const nlohmann::json& record) { grid.ReadTiles(record); },
            [](const FloorGrid& grid, nlohmann::json& record) { grid.WriteTiles(record); },
            [](FloorGrid& to, const FloorGrid& from) { to.CopyTilesFrom(from); },
            [](const FloorGrid& a, const FloorGrid& b) { return a.SameTiles(b); })
            .Hidden(),
    };
    return &table;
}

IComp* FloorGrid::Clone()
{
    auto* copy = new FloorGrid(*this);
    // The copied tiles keep the source's positions, and the constructor copied the matching
    // mCenter, so FollowOwner moves them by the right distance once the copy has an owner
    // elsewhere. Null entries are not carried over.
    for (const auto& [x, column] : Tiles)
        for (const auto& [y, tile] : column)
            if (tile != nullptr)
                copy->Tiles[x][y] = tile->CloneUninitialized();
    return copy;
}

void FloorGrid::DrawGrid()
{
    if (mOwner == nullptr)
        return;
    RenderManager& render = **RenderManager::GetInstance();
    const Vec2 p = mOwner->mPosition;
    const float w = mOwner->mScale.x;
    const float h = mOwner->mScale.y;
    render.DrawRect(p, mOwner->mScale, {1.0f, 0.0f, 0.0f, 1.0f});
    const Color blue{0.0f, 0.0f, 1.0f, 1.0f};
    // Starts at 1 because the red rectangle already draws the border: 5 rows need 4 inner lines.
    for (unsigned i = 1; i < mRows; ++i)
    {
        const float y = p.y + h / 2 - static_cast<float>(i) * mTileSize.y;
        render.AddDebugLine({p.x - w / 2, y}, {p.x + w / 2, y}, blue);
    }
    for (unsigned i = 1; i < mColumns; ++i)
    {
        const float x = p.x - w / 2 + static_cast<float>(i) * mTileSize.x;
        render.AddDebugLine({x, p.y - h / 2}, {x, p.y + h / 2}, blue);
    }
}

bool FloorGrid::PaintAtMouse()
{
    // Drawn before the tests below, so the grid stays visible while the mouse is elsewhere.
    DrawGrid();
    // A click on an ImGui window in front of the floor must not paint through it. The context is
    // tested first because GetIO needs one.
    if (ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantCaptureMouse)
        return false;
    const InputHandler& input = **InputHandler::GetInstance();
    if (!input.IsMouseInViewport())
        return false;
    bool paint = false;
    // Only the frame in which a button goes down counts, so holding it acts once. Button 0 paints
    // and button 2 erases; if both go down together, painting wins.
    if (input.mMouseCurrent[0] && !input.mMousePrevious[0])
        paint = true;
    else if (!(input.mMouseCurrent[2] && !input.mMousePrevious[2]))
        return false;
    return PaintAtWorld(input.GetMouseWorldPosition(), paint);
}

bool FloorGrid::PaintAtWorld(const Vec2& world, bool paint)
{
    if (mOwner == nullptr || mRows == 0 || mColumns == 0)
        return false;
    const Vec2 d = world - mOwner->mPosition;
    // The angle is a quarter turn minus the rotation, which turns the offset into the floor's own
    // axes but swaps them. Without rotation u is -d.y and v is d.x, which is why u is tested
    // against the height and v against the width.
    const float g = 1.5707964f - mOwner->mRotation;
    const float u = std::cos(g) * d.x - std::sin(g) * d.y;
    const float v = std::cos(g) * d.y + std::sin(g) * d.x;
    const float w = mOwner->mScale.x;
    const float h = mOwner->mScale.y;
    // A click outside, or exactly on the edge, ends paint mode and is not an edit.
    if (!(-h / 2 < u && u < h / 2 && -w / 2 < v && v < w / 2))
    {
        FloorGridPaintMode = false;
        if (sGizmoHandler != nullptr)
            sGizmoHandler();
        return false;
    }
    // The bracket runs from 0 at the right edge to the column count at the left, matching offsets
    // that grow towards negative x. With 5 columns over a width of 320, a click 70 left of the
    // centre gives 3.59, cut to 3, minus 2: offset 1, the tile centred 64 to the left.
    const int cx =
        static_cast<int>(((mOwner->mPosition.x - world.x) / w + 0.5f) * static_cast<float>(mColumns)) -
        static_cast<int>(mColumns / 2);
    const int cy =
        static_cast<int>(((mOwner->mPosition.y - world.y) / h + 0.5f) * static_cast<float>(mRows)) -
        static_cast<int>(mRows / 2);
    bool grew = false;
    const auto regrow = [this]()
    {
        // The scale grows by the same factor as the count, so FitTiles keeps the tile size and the
        // painted tiles stay where they are.
        mOwner->mScale = {static_cast<float>(mColumns) * mTileSize.x,
                          static_cast<float>(mRows) * mTileSize.y};
        FitTiles();
        FollowOwner();
    };
    // True for a click in an outermost column of an odd count: with 5 columns the border offsets
    // are -2 and 2, and 2 * 2 + 1 is 5. Two columns are added, one on each side, so the centre and
    // the existing offsets stay valid.
    if (mColumns == 2u * static_cast<unsigned>(std::abs(cx)) + 1u)
    {
        mColumns += 2;
        regrow();
        grew = true;
    }
    if (mRows == 2u * static_cast<unsigned>(std::abs(cy)) + 1u)
    {
        mRows += 2;
        regrow();
        grew = true;
    }
    // The border tile is painted as well: a growth alone would swallow the click.
    const bool painted = PaintTile(cx, cy, paint);
    // A growth is an edit even when PaintTile found nothing to change.
    return grew || painted;
}

bool FloorGrid::PaintTile(int x, int y, bool paint)
{
    if (!paint)
    {
        // Looked up with find, since operator[] would create an entry for a tile that never
        // existed.
        const auto column = Tiles.find(x);
        if (column == Tiles.end())
            return false;
        const auto entry = column->second.find(y);
        if (entry == column->second.end())
            return false;
        DisposeTile(entry->second);
        // The entry stays in the map as null, which is why the loops over Tiles test each pointer.
        entry->second = nullptr;
        return true;
    }
    GameObject*& entry = Tiles[x][y];
    if (entry != nullptr)
    {
        const auto* sprite = entry->GetComponent<Sprite>();
        // Painting a tile with the texture it already has is not an edit. Without a brush this
        // test fails, and the tile is replaced by one whose sprite is given no texture.
        if (mTexture != nullptr && sprite != nullptr && sprite->GetTextureName() == mTexture->mName)
            return false;
        DisposeTile(entry);
        entry = nullptr;
    }
    GameObject* tile = NewTile(x, y);
    entry = tile;
    auto* sprite = static_cast<Sprite*>(tile->AddComponent(new Sprite()));
    sprite->mbVisible = true;
    if (mTexture != nullptr)
        sprite->SetTexture(mTexture->mName);
    // The tile joins its space last, with the sprite and texture in place. Unlike in ReadTiles,
    // this also happens in the editor.
    if (Space* space = tile->GetSpace())
        space->AddObject(tile);
    return true;
}

bool FloorGrid::Edit()
{
    // The owner may have been moved or scaled since the last call; catching up first keeps the
    // grid lines and the hit test in step with the tiles.
    FollowOwner();
    FitTiles();
    bool changed = false;
    const HeaderState state = BeginEditHeader("FloorGrid");
    if (state == HeaderState::RemoveRequested)
    {
        // Paint mode would otherwise stay on after the floor it was switched on for is removed.
        FloorGridPaintMode = false;
        return true;
    }
    if (state == HeaderState::Open)
    {
        if (ImGui::Button("EDIT"))
            FloorGridPaintMode = !FloorGridPaintMode;
        ImGui::InputText(" Filter", FloorGridTextureFilter, sizeof(FloorGridTextureFilter));
        changed |= GetFieldTable()->Edit(*this, sEditLog);
        EndEditHeader();
    }
    // Outside the header test, so painting goes on while the header is collapsed.
    if (FloorGridPaintMode)
        changed |= PaintAtMouse();
    return changed;
}
} // namespace Grid
