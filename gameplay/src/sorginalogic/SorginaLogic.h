#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"

class ClosedAreas;
class EnemyLogic;
class Health;

// An arena witch: ties her to the arena of her number ("SorginaID" 1, 2, 3 -> "closedarea1".."3"), keeps
// her shield beside her while the arena's fight has not been won, then turns the hero's hits into damage
// and plays her hurt cry. Her idle state lowers the shield. She counts in the hero's witch kills when her
// object goes after she has fallen; a witch deleted alive (a level change, a reset) counts nothing. Saved:
// "SorginaID".
class SorginaLogic : public TComp<SorginaLogic, ILogic>
{
public:
    static constexpr float kHitPoints = 40.0f;
    static constexpr float kHammerDamage = 20.0f;
    static constexpr float kSuperHammerDamage = 30.0f;

    void Initialize() override;
    void Update() override;
    void Shutdown() override;
    void CopyFrom(IComp*) override {}
    const IFieldTable* GetFieldTable() const override;

    // The arena of her number, or null (no number, none of 1..3, the editor, or the arena is gone).
    ClosedAreas* GetArena() const;
    // 1..3: the numbers that name an arena.
    bool HasArenaNumber() const { return mSorginaID >= 1 && mSorginaID <= 3; }

    int mSorginaID = 0;
    EnemyLogic* mEnemyLogic = nullptr;
    Health* mHealth = nullptr;
    ObjectHandle mShield;
    bool mbShieldUp = false;
    bool mbShieldRemoved = false;
    ObjectHandle mArenaObject;
    // Her hit points ran out while she was in the game: what makes her removal a kill.
    bool mbFallen = false;
};

// The damage of the hero's recorded hit on a witch: 20 for the hammer, 30 for the heavy blow, none for a
// tackle or a spin (consumed), nothing done for anything else. The hurt cry stays where she was hit.
void ApplyWitchHit(EnemyLogic& enemy, Health& health, GameObject& witch);
// Her maximum becomes 40; below it the points grow by the difference, above it they are cut to 40.
void SetWitchHitPoints(Health& health);
