// The Galtzagorri's state machine, one row per transition that matters: where it starts, what the world
// holds, where it goes and after how many updates (the timers of the states at 60 frames a second).
#include "GameObject.h"
#include "common/FightWorld.h"
#include "galtxalogic/GaltzagorriLogic.h"
#include "logiccomponents/EnemyLogic.h"
#include "logiccomponents/Health.h"
#include "playerlogic/PlayerInfo.h"
#include "statemachine/Actor.h"
#include "statemachine/StateMachine.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace
{
using nlohmann::json;

// Declared ahead because Transition's mSetUp takes the fixture by reference, while the fixture
// itself needs Transition as its parameter type.
class GaltzagorriTransitions;

struct Transition
{
    // Doubles as the suffix of the test's name, so gtest needs it unique and made of letters,
    // digits and underscores.
    const char* mName;
    const char* mStart;
    // The hero's x; the Galtzagorri stands at the origin.
    float mHeroX;
    // Runs once the Galtzagorri is loaded and its start state is queued, but before the first
    // frame, so its changes are in place for the first update.
    std::function<void(GameObject& imp, GaltzagorriTransitions& world)> mSetUp;
    // Null when the row expects no transition; mUpdates is then not read.
    const char* mNext;
    // Updates in the start state, the first one included; 0: it never leaves within two seconds.
    int mUpdates;
};

// gtest finds this by argument-dependent lookup when it prints a parameter; without it a failing
// row would show as raw bytes.
void PrintTo(const Transition& row, std::ostream* out)
{
    *out << row.mName;
}

EnemyLogic& Enemy(GameObject& imp)
{
    return *imp.GetComponent<EnemyLogic>();
}

// The kind is captured by value, so the returned setup stays valid in the table long after this
// call has ended.
auto Hit(HitKind kind)
{
    return [kind](GameObject& imp, GaltzagorriTransitions&) { EnemyLogic::RegisterHit(&imp, kind); };
}

void Nothing(GameObject&, GaltzagorriTransitions&) {}

// The table's lambdas are not members, so the tornado row can call Load and Object only because
// they are made public here.
class GaltzagorriTransitions : public FightWorld, public testing::WithParamInterface<Transition>
{
public:
    // TEST_P bodies reach the fixture's helpers through these.
    using FightWorld::Find;
    using FightWorld::Load;
    using FightWorld::Object;
};

// The idle rows with a hit put the hero at 3000, farther than the 1400 at which the Galtzagorri
// sleeps on, so only the hit can explain their transition. For the run of 66 updates: 65 moves of
// 7 cover 455 and leave 145 in x, which with the 30 in height is a distance of about 148; after 64
// moves it is still about 155.
const Transition kTransitions[] = {
    {"IdleWakesWithinActivation", "GaltzagorriIddleState", 1000, Nothing, "GaltzagorriRunState", 1},
    {"IdleSleepsBeyondActivation", "GaltzagorriIddleState", 1400, Nothing, nullptr, 0},
    {"IdleWakesWhenAlerted", "GaltzagorriIddleState", 2000,
     [](GameObject& imp, GaltzagorriTransitions&) { Enemy(imp).mbAlerted = true; }, "GaltzagorriRunState", 1},
    {"IdleOfAWaveSeesFarther", "GaltzagorriIddleState", 4000,
     [](GameObject& imp, GaltzagorriTransitions&)
     { imp.GetComponent<GaltzagorriLogic>()->mbWaveSpawned = true; },
     "GaltzagorriRunState", 1},
    {"IdleHammerHit", "GaltzagorriIddleState", 3000, Hit(HitKind::HammerHit), "Galtzagorri_HammerHit", 1},
    {"IdleTackled", "GaltzagorriIddleState", 3000, Hit(HitKind::Tackle), "Galtzagorri_Tackle", 1},
    {"IdleHeavyBlow", "GaltzagorriIddleState", 3000, Hit(HitKind::SuperHammerHit),
     "Galtzagorri_SuperHammerHit", 1},
    {"IdleSpin", "GaltzagorriIddleState", 3000, Hit(HitKind::HammerSpin), "Galtzagorri_HammerSpin", 1},
    // The collider centres (the Galtzagorri's sits 30 below it) come within 150 after 65 moves of 7.
    {"RunReachesTheHero", "GaltzagorriRunState", 600, Nothing, "GaltzagorriAttackState", 66},
    {"RunGivesUpBeyond2500", "GaltzagorriRunState", 2600,
     [](GameObject& imp, GaltzagorriTransitions&) { Enemy(imp).mbAlerted = true; }, "GaltzagorriIddleState",
     1},
    {"RunHit", "GaltzagorriRunState", 600, Hit(HitKind::HammerHit), "Galtzagorri_HammerHit", 1},
    {"AttackRunsAgainAfterHalfASecond", "GaltzagorriAttackState", 100, Nothing, "GaltzagorriRunState", 30},
    {"AttackHit", "GaltzagorriAttackState", 100, Hit(HitKind::SuperHammerHit), "Galtzagorri_SuperHammerHit",
     1},
    {"HammerHitStunsFor20Updates", "Galtzagorri_HammerHit", 600, Nothing, "GaltzagorriRunState", 20},
    {"HammerHitThatKillsEndsAtOnce", "Galtzagorri_HammerHit", 600,
     [](GameObject& imp, GaltzagorriTransitions&) { imp.GetComponent<Health>()->mHitPoints = 10.0f; },
     "GaltzagorriDeathState", 1},
    // 20 of damage: only a buffed one (50 hit points) lives through it.
    {"HeavyBlowKills", "Galtzagorri_SuperHammerHit", 600, Nothing, "GaltzagorriDeathState", 1},
    {"HeavyBlowLastsHalfASecond", "Galtzagorri_SuperHammerHit", 600,
     [](GameObject& imp, GaltzagorriTransitions&) { imp.GetComponent<Health>()->mHitPoints = 50.0f; },
     "GaltzagorriRunState", 31},
    {"TacklePushesFor0_2Seconds", "Galtzagorri_Tackle", 600, Nothing, "GaltzagorriRunState", 14},
    {"SpinWithoutTornadoRuns", "Galtzagorri_HammerSpin", 600, Nothing, "GaltzagorriRunState", 1},
    {"SpinEndsWithTheHerosSpin", "Galtzagorri_HammerSpin", 600,
     [](GameObject&, GaltzagorriTransitions& world)
     {
         // The box is centred on the hero's x. The row above runs the same state without this
         // object and expects the run state, so the two together show that the tornado decides the
         // outcome.
         world.Load(world.Object("tornado", "MainArea", {600, 0},
                                 json::array({{{"_type", "BoxCollider"},
                                               {"mCollSize", {{"x", 500}, {"y", 300}}},
                                               {"mOffset", {{"x", 0}, {"y", 0}}},
                                               {"ghost", true},
                                               {"mCollisionShape", 3}}})));
     },
     "Galtzagorri_HammerHit", 1},
};

TEST_P(GaltzagorriTransitions, GoesWhereTheRowSaysAfterItsUpdates)
{
    const Transition& row = GetParam();
    // A fixed seed makes whatever is drawn from rand() repeat, whichever rows ran before.
    srand(19);
    Load(HeroRecord({row.mHeroX, 0}));
    GameObject* imp = Load(GaltzagorriRecord("imp", {0, 0}));
    ASSERT_NE(imp, nullptr);
    StateMachine* machine = imp->GetComponent<Actor>()->mStateMachines[0];
    // Only the request is set; the machine makes the switch itself in the next frame. An unknown
    // name gives null, which the next check stops on.
    machine->mNext = machine->FindState(row.mStart);
    ASSERT_NE(machine->mNext, nullptr);
    row.mSetUp(*imp, *this);
    // The start state must still be current after this frame, even in rows that leave after one
    // update, so a change shows in the following frame at the earliest.
    Frames(1);
    ASSERT_EQ(CurrentState(imp), row.mStart);
    const int updates = FramesUntilStateChanges(imp, 120);
    // The message is streamed only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(Asserts().empty()) << Asserts().front();
    if (row.mNext == nullptr)
    {
        // One more than the limit of 120 means that no change was seen in those two seconds.
        EXPECT_EQ(updates, 121) << "left for " << CurrentState(imp);
        return;
    }
    EXPECT_EQ(CurrentState(imp), row.mNext);
    EXPECT_EQ(updates, row.mUpdates);
}

INSTANTIATE_TEST_SUITE_P(Galtzagorri, GaltzagorriTransitions, testing::ValuesIn(kTransitions),
                         [](const testing::TestParamInfo<Transition>& info) { return info.param.mName; });
} // namespace
