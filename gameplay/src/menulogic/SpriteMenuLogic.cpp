/*
 * Reads the input for a picture page while its sprite is visible and turns it into closing, going
 * back or going on. The state shared with the other menu code lives in MenuManager: a page ignores
 * a frame already marked as handled, and closing clears the cursor freeze and the back lock. Pages
 * hand over by sprite visibility alone, so the next page takes over in a later frame.
 */
#include "menulogic/SpriteMenuLogic.h"

#include "GameObject.h"
#include "InputHandler.h"
#include "graphics/Sprite.h"
#include "menulogic/MenuCursorLogic.h"
#include "menulogic/MenuManager.h"
#include "menulogic/MenuObjects.h"

#include <SDL_keycode.h>

namespace
{
constexpr int kButtonA = 0;
constexpr int kButtonB = 1;
constexpr int kButtonStart = 6;
constexpr int kPadUp = 11;
constexpr int kPadDown = 12;

bool Pressed(const InputHandler& input, SDL_Keycode key)
{
    return input.IsKeyTriggered(InputHandler::KeySlot(key));
}

// 1 to 7 for "Cre1" to "Cre7", 0 for any other page.
int CreditsPage(const std::string& name)
{
    for (int i = 1; i < 8; ++i)
        if (name == SpriteMenuLogic::kPageNames[i])
            return i;
    return 0;
}
} // namespace

Sprite* SpriteMenuLogic::OwnSprite() const
{
    return MenuObjects::SpriteOf(mOwner);
}

void SpriteMenuLogic::ClosePage() const
{
    if (Sprite* sprite = OwnSprite())
        sprite->mbVisible = false;
    MenuManager& menus = **MenuManager::GetInstance();
    menus.mbCursorFrozen = false;
    // Marks the input as used, so neither a page updated later in this frame nor the menu pass
    // acts on the same press.
    menus.mbHandledThisFrame = true;
    menus.mbBackDisabled = false;
}

void SpriteMenuLogic::ShowPage(const char* name) const
{
    if (Sprite* sprite = OwnSprite())
        sprite->mbVisible = false;
    if (Sprite* next = MenuObjects::SpriteOf(name))
        next->mbVisible = true;
    (*MenuManager::GetInstance())->mbHandledThisFrame = true;
}

void SpriteMenuLogic::Update()
{
    MenuManager& menus = **MenuManager::GetInstance();
    Sprite* sprite = OwnSprite();
    // The handled flag keeps one press from running through several pages: when "Cre1" handles
    // Down it makes "Cre2" visible, and if "Cre2" updates later in the same frame it returns here.
    if (sprite == nullptr || !sprite->mbVisible || menus.mbHandledThisFrame)
        return;
    InputHandler& input = **InputHandler::GetInstance();
    // While the credits run the cursor reads no stick, so this is its direction from when they opened.
    const int direction = menus.mCursor != nullptr ? menus.mCursor->mDirection : MenuCursorLogic::kNone;
    const bool back = Pressed(input, SDLK_ESCAPE) || input.IsButtonTriggered(kButtonB) ||
                      input.IsButtonTriggered(kButtonStart);
    const bool downKey = Pressed(input, SDLK_DOWN);
    const bool up =
        Pressed(input, SDLK_UP) || direction == MenuCursorLogic::kUp || input.IsButtonTriggered(kPadUp);
    const bool down = downKey || direction == MenuCursorLogic::kDown || input.IsButtonTriggered(kPadDown);
    const std::string& name = mOwner->mName;

    if (name == kPageNames[0])
    {
        // The controls picture leaves the cursor free: the input that closes it may move the cursor too.
        if (up || downKey || back)
        {
            sprite->mbVisible = false;
            menus.mbBackDisabled = false;
        }
        // Of the inputs that hide the picture, only back goes on to ClosePage and marks the frame
        // as handled; Up and Down leave the frame open for the cursor.
        if (back)
            ClosePage();
        return;
    }
    if (Pressed(input, SDLK_RETURN) || input.IsButtonTriggered(kButtonA) || back)
    {
        ClosePage();
        return;
    }
    const int page = CreditsPage(name);
    if (page == 0)
        return;
    // Up is tested before Down and wins when both arrive, except on page 1, where Up has no
    // effect. From page 3, Down shows kPageNames[4], which is "Cre4"; from page 7 it closes the
    // credits.
    if (up && page > 1)
        ShowPage(kPageNames[page - 1]);
    else if (down && page < 7)
        ShowPage(kPageNames[page + 1]);
    else if (down && page == 7)
        ClosePage();
}
