#pragma once

class GameStateManager;

// What the executable registers before Engine::Init: the component and state lists, the frame hooks, and
// the editor and game levels (owned by the manager from then on). Returns the level to start with, the
// editor when the configuration asks for it (the editor then opens the configured start level).
int RegisterGame(GameStateManager& states);
