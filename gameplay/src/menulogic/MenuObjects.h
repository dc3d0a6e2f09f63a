#pragma once

#include "math/Vec2.h"

class GameObject;
class Sprite;
class TextComp;

// Lookups and moves the menu components share. Menus name their objects; a name the level does not hold
// gives null, and the callers skip it.
namespace MenuObjects
{
// The first object of the current level with exactly that name, or null.
GameObject* Find(const char* name);
Sprite* SpriteOf(const GameObject* object);
TextComp* TextOf(const GameObject* object);
Sprite* SpriteOf(const char* name);
TextComp* TextOf(const char* name);
// Moves the object and re-files it when its grid cell changes.
void MoveTo(GameObject* object, const Vec2& position);

void FlipSprite(const char* name);
void HideSprite(const char* name);
void FlipText(const char* name);
void HideText(const char* name);
// Spawns a menu sound archetype at the hero, when the level has one.
void PlaySound(const char* archetype);
} // namespace MenuObjects
