#pragma once

// Connects the game's systems to the engine's frame loop; the executable calls it before start-up.
void InstallGameHooks();
