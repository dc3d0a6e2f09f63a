#pragma once

// What the level-side fuzz targets share: the game's component types registered, a scratch tree, and a
// fresh current level "Fuzz" whose leftovers are cleared after every input, so runs do not pile up state.

class SpaceList;

namespace fuzz
{
// Registers the component types once, enters the scratch tree and makes a new current space list.
SpaceList* BeginLevel();
// Deletes the list and empties what a level load fills outside it.
void EndLevel(SpaceList* list);
} // namespace fuzz
