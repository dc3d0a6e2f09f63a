/*
 * Checks that the state list arrives together with the component types, and that states survive
 * being cloned alone or inside a machine. The order matters: the hook is installed,
 * RegisterAllComponents runs it, and then StateManager::Initialize makes the state names and
 * classes available. Factory and StateManager are singletons shared by the tests, so each test
 * that initializes the manager also shuts it down. The cloning tests first go through the
 * registered names for class and identity, then compare chosen settings in a copied machine.
 */
#include "ComponentList.h"
#include "Factory.h"
#include "companion/CompanionStates.h"
#include "playerlogic/PlayerHammerHitState.h"
#include "playerlogic/PlayerHammerSpinState.h"
#include "playerlogic/PlayerHarmStates.h"
#include "playerlogic/PlayerSuperHammerHitState.h"
#include "playerlogic/PlayerTackleState.h"
#include "statemachine/Actor.h"
#include "statemachine/StateMachine.h"
#include "statemachine/StateManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <typeinfo>

// The executable's route: the installed hook registers the Actor component and the state list together.
TEST(StateList, ComesInThroughTheComponentRegistrationHook)
{
    InstallComponentList();
    Factory* factory = *Factory::GetInstance();
    factory->RegisterAllComponents();
    StateManager* manager = *StateManager::GetInstance();
    // The manager is shut down before the actor is created because the check below expects its
    // list to hold this actor and no other.
    manager->Shutdown();

    std::unique_ptr<IComp> component(factory->Create("Actor"));
    auto* actor = dynamic_cast<Actor*>(component.get());
    ASSERT_NE(actor, nullptr);
    // A newly created actor already owns one machine, before any record is read into it.
    ASSERT_EQ(actor->mStateMachines.size(), 1u);
    EXPECT_EQ(actor->mStateMachines[0]->mName, "Default State Machine");
    // The actor enters the manager's list on creation, ahead of Initialize.
    EXPECT_EQ(manager->mActors, std::vector<Actor*>{actor});

    ASSERT_TRUE(manager->Initialize());
    const auto& names = manager->mStateNames;
    EXPECT_NE(std::find(names.begin(), names.end(), "SorginaAttackState"), names.end());
    // Offered by the editor, yet no class answers to it.
    EXPECT_EQ(StateManager::CreateState("SorginaAttackState", "SorginaAttackState"), nullptr);
    // Runs while the actor is still alive; the component is destroyed afterwards, at the end of
    // the scope.
    manager->Shutdown();
}

