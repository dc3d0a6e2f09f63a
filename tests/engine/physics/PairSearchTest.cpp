// The pair search must not change what the collision pass does: the same contacts in the same order, and
// the same velocities and positions bit for bit, as the plain loop over every pair. Two copies of one
// crowded random scene run side by side for several frames, one through CollisionSystem, the other through
// the plain loop written out below.

#include "EventHub.h"
#include "GameObject.h"
#include "Singleton.h"
#include "common/TestComponents.h"
#include "level/space/Space.h"
#include "physics/BoxCollider.h"
#include "physics/CollisionSystem.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace
{
Space* gSearched = nullptr;
Space* gPlain = nullptr;

// Who heard whom: the receiving object's creation number and the other collider's object's.
using Heard = std::pair<int, int>;

// The pass as the collision system is specified, every pair tested: each dynamic collider against every
// other dynamic one, then against every static one, in list order; then the deliveries in event order.
void PlainPass(Space& space, std::vector<std::pair<GameObject*, BoxCollider*>>& heard)
{
    CollisionSystem::CellVectors cells;
    CollisionSystem::GatherColliderCells(space, {-2500.0f, 0.0f}, {0.0f, -2500.0f}, cells);
    std::vector<BoxCollider*> dynamic;
    std::vector<BoxCollider*> statics;
    for (const std::vector<IComp*>* cell : cells)
        for (IComp* component : *cell)
        {
            auto* collider = static_cast<BoxCollider*>(component);
            (collider->mListKind == 1 ? statics : dynamic).push_back(collider);
        }
    std::vector<std::pair<BoxCollider*, BoxCollider*>> events;
    for (size_t i = 0; i < dynamic.size(); ++i)
    {
        BoxCollider& a = *dynamic[i];
        for (size_t j = 0; j < dynamic.size(); ++j)
        {
            BoxCollider& b = *dynamic[j];
            const ShapeTest test = SelectTest(a.mCollisionShape, b.mCollisionShape);
            Contact contact{};
            if (j == i || test == nullptr || !test(a.GetShape(), b.GetShape(), &contact))
                continue;
            events.emplace_back(&a, &b);
            if (a.ghost || b.ghost || a.mRigidBody == nullptr || b.mRigidBody == nullptr)
                continue;
            CollisionSystem::ApplyImpulse(*a.mRigidBody, *b.mRigidBody, contact);
            CollisionSystem::SeparateBodies(*a.mRigidBody, *b.mRigidBody, contact);
        }
        for (BoxCollider* other : statics)
        {
            const ShapeTest test = SelectTest(a.mCollisionShape, other->mCollisionShape);
            Contact contact{};
            if (test == nullptr || !test(a.GetShape(), other->GetShape(), &contact))
                continue;
            events.emplace_back(&a, other);
            if (a.ghost || other->ghost)
                continue;
            if (a.mRigidBody != nullptr)
            {
                Vec2& v = a.mRigidBody->mVelocity;
                const float along = contact.mNormal.Dot(v);
                if (along >= 0.0f)
                    v -= contact.mNormal * (CollisionSystem::kBounce * along);
            }
            CollisionSystem::PushOut(a, contact);
        }
    }
    for (const auto& [a, b] : events)
        if (a->mOwner != nullptr && b->mOwner != nullptr)
        {
            heard.emplace_back(a->mOwner, b);
            heard.emplace_back(b->mOwner, a);
        }
}

struct Shape
{
    Vec2 mPosition;
    Vec2 mOffset;
    Vec2 mSize;
    float mRotation;
    int mCode;
    bool mbGhost;
    bool mbBody;
    bool mbStaticBody;
    Vec2 mVelocity;
};

class PairSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gSearched = new Space("Searched");
        gPlain = new Space("Plain");
        SetLevelSpaceLookup([](const std::string& name)
                            { return name == "Searched" ? gSearched
                                     : name == "Plain"  ? gPlain
                                                        : nullptr; });
        (*CollisionSystem::GetInstance())->Initialize();
    }
    void TearDown() override
    {
        mSearched.clear();
        mPlain.clear();
        EventHub::Get().Clear();
        SetLevelSpaceLookup(nullptr);
        delete gSearched;
        delete gPlain;
        gSearched = gPlain = nullptr;
        DestroySingleton<CollisionSystem>();
        DestroySingleton<PhysicsSystem>();
    }

    GameObject& Make(const Shape& shape, const char* space)
    {
        auto object = std::make_unique<GameObject>();
        object->mSceneSpace = space;
        object->mPosition = shape.mPosition;
        object->mRotation = shape.mRotation;
        auto* collider = static_cast<BoxCollider*>(object->AttachComponent(new BoxCollider()));
        collider->mCollSize = shape.mSize;
        collider->mOffset = shape.mOffset;
        collider->mCollisionShape = shape.mCode;
        collider->ghost = shape.mbGhost;
        if (shape.mbBody)
        {
            auto* body = static_cast<RigidBody*>(object->AttachComponent(new RigidBody()));
            body->mColliderState =
                static_cast<int>(shape.mbStaticBody ? ColliderState::Static : ColliderState::Dynamic);
        }
        FindLevelSpace(space)->AddToGrid(object.get(), Space::CellOf(object->mPosition));
        object->Initialize();
        if (RigidBody* body = object->GetComponent<RigidBody>())
        {
            body->mVelocity = shape.mVelocity;
            if (body->mInvMass != 0.0f)
                body->mInvMass = 0.5f + std::fmod(std::abs(shape.mVelocity.x), 1.5f);
        }
        std::vector<std::unique_ptr<GameObject>>& list = space == std::string("Plain") ? mPlain : mSearched;
        list.push_back(std::move(object));
        return *list.back();
    }

    // The same scene in both spaces; the searched copy's objects record what they hear.
    void MakeScene(const std::vector<Shape>& shapes)
    {
        for (const Shape& shape : shapes)
        {
            Make(shape, "Plain");
            GameObject& object = Make(shape, "Searched");
            auto* probe = static_cast<ProbeLogic*>(object.AttachComponent(new ProbeLogic()));
            probe->SubscribeToCollisions();
            const int receiver = static_cast<int>(mSearched.size()) - 1;
            probe->mOnCollision = [this, receiver](ProbeLogic* self)
            { mHeard.emplace_back(receiver, mNumbers.at(self->mCollisions.back())); };
        }
        for (size_t i = 0; i < shapes.size(); ++i)
        {
            const auto number = [](GameObject& object, size_t i, std::map<const BoxCollider*, int>& numbers)
            {
                int k = 0;
                for (IComp* component : object.mComponents)
                    if (auto* collider = dynamic_cast<BoxCollider*>(component))
                        numbers[collider] = static_cast<int>(i) * 4 + k++;
            };
            number(*mSearched[i], i, mNumbers);
            number(*mPlain[i], i, mNumbers);
            mObjectNumbers[mPlain[i].get()] = static_cast<int>(i);
        }
    }

    // Runs the frames: physics step, then both passes; every frame both copies must agree exactly.
    // Returns the contacts heard in the searched copy.
    size_t RunAndCompare(int frames)
    {
        size_t contacts = 0;
        CollisionSystem& system = **CollisionSystem::GetInstance();
        for (int frame = 0; frame < frames; ++frame)
        {
            (*PhysicsSystem::GetInstance())->Update();
            mHeard.clear();
            CollisionSystem::ColliderCells cells;
            CollisionSystem::GatherColliderCells(*gSearched, {-2500.0f, 0.0f}, {0.0f, -2500.0f},
                                                 cells[gSearched]);
            system.Collide(cells);
            std::vector<std::pair<GameObject*, BoxCollider*>> plainHeard;
            PlainPass(*gPlain, plainHeard);
            std::vector<Heard> expected;
            for (const auto& [receiver, other] : plainHeard)
                expected.emplace_back(mObjectNumbers.at(receiver), mNumbers.at(other));
            EXPECT_EQ(mHeard, expected) << "frame " << frame;
            contacts += mHeard.size() / 2;
            for (size_t i = 0; i < mSearched.size(); ++i)
            {
                GameObject& searched = *mSearched[i];
                GameObject& plain = *mPlain[i];
                // Bit for bit, NaN included.
                EXPECT_EQ(std::memcmp(&searched.mPosition, &plain.mPosition, sizeof(Vec2)), 0)
                    << "frame " << frame << " object " << i;
                if (RigidBody* body = searched.GetComponent<RigidBody>())
                {
                    EXPECT_EQ(std::memcmp(&body->mVelocity, &plain.GetComponent<RigidBody>()->mVelocity,
                                          sizeof(Vec2)),
                              0)
                        << "frame " << frame << " object " << i;
                }
            }
            if (HasFailure())
                break;
        }
        return contacts;
    }

    // The same change to an object of both copies, as gameplay or the editor might make between frames.
    template <typename Change> void Edit(size_t index, Change change)
    {
        change(*mSearched[index]);
        change(*mPlain[index]);
    }

    std::vector<std::unique_ptr<GameObject>> mSearched;
    std::vector<std::unique_ptr<GameObject>> mPlain;
    std::map<const BoxCollider*, int> mNumbers;
    std::map<const GameObject*, int> mObjectNumbers;
    std::vector<Heard> mHeard;
};

