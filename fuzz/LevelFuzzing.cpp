/*
 * Brackets each fuzz input with a fresh level: BeginLevel makes a new space list the game's
 * current one, and EndLevel deletes it and resets the singletons and globals that outlive it. Each
 * list from BeginLevel has to go to EndLevel, which frees it.
 */
#include "LevelFuzzing.h"

#include "ComponentList.h"
#include "Factory.h"
#include "FuzzSupport.h"
#include "GameClass.h"
#include "GameObject.h"
#include "graphics/RenderProperties.h"
#include "level/GameStateManager.h"
#include "level/Region.h"
#include "level/editor/EditorObjects.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"

namespace fuzz
{
SpaceList* BeginLevel()
{
    // The initializer of a local static runs on the first call only, so later inputs skip the
    // registration.
    static const bool registered = []
    {
        RegisterComponentTypes(**Factory::GetInstance());
        return true;
    }();
    (void)registered;
    EnterScratchTree();
    CurrentLevelName = "Fuzz";
    GameClass& game = **GameClass::GetInstance();
    game.mbEditorMode = false;
    game.mbRegionsFromTemp = false;
    auto* list = new SpaceList();
    game.mSpaces = list;
    return list;
}

void EndLevel(SpaceList* list)
{
    GameClass& game = **GameClass::GetInstance();
    delete list;
    game.mSpaces = nullptr;
    SpacePartitioning& partitioning = **SpacePartitioning::GetInstance();
    partitioning.ClearCameras();
    partitioning.mPending.clear();
    SetLevelSpaceLookup(nullptr);
    EditorObjects.clear();
    ArchetypeInstances.clear();
    RenderProperties::Get() = RenderProperties();
    Region& regions = **Region::GetInstance();
    // The map holds raw pointers, so the areas are deleted before clear drops them.
    for (auto& [name, area] : regions.mAreas)
        delete area;
    regions.mAreas.clear();
}
} // namespace fuzz
