#pragma once

#include <string>
#include <vector>

// The component types the editor's "AddComponent" lists offer, in the order they are shown (which differs
// from the registration order: "PlayerMovement" follows "AnimationChange").
const std::vector<std::string>& EditorComponentNames();
