#include "resourcemanager/importer/TextImporter.h"
#include "resourcemanager/Font.h"

#include "engine/resourcemanager/ResourceFixture.h"

#include <filesystem>

namespace
{
using TextImporterTest = ResourceFixture;

const char* const kFont = TARKEL_SOURCE_DIR "/Resources/Fonts/DejaVuSans.ttf";

TEST_F(TextImporterTest, LoadsTheGlyphsOfCodesZeroTo127)
{
    std::filesystem::create_directories(mDir.Path() / "Resources/Font");
    std::filesystem::copy_file(kFont, mDir.Path() / "Resources/Font/f.ttf");
    int count = 3;
    auto* handle = static_cast<TResource<Font>*>(Manager().Load(&count, "..//Resources//Font//f.ttf"));
    EXPECT_EQ(count, 3) << "fonts report no count";
    ASSERT_NE(handle, nullptr);
    const Font& font = *handle->Get();
    ASSERT_EQ(font.size(), 128u);
    EXPECT_EQ(font.begin()->first, 0);
    EXPECT_EQ(font.rbegin()->first, 127);
    EXPECT_EQ(mDevice.mGlyphs, 128);

    const Glyph& a = font.at('A');
    EXPECT_GT(a.mSizeX, 30.0f);
    EXPECT_GT(a.mSizeY, 50.0f);
    EXPECT_GT(a.mBearingY, 50.0f);
    EXPECT_GT(a.mAdvance, 64 * 30) << "advance is in 1/64 pixel";
    const Glyph& space = font.at(' ');
    EXPECT_EQ(space.mSizeX, 0.0f);
    EXPECT_GT(space.mAdvance, 0);

    Manager().Unload("..//Resources//Font//f.ttf");
    EXPECT_TRUE(mDevice.mLive.empty());
}

TEST_F(TextImporterTest, AFontThatCannotBeOpenedGivesNoHandle)
{
    const std::string notAFont = Text("Font//bad.ttf", "not a font");
    for (const std::string& path : {notAFont, std::string("..//Resources//Font//absent.ttf")})
    {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Manager().Load(nullptr, path), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "ERROR: In File TextRenderer, function LoadFont: Font not found :_(\n");
        EXPECT_EQ(Manager().FindResource(path), nullptr);
        TResource<Font>* empty = Manager().GetResource<Font>(path);
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->Get(), nullptr);
    }
}
} // namespace
