#pragma once

// The singleton convention of every system and manager: GetInstance() creates the object on first use and
// returns the address of the global pointer that holds it. Engine::Shutdown deletes *address and nulls it.
//
//   static RenderManager** GetInstance() { return SingletonAddress<RenderManager>(); }
template <typename T> T** SingletonAddress()
{
    static T* instance = nullptr;
    if (instance == nullptr)
        instance = new T();
    return &instance;
}

// Destroys a singleton and clears its pointer, so a later GetInstance() builds a fresh one.
template <typename T> void DestroySingleton()
{
    T** address = T::GetInstance();
    delete *address;
    *address = nullptr;
}
