#include "GameClass.h"

#include "Window.h"
#include "audio/AudioManager.h"

#include <cstdlib>
#include <ctime>

GameClass::GameClass()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    mWindow = new Window();
}

GameClass::~GameClass()
{
    delete mWindow;
}

void GameClass::SetPaused(bool paused)
{
    AudioManager* audio = *AudioManager::GetInstance();
    if (paused)
        audio->StopAll();
    else
        audio->Resume();
    mbPaused = paused;
}
