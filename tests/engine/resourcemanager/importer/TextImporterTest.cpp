/*
 * Loads fonts through the manager and checks the glyph map they become, with the fake device
 * counting glyph textures. The good case uses a shipped font; the bad ones are made from it or
 * from things that are not fonts at all. Unlike a texture, a font that fails leaves no handle, and
 * its report is a single line on stderr.
 */
#include "resourcemanager/importer/TextImporter.h"
#include "resourcemanager/Font.h"

#include "engine/resourcemanager/ResourceFixture.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace
{
using TextImporterTest = ResourceFixture;

// Font files store their numbers with the highest byte first: 00 01 02 03 gives 0x00010203. The
// cast to unsigned char keeps bytes from 0x80 up from being sign-extended over the others. Four
// bytes must exist from at onwards.
std::uint32_t BigEndian32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The font with its outline table ("glyf") zeroed: it still opens, and every glyph loads without ink, as a
// font truncated inside its outlines does.
std::string WithBlankOutlines(std::string font)
{
    // The number of tables stands in bytes 4 and 5 of the file header, high byte first.
    const std::size_t tables =
        (static_cast<unsigned char>(font[4]) << 8) | static_cast<unsigned char>(font[5]);
    for (std::size_t i = 0; i < tables; ++i)
    {
        // Table records of 16 bytes follow the 12-byte header, so the third starts at 12 + 16 * 2
        // = 44. Each holds a tag, a checksum, the table's offset and its length, four bytes
        // apiece, hence the + 8 and + 12 below.
        const std::size_t record = 12 + 16 * i;
        if (font.compare(record, 4, "glyf") != 0)
            continue;
        const std::size_t offset = BigEndian32(font, record + 8);
        const std::size_t length = BigEndian32(font, record + 12);
        // Overwritten in place: the file keeps its length, so the offsets of the other tables stay
        // right.
        std::fill(font.begin() + static_cast<std::ptrdiff_t>(offset),
                  font.begin() + static_cast<std::ptrdiff_t>(offset + length), '\0');
    }
    return font;
}

const char* const kFont = TARKEL_SOURCE_DIR "/Resources/Fonts/DejaVuSans.ttf";

TEST_F(TextImporterTest, LoadsTheGlyphsOfAsciiAndTheLatinLetters)
{
    std::filesystem::create_directories(mDir.Path() / "Resources/Font");
    std::filesystem::copy_file(kFont, mDir.Path() / "Resources/Font/f.ttf");
    int count = 3;
    auto* handle = static_cast<TResource<Font>*>(Manager().Load(&count, "..//Resources//Font//f.ttf"));
    EXPECT_EQ(count, 3) << "fonts report no count";
    ASSERT_NE(handle, nullptr);
    const Font& font = *handle->Get();
    // 128 codes from 0 to 127 and 96 from 160 to 255 make the 224; the 32 between them are left
    // out.
    ASSERT_EQ(font.size(), 224u) << "0 to 127 and 160 to 255";
    EXPECT_EQ(font.begin()->first, 0u);
    EXPECT_EQ(font.rbegin()->first, 255u);
    EXPECT_EQ(font.count(128), 0u) << "the control codes after ASCII have nothing to draw";
    EXPECT_EQ(mDevice.mGlyphs, 224);
    // The letters of the Spanish and Basque lines have ink of their own.
    for (char32_t code : {U'\u00F1', U'\u00E9', U'\u00BF', U'\u00A1', U'\u00FC'})
        EXPECT_GT(font.at(code).mSizeX, 0.0f) << static_cast<unsigned>(code);

    const Glyph& a = font.at('A');
    // The bounds are loose on purpose for the test: they prove a large, real glyph without fixing
    // the rasteriser's exact result. 64 * 30 stands for 30 pixels of advance.
    EXPECT_GT(a.mSizeX, 30.0f);
    EXPECT_GT(a.mSizeY, 50.0f);
    EXPECT_GT(a.mBearingY, 50.0f);
    EXPECT_GT(a.mAdvance, 64 * 30) << "advance is in 1/64 pixel";
    // A space has no ink but must still be in the map, since its advance moves the text on.
    const Glyph& space = font.at(' ');
    EXPECT_EQ(space.mSizeX, 0.0f);
    EXPECT_GT(space.mAdvance, 0);

    Manager().Unload("..//Resources//Font//f.ttf");
    EXPECT_TRUE(mDevice.mLive.empty());
}

// Every failure names the file and why; a damaged font that opens but yields nothing printable counts as
// failed, so a text that would vanish is reported instead.
TEST_F(TextImporterTest, AFontThatCannotBeOpenedGivesNoHandle)
{
    std::string whole;
    {
        std::ifstream in(kFont, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::create_directories(mDir.Path() / "Resources/Font/folder.ttf");
    // Opening a FIFO for reading normally waits for a writer, so the loader has to look at the
    // file's type first or this test would hang.
    ASSERT_EQ(mkfifo((mDir.Path() / "Resources/Font/fifo.ttf").c_str(), 0600), 0);
    const std::string prefix = "ERROR: In File TextRenderer, function LoadFont: ";
    const struct
    {
        std::string mPath;
        // Only the start of the report: the first row leaves the reason open, and the others end
        // with the line break and so fix it all.
        std::string mReport;
    } cases[] = {
        {Text("Font//bad.ttf", "not a font"), "Font not loaded: ..//Resources//Font//bad.ttf: "},
        {Text("Font//truncated.ttf", whole.substr(0, whole.size() / 2)),
         "Font not loaded: ..//Resources//Font//truncated.ttf: unknown file format\n"},
        {Text("Font//blank.ttf", WithBlankOutlines(whole)),
         "Font not loaded: ..//Resources//Font//blank.ttf: no printable character has a glyph\n"},
        {"..//Resources//Font//absent.ttf", "Font not found: ..//Resources//Font//absent.ttf\n"},
        {"..//Resources//Font//folder.ttf",
         "Font not found: ..//Resources//Font//folder.ttf: not a regular file (a folder)\n"},
        {"..//Resources//Font//fifo.ttf",
         "Font not found: ..//Resources//Font//fifo.ttf: not a regular file (a FIFO)\n"},
    };
    for (const auto& c : cases)
    {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Manager().Load(nullptr, c.mPath), nullptr);
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(report.rfind(prefix + c.mReport, 0), 0u) << report;
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
        // Checked before GetResource, which creates an empty handle for an unknown path and would
        // hide a leftover.
        EXPECT_EQ(Manager().FindResource(c.mPath), nullptr);
        TResource<Font>* empty = Manager().GetResource<Font>(c.mPath);
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->Get(), nullptr);
    }
    EXPECT_TRUE(mDevice.mLive.empty()) << "a failed font keeps no glyph texture";
}
} // namespace
