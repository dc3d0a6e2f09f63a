#pragma once

#include "math/Color.h"
#include "math/Vec2.h"
#include "resourcemanager/TResource.h"
#include "resourcemanager/Texture.h"

// Inspector widgets shared by the drawable components.

// Combo over the texture list with " - Default - " first (choosing it clears texture). Names not
// containing filter (when given and not empty) are left out. Hovering a name shows the texture. True when
// a choice was made.
bool TextureCombo(const char* label, TResource<Texture>*& texture, const char* filter);
// The colour-editor flags the render manager keeps.
int EditorColorFlags();
// A debug circle of 100 segments in world coordinates, drawn where debug lines are drawn.
void EditorDebugCircle(const Vec2& center, float diameter, const Color& color);
