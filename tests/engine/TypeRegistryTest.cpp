/*
 * Checks type names as text, the tree that the registry builds from such names, and the ids and
 * defaults of the base object types. The registry is reached through static calls, so made-up
 * Probe names keep its test entries apart from those of real types.
 */
#include "TypeRegistry.h"
#include "IBase.h"
#include "ISystem.h"

#include <gtest/gtest.h>

namespace Grid
{
class FloorGridProbe
{
};
} // namespace Grid
// The name itself begins with Struct, which isn't the lower-case key and must stay.
struct StructProbe
{
};
template <typename T> class Holder
{
};

TEST(TypeName, QualifiedWithoutClassKeys)
{
    EXPECT_EQ(TypeName<Grid::FloorGridProbe>(), "Grid::FloorGridProbe");
    EXPECT_EQ(TypeName<StructProbe>(), "StructProbe");
    EXPECT_EQ(TypeName<IBase>(), "IBase");
}

TEST(TypeName, EveryClassKeyIsRemoved)
{
    EXPECT_EQ(StripClassKeys("class Holder<class A, struct B>"), "Holder<A, B>");
}

TEST(TypeRegistry, BaseCreatedFirstKeepsNullParent)
{
    // Naming an unknown parent creates a node for it, with no parent of its own.
    TypeNode* comp = TypeRegistry::Register("ProbeCameraComp", "ProbeIComp");
    TypeNode* base = TypeRegistry::Find("ProbeIComp");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->mParent, nullptr);
    EXPECT_EQ(comp->mParent, base);
    ASSERT_EQ(base->mChildren.size(), 1u);

    // Only the downward link is added: ProbeIBase lists the child, whose own parent stays null.
    TypeRegistry::Register("ProbeIComp", "ProbeIBase");
    EXPECT_EQ(base->mParent, nullptr);
    EXPECT_EQ(TypeRegistry::Find("ProbeIBase")->mChildren.count("ProbeIComp"), 1u);

    EXPECT_EQ(TypeRegistry::Register("ProbeCameraComp", "ProbeIComp"), comp);
    EXPECT_EQ(base->mChildren.size(), 1u);
}

TEST(ObjectModelBase, IdsAreConsecutiveAndCopiesKeepThem)
{
    IBase a;
    IBase b;
    EXPECT_EQ(b.mId, a.mId + 1);
    IBase copy(a);
    EXPECT_EQ(copy.mId, a.mId);
}

TEST(ObjectModelBase, SystemDefaults)
{
    ISystem system;
    EXPECT_TRUE(system.Initialize());
    EXPECT_EQ(system.Instance(), nullptr);
    EXPECT_EQ(system.RegisterType()->mName, "ISystem");
    EXPECT_EQ(system.RegisterType()->mParent->mName, "IBase");
}
