#pragma once

#include <string>
#include <vector>

class GameObject;
class IComp;

// The rows that the "Game Object" inspector and "Archetype edition" share. Each returns whether it changed
// something.
namespace InspectorRows
{
// Tree node "Transform": position, scale, rotation and sorting position; positionChanged tells whether the
// position was among the changes.
bool Transform(GameObject& object, bool* positionChanged);
// Every component's own inspector, one after the other. Components whose remove button was pressed are
// appended to removals: they are removed once the window is drawn (RemoveRequested).
bool Components(GameObject& object, std::vector<IComp*>& removals);
// The requested components removed from the object; true when one was.
bool RemoveRequested(GameObject& object, std::vector<IComp*>& removals);
// Tree node "AddComponent": one entry per offered type; a chosen type the object lacks is added,
// initialised when initialise is set (an object of the level) or only attached (a scratch archetype).
bool AddComponent(GameObject& object, const std::vector<std::string>& names, bool initialise);
} // namespace InspectorRows
