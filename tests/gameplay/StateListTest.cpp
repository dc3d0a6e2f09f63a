#include "ComponentList.h"
#include "Factory.h"
#include "statemachine/Actor.h"
#include "statemachine/StateMachine.h"
#include "statemachine/StateManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

// The executable's route: the installed hook registers the Actor component and the state list together.
TEST(StateList, ComesInThroughTheComponentRegistrationHook)
{
    InstallComponentList();
    Factory* factory = *Factory::GetInstance();
    factory->RegisterAllComponents();
    StateManager* manager = *StateManager::GetInstance();
    manager->Shutdown();

    std::unique_ptr<IComp> component(factory->Create("Actor"));
    auto* actor = dynamic_cast<Actor*>(component.get());
    ASSERT_NE(actor, nullptr);
    ASSERT_EQ(actor->mStateMachines.size(), 1u);
    EXPECT_EQ(actor->mStateMachines[0]->mName, "Default State Machine");
    EXPECT_EQ(manager->mActors, std::vector<Actor*>{actor});

    ASSERT_TRUE(manager->Initialize());
    const auto& names = manager->mStateNames;
    EXPECT_NE(std::find(names.begin(), names.end(), "SorginaAttackState"), names.end());
    // Offered by the editor, yet no class answers to it.
    EXPECT_EQ(StateManager::CreateState("SorginaAttackState", "SorginaAttackState"), nullptr);
    manager->Shutdown();
}