// A crowd across four cells: every shape, turned and not, touching and overlapping, ghosts, bodies that
// cannot move, a few colliders larger than the search's cells, sizes of zero.
std::vector<Shape> Crowd(unsigned seed, int count)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> position(-700.0f, 700.0f);
    std::uniform_real_distribution<float> size(5.0f, 90.0f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::uniform_real_distribution<float> speed(-300.0f, 300.0f);
    std::uniform_int_distribution<int> code(1, 4);
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<Shape> shapes;
    for (int i = 0; i < count; ++i)
    {
        Shape shape{};
        shape.mPosition = {position(rng), position(rng)};
        shape.mSize = {size(rng), size(rng)};
        shape.mRotation = percent(rng) < 30 ? 0.0f : angle(rng);
        shape.mCode = code(rng);
        shape.mbGhost = percent(rng) < 10;
        shape.mbBody = percent(rng) < 55;
        shape.mbStaticBody = shape.mbBody && percent(rng) < 8;
        shape.mVelocity = {speed(rng), speed(rng)};
        const int kind = percent(rng);
        if (kind < 2)
            shape.mSize = shape.mSize * 15.0f;
        else if (kind < 4)
            shape.mSize = {0.0f, 0.0f};
        // Exactly touching neighbours, which the box test counts as a hit.
        if (i > 0 && percent(rng) < 5)
        {
            shape.mPosition = shapes.back().mPosition + Vec2{shapes.back().mSize.x, 0.0f};
            shape.mSize = shapes.back().mSize;
            shape.mRotation = 0.0f;
            shape.mCode = static_cast<int>(CollisionShape::AABB);
        }
        shapes.push_back(shape);
    }
    return shapes;
}

