/*
 * Registers levels under ids, records which one should run next, and drains the SDL queue into the
 * input, pause and window state. Nothing here switches levels: requests and quit events only set
 * mNext, and quitting also clears mbRunning. Either PollEvents or PollQuit empties the queue, the
 * latter discarding input.
 */
#include "level/GameStateManager.h"

#include "GameClass.h"
#include "InputHandler.h"
#include "Window.h"
#include "audio/AudioManager.h"

#include <SDL.h>

// Read by the game level when it loads, so it has to be set before that; RequestLevel does so.
std::string CurrentLevelName;

namespace
{
// Whoever resized the window, the picture follows: the letterbox and the framebuffers take the new size.
void FollowResize(const SDL_Event& event)
{
    // SDL reports events for every window of the program, so the id is compared before the size in
    // data1 and data2 is used.
    Window* window = (*GameClass::GetInstance())->mWindow;
    if (window != nullptr && window->mHandle != nullptr &&
        event.window.windowID == SDL_GetWindowID(window->mHandle))
        window->OnResized(event.window.data1, event.window.data2);
}

// Raw stick value -> -1..1 with a dead zone of 0.2.
float StickValue(Sint16 raw)
{
    // Sint16 reaches from -32768 to 32767, so each sign has its own divisor and both ends give
    // exactly -1 or 1. Values beyond the dead zone are not rescaled: raw 6553 gives 0, while 6554
    // gives about 0.2.
    float value = raw >= 0 ? raw / 32767.0f : raw / 32768.0f;
    if (value < 0.2f && value > -0.2f)
        value = 0.0f;
    return value;
}
} // namespace

bool GameStateManager::AddLevel(int id, Level* level)
{
    for (int existing : mLevelIds)
        if (existing == id)
            return false;
    // Both vectors grow together, since FindLevel uses an index in one to read the other. The
    // pointer is only stored; this class never deletes a level.
    mLevelIds.push_back(id);
    mLevels.push_back(level);
    return true;
}

Level* GameStateManager::FindLevel(int id) const
{
    for (std::size_t i = 0; i < mLevelIds.size(); ++i)
        if (mLevelIds[i] == id)
            return mLevels[i];
    return nullptr;
}

bool GameStateManager::SetStartLevel(int id)
{
    Level* level = FindLevel(id);
    if (level == nullptr)
        return false;
    // All three ids become equal, so no level change is pending at the start.
    mCurrent = mPrevious = mNext = id;
    mbRunning = true;
    mCurrentLevel = level;
    return true;
}

void GameStateManager::RequestLevel(std::string name)
{
    // The name changes at once, while the old level is still running. LEVEL_BY_NAME differs from
    // LEVEL_GAME, so a request made during the game still shows up as a change of id.
    CurrentLevelName = std::move(name);
    mNext = LEVEL_BY_NAME;
}

void GameStateManager::PollEvents()
{
    InputHandler& input = **InputHandler::GetInstance();
    GameClass& game = **GameClass::GetInstance();
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        switch (event.type)
        {
        case SDL_QUIT:
            mNext = LEVEL_QUIT;
            mbRunning = false;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event)
            {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_FOCUS_LOST:
                (*AudioManager::GetInstance())->StopAll();
                game.mbPaused = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                game.SetPaused(false);
                break;
            // SDL sends this for resizes by the user and by the program alike, unlike
            // SDL_WINDOWEVENT_RESIZED.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                FollowResize(event);
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Holding a key makes SDL repeat the key-down event, so SetKey can receive true
            // several times before the release.
            input.SetKey(event.key.keysym.sym, event.key.state == SDL_PRESSED);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            input.SetMouseButton(event.button.button, event.button.state == SDL_PRESSED);
            break;
        case SDL_MOUSEMOTION:
            input.SetMousePosition(event.motion.x, event.motion.y);
            break;
        case SDL_TEXTINPUT:
            input.AddText(event.text.text);
            break;
        case SDL_MOUSEWHEEL:
            input.mWheel = static_cast<float>(event.wheel.y);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // SDL's vertical axis grows downwards, so its sign is flipped: a stick pushed fully up
            // reads -32768 and is stored as 1. Other axes are ignored.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                input.mStickX = StickValue(event.caxis.value);
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                input.mStickY = -StickValue(event.caxis.value);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            input.SetControllerButton(event);
            break;
        default:
            break;
        }
    }
}

void GameStateManager::PollQuit()
{
    SDL_Event event;
    // Other events are removed as well, so input made while blocked is not replayed by a later
    // PollEvents.
    while (SDL_PollEvent(&event))
    {
        if (event.type == SDL_QUIT)
        {
            mNext = LEVEL_QUIT;
            mbRunning = false;
        }
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            FollowResize(event);
    }
}
