#pragma once

// Editor modes that component inspectors switch on and the editor reads. They live beside GameClass, not in
// the editor, so physics and graphics reach them without including the editor. The gizmo leaves the mouse
// alone while any of the first three is set.

// An inspector drags a handle of its own (camera joints, arena bounds, interaction destinations).
extern bool EditorHandleDragging;
// The box collider's corner handles are active ("EDIT" in its inspector).
extern bool ColliderHandleMode;
// A tile floor is being painted.
extern bool FloorGridPaintMode;
// Choosing a texture in the sprite inspector rescales the owner to the texture's pixel size.
extern bool AutoScaleOnTextureChange;
