#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"

class AkerbeltzLogic;
class EnemyLogic;
class Health;

// A witch of the final fight ("SorginaID" 1..3): immune while the boss protects her, then the hero's hits
// hurt her as they hurt an arena witch. Without the boss, or with a number outside 1..3, she is never
// protected. She adds nothing to the hero's witch kills. Saved: "SorginaID".
class ABSorginaLogic : public TComp<ABSorginaLogic, ILogic>
{
public:
    void Initialize() override;
    void Update() override;
    void CopyFrom(IComp*) override {}
    const IFieldTable* GetFieldTable() const override;

    // The boss's logic, looked up again while it is missing (null in the editor).
    AkerbeltzLogic* GetBoss();

    int mSorginaID = 0;
    EnemyLogic* mEnemyLogic = nullptr;
    ObjectHandle mBoss;
    Health* mHealth = nullptr;
};
