/*
 * Keeps the editor's object list as handles, which do not own the objects.
 */
#include "level/editor/EditorObjects.h"

#include "GameObject.h"

std::vector<ObjectHandle> EditorObjects;

void SetEditorObjects(const std::vector<GameObject*>& objects)
{
    EditorObjects.clear();
    for (GameObject* object : objects)
        EditorObjects.push_back(object->GetHandle());
}
