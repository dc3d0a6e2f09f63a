#include "resourcemanager/importer/AnimImporter.h"

#include "engine/resourcemanager/ResourceFixture.h"

namespace
{
using AnimImporterTest = ResourceFixture;
using Kind = ActualResourceManager::Kind;

TEST_F(AnimImporterTest, SkeletonFoldersAreReportedAsNotAvailable)
{
    const std::string path = Text("Anims//hero.anim", "hero.atlas\nhero.json\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Manager().Load(nullptr, path), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Skeleton folders cannot be loaded yet: " + path + "\n");
    EXPECT_EQ(Manager().mResources[Kind::KIND_ANIM].count(path), 1u);
}
} // namespace
