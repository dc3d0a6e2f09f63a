#pragma once

#include "Singleton.h"

class ISystem;

// Reads and writes the engine's level, archetype and undo files, and keeps the working copy of the levels:
// the game reads and writes only "../Resources/CurrentGame", made from "../Resources/Levels" at start.
class Serializer
{
public:
    virtual ~Serializer() = default;
    static Serializer** GetInstance() { return SingletonAddress<Serializer>(); }
    virtual void* InstanceAddress() { return GetInstance(); }
    virtual ISystem* AsSystem() { return nullptr; }

    // Recursive copies that overwrite files present in both trees and keep files only in the target.
    void CopyLevelsToCurrentGame();
    void CopyCurrentGameToLevels();
    void RemoveCurrentGame();
};
