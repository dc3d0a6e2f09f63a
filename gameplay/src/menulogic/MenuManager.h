#pragma once

#include "IBase.h"
#include "Singleton.h"
#include "math/Color.h"

#include <vector>

class AudioBarLogic;
class GameObject;
class ISystem;
class MenuBoxLogic;
class MenuCursorLogic;
class TitleScreenLogic;

// What a box runs when it is confirmed.
using MenuFunction = void (*)();

// The numbers a box's "mFunctionNum" stores, in the order of the function table.
enum MenuFunctionNumber : int
{
    kMenuExitMenu = 0,
    kMenuExitExit,
    kMenuChangeLevel,
    kMenuOnOff,
    kMenuUnPause,
    kMenuResolutionControl,
    kMenuResolutionSet,
    kMenuControls,
    kMenuCredits,
    kMenuLanguageControl,
    kMenuLanguageSet,
    kMenuNone,
    kMenuFunctionCount
};

// The channels a volume knob drives ("mMusicType").
enum VolumeChannel : int
{
    kVolumeMaster = 0,
    kVolumeMusic = 1,
    kVolumeSfx = 2
};

namespace MenuColors
{
inline constexpr Color kSelected{1.0f, 0.9607843f, 0.8392157f, 1.0f};
inline constexpr Color kUnselected{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color kPressed{0.6745098f, 0.1019608f, 0.0431373f, 1.0f};
} // namespace MenuColors

namespace MenuTextures
{
inline constexpr const char* kButton = "..//Resources//Textures//menu_button_regular.png";
inline constexpr const char* kButtonPressed = "..//Resources//Textures//menu_button_pressed.png";
inline constexpr const char* kKnob = "..//Resources//Textures//menu_audio_cursor.png";
inline constexpr const char* kKnobPressed = "..//Resources//Textures//menu_audio_cursor_pressed.png";
} // namespace MenuTextures

// Runs every menu of the game: the title menu ("Testing"), the settings menu ("SettingsLevel") and the pause
// menu of the world. A menu is a set of objects of the current level: boxes, volume knobs, one "Cursor" and,
// on the title, the title logic; they register here when they initialise and leave when they shut down. The
// menu functions find the objects they show and hide by name, so menu layout is level data.
class MenuManager : public IBase
{
public:
    TypeNode* RegisterType() override;
    ~MenuManager() override = default;
    // Made on first use and kept until the process ends.
    static MenuManager** GetInstance() { return SingletonAddress<MenuManager>(); }
    virtual void* InstanceAddress() { return GetInstance(); }
    virtual ISystem* AsSystem() { return nullptr; }

    // Fills the function table.
    void Initialize();
    // The frame loop's menu pass: the cursor, then the title logic, unless a menu took this frame's input.
    void UpdateMenus();
    // End of every frame: no menu has taken the next frame's input yet.
    void EndFrame() { mbHandledThisFrame = false; }

    // Links every box and knob to its neighbours and returns the starting box, or null.
    MenuBoxLogic* LinkBoxes();
    // The pause menu plays the music at this fraction of the game's music volume.
    static constexpr float kPauseMusicDivisor = 5.0f;

    // Shows or hides the pause menu.
    void TogglePauseMenu();

    // The function of a number, or null outside the table.
    MenuFunction GetFunction(int number) const;
    static bool IsFunctionNumber(int number) { return number >= 0 && number < kMenuFunctionCount; }
    void RunFunction(int number);

    // Registration by the menu components; leaving also drops whatever the cursor held of the component.
    void AddBox(MenuBoxLogic* box);
    void RemoveBox(MenuBoxLogic* box);
    void AddAudioBar(AudioBarLogic* bar);
    void RemoveAudioBar(AudioBarLogic* bar);
    void RemoveCursor(MenuCursorLogic* cursor);
    void RemoveTitle(TitleScreenLogic* title);
    // The next level's components register again.
    void ForgetMenu();

    // The volumes the menus show and set, each within 0 and 1. While the pause menu is open the music
    // plays at a fifth of the game's music volume; these are the game's volumes all the same, so a change
    // made in the pause menu lasts after it.
    float ChannelVolume(int channel) const;
    void SetChannelVolume(int channel, float volume);
    bool IsPauseVolumeStored() const { return mbPauseVolumeStored; }
    // The pause is over: the music volume goes back to the game's.
    void RestorePauseVolume();

    // The twelve menu functions, by number.
    static void ExitMenu();
    static void ExitExit();
    static void ChangeLevel();
    static void OnOff();
    static void UnPause();
    static void ResolutionControl();
    static void ResolutionSet();
    static void Controls();
    static void Credits();
    static void LanguageControl();
    static void LanguageSet();
    static void None() {}

    std::vector<MenuFunction> mFunctions;
    // The names of the functions, each ended by a zero character (the box inspector's combo).
    const char* mFunctionNames = nullptr;
    bool mbMenuClosed = true;
    // A menu action has been handled in this frame.
    bool mbHandledThisFrame = false;
    // A credits page is shown: the cursor neither moves nor confirms.
    bool mbCursorFrozen = false;
    // The back input does not run the "ResumeBox" function.
    bool mbBackDisabled = false;
    MenuCursorLogic* mCursor = nullptr;
    std::vector<MenuBoxLogic*> mBoxes;
    TitleScreenLogic* mTitle = nullptr;
    std::vector<AudioBarLogic*> mAudioBars;

private:
    bool mbStartingBoxSeen = false;
    // The game's music volume while the pause menu dims it.
    bool mbPauseVolumeStored = false;
    float mPauseMusicVolume = 0.0f;
};
