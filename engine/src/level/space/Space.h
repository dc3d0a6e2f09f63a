#pragma once

#include "IBase.h"
#include "IComp.h"
#include "graphics/FrameBuffer.h"
#include "math/Vec2.h"

#include <array>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

class GameObject;

// Orders cell origins by x, then y.
struct CellLess
{
    bool operator()(const Vec2& a, const Vec2& b) const { return a.x < b.x || (a.x == b.x && a.y < b.y); }
};

// One 2500 x 2500 cell: its objects in filing order, their components by raw run-time type name and, in
// filing order too, by category (a category's list holds derived types with their bases).
struct GridCell
{
    std::vector<GameObject*> mObjects;
    std::map<std::string, std::vector<IComp*>, std::less<>> mComponents;
    std::array<std::vector<IComp*>, kComponentCategoryCount> mByCategory;

    void File(IComp* component);
    // Takes the component out of its lists; an emptied per-type list goes too.
    void Unfile(IComp* component);
    // Puts now where was is, in every list (a component of the same type taking the other's place).
    void Replace(IComp* was, IComp* now);
    std::vector<IComp*>& Category(ComponentCategory category)
    {
        return mByCategory[static_cast<size_t>(category)];
    }
};

// The cells around a space's camera: rows from mFirst.y down to mLast.y, columns from mFirst.x up to
// mLast.x, both bounds included, in steps of 2500. Without a camera the range is empty (mFirst.y < mLast.y),
// so the usual walk visits nothing. The same corners as cell indices (origin / 2500) in the integer fields;
// a range never spans more than kMaxCellsPerAxis cells a side, nor reaches past index kMaxCellIndex, so every
// walk over it ends and every origin is an exact float and an int.
struct CellRange
{
    static constexpr int kMaxCellIndex = 16384;
    static constexpr int kMaxCellsPerAxis = 33;

    Vec2 mFirst;
    Vec2 mLast;
    bool mbHasCamera = false;
    int mFirstColumn = 0;
    int mLastColumn = -1;
    int mFirstRow = 0; // the top row; rows run down to mLastRow
    int mLastRow = 1;
};

// A named layer of a level: it owns its objects, files them and their components in grid cells, carries
// the layer's drawing settings and deletes destroyed objects one frame late, so nothing still running in
// the frame meets a freed object.
class Space : public IBase
{
public:
    static constexpr float CellSize = 2500.0f;

    explicit Space(const std::string& name);
    // Deletes the queued objects and the listed objects whose saved flag is set.
    ~Space() override;
    Space(const Space&) = delete;
    Space& operator=(const Space&) = delete;

    const std::string& GetName() const { return mSpaceName; }

    // Files a new object in the cell of its position and lists it; its space name becomes this space's.
    void AddObject(GameObject* object);
    // Files the object and its components in the given cell; the object list is not touched.
    void AddToGrid(GameObject* object, const Vec2& cell);
    // Takes the object and its components out of the cell that holds it (its old cell if it moved unfiled).
    void RemoveFromGrid(GameObject* object);
    GameObject* FindObject(const std::string& name) const;
    // Out of the space at once, deleted at the end of the next frame. A second request for an object already
    // queued changes nothing.
    void DestroyObject(GameObject* object);
    void DestroyObjectById(int id);
    // End of frame: deletes what was destroyed in the previous frame; this frame's destroyed objects wait.
    void DeleteDestroyedObjects();

    static CellRange GetVisibleCells(Space* space);

    // A new object read from one entry of a cell file and filed in the given cell, not listed. A wrongly
    // typed entry raises the JSON library's type error and leaves nothing behind.
    GameObject* ObjectFromCellJson(const nlohmann::json& entry, const Vec2& cell);
    // As ObjectFromCellJson without filing.
    static GameObject* BuildFromCellJson(const nlohmann::json& entry, const Vec2& cell);

    void PropertiesFromJson(const nlohmann::json& record);
    // The objects of the inline and region forms, not initialised; a grid space only lists its cell files.
    std::vector<GameObject*> ObjectsFromJson(const nlohmann::json& record);
    // Writes the space record and rewrites every cell file of the space.
    void ToJson(nlohmann::json& out);

    // The corner with the smallest coordinates of the cell that holds p.
    static Vec2 CellOf(const Vec2& p);
    // The key of a component's per-type list in a cell.
    static const char* CellKey(const IComp* component);
    // "x_y.json" of a cell origin, as decimal integers ("-2500_0.json").
    static std::string CellFileName(const Vec2& cell);

    bool mbVisible = true;
    bool mbEditable = true;
    bool mbDrawOutlines = false;
    bool mbUseFrameBuffer = true;
    bool mbDrawShadows = false;
    std::string mSpaceName;
    int mRenderOrder = 0;
    // 0 alpha blending, 1 additive, 2 multiplicative.
    int mBlendMode = 0;
    bool mbIsDefault = false;
    std::map<Vec2, GridCell, CellLess> mCells;
    std::vector<GameObject*> mObjects;
    std::vector<GameObject*> mDestroyQueue;
    std::vector<GameObject*> mDeleteList;
    FrameBuffer mFrameBuffer;

private:
    bool IsQueued(const GameObject* object) const;
    void Refile();
    void WriteCells();
};

// The space of that name in the current level, or null. The level's space list installs the lookup.
using SpaceLookup = Space* (*)(const std::string& name);
Space* FindLevelSpace(const std::string& name);
void SetLevelSpaceLookup(SpaceLookup lookup);
