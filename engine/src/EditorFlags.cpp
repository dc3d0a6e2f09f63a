/*
 * Defines the editor mode switches, with only texture auto-scaling starting on.
 */
#include "EditorFlags.h"

bool EditorHandleDragging = false;
bool ColliderHandleMode = false;
bool FloorGridPaintMode = false;
bool AutoScaleOnTextureChange = true;
