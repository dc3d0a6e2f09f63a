#include "level/editor/EditorObjects.h"

std::vector<GameObject*> EditorObjects;