// The indices of the crowd's static colliders and of its bodies.
std::pair<std::vector<size_t>, std::vector<size_t>> KindsOf(const std::vector<Shape>& shapes)
{
    std::pair<std::vector<size_t>, std::vector<size_t>> kinds;
    for (size_t i = 0; i < shapes.size(); ++i)
        (shapes[i].mbBody ? kinds.second : kinds.first).push_back(i);
    return kinds;
}

// Moves an object and files it in the cell of its new place.
void Relocate(GameObject& object, const Vec2& to)
{
    object.GetSpace()->RemoveFromGrid(&object);
    object.mPosition = to;
    object.GetSpace()->AddToGrid(&object, Space::CellOf(to));
}
} // namespace

TEST_F(PairSearchTest, CrowdedSceneMatchesThePlainLoopFrameByFrame)
{
    MakeScene(Crowd(11, 900));
    EXPECT_GT(RunAndCompare(12), 3000u) << "the scene should be crowded";
}

// The search keeps what it found from frame to frame while the static colliders stay as they were; every
// kind of change to them between frames is seen in the next pass.
TEST_F(PairSearchTest, ChangesBetweenFramesMatchThePlainLoop)
{
    std::vector<Shape> shapes = Crowd(23, 500);
    MakeScene(shapes);
    RunAndCompare(3);
    const auto [statics, bodies] = KindsOf(shapes);
    ASSERT_GT(statics.size(), 20u);
    // A static one put where a body is, one grown, one turned, one's shape changed, one's offset changed,
    // and one taken out of the grid.
    Edit(statics[0], [&](GameObject& object) { Relocate(object, mPlain[1]->mPosition); });
    Edit(statics[1], [](GameObject& object) { object.GetComponent<BoxCollider>()->mCollSize *= 3.0f; });
    Edit(statics[2], [](GameObject& object) { object.mRotation += 0.7f; });
    Edit(statics[3], [](GameObject& object) { object.GetComponent<BoxCollider>()->mCollisionShape = 2; });
    Edit(statics[4],
         [](GameObject& object) {
             object.GetComponent<BoxCollider>()->mOffset = {40.0f, -30.0f};
         });
    Edit(statics[5], [](GameObject& object) { object.GetSpace()->RemoveFromGrid(&object); });
    RunAndCompare(3);
    // Only ghost flags changed: solid ones become ghosts and ghosts solid.
    for (size_t k = 6; k < statics.size(); ++k)
        Edit(statics[k], [](GameObject& object) { object.GetComponent<BoxCollider>()->ghost ^= true; });
    RunAndCompare(3);
    // A body teleported and others grown in place: their kept candidates no longer cover them.
    Edit(bodies[0], [](GameObject& object) { object.mPosition += Vec2{300.0f, 0.0f}; });
    for (size_t k = 1; k < bodies.size(); k += 4)
        Edit(bodies[k], [](GameObject& object) { object.GetComponent<BoxCollider>()->mCollSize *= 3.0f; });
    RunAndCompare(3);
}