namespace
{
// Gives each test a registered factory and an initialized state manager, and shuts the manager
// down afterwards.
class StateCopies : public testing::Test
{
protected:
    void SetUp() override
    {
        // The hook is installed again each time because an earlier test in the same process may
        // have cleared it.
        InstallComponentList();
        (*Factory::GetInstance())->RegisterAllComponents();
        // A fatal failure here makes the test framework skip the test body, so no test runs on an
        // uninitialized manager.
        ASSERT_TRUE((*StateManager::GetInstance())->Initialize());
    }
    void TearDown() override { (*StateManager::GetInstance())->Shutdown(); }
};

// A class that derives from a state without a copy of its own would come back as its base.
TEST_F(StateCopies, EveryRegisteredStateClonesIntoItsOwnClass)
{
    for (const std::string& name : (*StateManager::GetInstance())->mStateNames)
    {
        // The first argument picks the class and the second names the object. Using a name unlike
        // any class shows that Clone copies the name instead of falling back on the type's.
        std::unique_ptr<State> state(StateManager::CreateState(name, "instance"));
        if (state == nullptr)
            continue; // offered without a class
        std::unique_ptr<State> copy(state->Clone());
        ASSERT_NE(copy, nullptr) << name;
        // typeid of the dereferenced pointers compares the dynamic classes exactly; a dynamic_cast
        // would also accept a further derived class.
        EXPECT_EQ(typeid(*copy), typeid(*state)) << name;
        EXPECT_EQ(copy->mName, "instance") << name;
        // Compares pointers, so both must report the very same type object, not merely an equal
        // name.
        EXPECT_EQ(copy->RegisterType(), state->RegisterType()) << name;
    }
}

// The hero's combat and the companion's states: a copied machine's states hold their sources' numbers.
TEST_F(StateCopies, ACopiedMachineKeepsTheCombatAndCompanionSettings)
{
    StateMachine machine;
    // Each state is named after its class, and these names are the keys for FindState in the copy.
    auto* tackle = new PlayerTackleState("PlayerTackleState");
    tackle->mSpeed = 33.0f;
    tackle->mDuration = 0.25f;
    auto* spin = new PlayerHammerSpinState("PlayerHammerSpinState");
    spin->mGrowth = 4.0f;
    spin->mSelfDamage = 0.125f;
    auto* heavy = new PlayerSuperHammerHitState("PlayerSuperHammerHitState");
    heavy->mChargeTime = 2.5f;
    heavy->mLungeSpeed = 6.0f;
    auto* hammer = new PlayerHammerHitState("PlayerHammerHitState");
    hammer->mRayLength = 420.0f;
    auto* death = new PlayerDeathState("PlayerDeathState");
    death->mCoverColor = {0.5f, 0.25f, 0.125f, 1.0f};
    auto* heal = new CompanionHeal("CompanionHeal");
    heal->mHealRate = 0.3f;
    auto* blast = new CompanionExplosion("CompanionExplosion");
    blast->mRadius = 250.0f;
    blast->mEmitRate = 7;
    // The list's type is spelled out because a braced list of different pointer types has no
    // common type to deduce.
    for (State* state : std::initializer_list<State*>{tackle, spin, heavy, hammer, death, heal, blast})
        ASSERT_TRUE(machine.AddState(state));

    std::unique_ptr<StateMachine> copy(machine.Clone());
    ASSERT_EQ(copy->mStates.size(), machine.mStates.size());
    auto find = [&copy](const char* name) { return copy->FindState(name); };
    // Casting null gives null, so a state that is missing and one of the wrong class both end in
    // the single assertion below.
    auto* tackleCopy = dynamic_cast<PlayerTackleState*>(find("PlayerTackleState"));
    auto* spinCopy = dynamic_cast<PlayerHammerSpinState*>(find("PlayerHammerSpinState"));
    auto* heavyCopy = dynamic_cast<PlayerSuperHammerHitState*>(find("PlayerSuperHammerHitState"));
    auto* hammerCopy = dynamic_cast<PlayerHammerHitState*>(find("PlayerHammerHitState"));
    auto* deathCopy = dynamic_cast<PlayerDeathState*>(find("PlayerDeathState"));
    auto* healCopy = dynamic_cast<CompanionHeal*>(find("CompanionHeal"));
    auto* blastCopy = dynamic_cast<CompanionExplosion*>(find("CompanionExplosion"));
    ASSERT_TRUE(tackleCopy && spinCopy && heavyCopy && hammerCopy && deathCopy && healCopy && blastCopy);
    // The copy must own a separate state; with a shared one the equal numbers below would prove
    // nothing.
    EXPECT_NE(tackleCopy, tackle);
    EXPECT_EQ(tackleCopy->mSpeed, 33.0f);
    EXPECT_EQ(tackleCopy->mDuration, 0.25f);
    EXPECT_EQ(spinCopy->mGrowth, 4.0f);
    EXPECT_EQ(spinCopy->mSelfDamage, 0.125f);
    EXPECT_EQ(heavyCopy->mChargeTime, 2.5f);
    EXPECT_EQ(heavyCopy->mLungeSpeed, 6.0f);
    EXPECT_EQ(hammerCopy->mRayLength, 420.0f);
    EXPECT_EQ(deathCopy->mCoverColor, death->mCoverColor);
    EXPECT_EQ(healCopy->mHealRate, 0.3f);
    EXPECT_EQ(blastCopy->mRadius, 250.0f);
    EXPECT_EQ(blastCopy->mEmitRate, 7);
    // The machine's own comparison must agree with the field checks above.
    EXPECT_TRUE(machine.SameSettings(*copy));
}
} // namespace
