/*
 * Gives StateManager the state classes it can create by name, together with the names the editor
 * offers. The whole list is built by one function, called at the end of the component
 * registration. Code elsewhere picks a state by a string, as the Akerbeltz attacks do with
 * SwitchState, so the class names here and those strings have to agree letter for letter.
 */
#include "StateList.h"

#include "akerbeltzlogic/AkerbeltzAttacks.h"
#include "akerbeltzlogic/AkerbeltzStates.h"
#include "basajaunlogic/BasajaunStates.h"
#include "companion/CompanionStates.h"
#include "galtxalogic/GaltzagorriAttackState.h"
#include "galtxalogic/GaltzagorriDeathState.h"
#include "galtxalogic/GaltzagorriHammerHit.h"
#include "galtxalogic/GaltzagorriHammerSpin.h"
#include "galtxalogic/GaltzagorriIddleState.h"
#include "galtxalogic/GaltzagorriRunState.h"
#include "galtxalogic/GaltzagorriTackle.h"
#include "gentilalogic/GentilaStates.h"
#include "lamialogic/LamiaStates.h"
#include "logiccomponents/EnemyDirectionState.h"
#include "playerlogic/PlayerHammerHitState.h"
#include "playerlogic/PlayerHammerSpinState.h"
#include "playerlogic/PlayerHarmStates.h"
#include "playerlogic/PlayerIdleState.h"
#include "playerlogic/PlayerRunState.h"
#include "playerlogic/PlayerSuperHammerHitState.h"
#include "playerlogic/PlayerTackleState.h"
#include "sorginalogic/ABSorginaStates.h"
#include "sorginalogic/SorginaBuffState.h"
#include "sorginalogic/SorginaDisappearState.h"
#include "sorginalogic/SorginaIdleStates.h"
#include "sorginalogic/SorginaShotStates.h"
#include "sorginalogic/SorginaSummonState.h"
#include "sorginalogic/SorginaThunderState.h"
#include "statemachine/StateManager.h"

