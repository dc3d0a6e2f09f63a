#pragma once

#include "Property.h"
#include "statemachine/State.h"

#include <cstddef>

class GameObject;
class GaltzagorriLogic;

// What every Galtzagorri state shares: the GaltzagorriLogic of its object, its own map of tunable numbers,
// the switch by name and the dispatch of a recorded hit to its reaction.
class GaltzagorriState : public State
{
public:
    using State::State;

    // The object the state's Actor belongs to, or null.
    GameObject* GetOwner() const;
    // Finds the logic of the state's object; a missing one fails the assertion "mLogic != nullptr".
    GaltzagorriLogic* FindLogic();
    // Makes the named state the machine's next one when the machine holds it; the last call of an update
    // wins.
    void SwitchTo(const char* name);
    // A recorded hit switches to its reaction (1 hammer, 2 tackle, 3 heavy blow, 4 spin); the hit stays
    // recorded for the reaction to clear.
    void DispatchHit();
    // The measures' checks shared by idle and run: the buff once, death at no health.
    void ApplyBuffIfAsked();
    bool IsDead() const;

    GaltzagorriLogic* mLogic = nullptr;
    // The state's tunable numbers by name; they are members of the state and no file stores them.
    PropertyMap mProperties;

protected:
    // Points the copied map's entries at the copy's own members.
    void RebindProperties(const GaltzagorriState& source, std::size_t size);
};

// A state class's registration and its copy: every field, the property map pointing at the copy's own.
template <typename T> class TGaltzagorriState : public GaltzagorriState
{
public:
    using GaltzagorriState::GaltzagorriState;
    TypeNode* RegisterType() override { return RegisterStateType<T>(); }
    State* Clone() override
    {
        T* copy = new T(static_cast<const T&>(*this));
        copy->RebindProperties(*this, sizeof(T));
        return copy;
    }
};
