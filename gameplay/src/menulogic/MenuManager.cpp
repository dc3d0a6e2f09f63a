/*
 * Keeps the lists of menu boxes and knobs, links them, and holds the table of functions that a
 * confirmed box runs by number. The functions take no arguments: those that serve several boxes
 * compare the name of the cursor's current box with fixed names. Sub-menus open and close by
 * flipping visibility, so one function serves both the opener and the back box, while forced hides
 * clear pages that must not stay. The pause's music volume is shared state: TogglePauseMenu stores
 * it once, SetChannelVolume edits it and RestorePauseVolume writes it back.
 */
#include "menulogic/MenuManager.h"

#include "Engine.h"
#include "GameClass.h"
#include "GameObject.h"
#include "TypeRegistry.h"
#include "Window.h"
#include "audio/AudioManager.h"
#include "graphics/Sprite.h"
#include "graphics/text/TextComp.h"
#include "level/GameStateManager.h"
#include "menulogic/AudioBarLogic.h"
#include "menulogic/MenuBoxLogic.h"
#include "menulogic/MenuCursorLogic.h"
#include "menulogic/MenuObjects.h"
#include "menulogic/TitleScreenLogic.h"
#include "platform/os/Assert.h"

#include <algorithm>
#include <cstring>

// The hero's movement opens the pause menu and keeps a flag of it, which closing the menu clears.
#if __has_include("playerlogic/PlayerMovement.h")
#include "playerlogic/PlayerMovement.h"
// Without the header the macro stays undefined, which #if reads as 0, and ClearHeroPauseFlag has
// an empty body.
#define TARKEL_HAS_PLAYER_MOVEMENT 1
#endif

using namespace MenuObjects;

namespace
{
// Names separated by NUL characters, in the order of the table in Initialize. Boxes store the
// position as a number, so both lists must change together and new entries belong where they shift
// no existing number.
constexpr char kFunctionNames[] = "ExitMenu\0ExitExit\0ChangeLevel\0OnOff\0UnPause\0ResolutionControl\0"
                                  "ResolutionSet\0Controls\0Credits\0LanguageControl\0languageSet\0None\0";

constexpr const char* kKnobsAndBars[] = {"AudioBar",    "AudioCursor", "MusicBar",
                                         "MusicCursor", "SfxBar",      "SfxCursor"};
constexpr const char* kResolutionOutlines[] = {"OutRe1", "OutRe2", "OutRe3", "OutReBack"};
constexpr const char* kResolutionTexts[] = {"ReMessage", "Re1", "Re2", "Re3", "ReBack"};
constexpr const char* kLanguageOutlines[] = {"OutLa1", "OutLa2", "OutLa3", "OutLaBack"};
constexpr const char* kLanguageTexts[] = {"La1", "La2", "La3", "LaBack"};

MenuManager& Menus()
{
    return **MenuManager::GetInstance();
}

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// Returns a reference, so the same lookup serves reading and writing. Any channel other than
// master and sfx means music.
float& AudioVolume(int channel)
{
    AudioManager& audio = **AudioManager::GetInstance();
    if (channel == kVolumeMaster)
        return audio.mMasterVolume;
    if (channel == kVolumeSfx)
        return audio.mSfxVolume;
    return audio.mMusicVolume;
}

MenuCursorLogic* Cursor()
{
    return Menus().mCursor;
}

GameObject* CursorObject()
{
    MenuCursorLogic* cursor = Cursor();
    return cursor != nullptr ? cursor->GetOwner() : nullptr;
}

MenuBoxLogic* CurrentBox()
{
    MenuCursorLogic* cursor = Cursor();
    return cursor != nullptr ? cursor->mCurrentBox : nullptr;
}

// Gives "" rather than null without a box, so callers can compare it directly. The pointer is into
// the owner's name and lasts only as long as that string.
const char* CurrentBoxName()
{
    const MenuBoxLogic* box = CurrentBox();
    return box != nullptr && box->GetOwner() != nullptr ? box->GetOwner()->mName.c_str() : "";
}

template <size_t N> void FlipSprites(const char* const (&names)[N])
{
    for (const char* name : names)
        FlipSprite(name);
}

template <size_t N> void HideSprites(const char* const (&names)[N])
{
    for (const char* name : names)
        HideSprite(name);
}

template <size_t N> void HideTexts(const char* const (&names)[N])
{
    for (const char* name : names)
        HideText(name);
}

// A missing object or sprite counts as not visible.
bool SpriteVisible(const char* name)
{
    const Sprite* sprite = SpriteOf(name);
    return sprite != nullptr && sprite->mbVisible;
}

void HideLanguageSubMenu()
{
    HideSprites(kLanguageOutlines);
    HideTexts(kLanguageTexts);
}

void HideExitSubMenu()
{
    HideSprite("OutExitYes");
    HideSprite("OutExitNo");
    HideText("ExitYes");
    HideText("ExitNo");
}

// Exchanges a sub-menu and the boxes around it: every box's text (or, without a text, its sprite) and
// outline flip, and the selection goes to the back box when the opener was current, else to the opener.
// True when the opener was current.
bool SwapSubMenu(const char* opener, const char* back)
{
    // Decided before the loop, since the loop changes the current box. With "Quit" current the
    // target is "ExitNo"; with "ExitNo" current it is "Quit" again.
    const bool fromOpener = std::strcmp(CurrentBoxName(), opener) == 0;
    const char* target = fromOpener ? back : opener;
    const char* other = fromOpener ? opener : back;
    MenuCursorLogic* cursor = Cursor();
    for (MenuBoxLogic* box : Menus().mBoxes)
    {
        // Flipping relies on the sub-menu and the boxes around it starting in opposite states; a
        // second call then restores the first picture.
        if (TextComp* text = box->Text())
            text->mbTextVisible = !text->mbTextVisible;
        else if (Sprite* own = SpriteOf(box->GetOwner()))
            own->mbVisible = !own->mbVisible;
        if (Sprite* outline = box->OutlineSprite())
            outline->mbVisible = !outline->mbVisible;
        const std::string& name = box->GetOwner()->mName;
        if (name == target)
        {
            box->OnSelect();
            if (cursor != nullptr)
            {
                cursor->mCurrentBox = box;
                cursor->PlaceCursor();
            }
        }
        else if (name == other)
            box->OnDeselect();
    }
    return fromOpener;
}

AudioBarLogic* KnobOf(const char* name)
{
    GameObject* object = Find(name);
    return object != nullptr ? object->GetComponent<AudioBarLogic>() : nullptr;
}

// The hero's flag that the pause menu is open, which his movement set when it opened the menu.
void ClearHeroPauseFlag();
} // namespace

