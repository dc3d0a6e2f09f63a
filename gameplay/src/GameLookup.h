#pragma once

// Small services the game's components share: objects by name in the running level, the frame time as
// gameplay adds it to its timers, and the removal of an object.

class GameObject;

// The first object of that exact name in the current level's spaces, or null (also without a level).
GameObject* FindLevelObject(const char* name);
// The last frame's time in seconds, as the float that timers add.
float FrameTime();
// Marks the object and asks its space to destroy it at the end of the next frame; null does nothing.
void RemoveObject(GameObject* object);
