/*
 * Checks how the StateManager makes states from registered class names and how its Update walks
 * the list of Actors. Actors enter the list when constructed and leave it on Shutdown or deletion,
 * and a script may add or shut down Actors in the middle of a walk. The manager is a singleton
 * that outlives a test, so the fixture shuts it down before and after to keep Actors from carrying
 * over.
 */
#include "ProbeStates.h"
#include "statemachine/Actor.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

class StateManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        probe::RegisterStates();
        Manager().Shutdown();
        probe::TakeLog();
        probe::SetFrameTime(0.25);
    }
    void TearDown() override { Manager().Shutdown(); }

    static StateManager& Manager() { return **StateManager::GetInstance(); }

    // An Actor whose only state logs under name and runs script on each update.
    static Actor* MakeActor(const char* name, std::function<void(State&)> script = nullptr)
    {
        // The new Actor puts itself in the manager's list, while the caller stays its owner.
        auto* actor = new Actor();
        auto* state = new ProbeIdle(name);
        state->mOnUpdate = std::move(script);
        actor->mStateMachines[0]->AddState(state);
        // Without a request the machine would stay idle; this makes the first update enter the
        // state and then update it.
        actor->mStateMachines[0]->mNext = state;
        return actor;
    }
};

TEST_F(StateManagerTest, CreateStateByExactClassName)
{
    // The first argument picks the class and the second names the new state, which the caller
    // owns.
    std::unique_ptr<State> run(StateManager::CreateState("ProbeRun", "ProbeRun"));
    ASSERT_NE(dynamic_cast<ProbeRun*>(run.get()), nullptr);
    EXPECT_EQ(run->mName, "ProbeRun");
    std::unique_ptr<State> named(StateManager::CreateState("ProbeRun", "Legs"));
    EXPECT_EQ(named->mName, "Legs");
    std::unique_ptr<State> hidden(StateManager::CreateState("ProbeHidden", "ProbeHidden"));
    EXPECT_NE(dynamic_cast<ProbeHidden*>(hidden.get()), nullptr);

    // A differing case, a name without a class, the base class and a trailing space all fail to
    // match.
    for (const char* unknown : {"proberun", "ProbeNameOnly", "State", "", "ProbeRun "})
        EXPECT_EQ(StateManager::CreateState(unknown, unknown), nullptr) << unknown;
}

TEST_F(StateManagerTest, RegisteredNameIsTheJsonTypeAndTheTypeRegistryEntry)
{
    ProbeAttack attack("Anything");
    TypeNode* node = attack.RegisterType();
    // The node is named after the class, not after the instance's own name, Anything.
    EXPECT_EQ(node->mName, "ProbeAttack");
    ASSERT_NE(node->mParent, nullptr);
    EXPECT_EQ(node->mParent->mName, "State");
    ASSERT_NE(State::StaticRegisterType()->mParent, nullptr);
    EXPECT_EQ(State::StaticRegisterType()->mParent->mName, "NULL");
}

TEST_F(StateManagerTest, InitializeOffersTheEditorNamesInRegistrationOrder)
{
    // A second registration keeps the first place.
    StateManager::RegisterState<ProbeIdle>();
    ASSERT_TRUE(Manager().Initialize());
    const auto& names = Manager().mStateNames;
    auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    const std::vector<std::string> expected = {"ProbeIdle", "ProbeRun", "ProbeNameOnly", "ProbeAttack",
                                               "ProbeFrozen"};
    // Compares neighbours instead of whole lists, so names registered elsewhere may stand in
    // between.
    for (std::size_t i = 0; i + 1 < expected.size(); ++i)
        EXPECT_LT(at(expected[i].c_str()), at(expected[i + 1].c_str())) << expected[i];
    EXPECT_EQ(std::count(names.begin(), names.end(), "ProbeIdle"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "ProbeHidden"), 0);
}

TEST_F(StateManagerTest, ActorsSpawnedDuringTheWalkRunInTheSameFrame)
{
    std::vector<std::unique_ptr<Actor>> actors;
    actors.emplace_back(MakeActor("Spawner",
                                  [&](State&)
                                  {
                                      // Enough Actors to make the list grow its storage.
                                      for (int i = 0; i < 64; ++i)
                                          actors.emplace_back(MakeActor("Spawned"));
                                  }));
    // Spawned Actors are appended while the list is being walked, so the walk has to reach new
    // entries and survive a reallocation. This one frame gives 64 updates of spawned Actors, and
    // with the spawner the list holds 65.
    Manager().Update();
    const auto log = probe::TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Spawned.update"), 64);
    EXPECT_EQ(Manager().mActors.size(), 65u);
}

TEST_F(StateManagerTest, ActorsShutDownDuringTheWalkSkipNoOther)
{
    std::unique_ptr<Actor> first(MakeActor("First"));
    std::unique_ptr<Actor> second(MakeActor("Second",
                                            [&](State& s)
                                            {
                                                // Second runs at index 1. With both removed, Third
                                                // drops from index 2 to 0, and a walk that simply
                                                // moved on to index 2 would miss it.
                                                first->Shutdown();    // an Actor before this one
                                                s.mActor->Shutdown(); // and this one itself
                                            }));
    std::unique_ptr<Actor> third(MakeActor("Third"));

    Manager().Update();
    EXPECT_EQ(probe::TakeLog(), (std::vector<std::string>{"First.enter", "First.update", "Second.enter",
                                                          "Second.update", "Third.enter", "Third.update"}));
    EXPECT_EQ(Manager().mActors, std::vector<Actor*>{third.get()});
}

TEST_F(StateManagerTest, DeletedActorLeavesTheListAndShutdownEmptiesIt)
{
    Actor kept;
    delete new Actor();
    EXPECT_EQ(Manager().mActors, std::vector<Actor*>{&kept});

    Manager().Shutdown();
    EXPECT_TRUE(Manager().mActors.empty());
    Manager().Update(); // runs nothing, and nothing dangles
    // An Actor created after Shutdown is listed as usual, so the manager stays usable.
    Actor later;
    EXPECT_EQ(Manager().mActors, std::vector<Actor*>{&later});
}

TEST_F(StateManagerTest, DisabledActorsStillRun)
{
    std::unique_ptr<Actor> actor(MakeActor("Disabled"));
    // The walk does not heed the enabled flag, so disabling an Actor does not stop its machines.
    actor->SetEnabled(false);
    Manager().Update();
    EXPECT_EQ(probe::TakeLog(), (std::vector<std::string>{"Disabled.enter", "Disabled.update"}));
}
