#pragma once

#include <vector>

class GameObject;

// The objects the editor lists, picks and deletes. Cell streaming appends every object it loads, in the
// game too; the editor's level load replaces the content.
extern std::vector<GameObject*> EditorObjects;