TypeNode* MenuManager::RegisterType()
{
    return TypeRegistry::Register(TypeName<MenuManager>().c_str(), TypeName<IBase>().c_str());
}

void MenuManager::Initialize()
{
    // The position is the number a box stores: 3 is OnOff, 4 is UnPause. Keep the order in step
    // with kFunctionNames.
    mFunctions = {&ExitMenu,      &ExitExit, &ChangeLevel, &OnOff,           &UnPause,     &ResolutionControl,
                  &ResolutionSet, &Controls, &Credits,     &LanguageControl, &LanguageSet, &None};
    mFunctionNames = kFunctionNames;
}

void MenuManager::UpdateMenus()
{
    // Stops the extra pass when input was already taken in this frame, so one key press does not
    // act twice.
    if (mbHandledThisFrame || mCursor == nullptr)
        return;
    // The boxes' own Update does nothing, so the pass starts with the cursor.
    mCursor->Update();
    // The cursor may have changed the level, which forgets the title.
    if (mTitle != nullptr)
        mTitle->Update();
}

MenuFunction MenuManager::GetFunction(int number) const
{
    // The negative test comes before the cast, which would turn -1 into a huge index. The null
    // result makes RunFunction do nothing.
    if (number < 0 || static_cast<size_t>(number) >= mFunctions.size())
        return nullptr;
    return mFunctions[static_cast<size_t>(number)];
}

void MenuManager::RunFunction(int number)
{
    if (MenuFunction function = GetFunction(number))
        function();
}

// Relinks everything by name on each call and returns the box marked active, or null when there is
// none. A second active box fails the assertion; should execution go on, the later one wins.
MenuBoxLogic* MenuManager::LinkBoxes()
{
    // Reset on each call, otherwise the second linking of the same menu would trip the assertion.
    mbStartingBoxSeen = false;
    MenuBoxLogic* result = nullptr;
    for (MenuBoxLogic* box : mBoxes)
    {
        box->LinkNeighbours();
        if (!box->mActive)
            continue;
        if (mbStartingBoxSeen)
            AssertFailed("!active_check", __FILE__, __LINE__);
        result = box;
        mbStartingBoxSeen = true;
    }
    for (AudioBarLogic* bar : mAudioBars)
        bar->LinkUpDown();
    return result;
}

