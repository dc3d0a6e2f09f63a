/*
 * Builds JSON records for enemies and inspects or moves live objects. SetUp loads the shared
 * skeleton after the base world is set up, and EnemySkeleton points its records at that same file.
 * The lookup helpers report absence as null, an empty string or an empty vector.
 */
#include "common/EnemyWorld.h"

#include "GameObject.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "resourcemanager/ActualResourceManager.h"
#include "statemachine/Actor.h"
#include "statemachine/State.h"
#include "statemachine/StateMachine.h"

void EnemyWorld::SetUp()
{
    GameWorld::SetUp();
    (*ActualResourceManager::GetInstance())->Load(nullptr, kEnemySkeleton);
}

nlohmann::json EnemyWorld::EnemySkeleton(const std::string& animation, bool rotate)
{
    nlohmann::json record = Skeleton(animation);
    record["mAnimName"] = kEnemySkeleton;
    record["mbRotate"] = rotate;
    return record;
}

nlohmann::json EnemyWorld::Box(Vec2 size, bool ghost)
{
    return {{"_type", "BoxCollider"},
            {"mCollSize", {{"x", size.x}, {"y", size.y}}},
            {"mOffset", {{"x", 0}, {"y", 0}}},
            {"ghost", ghost},
            {"mCollisionShape", 1}};
}

nlohmann::json EnemyWorld::Body(int state, float inverseMass)
{
    return {{"_type", "RigidBody"},
            {"mColliderState", state},
            {"mInvMass", inverseMass},
            {"mGravity", {{"x", 0}, {"y", 0}}},
            {"mDrag", 0.99}};
}

void EnemyWorld::WriteSpriteArchetype(const std::string& name, Vec2 scale) const
{
    nlohmann::json record = Object(name, "MainArea", {0, 0}, nlohmann::json::array({SpriteRecord()}));
    record["mScale"] = {{"x", scale.x}, {"y", scale.y}};
    WriteArchetype(name, record);
}

State* EnemyWorld::CurrentState(GameObject* object)
{
    Actor* actor = object != nullptr ? object->GetComponent<Actor>() : nullptr;
    if (actor == nullptr || actor->mStateMachines.empty())
        return nullptr;
    return actor->mStateMachines.front()->mCurrent;
}

std::string EnemyWorld::StateOf(GameObject* object)
{
    const State* state = CurrentState(object);
    // A missing object, actor, machine or state all give an empty string, so a test comparing
    // names fails with a readable mismatch instead of crashing.
    return state != nullptr ? state->mName : std::string();
}

void EnemyWorld::Place(GameObject* object, Vec2 at)
{
    // UpdateCell takes the old position as well as the new one, so it runs before mPosition is
    // overwritten.
    object->UpdateCell(object->mPosition, at);
    object->mPosition = at;
}

// Objects marked for destruction are skipped although they still sit in their space, so Count
// drops as soon as the mark is set, before the object is deleted.
std::vector<GameObject*> EnemyWorld::All(const char* name) const
{
    std::vector<GameObject*> found;
    for (Space* space : mList->mSpaces)
        for (GameObject* object : space->mObjects)
            if (object->mName == name && !object->mbPendingDestroy)
                found.push_back(object);
    return found;
}

int EnemyWorld::Count(const char* name) const
{
    return static_cast<int>(All(name).size());
}
