// The meeting point of the hero's attacks and the enemies: hits recorded by kind, the fade of a destroyable
// object, alarm triggers and the direction state, on the real frame.
#include "GameObject.h"
#include "common/GameWorld.h"
#include "graphics/Sprite.h"
#include "logiccomponents/DestroyableObject.h"
#include "logiccomponents/EnemyDirectionState.h"
#include "logiccomponents/EnemyLogic.h"
#include "logiccomponents/TriggerLogic.h"
#include "statemachine/Actor.h"
#include "statemachine/StateMachine.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
using nlohmann::json;

// The size is the full width and height, centred on the object because the offset is zero.
json Collider(Vec2 size, bool ghost = false)
{
    return {{"_type", "BoxCollider"},
            {"mCollSize", {{"x", size.x}, {"y", size.y}}},
            {"mOffset", {{"x", 0}, {"y", 0}}},
            {"ghost", ghost},
            {"mCollisionShape", 1}};
}

// State 0 gets an inverse mass of 1 and can be pushed; other states get 0 and cannot. Without
// gravity everything stays where a test puts it.
json Body(int state = 0)
{
    return {{"_type", "RigidBody"},
            {"mColliderState", state},
            {"mInvMass", state == 0 ? 1 : 0},
            {"mDrag", 0.98},
            {"mGravity", {{"x", 0}, {"y", 0}}}};
}

// Adds nothing to GameWorld; it only gives these tests a suite name of their own.
class EnemyBaseTest : public GameWorld
{
};

TEST_F(EnemyBaseTest, HitsAreRecordedOnEnemiesOnlyAndTheLastOneWins)
{
    GameObject* enemy =
        Load(Object("enemy", "MainArea", {0, 0}, json::array({{{"_type", "EnemyLogic"}}}), 0));
    GameObject* bare = Load(Object("bare", "MainArea", {0, 0}, json::array(), 0));
    // The last argument is the object's tag: 0 is an enemy, 6 is not. The box carries EnemyLogic
    // as well, so its refusal below can only come from the tag.
    GameObject* box = Load(Object("box", "MainArea", {0, 0}, json::array({{{"_type", "EnemyLogic"}}}), 6));
    auto* logic = enemy->GetComponent<EnemyLogic>();
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->mLastHit, HitKind::None);
    EXPECT_FLOAT_EQ(logic->mInmunityTime.value, 0.45f);

    // Both hits land with no frame between them. There is one slot and no queue, so the tackle is
    // lost and the hammer blow remains.
    EXPECT_TRUE(EnemyLogic::RegisterHit(enemy, HitKind::Tackle));
    EXPECT_TRUE(EnemyLogic::RegisterHit(enemy, HitKind::HammerHit));
    EXPECT_EQ(logic->mLastHit, HitKind::HammerHit);

    // A breakable is the hit box's own business; an enemy without the component is a data error.
    EXPECT_FALSE(EnemyLogic::RegisterHit(box, HitKind::HammerHit));
    EXPECT_EQ(box->GetComponent<EnemyLogic>()->mLastHit, HitKind::None);
    // The box is turned away silently, while the enemy without the component is turned away with
    // exactly one report.
    EXPECT_TRUE(Asserts().empty());
    EXPECT_FALSE(EnemyLogic::RegisterHit(bare, HitKind::HammerHit));
    ASSERT_EQ(Asserts().size(), 1u);
    EXPECT_NE(Asserts()[0].find("enemy != NULL"), std::string::npos);
    EXPECT_FALSE(EnemyLogic::RegisterHit(nullptr, HitKind::HammerHit));
}

TEST_F(EnemyBaseTest, AHitDestroyableEnemyFadesAtOnceAndGoesTwoSecondsLater)
{
    GameObject* enemy = Load(Object(
        "enemy", "MainArea", {0, 0},
        json::array({SpriteRecord(), {{"_type", "EnemyLogic"}}, {{"_type", "DestroyableObject"}}}), 0));
    // The enemy is deleted during the test, after which a raw pointer would dangle. The handle
    // turns false instead and can still be asked.
    const ObjectHandle handle = enemy->GetHandle();
    auto* sprite = enemy->GetComponent<Sprite>();
    Frames(3);
    EXPECT_FLOAT_EQ(sprite->mModColor.a, 1.0f) << "nothing fades before a hit";

    ASSERT_TRUE(EnemyLogic::RegisterHit(enemy, HitKind::SuperHammerHit));
    Frames(1);
    // The first frame after the hit takes the alpha from 1 to 0.98, so the fade does not wait for
    // the two-second timer.
    EXPECT_FLOAT_EQ(sprite->mModColor.a, 0.98f);
    // 2 s of 1/60 s frames: removed in the frame the timer passes 2 s, not before.
    Frames(118);
    EXPECT_TRUE(handle);
    Frames(1);
    EXPECT_FALSE(handle);
    Frames(2);
    EXPECT_EQ(Find("enemy"), nullptr);
}