// Serves both opening and closing by flipping what is shown. UnPause sets mbMenuClosed before
// calling it, which keeps the closing call from storing a volume.
void MenuManager::TogglePauseMenu()
{
    // The pause menu opens with the menu no longer closed, and its opener has dimmed the music: the game's
    // music volume is kept until the pause ends, whatever is pressed meanwhile.
    if (!mbMenuClosed && !mbPauseVolumeStored)
    {
        // Multiplying undoes the opener's dimming: were the divisor 4, a dimmed 0.2 would be
        // stored as 0.8. The flag keeps a second call during the pause from doing this again.
        mPauseMusicVolume = Clamp01((*AudioManager::GetInstance())->mMusicVolume * kPauseMusicDivisor);
        mbPauseVolumeStored = true;
    }
    // Without a starting box the box the opener chose stays current.
    MenuBoxLogic* start = LinkBoxes();
    if (mCursor != nullptr)
    {
        if (start != nullptr)
            mCursor->mCurrentBox = start;
        mCursor->PlaceCursor();
    }
    // With the resolution or language page open, the main boxes are already hidden by SwapSubMenu,
    // and flipping would bring them back. The hides below then close the page itself.
    if (!SpriteVisible("OutRe1") && !SpriteVisible("OutLa1"))
    {
        for (MenuBoxLogic* box : mBoxes)
        {
            if (TextComp* text = box->Text())
                text->mbTextVisible = !text->mbTextVisible;
            if (Sprite* outline = box->OutlineSprite())
                outline->mbVisible = !outline->mbVisible;
        }
        for (AudioBarLogic* bar : mAudioBars)
            if (Sprite* knob = SpriteOf(bar->GetOwner()))
                knob->mbVisible = !knob->mbVisible;
        FlipSprite("AudioBar");
        FlipSprite("MusicBar");
        FlipSprite("SfxBar");
    }
    if (Sprite* cursor = SpriteOf(CursorObject()))
        cursor->mbVisible = !cursor->mbVisible;
    // Forced off after the flips, because flipping every box also shows the sub-menu boxes when
    // the menu opens.
    HideSprites(kResolutionOutlines);
    HideSprite("OutExitYes");
    HideSprite("OutExitNo");
    HideTexts(kResolutionTexts);
    HideText("ExitYes");
    HideText("ExitNo");
    HideLanguageSubMenu();
}

void MenuManager::AddBox(MenuBoxLogic* box)
{
    // A box listed twice would be flipped twice by the loops over mBoxes and so never change.
    if (std::find(mBoxes.begin(), mBoxes.end(), box) == mBoxes.end())
        mBoxes.push_back(box);
}

void MenuManager::RemoveBox(MenuBoxLogic* box)
{
    mBoxes.erase(std::remove(mBoxes.begin(), mBoxes.end(), box), mBoxes.end());
    // Done whether or not the box was listed, so the cursor keeps no pointer to a box that goes
    // away.
    if (mCursor != nullptr)
        mCursor->Forget(box);
}

void MenuManager::AddAudioBar(AudioBarLogic* bar)
{
    if (std::find(mAudioBars.begin(), mAudioBars.end(), bar) == mAudioBars.end())
        mAudioBars.push_back(bar);
}

void MenuManager::RemoveAudioBar(AudioBarLogic* bar)
{
    mAudioBars.erase(std::remove(mAudioBars.begin(), mAudioBars.end(), bar), mAudioBars.end());
    // A knob is also a box, so this clears it from the box list and from the cursor, ending its
    // knob mode.
    RemoveBox(bar);
}

void MenuManager::RemoveCursor(MenuCursorLogic* cursor)
{
    // Only the registered cursor is cleared; an older one going away after a new one registered
    // must not unhook it.
    if (mCursor == cursor)
        mCursor = nullptr;
}

void MenuManager::RemoveTitle(TitleScreenLogic* title)
{
    if (mTitle == title)
        mTitle = nullptr;
}

void MenuManager::ForgetMenu()
{
    // Empties the lists and leaves mCursor, mbMenuClosed and the stored pause volume alone;
    // callers handle those themselves.
    mBoxes.clear();
    mAudioBars.clear();
    mTitle = nullptr;
    // The next level starts with no page open.
    mbCursorFrozen = false;
    mbBackDisabled = false;
}

float MenuManager::ChannelVolume(int channel) const
{
    // The audio manager holds the dimmed value during a pause, so the stored one is what the
    // player set.
    if (channel == kVolumeMusic && mbPauseVolumeStored)
        return mPauseMusicVolume;
    return Clamp01(AudioVolume(channel));
}

