// The Actor's inspector: machines and states added, removed and chosen as initial, drawn with ImGui.
#include "ProbeStates.h"
#include "common/ImGuiHarness.h"
#include "statemachine/Actor.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

namespace
{
class ActorInspectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registration comes before Initialize because Initialize builds the list of offered state
        // names from what is registered.
        probe::RegisterStates();
        (*StateManager::GetInstance())->Initialize();
    }
    void TearDown() override { (*StateManager::GetInstance())->Shutdown(); }

    // One frame of the inspector with the Actor's header and each machine's block open.
    bool Draw(Actor& actor)
    {
        bool changed = false;
        mImGui.Frame(
            [&]
            {
                // ImGui keeps a tree node's open flag in this storage under an ID hashed from the
                // stack of pushed IDs, so the pushes below have to match the ones in effect when
                // Edit draws the same nodes. Setting the flags beforehand replaces clicking the
                // nodes open.
                ImGuiStorage* storage = ImGui::GetStateStorage();
                ImGui::PushID("Actor");
                storage->SetInt(ImGui::GetID("Actor"), 1);
                // An open tree node pushes its label.
                ImGui::PushID("Actor");
                for (size_t i = 0; i < actor.mStateMachines.size(); ++i)
                {
                    // The index is part of the ID, so two machines of one name get separate open
                    // flags.
                    ImGui::PushID(("State Machine " + std::to_string(i)).c_str());
                    storage->SetInt(ImGui::GetID(actor.mStateMachines[i]->mName.c_str()), 1);
                    storage->SetInt(ImGui::GetID("states"), 1);
                    ImGui::PopID();
                }
                ImGui::PopID();
                ImGui::PopID();
                // The ID stack is back at its starting depth here, so Edit builds its IDs from the
                // same root as the pushes above.
                changed = actor.Edit();
            });
        return changed;
    }

    ImGuiHarness mImGui;
};

TEST_F(ActorInspectorTest, AShownMachineWithOneStateStartsInItAndSavesIt)
{
    Actor actor;
    StateMachine* machine = actor.mStateMachines.front();
    ASSERT_TRUE(Actor::AddStateTo(*machine, "ProbeRun"));
    ASSERT_EQ(machine->mInitial, nullptr);
    // Adding a state leaves the initial state unset. Drawing the machine picks its only state, and
    // that counts as a change, so Draw returns true once and false afterwards.
    EXPECT_TRUE(Draw(actor)) << "the initial state was set";
    EXPECT_EQ(machine->mInitial, machine->mStates.front());
    EXPECT_FALSE(Draw(actor)) << "and stays set without a further change";
    nlohmann::json record;
    actor.ToJson(record);
    EXPECT_EQ(record["State Machines"][0]["CurrentStateName"], "ProbeRun") << record.dump();
}

TEST_F(ActorInspectorTest, TheLastStateAndTheLastMachineStayAndHeldOrUnknownNamesAddNothing)
{
    Actor actor;
    StateMachine* machine = actor.mStateMachines.front();
    EXPECT_FALSE(actor.RemoveStateMachine(0)) << "an Actor keeps its last machine";
    ASSERT_TRUE(Actor::AddStateTo(*machine, "ProbeIdle"));
    EXPECT_FALSE(Actor::AddStateTo(*machine, "ProbeIdle")) << "a held name is not added twice";
    EXPECT_FALSE(Actor::AddStateTo(*machine, "ProbeNameOnly")) << "offered, but no class makes it";
    EXPECT_EQ(machine->mStates.size(), 1u);
    EXPECT_FALSE(Actor::RemoveState(*machine, machine->mStates.front())) << "a machine keeps its last state";

    ASSERT_TRUE(Actor::AddStateTo(*machine, "ProbeAttack"));
    State* attack = machine->FindState("ProbeAttack");
    // All three pointers aim at the state about to be deleted, so the checks show that each is
    // cleared instead of left dangling.
    machine->mInitial = machine->mCurrent = machine->mNext = attack;
    const int live = probe::Live();
    EXPECT_TRUE(Actor::RemoveState(*machine, attack));
    EXPECT_EQ(probe::Live(), live - 1) << "the removed state is deleted";
    EXPECT_EQ(machine->mInitial, nullptr);
    EXPECT_EQ(machine->mCurrent, nullptr);
    EXPECT_EQ(machine->mNext, nullptr);

    // Two machines of one name are two blocks: each keeps its own states.
    StateMachine* second = actor.AddStateMachine();
    second->mName = machine->mName;
    ASSERT_TRUE(Actor::AddStateTo(*second, "ProbeRun"));
    Draw(actor);
    Draw(actor);
    // Each machine has one state, so each takes its own as initial: ProbeIdle for the first and
    // ProbeRun for the second. Blocks told apart by name alone would mix the two.
    EXPECT_EQ(machine->mInitial, machine->FindState("ProbeIdle"));
    EXPECT_EQ(second->mInitial, second->FindState("ProbeRun"));
    // With two machines the removal is allowed, and the second moves up to index 0.
    EXPECT_TRUE(actor.RemoveStateMachine(0));
    ASSERT_EQ(actor.mStateMachines.size(), 1u);
    EXPECT_EQ(actor.mStateMachines.front(), second);
    EXPECT_FALSE(Draw(actor));
}
} // namespace
