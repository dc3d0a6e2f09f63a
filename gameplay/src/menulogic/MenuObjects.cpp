/*
 * Looks up objects of the current level by name, reaches the sprite or text on them, and flips,
 * hides or moves what it finds. The overloads that take a name go through Find and then the object
 * overload, and null passes down that chain, so a missing space list, object or component ends as
 * a skipped action. No result is kept here: each call searches again, so no pointer outlives a
 * level change.
 */
#include "menulogic/MenuObjects.h"

#include "GameClass.h"
#include "GameObject.h"
#include "graphics/Sprite.h"
#include "graphics/text/TextComp.h"
#include "level/space/SpaceList.h"

namespace MenuObjects
{
GameObject* Find(const char* name)
{
    const SpaceList* spaces = (*GameClass::GetInstance())->mSpaces;
    return spaces != nullptr ? spaces->FindObject(name) : nullptr;
}

Sprite* SpriteOf(const GameObject* object)
{
    return object != nullptr ? object->GetComponent<Sprite>() : nullptr;
}

TextComp* TextOf(const GameObject* object)
{
    return object != nullptr ? object->GetComponent<TextComp>() : nullptr;
}

Sprite* SpriteOf(const char* name)
{
    return SpriteOf(Find(name));
}

TextComp* TextOf(const char* name)
{
    return TextOf(Find(name));
}

void MoveTo(GameObject* object, const Vec2& position)
{
    if (object == nullptr)
        return;
    // UpdateCell takes the old and the new position, so it has to run before mPosition is
    // overwritten; afterwards the old one is lost.
    object->UpdateCell(object->mPosition, position);
    object->mPosition = position;
}

void FlipSprite(const char* name)
{
    if (Sprite* sprite = SpriteOf(name))
        sprite->mbVisible = !sprite->mbVisible;
}

void HideSprite(const char* name)
{
    if (Sprite* sprite = SpriteOf(name))
        sprite->mbVisible = false;
}

void FlipText(const char* name)
{
    if (TextComp* text = TextOf(name))
        text->mbTextVisible = !text->mbTextVisible;
}

void HideText(const char* name)
{
    if (TextComp* text = TextOf(name))
        text->mbTextVisible = false;
}

void PlaySound(const char* archetype)
{
    GameObject* sound = CreateFromArchetype(archetype);
    if (sound == nullptr)
        return;
    // The archetype's own logic plays it; it sounds where the hero stands, or where the archetype puts it.
    if (const GameObject* player = Find("player"))
        MoveTo(sound, player->mPosition);
}
} // namespace MenuObjects
