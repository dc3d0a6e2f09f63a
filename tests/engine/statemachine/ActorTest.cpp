/*
 * Pins down how an Actor runs, saves, loads, clones and compares its state machines. The tests
 * fill machines with probe states, request a state through mNext, run frames through the
 * StateManager and compare the logged hooks with the expected order. The manager, the log and the
 * frame time are shared between tests, so the fixture resets them before an Actor is built. Counts
 * of live probe states show whether replaced or rejected states are really freed.
 */
#include "statemachine/Actor.h"
#include "ProbeStates.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

class ActorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        probe::RegisterStates();
        (*StateManager::GetInstance())->Shutdown();
        probe::TakeLog();
        probe::SetFrameTime(0.25);
    }
    void TearDown() override { (*StateManager::GetInstance())->Shutdown(); }

    static void Frame() { (*StateManager::GetInstance())->Update(); }
    // Writes the request and nothing more; the switch happens when the machine acts on mNext. A
    // name the machine does not hold gives null, which asks for no state.
    static void Request(State& state, const char* name)
    {
        state.mMachine->mNext = state.mMachine->FindState(name);
    }
};

TEST_F(ActorTest, FactoryMadeActorHasTheDefaultMachineAndIsRegistered)
{
    Actor actor;
    ASSERT_EQ(actor.mStateMachines.size(), 1u);
    EXPECT_EQ(actor.mStateMachines[0]->mName, "Default State Machine");
    EXPECT_EQ(actor.mStateMachines[0]->mActor, &actor);
    EXPECT_EQ((*StateManager::GetInstance())->mActors, std::vector<Actor*>{&actor});
    EXPECT_EQ(actor.AddStateMachine()->mName, "Change Name");
}

// A request made during an update is acted on in the next frame: exit of the old state, enter of
// the new one, then its update, all in that one frame. Asking for the running state causes no exit
// or enter, and asking for null exits it and leaves the machine idle.
TEST_F(ActorTest, SwitchProtocolOverFrames)
{
    Actor actor;
    StateMachine* machine = actor.mStateMachines[0];
    ProbeIdle* idle = probe::Add<ProbeIdle>(machine);
    ProbeRun* run = probe::Add<ProbeRun>(machine);
    probe::Add<ProbeAttack>(machine);
    // The last request of an update wins.
    idle->mOnUpdate = [](State& s)
    {
        Request(s, "ProbeAttack");
        Request(s, "ProbeRun");
    };
    // Run asks for itself once, then for no state at all.
    int runUpdates = 0;
    // The first update counts to 1 and asks for Run itself, so the third frame logs just an
    // update; the second counts to 2 and asks for null, so the fourth frame logs just the exit.
    run->mOnUpdate = [&](State& s) { s.mMachine->mNext = ++runUpdates == 1 ? &s : nullptr; };
    machine->mNext = idle;

    Frame();
    EXPECT_EQ(probe::TakeLog(), (Lines{"ProbeIdle.enter", "ProbeIdle.update"}));
    Frame();
    EXPECT_EQ(probe::TakeLog(), (Lines{"ProbeIdle.exit", "ProbeRun.enter", "ProbeRun.update"}));
    Frame();
    EXPECT_EQ(probe::TakeLog(), (Lines{"ProbeRun.update"}));
    Frame();
    EXPECT_EQ(probe::TakeLog(), (Lines{"ProbeRun.exit"}));
    EXPECT_EQ(machine->mCurrent, nullptr);
    Frame();
    EXPECT_TRUE(probe::TakeLog().empty());
}

// mNext has to be read again after OnExit, and what OnEnter writes to it must survive until the
// next frame.
TEST_F(ActorTest, RequestFromEnterWaitsAndRequestFromExitRedirects)
{
    Actor actor;
    StateMachine* machine = actor.mStateMachines[0];
    ProbeIdle* idle = probe::Add<ProbeIdle>(machine);
    ProbeRun* run = probe::Add<ProbeRun>(machine);
    probe::Add<ProbeAttack>(machine);
    // Although requested during enter, ProbeRun is not entered until the second frame; ProbeIdle
    // gets its own update first.
    idle->mOnEnter = [](State& s) { Request(s, "ProbeRun"); };
    run->mOnUpdate = [](State& s) { Request(s, "ProbeIdle"); };
    // In the third frame ProbeIdle is the pending request, but the exit hook overwrites it with
    // ProbeAttack, which is entered at once, so ProbeIdle is not entered again.
    run->mOnExit = [](State& s) { Request(s, "ProbeAttack"); };
    machine->mNext = idle;

    Frame();
    EXPECT_EQ(probe::TakeLog(), (Lines{"ProbeIdle.enter", "ProbeIdle.update"}));
    Frame();
    EXPECT_EQ(probe::TakeLog(), (Lines{"ProbeIdle.exit", "ProbeRun.enter", "ProbeRun.update"}));
    Frame();
    EXPECT_EQ(probe::TakeLog(), (Lines{"ProbeRun.exit", "ProbeAttack.enter", "ProbeAttack.update"}));
}

