/*
 * Checks how the manager runs logic components while its list changes. A ProbeLogic joins the list
 * when constructed and leaves it when destroyed, so the tests steer the manager by creating and
 * deleting probes, also from inside a pass through the mOnUpdate callback. The manager is a
 * singleton shared by all tests here, so each test must leave it empty.
 */
#include "LogicManager.h"

#include "common/TestComponents.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{
// GetInstance yields a pointer to the instance pointer, hence the double dereference.
LogicManager& Manager()
{
    return **LogicManager::GetInstance();
}

struct LogicManagerTest : testing::Test
{
    // A failed ASSERT in SetUp keeps the test body from running, so leftover components cannot
    // distort its counts.
    void SetUp() override { ASSERT_EQ(Manager().Count(), 0u) << "a previous test leaked logic components"; }
};
} // namespace

TEST_F(LogicManagerTest, UpdatesEnabledInConstructionOrderAndShutsDownInReverse)
{
    std::vector<int> order;
    ProbeLogic a, b, c;
    a.mOnUpdate = [&](ProbeLogic*) { order.push_back(1); };
    b.mOnUpdate = [&](ProbeLogic*) { order.push_back(2); };
    c.mOnUpdate = [&](ProbeLogic*) { order.push_back(3); };
    // A disabled component is skipped but stays listed, so enabling it again is enough for the
    // next pass to reach it.
    b.SetEnabled(false);
    Manager().Update();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    b.SetEnabled(true);
    Manager().Update();
    EXPECT_EQ(b.mUpdates, 1);

    std::vector<ProbeLogic*> shut;
    testing::internal::CaptureStderr();
    for (ProbeLogic* p : {&a, &b, &c})
        p->mOnUpdate = nullptr;
    Manager().Shutdown();
    // Capturing ends before the checks, so that their own failure output is not swallowed.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(a.mShutdowns + b.mShutdowns + c.mShutdowns, 3);
    EXPECT_EQ(Manager().Count(), 0u);
    // The logged count is 0, so it is taken after the list has been emptied.
    EXPECT_NE(err.find("Logic Component Count on manager shutdown: 0\n"), std::string::npos);

    // Shut-down components are forgotten: destroying them later finds nothing, and no update reaches them.
    Manager().Update();
    // Two updates come from the passes before Shutdown; the third pass adds none.
    EXPECT_EQ(a.mUpdates, 2);
}

TEST_F(LogicManagerTest, ComponentBuiltDuringThePassRunsInIt)
{
    std::unique_ptr<ProbeLogic> spawned;
    ProbeLogic spawner;
    spawner.mOnUpdate = [&](ProbeLogic*)
    {
        // The guard builds a single component, which joins behind the spawner; the running pass
        // must therefore also visit entries added after it began.
        if (!spawned)
            spawned = std::make_unique<ProbeLogic>();
    };
    Manager().Update();
    ASSERT_TRUE(spawned);
    EXPECT_EQ(spawned->mUpdates, 1);
}

TEST_F(LogicManagerTest, DestroyedDuringThePassIsSkippedAndSwept)
{
    // One component deletes itself inside its own Update, another deletes a later one; the pass goes on.
    auto* self = new ProbeLogic();
    ProbeLogic killer;
    auto* victim = new ProbeLogic();
    ProbeLogic last;
    // The delete must be the last action, because it also destroys the callback that is running.
    self->mOnUpdate = [](ProbeLogic* me) { delete me; };
    killer.mOnUpdate = [&](ProbeLogic*)
    {
        delete victim;
        // Cleared so that the second pass deletes a null pointer, which does nothing.
        victim = nullptr;
    };
    Manager().Update();
    EXPECT_EQ(last.mUpdates, 1);
    // Four probes were listed and two died during the pass, leaving killer and last.
    EXPECT_EQ(Manager().Count(), 2u);
    Manager().Update();
    EXPECT_EQ(last.mUpdates, 2);
}

TEST_F(LogicManagerTest, NewComponentInAFreedSlotIsNotTakenForTheDestroyedOne)
{
    // Destroy one and build another in the same pass: the allocator may hand out the same address.
    auto* doomed = new ProbeLogic();
    std::unique_ptr<ProbeLogic> replacement;
    ProbeLogic driver;
    driver.mOnUpdate = [&](ProbeLogic*)
    {
        if (doomed == nullptr)
            return;
        delete doomed;
        doomed = nullptr;
        replacement = std::make_unique<ProbeLogic>();
    };
    Manager().Update();
    ASSERT_TRUE(replacement);
    EXPECT_TRUE(Manager().Contains(replacement.get()));
    Manager().Update();
    // One update comes from the pass that built it and one from the next. If entries were told
    // apart by address alone, a reused address could make it look destroyed.
    EXPECT_EQ(replacement->mUpdates, 2);

    // Outside a pass the same sequence leaves the newcomer listed too.
    auto* gone = new ProbeLogic();
    delete gone;
    ProbeLogic newcomer;
    Manager().Update();
    EXPECT_EQ(newcomer.mUpdates, 1);
}

TEST_F(LogicManagerTest, CloneIsNeverUpdated)
{
    ProbeLogic original;
    std::unique_ptr<IComp> copy(original.Clone());
    // Only the original is listed: a clone does not join the manager, although it is a full
    // ProbeLogic.
    EXPECT_EQ(Manager().Count(), 1u);
    Manager().Update();
    EXPECT_EQ(original.mUpdates, 1);
    EXPECT_EQ(static_cast<ProbeLogic*>(copy.get())->mUpdates, 0);
}
