#include "resourcemanager/importer/SoundImporter.h"
#include "resourcemanager/Sound.h"

#include "engine/resourcemanager/ResourceFixture.h"

namespace
{
using SoundImporterTest = ResourceFixture;
using Kind = ActualResourceManager::Kind;

// Without a sound system nothing loads, and what the import made is not left behind.
TEST_F(SoundImporterTest, WithoutASoundSystemASoundLoadsAsNull)
{
    const std::string path = Text("Sound//a.wav", "RIFF");
    int count = 4;
    EXPECT_EQ(Manager().Load(&count, path), nullptr);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(Manager().mResources[Kind::KIND_SOUND].count(path), 1u);
    EXPECT_EQ(Manager().mNames[Kind::KIND_SOUND], std::vector<std::string>{path});

    TResource<Sound> existing(path);
    EXPECT_EQ(SoundImporter().Import(&existing, path, nullptr), nullptr);
    EXPECT_EQ(existing.Get(), nullptr);
}
} // namespace
