#pragma once

// Editor modes that component inspectors switch on; the editor's gizmo leaves the mouse alone while one
// is set.

// The box collider's corner handles are active ("EDIT" in its inspector).
extern bool ColliderHandleMode;
// An inspector drags a handle of its own (camera joints, arena bounds, interaction destinations).
extern bool EditorHandleDragging;
