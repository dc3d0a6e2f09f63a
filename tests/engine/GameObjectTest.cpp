/*
 * Checks game objects through their whole life: saving and loading as JSON, attaching and removing
 * components, cloning, taking over an archetype and moving between grid cells. The fixture
 * provides a space called "Main" and a lookup that finds it by name, and Sample builds the object
 * most tests start from. LogicManager, EventHub and ArchetypeInstances are shared by the process,
 * so tests compare counts before and after or clear what they added. Much of the checking concerns
 * ownership: refused, half-read or removed components must leave no trace in those shared lists.
 */
#include "GameObject.h"

#include "EventHub.h"
#include "GameNames.h"
#include "LogicManager.h"
#include "common/TestComponents.h"
#include "graphics/Sprite.h"
#include "level/space/Space.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using nlohmann::json;

namespace
{
// Tests take this number before and after a step, because the manager is shared and may hold logic
// from elsewhere.
size_t LiveLogic()
{
    return (*LogicManager::GetInstance())->Count();
}

struct GameObjectTest : testing::Test
{
    // Static because the lookup lambda below captures nothing and still has to reach the current
    // space.
    static inline Space* sMain = nullptr;
    void SetUp() override
    {
        TestFactory();
        sMain = new Space("Main");
        SetLevelSpaceLookup([](const std::string& name) { return name == "Main" ? sMain : nullptr; });
    }
    // The lookup goes first, so that it can't hand out the space once it is deleted.
    void TearDown() override
    {
        SetLevelSpaceLookup(nullptr);
        delete sMain;
        sMain = nullptr;
    }

    // An object in "Main" with a ValueComp and a SpeedLogic.
    std::unique_ptr<GameObject> Sample()
    {
        auto object = std::make_unique<GameObject>();
        object->mName = "Tree";
        object->mPosition = {10.5f, -3.0f};
        object->mScale = {2.0f, 4.0f};
        object->mRotation = 0.25f;
        object->mSortingPos = {0.0f, -20.0f};
        object->Tag = 6;
        object->mSceneSpace = "Main";
        // The order of attachment is relied on later: ValueComp is entry 0 of "Components" and
        // SpeedLogic is entry 1.
        static_cast<ValueComp*>(object->AttachComponent(new ValueComp()))->mValue = 3;
        static_cast<SpeedLogic*>(object->AttachComponent(new SpeedLogic()))->mSpeed = 1.5f;
        return object;
    }
};

// nlohmann's json keeps object keys sorted, so this list comes out in byte order, with capitals
// ahead of small letters: "Tag" stands before "mArchetypeName".
std::vector<std::string> Keys(const json& j)
{
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    return keys;
}
} // namespace

TEST_F(GameObjectTest, FullFormRoundTripsWithSortedKeys)
{
    auto object = Sample();
    object->mbArchetypeInstance = true;
    object->mArchetypeName = "Pine";
    json out;
    object->ToJson(out);
    EXPECT_EQ(Keys(out),
              (std::vector<std::string>{"Components", "Tag", "mArchetypeName", "mPosition", "mRotation",
                                        "mScale", "mSceneSpace", "mSortingPos", "name"}));
    EXPECT_EQ(out["Components"][0], json({{"_type", "ValueComp"}, {"mValue", 3}}));
    // The y value is -3.0, a whole number, and must still be written as a float and not as an
    // integer.
    EXPECT_TRUE(out["mPosition"]["y"].is_number_float());

    GameObject read;
    // Goes through text and back, as a saved file would, so the test also covers what printing and
    // parsing do to the values.
    read.FromJson(json::parse(out.dump(4)));
    EXPECT_EQ(read.mSpace, sMain);
    EXPECT_TRUE(read.mbArchetypeInstance);
    json again;
    read.ToJson(again);
    // Comparing the second output with the first covers the written fields at once, including
    // those not checked by name.
    EXPECT_EQ(again, out);

    // Without components or archetype, neither key is written; reading it clears an old instance flag.
    GameObject bare;
    json bareOut;
    bare.ToJson(bareOut);
    EXPECT_FALSE(bareOut.contains("Components"));
    EXPECT_FALSE(bareOut.contains("mArchetypeName"));
    read.FromJson(bareOut);
    EXPECT_FALSE(read.mbArchetypeInstance);
}