// The state classes, in the order of the editor's state list. A class joins by turning its commented row
// into code in place, with its header included above; the order of the rows never changes.
void RegisterStateTypes()
{
    // The trailing numbers count the names offered by the editor, not the calls. The two part ways
    // once, at SorginaBuffState, which is registered without a number.
    StateManager::RegisterState<PlayerIdleState>();            // 1
    StateManager::RegisterState<PlayerRunState>();             // 2
    StateManager::RegisterState<PlayerHammerHitState>();       // 3
    StateManager::RegisterState<PlayerSuperHammerHitState>();  // 4
    StateManager::RegisterState<PlayerHammerSpinState>();      // 5
    StateManager::RegisterState<PlayerTackleState>();          // 6
    StateManager::RegisterState<PlayerDeathState>();           // 7
    StateManager::RegisterState<PlayerDamaged>();              // 8
    StateManager::RegisterState<EnemyDirectionState>();        // 9
    // Spellings such as "Iddle" here and "Fase" further down are part of the class names.
    // Correcting one means changing each string that names the state as well, or a lookup by the
    // old name no longer matches.
    StateManager::RegisterState<GaltzagorriIddleState>();      // 10
    StateManager::RegisterState<GaltzagorriRunState>();        // 11
    StateManager::RegisterState<GaltzagorriAttackState>();     // 12
    StateManager::RegisterState<GaltzagorriDeathState>();      // 13
    // The underscore belongs to the name too, unlike in the player's states: PlayerHammerHitState
    // has none and ends in "State", while this one does neither.
    StateManager::RegisterState<Galtzagorri_HammerHit>();      // 14
    StateManager::RegisterState<Galtzagorri_SuperHammerHit>(); // 15
    StateManager::RegisterState<Galtzagorri_HammerSpin>();     // 16
    StateManager::RegisterState<Galtzagorri_Tackle>();         // 17
    StateManager::RegisterState<LamiaChaseState>();            // 18
    StateManager::RegisterState<LamiaAttackState>();           // 19
    StateManager::RegisterState<LamiaLeaveWaterState>();       // 20
    StateManager::RegisterState<LamiaEnterWaterState>();       // 21
    StateManager::RegisterState<LamiaStunState>();             // 22
    StateManager::RegisterState<LamiaDieState>();              // 23
    StateManager::RegisterState<Lamia_HammerHit>();            // 24
    StateManager::RegisterState<Lamia_SuperHammerHit>();       // 25
    StateManager::RegisterState<Sorgina1IdleState>(); // 26
    StateManager::RegisterState<Sorgina2IdleState>(); // 27
    StateManager::RegisterState<Sorgina3IdleState>(); // 28
    // Offered by the editor, but no class of that name exists: picking it adds nothing.
    StateManager::AddStateName("SorginaAttackState"); // 29
    // Numbering continues at 30 because the bare name above takes 29, even though it has no class
    // behind it.
    StateManager::RegisterState<SorginaNormalShotState>(); // 30
    StateManager::RegisterState<SorginaSmartShotState>(); // 31
    // The false argument keeps the class out of the editor's list while still letting it be
    // created by name. It takes no number, so the count goes from 31 on the row above to 32 on the
    // row below.
    StateManager::RegisterState<SorginaBuffState>(false); // made from JSON only, not offered
    StateManager::RegisterState<SorginaDebufState>(); // 32
    StateManager::RegisterState<SorginaBombShotState>(); // 33
    StateManager::RegisterState<SorginaThunderState>(); // 34
    // A class of its own beside SorginaThunderState, so each of the two needs its row; registering
    // one doesn't make the other available.
    StateManager::RegisterState<ABSorginaThunderState>(); // 35
    StateManager::RegisterState<SorginaSummonState>(); // 36
    StateManager::RegisterState<SorginaDisappearState>(); // 37
    StateManager::RegisterState<ABSorgina1>(); // 38
    StateManager::RegisterState<ABSorgina2>(); // 39
    StateManager::RegisterState<ABSorgina3>(); // 40
    StateManager::RegisterState<GentilaIddleState>();       // 41
    StateManager::RegisterState<GentilaLaunchState>();      // 42
    StateManager::RegisterState<CompanionMoveState>();      // 43
    StateManager::RegisterState<CompanionHeal>();           // 44
    StateManager::RegisterState<CompanionExplosion>();      // 45
    StateManager::RegisterState<CompanionIddle>();          // 46
    StateManager::RegisterState<BasajaunIddleState>();      // 47
    StateManager::RegisterState<BasajaunTransitionState>(); // 48
    StateManager::RegisterState<BasajaunTalkState>();       // 49
    StateManager::RegisterState<AkerbeltzFase1>(); // 50
    // The attack states come back to a phase by name: AkerbeltzNormalShot and
    // AkerbeltzExplosionShot to Fase2, Fase3 or Fase4, and AkerbeltzThunder to Fase4 alone. These
    // three rows must stay registered for those switches to find their target.
    StateManager::RegisterState<AkerbeltzFase2>(); // 51
    StateManager::RegisterState<AkerbeltzFase3>(); // 52
    StateManager::RegisterState<AkerbeltzFase4>(); // 53
    StateManager::RegisterState<AkerbeltzDeath>(); // 54
    // The three attacks are states in their own right, entered and left like the phases, which is
    // why they are listed beside them.
    StateManager::RegisterState<AkerbeltzNormalShot>(); // 55
    StateManager::RegisterState<AkerbeltzExplosionShot>(); // 56
    StateManager::RegisterState<AkerbeltzThunder>(); // 57
    // With this row the editor's list holds 58 names: 57 classes and the bare
    // "SorginaAttackState". The classes registered also come to 58, since SorginaBuffState is
    // added and the bare name is not one.
    StateManager::RegisterState<ComboSys>(); // 58
}
