#pragma once

#include <string>

class GameStateManager;
class Window;

// Start-up, the frame loop and the teardown, in the one order every system relies on.
namespace Engine
{
// SDL, the window, the GL context and every system; false on the first failure.
bool Init(Window& window);
// Levels and frames until the game quits.
void MainLoop();
// Either pointer may be null; its step is then skipped.
void Shutdown(Window* window, GameStateManager* states);

// The loading-screen level's one frame inside the start-up loading, outside the frame loop: the start
// level's whole pass (Initialize, Load, streaming, Update, Render, then Free and Unload) on the named level.
void LoadingScreenFrame(const std::string& levelName);

// One level pass of MainLoop in three steps, so tests can drive the loop frame by frame.
void BeginLevel();
void RunFrame();
void EndLevel();
} // namespace Engine

// Vertical sync on or off; drivers that refuse (Xvfb) leave it as it is.
void SetVSync(bool on);
