#include "Factory.h"

#include "LogicManager.h"
#include "common/TestComponents.h"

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

    const size_t before = (*LogicManager::GetInstance())->Count();
    std::unique_ptr<IComp> logic(factory.Create("ProbeLogic"));
    EXPECT_EQ((*LogicManager::GetInstance())->Count(), before + 1);
    logic.reset();
    EXPECT_EQ((*LogicManager::GetInstance())->Count(), before);
}

TEST(Factory, FirstCreatorOfANameStaysAndMisregisteredTypesAreRefused)
{
    Factory& factory = TestFactory();
    factory.AddCreator("ValueComp", new TCreator<OtherComp>());
    std::unique_ptr<IComp> made(factory.Create("ValueComp"));
    EXPECT_NE(dynamic_cast<ValueComp*>(made.get()), nullptr);

    testing::internal::CaptureStderr();
    factory.Register<Unregistered>();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unregistered"), std::string::npos);
    std::unique_ptr<IComp> other(factory.Create("OtherComp"));
    EXPECT_NE(dynamic_cast<OtherComp*>(other.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Unregistered*>(other.get()), nullptr);
}

TEST(Factory, RegistrationHookRunsOnRegisterAll)
{
    static int runs = 0;
    Factory::SetComponentRegistration(
        [](Factory& f)
        {
            ++runs;
            f.Register<ThirdComp>();
        });
    (*Factory::GetInstance())->RegisterAllComponents();
    Factory::SetComponentRegistration(nullptr);
    EXPECT_EQ(runs, 1);
    std::unique_ptr<IComp> made((*Factory::GetInstance())->Create("ThirdComp"));
    EXPECT_NE(made, nullptr);
}
