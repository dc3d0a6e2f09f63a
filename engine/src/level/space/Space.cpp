#include "level/space/Space.h"

#include "GameObject.h"
#include "IComp.h"

#include <cmath>
#include <typeinfo>

namespace
{
SpaceLookup gSpaceLookup = nullptr;
}

Space::Space(const std::string& name) : mSpaceName(name) {}

void Space::AddToGrid(GameObject* object, const Vec2& cell)
{
    GridCell& record = mCells[cell];
    record.mObjects.push_back(object);
    for (IComp* component : object->mComponents)
    {
        const char* key = CellKey(component);
        auto it = record.mComponents.find(std::string_view(key));
        if (it == record.mComponents.end())
            it = record.mComponents.emplace(key, std::vector<IComp*>{}).first;
        it->second.push_back(component);
    }
}

Vec2 Space::CellOf(const Vec2& p)
{
    return {std::floor(p.x / CellSize) * CellSize, std::floor(p.y / CellSize) * CellSize};
}

const char* Space::CellKey(const IComp* component)
{
    return typeid(*component).name();
}

Space* FindLevelSpace(const std::string& name)
{
    return gSpaceLookup != nullptr ? gSpaceLookup(name) : nullptr;
}

void SetLevelSpaceLookup(SpaceLookup lookup)
{
    gSpaceLookup = lookup;
}
