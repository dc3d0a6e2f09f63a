// The enemies', the projectiles' and the music's components and states through the editor's copy paths:
// clones and copies keep every setting, and a copied Galtzagorri machine keeps all its states.
#include "ComponentList.h"
#include "Factory.h"
#include "IComp.h"
#include "galtxalogic/GaltzagorriAttackState.h"
#include "galtxalogic/GaltzagorriHammerHit.h"
#include "galtxalogic/GaltzagorriIddleState.h"
#include "galtxalogic/GaltzagorriRunState.h"
#include "galtxalogic/GaltzagorriTackle.h"
#include "statemachine/Actor.h"
#include "statemachine/StateMachine.h"
#include "statemachine/StateManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
using nlohmann::json;

// Returns what the component writes about itself, starting from an empty object, so two components
// can be compared by their saved records.
json Saved(IComp& component)
{
    json record = json::object();
    component.ToJson(record);
    return record;
}

// Registers the game's components so that the tests can build them by name. No world or level is
// started: the components are created, copied and saved, but not initialized.
class EnemyCopies : public testing::Test
{
protected:
    void SetUp() override
    {
        InstallComponentList();
        (*Factory::GetInstance())->RegisterAllComponents();
        Factory::SetComponentRegistration(nullptr);
    }
    // Clears the state manager, which is shared between tests, so that nothing registered there by
    // one test reaches the next.
    void TearDown() override { (*StateManager::GetInstance())->Shutdown(); }
};

TEST_F(EnemyCopies, ComponentsKeepEverySavedField)
{
    Factory& factory = **Factory::GetInstance();
    // Each record lists everything its type saves, because the comparison below is exact. Most of
    // them save only their type name; a new saved field in one of these classes has to be added
    // here too.
    const json records[] = {
        {{"_type", "EnemyLogic"}},
        {{"_type", "DestroyableObject"}},
        {{"_type", "TriggerLogic"}},
        {{"_type", "GaltzagorriLogic"}},
        {{"_type", "BackgroundMusicLogic"}},
        {{"_type", "ChangeBackMusicLogic"}, {"mCue", "..//Resources//Sound//etxea01.wav"}},
        {{"_type", "ProjectileLogic"}, {"mType", 5}},
    };
    for (const json& record : records)
    {
        const std::string type = record["_type"];
        SCOPED_TRACE(type);
        std::unique_ptr<IComp> source(factory.Create(type));
        ASSERT_NE(source, nullptr);
        source->FromJson(record);
        // Checked first, so that a field lost while loading is not blamed on the copying.
        EXPECT_EQ(Saved(*source), record);
        std::unique_ptr<IComp> clone(source->Clone());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(Saved(*clone), record);
        EXPECT_TRUE(clone->Equals(source.get()));
        // The second copy path: CopyFrom writes into an object the factory has just built with its
        // defaults, while Clone makes its own object.
        std::unique_ptr<IComp> target(factory.Create(type));
        target->CopyFrom(source.get());
        EXPECT_EQ(Saved(*target), record);
        EXPECT_TRUE(target->Equals(source.get()));
    }
}

// Each state's tunable numbers survive its copy, and the copy's map names the copy's own numbers.
TEST_F(EnemyCopies, StatesCloneTheirSettings)
{
    GaltzagorriIddleState idle("GaltzagorriIddleState");
    idle.mActivation.value = 5000.0f;
    GaltzagorriRunState run("GaltzagorriRunState");
    run.mVelocity.value = 9.0f;
    GaltzagorriAttackState attack("GaltzagorriAttackState");
    attack.mDamage.value = 12.0f;
    Galtzagorri_Tackle tackle("Galtzagorri_Tackle");
    tackle.mDisplacementTime.value = 0.4f;
    tackle.mVelocity.value = 40.0f;
    // Pairs a state with the key under which one of its numbers is found. The tackle appears twice
    // because it has two of them.
    struct Case
    {
        GaltzagorriState* mState;
        const char* mKey;
        float mValue;
    };
    for (const Case& c :
         {Case{&idle, "activation", 5000.0f}, Case{&run, "mVelocity", 9.0f}, Case{&attack, "damage", 12.0f},
          Case{&tackle, "displacement_time", 0.4f}, Case{&tackle, "mVelocity", 40.0f}})
    {
        SCOPED_TRACE(c.mKey);
        std::unique_ptr<State> clone(c.mState->Clone());
        auto* copy = dynamic_cast<GaltzagorriState*>(clone.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->mName, c.mState->mName);
        auto* property = static_cast<Property<float>*>(copy->mProperties.at(c.mKey));
        // The map holds pointers to the state's own members. If a copy took the map over as it is,
        // the value check below would still pass, yet editing the copy would change the source;
        // comparing the addresses catches that.
        EXPECT_NE(property, static_cast<Property<float>*>(c.mState->mProperties.at(c.mKey)));
        EXPECT_FLOAT_EQ(property->value, c.mValue);
    }

    Galtzagorri_SuperHammerHit heavy("Galtzagorri_SuperHammerHit");
    std::unique_ptr<State> heavyCopy(heavy.Clone());
    // This damage was not set above, so 20 is the value the class gives itself, and the clone must
    // come out with it as well.
    EXPECT_FLOAT_EQ(static_cast<Galtzagorri_SuperHammerHit*>(heavyCopy.get())->mDamage, 20.0f);
}

TEST_F(EnemyCopies, ACopiedGaltzagorriMachineKeepsAllItsStates)
{
    const char* names[] = {"GaltzagorriIddleState",  "GaltzagorriRunState",   "GaltzagorriAttackState",
                           "GaltzagorriDeathState",  "Galtzagorri_HammerHit", "Galtzagorri_SuperHammerHit",
                           "Galtzagorri_HammerSpin", "Galtzagorri_Tackle",    "EnemyDirectionState"};
    // One bare record per name gives a machine with all nine states, which starts in the first.
    json states = json::array();
    for (const char* name : names)
        states.push_back({{"_type", name}});
    const json record = {
        {"_type", "Actor"},
        {"State Machines",
         json::array({{{"Name", "Galtzagorri"}, {"CurrentStateName", names[0]}, {"States", states}}})}};
    std::unique_ptr<IComp> actor((*Factory::GetInstance())->Create("Actor"));
    actor->FromJson(record);
    std::unique_ptr<IComp> clone(actor->Clone());
    auto* copy = static_cast<Actor*>(clone.get());
    ASSERT_EQ(copy->mStateMachines.size(), 1u);
    // A state class that could not be built from its name or cloned would make this count fall
    // below nine.
    EXPECT_EQ(copy->mStateMachines[0]->mStates.size(), std::size(names));
    // The start state is stored as a pointer, so the copied machine must have one set, and its
    // name must match.
    ASSERT_NE(copy->mStateMachines[0]->mInitial, nullptr);
    EXPECT_EQ(copy->mStateMachines[0]->mInitial->mName, names[0]);
    // Arrays compare in order, so this also proves that the states keep their sequence through
    // loading, cloning and saving.
    EXPECT_EQ(Saved(*copy), record);
}
} // namespace