TEST_F(EnemyBaseTest, AnAlarmTriggerAlertsEveryEnemyThatTouchesItAndNothingElse)
{
    // Loaded in one call so that all objects exist before the first frame; the result keeps the
    // order of the records, which the indexes below rely on. The trigger reaches 200 to each side:
    // near1 and near2 lie inside, far at 1000 lies outside, and hero lies inside but has tag 1.
    const std::vector<GameObject*> objects = Load(std::vector<json>{
        Object("trigger", "MainArea", {0, 0},
               json::array({Body(2), Collider({400, 400}, true), {{"_type", "TriggerLogic"}}})),
        Object("near1", "MainArea", {100, 0},
               json::array({Body(), Collider({40, 40}), {{"_type", "EnemyLogic"}}}), 0),
        Object("near2", "MainArea", {-100, 50},
               json::array({Body(), Collider({40, 40}), {{"_type", "EnemyLogic"}}}), 0),
        Object("far", "MainArea", {1000, 0},
               json::array({Body(), Collider({40, 40}), {{"_type", "EnemyLogic"}}}), 0),
        Object("hero", "MainArea", {0, 100},
               json::array({Body(), Collider({40, 40}), {{"_type", "EnemyLogic"}}}), 1)});
    Frames(1);
    auto alerted = [](GameObject* object) { return object->GetComponent<EnemyLogic>()->mbAlerted; };
    EXPECT_TRUE(alerted(objects[1]));
    EXPECT_TRUE(alerted(objects[2]));
    EXPECT_FALSE(alerted(objects[3]));
    EXPECT_FALSE(alerted(objects[4])) << "only Enemy-tagged objects are alerted";
    // Only one enemy is remembered although two touch the trigger. Which contact comes last is not
    // fixed, so either is accepted.
    const ObjectHandle last = objects[0]->GetComponent<TriggerLogic>()->mLastEnemy;
    EXPECT_TRUE(last.Get() == objects[1] || last.Get() == objects[2]);
}

TEST_F(EnemyBaseTest, TheDirectionStateFollowsTheHeroAndSurvivesACopy)
{
    Load(Object("player", "MainArea", {300, 400}, json::array(), 1));
    GameObject* enemy =
        Load(Object("enemy", "MainArea", {100, 100},
                    json::array({Machine({"EnemyDirectionState"}, "EnemyDirectionState")}), 0));
    auto* actor = enemy->GetComponent<Actor>();
    // The machine enters its state during a frame, so mCurrent is read only after one has run.
    Frames(1);
    auto* state = dynamic_cast<EnemyDirectionState*>(actor->mStateMachines[0]->mCurrent);
    ASSERT_NE(state, nullptr);
    // The plain difference, hero minus enemy: (300 - 100, 400 - 100). It is not scaled to length
    // 1, so code that needs a unit vector must normalise it.
    EXPECT_EQ(state->mDirection, Vec2(200, 300));
    Find("player")->mPosition = Vec2(0, 0);
    Frames(1);
    EXPECT_EQ(state->mDirection, Vec2(-100, -100));
    EXPECT_EQ(actor->mStateMachines[0]->mCurrent, state) << "it never switches";

    std::unique_ptr<IComp> copy(actor->Clone());
    auto* copied = dynamic_cast<Actor*>(copy.get());
    ASSERT_EQ(copied->mStateMachines[0]->mStates.size(), 1u);
    // A copied machine needs its own initial state, or it would have nothing to enter when it
    // starts.
    EXPECT_NE(copied->mStateMachines[0]->mInitial, nullptr);
}

TEST_F(EnemyBaseTest, CopiesCarryTheImmunityTime)
{
    GameObject* enemy =
        Load(Object("enemy", "MainArea", {0, 0}, json::array({{{"_type", "EnemyLogic"}}}), 0));
    auto* logic = enemy->GetComponent<EnemyLogic>();
    logic->mInmunityTime.value = 1.5f;
    std::unique_ptr<IComp> clone(logic->Clone());
    auto* cloned = static_cast<EnemyLogic*>(clone.get());
    EXPECT_FLOAT_EQ(cloned->mInmunityTime.value, 1.5f);
    // The map holds pointers to fields. Copied as it is, it would lead to the original's number:
    // edits would reach the wrong enemy, and the pointer would dangle once that enemy is gone.
    EXPECT_EQ(cloned->mProperties.at("inmunity_time"), &cloned->mInmunityTime) << "its own property";
    EnemyLogic target;
    // CopyFrom fills an object that already exists, a separate path from Clone that must carry the
    // value too.
    target.CopyFrom(logic);
    EXPECT_FLOAT_EQ(target.mInmunityTime.value, 1.5f);
    json record;
    logic->ToJson(record);
    // The immunity time is not written to the record, even when it has been changed; only the type
    // is.
    EXPECT_EQ(record, json({{"_type", "EnemyLogic"}}));
}
} // namespace