// Passes in which the search has nothing to do (no body in range) while the static colliders change, then
// passes with the bodies back: the static lists and what was found for them still match the plain loop.
TEST_F(PairSearchTest, PassesWithoutABodyInRangeStillSeeChanges)
{
    std::vector<Shape> shapes = Crowd(31, 300);
    MakeScene(shapes);
    RunAndCompare(2);
    const auto [statics, bodies] = KindsOf(shapes);
    ASSERT_GT(statics.size(), 2u);
    for (const size_t b : bodies)
        Edit(b, [&](GameObject& object) { Relocate(object, object.mPosition + Vec2{10000.0f, 0.0f}); });
    Edit(statics[0], [](GameObject& object) { object.GetSpace()->RemoveFromGrid(&object); });
    Edit(statics[1], [](GameObject& object) { object.mRotation += 0.5f; });
    RunAndCompare(2);
    Edit(statics[0],
         [](GameObject& object) { object.GetSpace()->AddToGrid(&object, Space::CellOf(object.mPosition)); });
    Edit(statics[1], [](GameObject& object) { object.mRotation -= 0.5f; });
    for (const size_t b : bodies)
        Edit(b, [&](GameObject& object) { Relocate(object, object.mPosition - Vec2{10000.0f, 0.0f}); });
    const Vec2 onto = mPlain[statics[0]]->mPosition;
    Edit(bodies[0], [&](GameObject& object) { Relocate(object, onto); });
    EXPECT_GT(RunAndCompare(3), 0u);
}

// A static collider gains a body and a body's collider loses its own, both staying in their cells: the
// lists change while the cells hold the same colliders in the same order.
TEST_F(PairSearchTest, ListKindsChangedInPlaceMatchThePlainLoop)
{
    std::vector<Shape> shapes = Crowd(37, 400);
    MakeScene(shapes);
    RunAndCompare(2);
    const auto [statics, bodies] = KindsOf(shapes);
    ASSERT_FALSE(statics.empty());
    ASSERT_FALSE(bodies.empty());
    Edit(statics[0],
         [](GameObject& object)
         {
             object.AttachComponent(new RigidBody())->Initialize();
             object.GetComponent<BoxCollider>()->Initialize();
         });
    Edit(bodies[0], [](GameObject& object) { object.GetComponent<BoxCollider>()->DetachBody(); });
    RunAndCompare(3);
}

// Numbers the search cannot order by place: colliders centred at NaN (a static one and a moving one), one
// infinitely large, one inside out, a turn of NaN, and shape codes no test takes. They are tested (or not)
// exactly as in the plain loop.
TEST_F(PairSearchTest, WildNumbersMatchThePlainLoop)
{
    std::vector<Shape> shapes = Crowd(5, 120);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    shapes[3].mOffset = {nan, 0.0f};
    shapes[3].mbBody = false;
    shapes[5].mOffset = {0.0f, nan};
    shapes[5].mbBody = true;
    shapes[7].mSize = {infinity, 40.0f};
    shapes[7].mbGhost = true;
    shapes[11].mSize = {-60.0f, 50.0f};
    shapes[13].mCode = 0;
    shapes[17].mCode = 9;
    shapes[19].mRotation = nan;
    shapes[19].mCode = static_cast<int>(CollisionShape::OBB);
    MakeScene(shapes);
    RunAndCompare(6);
}
