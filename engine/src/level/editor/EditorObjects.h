#pragma once

#include "ObjectHandle.h"

#include <vector>

// The objects the editor lists, picks and deletes, as handles: a destroyed object resolves to null. Cell
// streaming appends every object it loads, in the game too; the editor's level load replaces the content.
extern std::vector<ObjectHandle> EditorObjects;
// Replaces the list with handles of the objects.
void SetEditorObjects(const std::vector<GameObject*>& objects);
