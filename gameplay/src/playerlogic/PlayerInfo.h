#pragma once

#include "ILogic.h"

#include <string>
#include <vector>

// The hero's flag board and scoreboard: the flags other parts of the game raise to freeze or restrict him,
// the debuff clock, the kill counters and the objects he picked up. Other components read and write these
// members directly. Saved: the picked-up objects.
class PlayerInfo : public TComp<PlayerInfo, ILogic>
{
public:
    // Kill count and spin flag start afresh with the level.
    void Initialize() override;
    // Ends a debuff once it has lasted its duration.
    void Update() override;
    // Picked-up objects do not survive the level.
    void Shutdown() override;
    // One saved field, "Pickable_objects", with no inspector row: read in place of the list when present
    // (null reads as empty; a value that is not an array of strings raises the JSON library's type error
    // and leaves the list as it was), written always (null for an empty list), taken by CopyFrom and left
    // out of Equals.
    const IFieldTable* GetFieldTable() const override;

    bool mbFrozen = false;
    bool mbNearInteractable = false;
    bool mbDebuffed = false;
    float mDebuffDuration = 5.0f;
    float mDebuffTimer = 0.0f;
    int mEnemyKills = 0;
    int mWitchKills = 0;
    bool mbSpinActive = false;
    bool mbSwingEnded = false;
    bool mbSpinUnlocked = false;
    std::vector<std::string> Pickable_objects;
};
