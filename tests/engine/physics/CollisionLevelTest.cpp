// The collision pass and the physics step as the frame loop runs them, on the current level's spaces.

#include "GameObject.h"
#include "Singleton.h"
#include "common/LevelFixture.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "physics/BoxCollider.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody.h"

namespace
{
// Adds one space to the level's list and drives the collision and physics singletons through their
// Update calls, so that the cameras, and not the test, decide which cells take part.
struct CollisionLevelTest : LevelFixture
{
    void SetUp() override
    {
        LevelFixture::SetUp();
        mSpace = new Space("Main");
        mList->mSpaces.push_back(mSpace);
        (*CollisionSystem::GetInstance())->Initialize();
    }
    void TearDown() override
    {
        delete mList;
        // The base TearDown still runs after this and must not find a pointer to the deleted list.
        mList = nullptr;
        (*SpacePartitioning::GetInstance())->ClearCameras();
        DestroySingleton<CollisionSystem>();
        DestroySingleton<PhysicsSystem>();
        LevelFixture::TearDown();
    }

    // Position, scale and components are all set before Initialize, because that is where a
    // collider of zero size takes the owner's scale and is filed as static or dynamic.
    GameObject* Add(Vec2 at, bool body)
    {
        auto* object = new GameObject();
        object->mPosition = at;
        object->mScale = {100.0f, 100.0f};
        object->AttachComponent(new BoxCollider());
        if (body)
            object->AttachComponent(new RigidBody());
        mSpace->AddObject(object);
        object->Initialize();
        return object;
    }

    Space* mSpace = nullptr;
};
} // namespace

TEST_F(CollisionLevelTest, OnlyCollidersAroundTheCameraTakePart)
{
    (*SpacePartitioning::GetInstance())->CamerasFromJson(nlohmann::json::array({CameraRecord("Main", 0, 0)}));
    GameObject* near = Add({0.0f, 0.0f}, true);
    Add({95.0f, 0.0f}, false);
    GameObject* far = Add({10000.0f, 0.0f}, true);
    Add({10095.0f, 0.0f}, false);

    (*PhysicsSystem::GetInstance())->Update();
    (*CollisionSystem::GetInstance())->Update();
    // Boxes 100 wide with centres 95 apart overlap by 5, so the body is pushed to -5. The far pair
    // overlaps just as much but lies outside the camera's cells, so it stays put.
    EXPECT_NEAR(near->mPosition.x, -5.0f, 1e-4f);
    EXPECT_EQ(far->mPosition.x, 10000.0f);
}

TEST_F(CollisionLevelTest, FallingBodyComesToRestOnTheFloor)
{
    (*SpacePartitioning::GetInstance())->CamerasFromJson(nlohmann::json::array({CameraRecord("Main", 0, 0)}));
    GameObject* box = Add({0.0f, 200.0f}, true);
    box->GetComponent<RigidBody>()->mGravity = {0.0f, -600.0f};
    // The floor's top is at y 50 and the box reaches 50 below its centre, so it rests at y 100.
    Add({0.0f, 0.0f}, false);
    for (int frame = 0; frame < 200; ++frame)
    {
        (*PhysicsSystem::GetInstance())->Update();
        (*CollisionSystem::GetInstance())->Update();
    }
    // It sinks at most one step into the floor before being pushed back.
    EXPECT_NEAR(box->mPosition.y, 100.0f, 1.0f);
    // The contact normal is vertical, so the push must not leak into x.
    EXPECT_EQ(box->mPosition.x, 0.0f);
}
