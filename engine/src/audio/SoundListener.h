#pragma once

#include "IComp.h"

// The point the first listener hears from: emitters are at full volume within minVolLimit, silent beyond
// maxVolLimit, and fall by (distance - minVolLimit) / rate between.
class SoundListener : public TComp<SoundListener, IComp>
{
public:
    SoundListener();
    ~SoundListener() override;
    SoundListener& operator=(const SoundListener&) = delete;

    bool Edit() override;
    IComp* Clone() override;
    void FromJson(const nlohmann::json& record) override;
    void ToJson(nlohmann::json& record) override;
    void CopyFrom(IComp* other) override;
    bool Equals(IComp* other) override { return IsSameType(other); }

    float maxVolLimit = 500.0f;
    float minVolLimit = 100.0f;
    float rate = 400.0f;

private:
    // Clones: the three values, not in the manager's list.
    SoundListener(const SoundListener& other);
    friend class TComp<SoundListener, IComp>;
};
