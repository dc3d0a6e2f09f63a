#pragma once

class Factory;

// Registers the game's component types with the Factory, in their fixed order.
void RegisterComponentTypes(Factory& factory);
// Installs RegisterComponentTypes as the Factory's registration; the executable calls it before start-up.
void InstallComponentList();
