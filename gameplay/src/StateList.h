#pragma once

// Registers the game's state classes with StateManager's factory, and the names its editor offers, in
// their fixed order. Runs from the component registration hook, before StateManager::Initialize.
void RegisterStateTypes();