// Machines update in list order, so a request from machine 0 reaches machine 1 before its turn in
// the same frame, while one sent back waits for the next frame.
TEST_F(ActorTest, MachineZeroSteersMachineOneInTheSameFrameButNotTheReverse)
{
    Actor actor;
    StateMachine* first = actor.mStateMachines[0];
    StateMachine* second = actor.AddStateMachine();
    ProbeIdle* idle = probe::Add<ProbeIdle>(first);
    probe::Add<ProbeFrozen>(first);
    ProbeRun* run = probe::Add<ProbeRun>(second);
    ProbeAttack* attack = probe::Add<ProbeAttack>(second);
    first->mNext = idle;
    second->mNext = run;
    Frame();
    EXPECT_EQ(probe::TakeLog(),
              (Lines{"ProbeIdle.enter", "ProbeIdle.update", "ProbeRun.enter", "ProbeRun.update"}));

    idle->mOnUpdate = [&](State&) { second->mNext = attack; };
    attack->mOnUpdate = [&](State&) { first->mNext = first->FindState("ProbeFrozen"); };
    Frame();
    EXPECT_EQ(probe::TakeLog(),
              (Lines{"ProbeIdle.update", "ProbeRun.exit", "ProbeAttack.enter", "ProbeAttack.update"}));
    Frame();
    EXPECT_EQ(probe::TakeLog(),
              (Lines{"ProbeIdle.exit", "ProbeFrozen.enter", "ProbeFrozen.update", "ProbeAttack.update"}));
}

// The time is zeroed before OnEnter and the frame time is added before OnUpdate, so the first
// update already sees one frame: 0.25, then 0.25 + 0.5 = 0.75.
TEST_F(ActorTest, TimeInStateRestartsOnEnterAndAddsEachFrameTime)
{
    Actor actor;
    StateMachine* machine = actor.mStateMachines[0];
    ProbeIdle* idle = probe::Add<ProbeIdle>(machine);
    probe::Add<ProbeRun>(machine);
    std::vector<float> seen;
    idle->mOnEnter = [&](State& s) { seen.push_back(s.mTimeInState); };
    idle->mOnUpdate = [&](State& s) { seen.push_back(s.mTimeInState); };
    machine->mNext = idle;

    Frame();
    probe::SetFrameTime(0.5);
    Frame();
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.25f, 0.75f}));

    Request(*idle, "ProbeRun");
    Frame();
    // ProbeIdle was left in the frame before, so this is a real entry and the 0.75 gathered
    // earlier must be gone: 0 on enter, 0.5 on update.
    machine->mNext = idle;
    seen.clear();
    Frame();
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.5f}));
}

namespace
{
// An Actor with "Body" (idle, run at speed 3, initial run) and "Mind" (attack, no initial state).
void BuildTwoMachines(Actor& actor)
{
    StateMachine* body = actor.mStateMachines[0];
    body->mName = "Body";
    probe::Add<ProbeIdle>(body);
    ProbeRun* run = probe::Add<ProbeRun>(body);
    run->mSpeed = 3.0f;
    body->mInitial = run;
    body->mCurrent = body->mNext = body->FindState("ProbeIdle"); // running state is not saved
    StateMachine* mind = actor.AddStateMachine();
    mind->mName = "Mind";
    probe::Add<ProbeAttack>(mind);
}
} // namespace

