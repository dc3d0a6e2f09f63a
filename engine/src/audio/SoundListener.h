#pragma once

#include "IComp.h"

// The point the first listener hears from: emitters are at full volume within minVolLimit, silent beyond
// maxVolLimit, and fall by (distance - minVolLimit) / rate between.
class SoundListener : public TComp<SoundListener, IComp>
{
public:
    // Read by the audio manager.
    static constexpr ComponentCategory kCategory = ComponentCategory::Sound;
    SoundListener();
    ~SoundListener() override;
    SoundListener& operator=(const SoundListener&) = delete;

    IComp* Clone() override;
    // The hearing range: white circles at the inner and the outer limit around the owner.
    void DebugDraw() override;
    // The inspector keeps the inner limit below the outer one and the rate equal to their distance.
    const IFieldTable* GetFieldTable() const override;

    float maxVolLimit = 500.0f;
    float minVolLimit = 100.0f;
    float rate = 400.0f;

private:
    // Clones: the three values, not in the manager's list.
    SoundListener(const SoundListener& other);
    friend class TComp<SoundListener, IComp>;
};