void MenuManager::SetChannelVolume(int channel, float volume)
{
    volume = Clamp01(volume);
    if (channel == kVolumeMusic && mbPauseVolumeStored)
    {
        // Both values move together: the full volume is kept for the end of the pause and the
        // divided one is heard now. With a divisor of 4, setting 0.8 would play at 0.2.
        mPauseMusicVolume = volume;
        AudioVolume(channel) = volume / kPauseMusicDivisor;
        return;
    }
    AudioVolume(channel) = volume;
}

void MenuManager::RestorePauseVolume()
{
    // Makes repeated calls harmless: several paths end a pause, and only the first may write the
    // volume back.
    if (!mbPauseVolumeStored)
        return;
    mbPauseVolumeStored = false;
    (*AudioManager::GetInstance())->mMusicVolume = mPauseMusicVolume;
    // The pause is over however it closed, so the hero may open it again (and keeps no volume of his own
    // to give back later).
    ClearHeroPauseFlag();
}

void MenuManager::ExitMenu()
{
    // The result has to be taken from the swap, as the current box has changed once it returns.
    const bool fromQuit = SwapSubMenu("Quit", "ExitNo");
    if (GameObject* cursor = CursorObject())
        cursor->mSortingPos.y = fromQuit ? 200.0f : 700.0f;
    FlipText("ExitMessage");
    // The presence of this object tells which menu is loaded: with it only its sprite flips,
    // without it the knobs and bars give way to the question.
    if (Find("Tarkel") != nullptr)
        FlipSprite("Tarkel");
    else
    {
        FlipSprites(kKnobsAndBars);
        HideSprites(kResolutionOutlines);
        HideTexts(kResolutionTexts);
    }
    HideLanguageSubMenu();
}

void MenuManager::ExitExit()
{
    (*GameStateManager::GetInstance())->mNext = LEVEL_QUIT;
}

void MenuManager::ChangeLevel()
{
    MenuManager& menus = Menus();
    GameStateManager& states = **GameStateManager::GetInstance();
    // A copy, so the comparisons do not depend on the box or its object staying as they are.
    const std::string name = CurrentBoxName();
    if (name == "StartGame")
    {
        states.RequestLevel("LevelWithSpaces");
        states.mbMenuMode = false;
        menus.mbMenuClosed = true;
    }
    else if (name == "Settings")
        states.RequestLevel("SettingsLevel");
    else if (name == "Back" || name == "ExitYes")
    {
        states.RequestLevel("Testing");
        menus.mbMenuClosed = false;
    }
    // Leaving the world from its pause menu ends the pause's dimming.
    menus.RestorePauseVolume();
    // Runs for any name, even one that requests no level. UpdateMenus checks mTitle after the
    // cursor's Update because this call clears it.
    menus.ForgetMenu();
}

void MenuManager::OnOff()
{
    MenuManager& menus = Menus();
    MenuBoxLogic* box = CurrentBox();
    if (box == nullptr)
        return;
    // mbOn still holds the old state until the end of this function, so a box that was ON gets "
    // OFF" here.
    if (TextComp* text = box->Text())
        text->mDisplayText = box->mSavedText + (box->mbOn ? " OFF" : " ON");
    const std::string& name = box->GetOwner()->mName;
    const struct
    {
        const char* mBox;
        int mChannel;
        const char* mKnob;
    } channels[] = {{"Audio", kVolumeMaster, "AudioCursor"},
                    {"Music", kVolumeMusic, "MusicCursor"},
                    {"Sfx", kVolumeSfx, "SfxCursor"}};
    for (const auto& channel : channels)
    {
        if (name != channel.mBox)
            continue;
        // Switching off keeps the volume in the box and sets 0; switching on gives it back.
        const float current = menus.ChannelVolume(channel.mChannel);
        // A plain swap, which is why one path serves both directions: from volume 0.7 and saved 0,
        // the first press gives volume 0 and saved 0.7, the second gives 0.7 and 0 again.
        menus.SetChannelVolume(channel.mChannel, box->mSavedVolume);
        box->mSavedVolume = current;
        // After the volume is set, so the knob is updated against the new value.
        if (AudioBarLogic* knob = KnobOf(channel.mKnob))
            knob->UpdateKnob();
    }
    if (name == "FullScreenBox")
    {
        if (Window* window = (*GameClass::GetInstance())->mWindow)
            window->ToggleFullscreen();
    }
    else if (name == "Vsync")
        SetVSync(!box->mbOn);
    // Flipped last, since the text and the vsync call above work from the old state.
    box->mbOn = !box->mbOn;
    box->SetTextColor(MenuColors::kSelected);
}