TEST_F(ActorTest, JsonRoundTripOfTwoMachines)
{
    Actor source;
    BuildTwoMachines(source);
    nlohmann::json written;
    source.ToJson(written);

    // Mind has no initial state, so its CurrentStateName key is left out. Body's key names
    // ProbeRun although ProbeIdle is current, because the key stands for mInitial. Key order does
    // not matter, as json objects compare by content.
    const auto expected = nlohmann::json::parse(R"({
        "_type": "Actor",
        "State Machines": [
            {"Name": "Body", "CurrentStateName": "ProbeRun",
             "States": [{"_type": "ProbeIdle", "mSpeed": 1.0}, {"_type": "ProbeRun", "mSpeed": 3.0}]},
            {"Name": "Mind", "States": [{"_type": "ProbeAttack", "mSpeed": 1.0}]}
        ]})");
    EXPECT_EQ(written, expected);

    Actor loaded;
    loaded.FromJson(written);
    ASSERT_EQ(loaded.mStateMachines.size(), 2u); // the default machine is gone
    StateMachine* body = loaded.mStateMachines[0];
    StateMachine* mind = loaded.mStateMachines[1];
    EXPECT_EQ(body->mName, "Body");
    EXPECT_EQ(body->mActor, &loaded);
    ASSERT_EQ(body->mStates.size(), 2u);
    EXPECT_EQ(body->mStates[1]->mActor, &loaded);
    EXPECT_EQ(body->mStates[1]->mMachine, body);
    EXPECT_NE(dynamic_cast<ProbeRun*>(body->mStates[1]), nullptr);
    EXPECT_EQ(static_cast<ProbeRun*>(body->mStates[1])->mSpeed, 3.0f);
    EXPECT_EQ(body->mInitial, body->mStates[1]);
    // Loading queues the initial state in mNext and leaves mCurrent null, so its OnEnter still
    // runs at the first update.
    EXPECT_EQ(body->mNext, body->mInitial);
    EXPECT_EQ(body->mCurrent, nullptr);
    EXPECT_EQ(mind->mInitial, nullptr);
    EXPECT_EQ(mind->mNext, nullptr);

    nlohmann::json rewritten;
    loaded.ToJson(rewritten);
    EXPECT_EQ(rewritten, written);

    // A loaded machine starts at its initial state on the first update; the idle one waits.
    probe::TakeLog();
    // Updates this Actor directly, because the manager also holds source, whose current ProbeIdle
    // would add its own line to the log.
    loaded.Update();
    EXPECT_EQ(probe::TakeLog(), (Lines{"ProbeRun.enter", "ProbeRun.update"}));
}

// Both null and a missing key load as no machines at all, so not even the default machine that the
// constructor made remains.
TEST_F(ActorTest, EmptyListsAreWrittenAsNull)
{
    Actor actor;
    nlohmann::json withEmptyMachine;
    actor.ToJson(withEmptyMachine);
    EXPECT_EQ(withEmptyMachine, nlohmann::json::parse(R"({"_type": "Actor",
        "State Machines": [{"Name": "Default State Machine", "States": null}]})"));

    actor.FromJson(nlohmann::json::parse(R"({"_type": "Actor"})"));
    EXPECT_TRUE(actor.mStateMachines.empty());
    nlohmann::json withoutMachines;
    actor.ToJson(withoutMachines);
    EXPECT_EQ(withoutMachines, nlohmann::json::parse(R"({"_type": "Actor", "State Machines": null})"));
    actor.FromJson(withoutMachines);
    EXPECT_TRUE(actor.mStateMachines.empty());
}

TEST_F(ActorTest, UnknownAndDuplicateStatesAreReportedAndNotKept)
{
    const int before = probe::Live();
    Actor actor;
    ::testing::internal::CaptureStderr();
    // Wrong case counts as unknown, and ProbeNameOnly has a registered name but no class behind
    // it. Of the five entries only the first ProbeRun survives, with speed 2.
    actor.FromJson(nlohmann::json::parse(R"({"State Machines": [{"Name": "Body",
        "CurrentStateName": "ProbeRun",
        "States": [{"_type": "ProbeNoSuchState"}, {"_type": "ProbeNameOnly"}, {"_type": "probeidle"},
                   {"_type": "ProbeRun", "mSpeed": 2.0}, {"_type": "ProbeRun", "mSpeed": 9.0}]}]})"));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("ProbeNoSuchState"), std::string::npos);
    EXPECT_NE(errors.find("ProbeNameOnly"), std::string::npos);
    EXPECT_NE(errors.find("probeidle"), std::string::npos);
    EXPECT_NE(errors.find("Duplicate"), std::string::npos);

    StateMachine* body = actor.mStateMachines.at(0);
    ASSERT_EQ(body->mStates.size(), 1u);
    EXPECT_EQ(static_cast<ProbeRun*>(body->mStates[0])->mSpeed, 2.0f); // the first one stays
    EXPECT_EQ(probe::Live(), before + 1);                              // the rejected copy was deleted
}

TEST_F(ActorTest, MachineWithoutInitialStateReadsBackIdle)
{
    // What saving writes for a machine with states and no initial state.
    Actor source;
    probe::Add<ProbeIdle>(source.mStateMachines[0]);
    nlohmann::json written;
    source.ToJson(written);
    ASSERT_FALSE(written["State Machines"][0].contains("CurrentStateName"));

    Actor loaded;
    ASSERT_NO_THROW(loaded.FromJson(written));
    StateMachine* machine = loaded.mStateMachines.at(0);
    EXPECT_EQ(machine->mStates.size(), 1u);
    EXPECT_EQ(machine->mInitial, nullptr);
    probe::TakeLog();
    // The manager runs source too, but neither Actor has a requested state, so the log stays
    // empty.
    Frame();
    EXPECT_TRUE(probe::TakeLog().empty());

    // A name the machine does not hold leaves it idle too.
    loaded.FromJson(nlohmann::json::parse(
        R"({"State Machines": [{"Name": "M", "CurrentStateName": "ProbeRun", "States": [{"_type": "ProbeIdle"}]}]})"));
    EXPECT_EQ(loaded.mStateMachines.at(0)->mInitial, nullptr);
}