// The instance form carries name, Tag, position, sorting position and space name. Rotation, scale
// and components of the target have to stay as they were, because the record doesn't hold them.
TEST_F(GameObjectTest, InstanceFormTouchesOnlyItsFields)
{
    auto object = Sample();
    json out;
    object->ToJsonInstance(out);
    EXPECT_EQ(Keys(out),
              (std::vector<std::string>{"Tag", "mPosition", "mSceneSpace", "mSortingPos", "name"}));

    GameObject target;
    target.mRotation = 9.0f;
    target.mScale = {7.0f, 7.0f};
    target.AttachComponent(new OtherComp());
    target.FromJsonInstance(out);
    EXPECT_EQ(target.mPosition, object->mPosition);
    EXPECT_EQ(target.mName, "Tree");
    EXPECT_EQ(target.Tag, 6);
    EXPECT_EQ(target.mSceneSpace, "Main");
    // The name of the space is copied but the space is not looked up, unlike in FromJson, so the
    // pointer stays null.
    EXPECT_EQ(target.mSpace, nullptr);
    EXPECT_EQ(target.mRotation, 9.0f);
    EXPECT_EQ(target.mScale, Vec2(7.0f, 7.0f));
    EXPECT_EQ(target.mComponents.size(), 1u);
}

TEST_F(GameObjectTest, BadRecordsRaiseTypeErrorsAndLeaveNothingBehind)
{
    json good;
    Sample()->ToJson(good);
    // Taken after the temporary Sample is gone, so its own SpeedLogic is not in the number.
    const size_t logicBefore = LiveLogic();

    struct Case
    {
        const char* what;
        // Damages one spot in a fresh copy of the good record, so a case can't be influenced by
        // the one before it.
        std::function<void(json&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"string coordinate", [](json& j) { j["mPosition"]["x"] = "1"; },
         "type must be number, but is string"},
        {"missing tag", [](json& j) { j.erase("Tag"); }, "type must be number, but is null"},
        {"name not a string", [](json& j) { j["name"] = 3; }, "type must be string, but is number"},
        {"component field", [](json& j) { j["Components"][1]["mSpeed"] = json::array(); },
         "type must be number, but is array"},
        {"component type", [](json& j) { j["Components"][0]["_type"] = 5; },
         "type must be string, but is number"},
    };
    for (const Case& c : cases)
    {
        json bad = good;
        c.spoil(bad);
        // Declared outside the try block, so it outlives the exception and is destroyed at the end
        // of the round with whatever it had read by then.
        GameObject object;
        try
        {
            object.FromJson(bad);
            ADD_FAILURE() << c.what << ": no error";
        }
        catch (const json::type_error& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
    EXPECT_EQ(LiveLogic(), logicBefore) << "a half-read logic component must not stay in the update list";

    // A file reader reports the record with its path and goes on with the next one.
    json document = json::array({good, good, good});
    document[1]["mRotation"] = "fast";
    std::vector<std::unique_ptr<GameObject>> objects;
    testing::internal::CaptureStderr();
    for (const json& record : document)
    {
        auto object = std::make_unique<GameObject>();
        // ReadRecord returns false when the reading throws, and the half-read object is dropped
        // with its unique_ptr. Of three records the middle one is bad, so two remain.
        if (ReadRecord("../Resources/Archetypes/Tree.json", [&]() { object->FromJson(record); }))
            objects.push_back(std::move(object));
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(objects.size(), 2u);
    EXPECT_NE(err.find("../Resources/Archetypes/Tree.json: "), std::string::npos) << err;
    EXPECT_NE(err.find("type must be number, but is string"), std::string::npos) << err;
}

TEST_F(GameObjectTest, UnknownAndDuplicateComponentsAreDropped)
{
    json in;
    Sample()->ToJson(in);
    in["Components"].push_back({{"_type", "Nope"}});
    // A second SpeedLogic with another speed. The 1.5 from Sample has to survive, which shows that
    // the duplicate neither replaces nor overwrites the first.
    in["Components"].push_back({{"_type", "SpeedLogic"}, {"mSpeed", 9}});
    const size_t logicBefore = LiveLogic();

    GameObject object;
    testing::internal::CaptureStderr();
    object.FromJson(in);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Could not create component: Nope\n"),
              std::string::npos);
    ASSERT_EQ(object.mComponents.size(), 2u);
    EXPECT_EQ(object.GetComponent<SpeedLogic>()->mSpeed, 1.5f) << "the first of a type stays";
    EXPECT_EQ(LiveLogic(), logicBefore + 1) << "the refused duplicate was deleted";
    EXPECT_EQ(object.GetComponent<ValueComp>()->mInitialized, 0) << "reading initialises nothing";
}

TEST_F(GameObjectTest, RefusedDuplicateIsDeletedWithoutTouchingTheOwner)
{
    GameObject object;
    auto* logic = static_cast<ProbeLogic*>(object.AddComponent(new ProbeLogic()));
    logic->SubscribeToCollisions();
    const size_t logicBefore = LiveLogic();

    // The object deletes a component it refuses and returns null, so a caller must not use or
    // delete that pointer afterwards. Both ways of adding behave the same, and a null component is
    // refused too.
    EXPECT_EQ(object.AddComponent(new ProbeLogic()), nullptr);
    EXPECT_EQ(object.AttachComponent(new ProbeLogic()), nullptr);
    EXPECT_EQ(object.AddComponent(nullptr), nullptr);
    EXPECT_EQ(LiveLogic(), logicBefore);
    EXPECT_EQ(object.mComponents.size(), 1u);
    // Shutting down a logic component normally erases the listeners of its owner's id. The refused
    // one never belonged to the object, so the first component's subscription has to remain.
    EXPECT_EQ(EventHub::Get().ListenerMap[static_cast<unsigned>(object.mId)].size(), 1u)
        << "deleting the refused one must not unsubscribe the owner";
    EventHub::Get().Clear();
}

TEST_F(GameObjectTest, CloneIsInitialisedRenamedAndSkipsTypesWithoutCopy)
{
    auto object = Sample();
    // This third component can't be copied. The clone leaves it out and ends with two components
    // instead of failing as a whole.
    object->AttachComponent(new NoCopyComp());
    const size_t logicBefore = LiveLogic();

    std::unique_ptr<GameObject> clone(object->Clone());
    EXPECT_EQ(clone->mName, "Tree(Clone)");
    EXPECT_GT(clone->mId, object->mId);
    EXPECT_EQ(clone->mId, IBase::sIdCounter) << "a fresh id, the last one taken";
    ASSERT_EQ(clone->mComponents.size(), 2u);
    EXPECT_EQ(clone->GetComponent<NoCopyComp>(), nullptr);
    auto* value = clone->GetComponent<ValueComp>();
    EXPECT_EQ(value->mOwner, clone.get());
    EXPECT_EQ(value->mValue, 3);
    EXPECT_EQ(value->mInitialized, 1);
    // The clone holds a SpeedLogic of its own, yet the count doesn't move. Logic from a clone is
    // therefore not in the manager's list merely because it was cloned.
    EXPECT_EQ(LiveLogic(), logicBefore) << "cloned logic does not join the manager";

    std::unique_ptr<GameObject> raw(object->CloneUninitialized());
    // CloneUninitialized copies the components but doesn't initialise them, while Clone did so
    // exactly once above.
    EXPECT_EQ(raw->GetComponent<ValueComp>()->mInitialized, 0);
    EXPECT_NE(raw->mId, clone->mId);
}

TEST_F(GameObjectTest, ApplyArchetypeWithFewerMoreAndEqualComponentCounts)
{
    // Builds an object from numbers: 0 is ValueComp, 1 OtherComp, 2 ThirdComp and 3 FourthComp.
    auto make = [](std::initializer_list<int> kinds)
    {
        auto object = std::make_unique<GameObject>();
        for (int kind : kinds)
        {
            // The casts are needed because the branches of a conditional expression must share one
            // type, and pointers to sibling classes have none by themselves.
            IComp* c = kind == 0   ? static_cast<IComp*>(new ValueComp())
                       : kind == 1 ? static_cast<IComp*>(new OtherComp())
                       : kind == 2 ? static_cast<IComp*>(new ThirdComp())
                                   : static_cast<IComp*>(new FourthComp());
            object->AttachComponent(c);
        }
        return object;
    };
    struct Case
    {
        const char* what;
        std::initializer_list<int> own, archetype;
        size_t expected;
    };
    // The number of components decides what happens. With four against two, the types missing from
    // the archetype go; with one against three, the missing ones are added. With equal counts the
    // list stays as it is even if the types differ, so {0, 1} does not become {2, 3}.
    const Case cases[] = {
        {"fewer: two missing are removed", {0, 1, 2, 3}, {0, 2}, 2},
        {"more: the missing are added", {0}, {0, 1, 2}, 3},
        {"equal counts of other types: nothing changes", {0, 1}, {2, 3}, 2},
    };
    for (const Case& c : cases)
    {
        auto object = make(c.own);
        auto archetype = make(c.archetype);
        // Different positions on the two sides show that ApplyArchetype takes scale and rotation
        // but leaves the object where it stands.
        object->mPosition = {5.0f, 5.0f};
        archetype->mPosition = {100.0f, 100.0f};
        archetype->mScale = {3.0f, 3.0f};
        archetype->mRotation = 1.0f;
        if (auto* value = archetype->GetComponent<ValueComp>())
            value->mValue = 42;
        object->ApplyArchetype(*archetype);
        EXPECT_EQ(object->mComponents.size(), c.expected) << c.what;
        EXPECT_EQ(object->mScale, Vec2(3.0f, 3.0f)) << c.what;
        EXPECT_EQ(object->mRotation, 1.0f) << c.what;
        EXPECT_EQ(object->mPosition, Vec2(5.0f, 5.0f)) << c.what;
        // Applies to the first two cases, where both sides have a ValueComp: 42 must arrive
        // whether the component was there before or was added as a clone.
        if (archetype->GetComponent<ValueComp>() && object->GetComponent<ValueComp>())
        {
            EXPECT_EQ(object->GetComponent<ValueComp>()->mValue, 42) << c.what;
        }
        // Added clones must point at their new object and not at the archetype they were copied
        // from.
        for (IComp* own : object->mComponents)
            EXPECT_EQ(own->mOwner, object.get()) << c.what;
    }

    // Added clones are initialised once; CopyFrom also takes the position.
    auto object = make({1});
    auto archetype = make({0, 1});
    object->CopyFrom(*archetype);
    EXPECT_EQ(object->GetComponent<ValueComp>()->mInitialized, 1);
    EXPECT_EQ(object->mPosition, archetype->mPosition);
}

TEST_F(GameObjectTest, MoveAcrossACellRefilesTheObjectAndItsComponents)
{
    auto object = Sample();
    object->mPosition = {2499.0f, 0.0f};
    // Cells are 2500 wide and named by their lower corner, so x = 2499 belongs to the cell at 0.
    // The object is filed by hand here, so that Move has an entry to take along.
    sMain->AddToGrid(object.get(), Space::CellOf(object->mPosition));
    Vec2 cell;
    object->GetCell(cell);
    EXPECT_EQ(cell, Vec2(0.0f, 0.0f));
    const std::string valueKey = RawTypeName<ValueComp>();

    object->Move({0.5f, 0.0f}, 1.0f);
    EXPECT_EQ(sMain->mCells.size(), 1u) << "moving within a cell touches no list";

    // Adds direction times distance: 2499.5 + 1 * 2 = 2501.5, which lies past the border at 2500
    // and moves the object into the next cell.
    object->Move({1.0f, 0.0f}, 2.0f);
    EXPECT_EQ(object->mPosition, Vec2(2501.5f, 0.0f));
    const GridCell& left = sMain->mCells.at(Vec2(0.0f, 0.0f));
    const GridCell& right = sMain->mCells.at(Vec2(2500.0f, 0.0f));
    // The old cell stays in the map with empty lists, so a cell being present doesn't mean that
    // something is in it.
    EXPECT_TRUE(left.mObjects.empty());
    EXPECT_TRUE(left.mComponents.empty()) << "emptied per-type lists are erased";
    EXPECT_EQ(right.mObjects, std::vector<GameObject*>{object.get()});
    EXPECT_EQ(right.mComponents.at(valueKey), std::vector<IComp*>{object->GetComponent<ValueComp>()});
    // One list for ValueComp and one for SpeedLogic: components are filed under their type's name
    // alongside the object.
    EXPECT_EQ(right.mComponents.size(), 2u);

    // UpdateCell within the cell changes nothing; across cells it copies the position and re-files.
    object->UpdateCell(object->mPosition, {4000.0f, 10.0f});
    // x = 4000 is still in the cell from 2500 to 5000, so the new position was ignored.
    EXPECT_EQ(object->mPosition, Vec2(2501.5f, 0.0f));
    // Cells round down and not towards zero: x = -1 belongs to the cell at -2500, while y = 2499.5
    // stays in the row at 0.
    object->UpdateCell(object->mPosition, {-1.0f, 2499.5f});
    EXPECT_EQ(object->mPosition, Vec2(-1.0f, 2499.5f));
    EXPECT_EQ(sMain->mCells.at(Vec2(-2500.0f, 0.0f)).mObjects.size(), 1u);
    EXPECT_TRUE(sMain->mCells.at(Vec2(2500.0f, 0.0f)).mObjects.empty());

    // A removed component leaves its cell with it.
    object->RemoveComponent(object->GetComponent<ValueComp>());
    EXPECT_EQ(sMain->mCells.at(Vec2(-2500.0f, 0.0f)).mComponents.count(valueKey), 0u);
    // The cells hold plain pointers to the object, which dies at the end of this test, before
    // TearDown deletes the space.
    sMain->mCells.clear();
}

// Moves that end a unit in the last place short of a cell border, on it, or a hair past it, near zero, on
// the negative side and far out, leave the object filed exactly where Space::CellOf puts it.
TEST_F(GameObjectTest, MovesAtCellBordersFileTheObjectWhereCellOfSays)
{
    // The last border is 10,000,000, where neighbouring floats are a whole 1 apart, so adding 0.25
    // there rounds back to the border itself.
    const std::vector<float> borders = {0.0f, 2500.0f, -2500.0f, 5000.0f, -7500.0f, 2500.0f * 4000.0f};
    for (const float border : borders)
        for (const int axis : {0, 1})
        {
            // Starts 3 below the border on the tested axis. The other coordinate stays at 10, so
            // just one axis can change the cell.
            auto object = Sample();
            object->mPosition = axis == 0 ? Vec2(border - 3.0f, 10.0f) : Vec2(10.0f, border - 3.0f);
            sMain->AddToGrid(object.get(), Space::CellOf(object->mPosition));
            // A reference, so the step computed below starts from where the last move really
            // ended.
            float& along = axis == 0 ? object->mPosition.x : object->mPosition.y;
            const std::vector<float> targets = {
                std::nextafter(border, -1e30f), border,        std::nextafter(border, 1e30f),
                std::nextafter(border, -1e30f), border - 1.0f, border + 0.25f};
            for (const float target : targets)
            {
                const Vec2 step = axis == 0 ? Vec2(target - along, 0.0f) : Vec2(0.0f, target - along);
                object->Move(step, 1.0f);
                // The cell is worked out from the position reached and not from the target, since
                // rounding can make them differ. From -3 towards the float just below 0 the step
                // rounds to 3, and the object lands on 0 itself.
                const auto cell = sMain->mCells.find(Space::CellOf(object->mPosition));
                ASSERT_NE(cell, sMain->mCells.end()) << border << " " << target;
                // Exactly one entry: zero would mean the object was filed elsewhere, two that it
                // was filed again without being taken out.
                EXPECT_EQ(
                    std::count(cell->second.mObjects.begin(), cell->second.mObjects.end(), object.get()), 1)
                    << "border " << border << ", axis " << axis << ", at " << target;
            }
            // The object is destroyed at the end of this round, so its pointer has to leave the
            // grid first.
            sMain->RemoveFromGrid(object.get());
        }
}

TEST_F(GameObjectTest, SavingAFernMakesItAnInstanceListedOnce)
{
    GameObject fern;
    // The texture alone marks the object as a fern; the test sets neither the archetype name nor
    // the flag.
    static_cast<Sprite*>(fern.AttachComponent(new Sprite()))->SetTexture(GameNames::kFernTexture);
    json first;
    fern.ToJson(first);
    EXPECT_FALSE(first.contains("mArchetypeName")) << "the call that converts writes the old form";
    EXPECT_TRUE(fern.mbArchetypeInstance);
    EXPECT_EQ(fern.mArchetypeName, "Helecho");
    // The first save changed the object after its output was settled, so it takes a second save
    // for the archetype name to appear.
    json second;
    fern.ToJson(second);
    EXPECT_EQ(second["mArchetypeName"], "Helecho");
    // Two saves leave a single handle in the list.
    EXPECT_EQ(ArchetypeInstances["Helecho"], std::vector<ObjectHandle>{fern.GetHandle()})
        << "every save lists the instance again";
    // The list is global and would otherwise keep a handle to an object that is about to be
    // destroyed.
    ArchetypeInstances.clear();
}
