/*
 * Checks how components are made from a registered name and which category their type carries.
 * TestFactory hands out a shared factory, so registrations made in one test can still be there in
 * another. Names come from a type's own registration, creators are looked up by that name, and the
 * new component belongs to the caller, here held in unique_ptr. The last test follows the same
 * registration into TypeRegistry, which answers questions about base types.
 */
#include "Factory.h"

#include "LogicManager.h"
#include "common/TestComponents.h"
#include "graphics/Shadow.h"
#include "graphics/Sprite.h"

#include <gtest/gtest.h>
#include <memory>

namespace Probe
{
class FloorProbe : public THeaderOnly<FloorProbe, IComp>
{
};
} // namespace Probe

// Forgets its own registration, so it would inherit its base's name.
class Unregistered : public OtherComp
{
};

TEST(Factory, CreatesByExactRegisteredNameOnly)
{
    Factory& factory = TestFactory();
    factory.Register<Probe::FloorProbe>();
    struct Case
    {
        const char* name;
        bool creates;
    };
    // A name has to match in full: case, namespace and trailing blanks count, so "FloorProbe" and
    // "ValueComp " create nothing. The base types IComp and ILogic have no creator either.
    const Case cases[] = {
        {"ValueComp", true},   {"Probe::FloorProbe", true},
        {"FloorProbe", false}, {"valuecomp", false},
        {"", false},           {"IComp", false},
        {"ILogic", false},     {"renderable", false},
        {"ValueComp ", false},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<IComp> made(factory.Create(c.name));
        EXPECT_EQ(made != nullptr, c.creates) << '"' << c.name << '"';
        if (made)
        {
            // Ties the two directions together: the name that created the component is also the
            // name its type reports.
            EXPECT_EQ(made->RegisterType()->mName, c.name);
        }
    }
    EXPECT_EQ(factory.Create(static_cast<const char*>(nullptr)), nullptr);
}

TEST(Factory, EachCreateIsANewComponentAndLogicJoinsTheManager)
{
    Factory& factory = TestFactory();
    std::unique_ptr<IComp> a(factory.Create("ValueComp"));
    std::unique_ptr<IComp> b(factory.Create("ValueComp"));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(a->mId, b->mId);

    // The manager is shared, so the test compares with the count before instead of a fixed number.
    // A logic component joins when it is created and leaves when it is destroyed.
    const size_t before = (*LogicManager::GetInstance())->Count();
    std::unique_ptr<IComp> logic(factory.Create("ProbeLogic"));
    EXPECT_EQ((*LogicManager::GetInstance())->Count(), before + 1);
    logic.reset();
    EXPECT_EQ((*LogicManager::GetInstance())->Count(), before);
}

TEST(Factory, FirstCreatorOfANameStaysAndMisregisteredTypesAreRefused)
{
    Factory& factory = TestFactory();
    // The name is already taken, so this creator is not used; otherwise the next call would return
    // an OtherComp.
    factory.AddCreator("ValueComp", new TCreator<OtherComp>());
    std::unique_ptr<IComp> made(factory.Create("ValueComp"));
    EXPECT_NE(dynamic_cast<ValueComp*>(made.get()), nullptr);

    testing::internal::CaptureStderr();
    // The class would register under the name it inherits, "OtherComp". The factory refuses it
    // with a message on stderr, and "OtherComp" goes on creating the base class.
    factory.Register<Unregistered>();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unregistered"), std::string::npos);
    std::unique_ptr<IComp> other(factory.Create("OtherComp"));
    EXPECT_NE(dynamic_cast<OtherComp*>(other.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Unregistered*>(other.get()), nullptr);
}

TEST(Factory, RegistrationHookRunsOnRegisterAll)
{
    // Static, so that the lambda can count without a capture.
    static int runs = 0;
    Factory::SetComponentRegistration(
        [](Factory& f)
        {
            ++runs;
            f.Register<ThirdComp>();
        });
    (*Factory::GetInstance())->RegisterAllComponents();
    // The hook is static state of the factory. Taking it out keeps later calls of
    // RegisterAllComponents from running this test's lambda.
    Factory::SetComponentRegistration(nullptr);
    EXPECT_EQ(runs, 1);
    std::unique_ptr<IComp> made((*Factory::GetInstance())->Create("ThirdComp"));
    EXPECT_NE(made, nullptr);
}

// A drawable of the game's own, and a logic type registered as a sound one.
class CategoryFace : public TComp<CategoryFace, Sprite>
{
};
class CategoryCue : public TComp<CategoryCue, ILogic>
{
public:
    void Update() override {}
};

TEST(Factory, TypesAreRegisteredWithTheirCategoryAndSubclassesInheritTheirBases)
{
    Factory& factory = TestFactory();
    factory.Register<CategoryFace>();
    // The explicit category wins over the one from the base class: an ILogic type would otherwise
    // count as Logic, as SpeedLogic does below. CategoryFace passes none and gets Drawable from
    // Sprite.
    factory.Register<CategoryCue>(ComponentCategory::Sound);
    EXPECT_EQ(factory.CategoryOf("CategoryFace"), ComponentCategory::Drawable);
    EXPECT_EQ(factory.CategoryOf("CategoryCue"), ComponentCategory::Sound);
    EXPECT_EQ(factory.CategoryOf("NoSuchType"), ComponentCategory::None);
    std::unique_ptr<IComp> face(factory.Create("CategoryFace"));
    std::unique_ptr<IComp> cue(factory.Create("CategoryCue"));
    EXPECT_EQ(face->GetCategory(), ComponentCategory::Drawable);
    EXPECT_EQ(cue->GetCategory(), ComponentCategory::Sound) << "the registered category, not the class's";
    EXPECT_EQ(Shadow().GetCategory(), ComponentCategory::None) << "drawn by its own pass";
    EXPECT_EQ(SpeedLogic().GetCategory(), ComponentCategory::Logic);

    // A type found through the one it is registered under: the game's types reach the engine that way.
    const TypeNode* sprite = TypeRegistry::Find("Sprite");
    // IsA asks whether the first type is the second or derives from it. A type is itself, the
    // reverse direction fails, and a null type is nothing.
    EXPECT_TRUE(TypeRegistry::IsA(face->RegisterType(), sprite));
    EXPECT_TRUE(TypeRegistry::IsA(sprite, sprite));
    EXPECT_FALSE(TypeRegistry::IsA(sprite, face->RegisterType()));
    EXPECT_FALSE(TypeRegistry::IsA(nullptr, sprite));
}
