#pragma once

#include "IBase.h"
#include "math/Vec2.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class GameObject;
class IComp;

// Orders cell origins by x, then y.
struct CellLess
{
    bool operator()(const Vec2& a, const Vec2& b) const { return a.x < b.x || (a.x == b.x && a.y < b.y); }
};

// One 2500 x 2500 cell: its objects in filing order and their components by raw run-time type name.
struct GridCell
{
    std::vector<GameObject*> mObjects;
    std::map<std::string, std::vector<IComp*>, std::less<>> mComponents;
};

// A named layer of a level that files its objects and their components in grid cells.
class Space : public IBase
{
public:
    static constexpr float CellSize = 2500.0f;

    explicit Space(const std::string& name);
    ~Space() override = default;

    const std::string& GetName() const { return mSpaceName; }

    // Files the object and its components in the given cell; the object list is not touched.
    void AddToGrid(GameObject* object, const Vec2& cell);

    // The corner with the smallest coordinates of the cell that holds p.
    static Vec2 CellOf(const Vec2& p);
    // The key of a component's per-type list in a cell.
    static const char* CellKey(const IComp* component);

    std::string mSpaceName;
    std::map<Vec2, GridCell, CellLess> mCells;
};

// The space of that name in the current level, or null. The level's space list installs the lookup.
using SpaceLookup = Space* (*)(const std::string& name);
Space* FindLevelSpace(const std::string& name);
void SetLevelSpaceLookup(SpaceLookup lookup);