void MenuManager::UnPause()
{
    MenuManager& menus = Menus();
    // Must precede TogglePauseMenu, and mbMenuClosed must be true by then: with the stored flag
    // cleared and the menu still open, that call would store the restored volume as if it were
    // dimmed.
    menus.RestorePauseVolume();
    (*GameStateManager::GetInstance())->mbMenuMode = false;
    // The look is reset while this box is still current; TogglePauseMenu may select the starting
    // box instead.
    if (MenuBoxLogic* box = CurrentBox())
    {
        box->SetTextColor(MenuColors::kSelected);
        box->SetOutlineTexture(MenuTextures::kButton);
    }
    menus.mbMenuClosed = true;
    menus.TogglePauseMenu();
    // Keeps the input that closed the menu from being taken again in this frame.
    menus.mbHandledThisFrame = true;
    HideSprite("FondoController");
    if (MenuCursorLogic* cursor = Cursor())
    {
        if (GameObject* object = cursor->GetOwner())
            object->mRotation = 0.0f;
        cursor->LeaveKnobMode();
        // Cleared after LeaveKnobMode, whose PlaceCursor would otherwise pick a box again through
        // LinkBoxes.
        cursor->mCurrentBox = nullptr;
    }
    // RestorePauseVolume clears the flag only when a volume was stored; this covers a pause
    // without one.
    ClearHeroPauseFlag();
}

// Run by both "Resolution" and "ReBack": its flips undo themselves on the second call, while the
// other sub-menus are forced shut each time.
void MenuManager::ResolutionControl()
{
    SwapSubMenu("Resolution", "ReBack");
    FlipSprites(kKnobsAndBars);
    HideLanguageSubMenu();
    FlipText("ReMessage");
    if (Find("SETTINGS") != nullptr)
        FlipSprite("SETTINGS");
    else
        HideExitSubMenu();
}

void MenuManager::ResolutionSet()
{
    // A name other than the three sizes leaves the window as it is, and so does a missing window.
    const std::string name = CurrentBoxName();
    Window* window = (*GameClass::GetInstance())->mWindow;
    if (window != nullptr)
    {
        if (name == "Re1")
            window->Resize(1920, 1080);
        else if (name == "Re2")
            window->Resize(1600, 900);
        else if (name == "Re3")
            window->Resize(1280, 720);
    }
    if (MenuBoxLogic* box = CurrentBox())
        box->SetTextColor(MenuColors::kSelected);
}

void MenuManager::Controls()
{
    MenuManager& menus = Menus();
    FlipSprite("Controller");
    // Toggled with the sprite, so confirming the same box again closes the page and allows the
    // back input again.
    menus.mbBackDisabled = !menus.mbBackDisabled;
}

void MenuManager::Credits()
{
    MenuManager& menus = Menus();
    FlipSprite("Cre1");
    // Set rather than toggled: a frozen cursor confirms nothing, so it cannot run this a second
    // time. ForgetMenu clears both flags.
    menus.mbCursorFrozen = true;
    menus.mbBackDisabled = true;
}

void MenuManager::LanguageControl()
{
    SwapSubMenu("Language", "LaBack");
    if (Find("Tarkel") == nullptr)
    {
        FlipSprites(kKnobsAndBars);
        HideSprites(kResolutionOutlines);
        HideText("Re1");
        HideText("Re2");
        HideText("Re3");
        HideText("ReBack");
    }
    if (Find("SETTINGS") != nullptr)
        FlipSprite("SETTINGS");
    else
        HideExitSubMenu();
    // The current box is now the one SwapSubMenu selected, so this gives the newly selected box
    // the resting outline; the pressed box gets its own back in the cursor's Update.
    if (MenuBoxLogic* box = CurrentBox())
        box->SetOutlineTexture(MenuTextures::kButton);
}

void MenuManager::LanguageSet()
{
    // Maps the three boxes to language 0, 1 and 2; any other name keeps the language as it is.
    const std::string name = CurrentBoxName();
    GameClass& game = **GameClass::GetInstance();
    if (name == "La1")
        game.mLanguage = 0;
    else if (name == "La2")
        game.mLanguage = 1;
    else if (name == "La3")
        game.mLanguage = 2;
    if (MenuBoxLogic* box = CurrentBox())
        box->SetTextColor(MenuColors::kSelected);
}

namespace
{
void ClearHeroPauseFlag()
{
#if TARKEL_HAS_PLAYER_MOVEMENT
    // A level without the object, or an object without the component, has no flag to clear.
    if (GameObject* player = Find("player"))
        if (PlayerMovement* movement = player->GetComponent<PlayerMovement>())
            movement->mbPauseMenuOpen = false;
#endif
}
} // namespace
