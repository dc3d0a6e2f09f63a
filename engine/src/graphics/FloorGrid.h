#pragma once

#include "EditorFlags.h"
#include "IComp.h"
#include "math/Vec2.h"
#include "resourcemanager/TResource.h"
#include "resourcemanager/Texture.h"

#include <map>

class GameObject;

namespace Grid
{
// A floor of mColumns x mRows tiles over its owner: the owner's position is the centre, its scale the full
// size. Each painted tile is an unsaved GameObject with one Sprite; the record keeps only the index and
// texture of every tile, and the tiles are rebuilt from it.
class FloorGrid : public TComp<FloorGrid, IComp>
{
public:
    FloorGrid() = default;
    // The settings only: tiles are never shared between grids.
    FloorGrid(const FloorGrid& other);
    FloorGrid& operator=(const FloorGrid&) = delete;
    // Forgets the tiles without touching them: Shutdown disposes of them.
    ~FloorGrid() override;

    void Initialize() override;
    void Shutdown() override;
    bool Edit() override;
    // The settings and a copy of every tile, not yet initialised.
    IComp* Clone() override;
    const IFieldTable* GetFieldTable() const override;

    // The table's steps that need the grid's own helpers.
    void ReadCenter(const nlohmann::json& record);
    void ReadLayout(const nlohmann::json& record);
    void ReadTiles(const nlohmann::json& record);
    // "Tiles": index and texture of every painted tile; no key without one.
    void WriteTiles(nlohmann::json& record) const;
    // This grid's tiles become copies of source's, laid out from this owner with this tile size.
    void CopyTilesFrom(const FloorGrid& source);
    bool SameTiles(const FloorGrid& other) const;

    void FollowOwner();
    void FitTiles();
    void DrawGrid();
    bool PaintAtMouse();
    // Steps of PaintAtMouse after the button test, at a world position: inside test, growth and the tile.
    bool PaintAtWorld(const Vec2& world, bool paint);
    bool PaintTile(int x, int y, bool paint);

    // The editor's gizmo, handed a click outside the grid; the editor installs it.
    static void (*sGizmoHandler)();

    unsigned mRows = 5;
    unsigned mColumns = 5;
    Vec2 mTileSize{200.0f, 200.0f};
    Vec2 mCenter{0.0f, 0.0f};
    TResource<Texture>* mTexture = nullptr;
    std::map<int, std::map<int, GameObject*>> Tiles;

private:
    GameObject* NewTile(int x, int y) const;
    // Through the tile's space when it has one, else deleted here.
    static void DisposeTile(GameObject* tile);
};
} // namespace Grid

extern char FloorGridTextureFilter[30];
