/*
 * Both modes start switched off, so no inspector holds the mouse initially.
 */
#include "level/editor/EditorFlags.h"

bool ColliderHandleMode = false;
bool EditorHandleDragging = false;
