#pragma once

#include "ILogic.h"
#include "Property.h"

class DestroyableObject;
class GameObject;

// The kind of the hero's last attack that touched an enemy.
enum class HitKind : int
{
    None = 0,
    HammerHit = 1,
    Tackle = 2,
    SuperHammerHit = 3,
    HammerSpin = 4,
};

// Where the hero's attacks meet an enemy's behaviour: hit boxes only record here which kind of attack
// touched the enemy, and the enemy's current state reads it in its next update, reacts and clears it. Two
// flags that other objects raise on the enemy sit beside it: alerted (an alarm trigger) and buffed (a
// witch). Nothing is saved; the property "inmunity_time" is carried for the copies and read by nobody.
class EnemyLogic : public THeaderOnly<EnemyLogic, ILogic>
{
public:
    static constexpr float kInmunityTime = 0.45f;

    EnemyLogic();
    // No hit, no alert, no buff.
    void Initialize() override;
    // Nothing per frame: the states read the hit.
    void Update() override {}
    // The property's value comes along.
    void CopyFrom(IComp* other) override;

    // Records a hit of that kind on target, the contract every hero hit box follows: only an Enemy-tagged
    // object takes part (false, nothing done, for other tags: the hit box handles those itself); one without
    // an EnemyLogic fails the assertion and the hit is dropped (false). A later hit overwrites one not yet
    // consumed, and a DestroyableObject beside it starts fading.
    static bool RegisterHit(GameObject* target, HitKind kind);

    // The owner's DestroyableObject, looked up at each call so no pointer to it outlives it; null without.
    DestroyableObject* GetDestroyable() const;
    // Clears the hit and starts the fade of a DestroyableObject beside it: what a reaction does on entry
    // and on exit.
    void ConsumeHit();

    HitKind mLastHit = HitKind::None;
    bool mbAlerted = false;
    bool mbBuffed = false;
    Property<float> mInmunityTime{"inmunity_time", &mProperties};
};