// A value of the wrong type makes FromJson throw instead of being skipped, and the states built up
// to then must still be freed.
TEST_F(ActorTest, WronglyTypedValuesRaiseTheLibraryTypeError)
{
    struct Case
    {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"State Machines": [{"States": []}]})", "type must be string, but is null"},
        {R"({"State Machines": [{"Name": 4}]})", "type must be string, but is number"},
        {R"({"State Machines": [{"Name": "M", "States": [{"mSpeed": 1}]}]})",
         "type must be string, but is null"},
        {R"({"State Machines": [{"Name": "M", "States": "ProbeIdle"}]})",
         "type must be array, but is string"},
        {R"({"State Machines": {"Name": "M"}})", "type must be array, but is object"},
        {R"({"State Machines": [{"Name": "M", "CurrentStateName": 1, "States": [{"_type": "ProbeIdle"}]}]})",
         "type must be string, but is number"},
    };
    const int before = probe::Live();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        // A fresh Actor per case goes out of scope before the final count, so a state created
        // ahead of the error, as ProbeIdle may be in the last case, has to be freed by then.
        Actor actor;
        try
        {
            actor.FromJson(nlohmann::json::parse(c.json));
            ADD_FAILURE() << "no error";
        }
        catch (const nlohmann::json::type_error& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(probe::Live(), before);
}

TEST_F(ActorTest, CloneCopiesMachinesForTheNewActorWithoutRegisteringIt)
{
    Actor source;
    BuildTwoMachines(source);

    // The caller owns the clone and deletes it through IComp at the end. It is not in the
    // manager's list, so the manager's Update would not run it.
    IComp* clone = source.Clone();
    auto* copy = dynamic_cast<Actor*>(clone);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->mId, source.mId);
    EXPECT_EQ(copy->mOwner, nullptr);
    EXPECT_TRUE(copy->mbEnabled);
    EXPECT_EQ((*StateManager::GetInstance())->mActors, std::vector<Actor*>{&source});
    ASSERT_EQ(copy->mStateMachines.size(), 2u);
    for (StateMachine* machine : copy->mStateMachines)
    {
        EXPECT_EQ(machine->mActor, copy);
        for (State* state : machine->mStates)
            EXPECT_EQ(state->mActor, copy);
    }
    EXPECT_EQ(copy->mStateMachines[1]->mStates.size(), 1u);
    EXPECT_EQ(copy->mStateMachines[0]->mInitial->mName, "ProbeRun");
    EXPECT_TRUE(copy->IsSameType(&source));
    // Equal settings, not the same machines: a changed state setting, a renamed machine or one more
    // machine makes them differ.
    EXPECT_TRUE(copy->Equals(&source));
    EXPECT_TRUE(source.Equals(copy));
    auto* run = static_cast<ProbeRun*>(copy->mStateMachines[0]->FindState("ProbeRun"));
    // Each change is undone before the next, so a false result has one cause: speed 4 against 3,
    // then Soul against Mind, then three machines against two.
    run->mSpeed = 4.0f;
    EXPECT_FALSE(copy->Equals(&source));
    run->mSpeed = 3.0f;
    copy->mStateMachines[1]->mName = "Soul";
    EXPECT_FALSE(copy->Equals(&source));
    copy->mStateMachines[1]->mName = "Mind";
    copy->AddStateMachine();
    EXPECT_FALSE(copy->Equals(&source));
    delete clone;
}

TEST_F(ActorTest, CopyFromReplacesTheMachines)
{
    const int before = probe::Live();
    {
        Actor source;
        BuildTwoMachines(source);
        Actor target;
        probe::Add<ProbeAttack>(target.mStateMachines[0]);
        // Replaces the target's default machine, ProbeAttack included; the live count after the
        // block shows that the replaced state was freed.
        target.CopyFrom(&source);
        ASSERT_EQ(target.mStateMachines.size(), 2u);
        EXPECT_EQ(target.mStateMachines[0]->mName, "Body");
        EXPECT_NE(target.mStateMachines[0], source.mStateMachines[0]);
        EXPECT_EQ(target.mStateMachines[0]->mStates[1]->mActor, &target);
        EXPECT_EQ(target.mStateMachines[1]->mActor, &target);

        // Clearing the target before copying would leave nothing to copy from here.
        target.CopyFrom(&target); // copying onto itself keeps what it has
        EXPECT_EQ(target.mStateMachines.size(), 2u);
        EXPECT_EQ(target.mStateMachines[0]->mStates.size(), 2u);
    }
    EXPECT_EQ(probe::Live(), before);
}
