#pragma once

#include "level/editor/OnGui.h"

#include <memory>
#include <string>

class GameObject;

// The tool window "Archetype edition": the archetype chosen from the list on the right is edited on the
// left, and every change reaches each of its instances in the level at once (their positions stay). The
// archetype's file is read once when it is chosen or the window opens, and written (atomically) when a
// change has been made, once the widget that made it is let go.
struct OnEditArchetype : OnGui
{
    explicit OnEditArchetype(const std::string& title);
    // Writes a change that is still pending.
    ~OnEditArchetype() override;
    void Show(bool* open) override;
    // The transform, the tag (the first six), the components and the components to add; true when
    // something changed. Components of the scratch object are attached, never initialised: it is in no
    // space and draws nothing.
    static bool EditObject(GameObject& object);
    // The archetype as edited, or null before one is chosen.
    GameObject* Edited() const { return mScratch.get(); }
    // The edited archetype written to its file now, when it changed.
    void Flush();

private:
    void Load(const std::string& name);
    void ApplyToInstances();

    std::unique_ptr<GameObject> mScratch;
    std::string mLoaded;
    int mLastFrame = -2;
    bool mbPending = false;
    bool mbChanging = false;
};
