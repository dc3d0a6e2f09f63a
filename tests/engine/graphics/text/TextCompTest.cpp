/*
 * Checks how text components measure, place, store and choose what they draw. The layout test
 * fills fonts by hand and compares the static helpers' half widths, baselines and quads with
 * numbers worked out from the glyph metrics. The component tests cover reading and writing JSON,
 * cloning and comparing. The dialogue test follows a lookup from the component's handle to the
 * TextManager singleton, with the language taken from GameClass. Both singletons outlive a test,
 * so it resets the language and the texts before it ends.
 */
#include "graphics/text/TextComp.h"
#include "GameClass.h"
#include "common/ImGuiHarness.h"
#include "graphics/text/TextManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
// The advance is stored in 64ths of a pixel, as FreeType does, so 50 pixels become 3200; the other
// metrics are plain pixels.
Glyph MakeGlyph(float left, float width, float rows, int advancePixels, float top = 0.0f)
{
    Glyph g;
    g.mBearingY = top;
    g.mBearingX = left;
    g.mSizeX = width;
    g.mSizeY = rows;
    g.mAdvance = advancePixels * 64;
    return g;
}
} // namespace

TEST(TextLayoutTest, LinesAreCentredByHalfTheirWidth)
{
    Font font;
    font['A'] = MakeGlyph(5, 40, 60, 50);
    font['B'] = MakeGlyph(0, 20, 30, 25);
    font[U'\u00F1'] = MakeGlyph(0, 20, 30, 25); // ñ
    struct Case
    {
        const char* text;
        float size, halfWidth;
    };
    const Case cases[] = {
        {"A", 1.0f, 25.0f},
        {"A", 2.0f, 50.0f},
        // The ink spans 5 to 70: B's pen is A's advance, not A's ink.
        {"AB", 1.0f, 37.5f},
        {"", 1.0f, 0.0f},
        // A UTF-8 letter the font has takes its room, as B does; one it lacks (é) and bytes that are no
        // UTF-8 take none.
        {"A\xC3\xB1", 1.0f, 37.5f},
        {"A\xC3\xA9", 1.0f, 25.0f},
        {"A\x80\xFF", 1.0f, 25.0f},
        {"A\xC3", 1.0f, 25.0f},
        {"AzA", 1.0f, 50.0f},
    };
    // Half width is the sum of the advances times size, halved: "AB" gives (50 + 25) / 2 = 37.5,
    // and "A" at size 2 gives 50 * 2 / 2 = 50.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(TextComp::HalfWidth(font, c.text, c.size), c.halfWidth) << c.text;
    // Looking up a missing letter with the map's operator[] would insert an empty glyph, so the
    // font must still hold its three letters after é, z and the stray bytes were measured.
    EXPECT_EQ(font.size(), 3u) << "measuring never adds glyphs";
    EXPECT_EQ(TextComp::GlyphOf(font, U'\u00E9'), nullptr);

    float v[24];
    // With the pen at 0 and a half width of 25, the left edge is the bearing less the half width,
    // 5 - 25 = -20, and the right edge is 40 further on, at 20.
    TextComp::GlyphQuad(font['A'], 0.0f, 25.0f, 0.0f, 1.0f, v);
    EXPECT_FLOAT_EQ(v[0], -20.0f);
    EXPECT_FLOAT_EQ(v[8], 20.0f);
    TextComp::GlyphQuad(font['A'], 0.0f, 0.0f, 0.0f, 0.5f, v);
    EXPECT_FLOAT_EQ(v[1] - v[5], 30.0f) << "60 font pixels at size 0.5";

    // Glyphs stand on the baseline, which sits half a capital's height below the object: "H" is centred, a
    // descender hangs below, a full stop sits on the line.
    Font lines;
    lines['H'] = MakeGlyph(0, 40, 70, 50, 70);
    lines['p'] = MakeGlyph(0, 40, 70, 50, 50);
    lines['.'] = MakeGlyph(0, 10, 10, 20, 10);
    // Half of H's 70 pixels puts the baseline at -35. A top is the baseline plus the glyph's
    // bearing, and the bottom lies its height lower: for p, -35 + 50 = 15 and 15 - 70 = -55.
    const float baseline = TextComp::Baseline(lines, 1.0f);
    EXPECT_FLOAT_EQ(baseline, -35.0f);
    struct GlyphCase
    {
        char c;
        float top, bottom;
    };
    for (const GlyphCase& c : {GlyphCase{'H', 35, -35}, GlyphCase{'p', 15, -55}, GlyphCase{'.', -25, -35}})
    {
        TextComp::GlyphQuad(lines[c.c], 0.0f, 0.0f, baseline, 1.0f, v);
        EXPECT_FLOAT_EQ(v[1], c.top) << c.c;
        EXPECT_FLOAT_EQ(v[5], c.bottom) << c.c;
    }
    EXPECT_EQ(TextComp::Baseline(font, 1.0f), 0.0f) << "no H, no offset";
}

TEST(TextCompTest, RecordRulesAndClone)
{
    TextComp text;
    text.FromJson(nlohmann::json::parse(R"({"DisplayText": "Hi", "Visible": true, "mbVisible": false,
        "Font Name": "f", "Text Size": 2, "Text Color": {"r": 1, "g": 0, "b": 0, "a": 1},
        "mbUseMyText": false, "mExtTextHandle": 7.9, "Display_Font": "other.ttf"})"));
    // The record gives some settings under two keys with different values, and a handle with a
    // fraction, 7.9, which is cut to 7 rather than rounded.
    EXPECT_FALSE(text.mbTextVisible) << "mbVisible wins over Visible";
    EXPECT_EQ(text.mExtTextHandle, 7);
    EXPECT_FALSE(text.mbUseMyText);
    ASSERT_NE(text.mFont, nullptr);
    nlohmann::json out;
    text.ToJson(out);
    EXPECT_EQ(out["Display_Font"], "other.ttf");
    EXPECT_EQ(out["Visible"], out["mbVisible"]);
    // Reading the written record and writing it again must give the same JSON, so a setting that
    // is saved but not read back shows up here unless it holds its default.
    TextComp again;
    again.FromJson(out);
    nlohmann::json out2;
    again.ToJson(out2);
    EXPECT_EQ(out, out2);

    // A made-up buffer name. The clone must start at 0, OpenGL's name for no vertex array, or two
    // components would claim one buffer.
    text.mVertexArray = 3;
    std::unique_ptr<IComp> clone(text.Clone());
    auto* copy = static_cast<TextComp*>(clone.get());
    nlohmann::json copied;
    copy->ToJson(copied);
    EXPECT_EQ(copied, out) << "a clone keeps every setting";
    EXPECT_EQ(copy->mVertexArray, 0u) << "and makes its own buffer";
    EXPECT_TRUE(copy->Equals(&text));
    copy->mTextSize = 3.0f;
    EXPECT_FALSE(copy->Equals(&text)) << "Equals sees more than the font and string";
    TextComp target;
    target.CopyFrom(&text);
    EXPECT_TRUE(target.Equals(&text));
    EXPECT_THROW(TextComp().FromJson(nlohmann::json::parse(R"({"DisplayText": 1})")),
                 nlohmann::json::type_error);
}

TEST(TextCompTest, DialogueLinesFollowTheLanguage)
{
    TextManager& texts = **TextManager::GetInstance();
    texts.mTexts[5] = DialogueText{"greeting", {"Hello", "Hola", "Kaixo"}};
    TextComp text;
    text.mbUseMyText = false;
    text.mExtTextHandle = 5;
    GameClass& game = **GameClass::GetInstance();
    game.mLanguage = 2;
    EXPECT_STREQ(text.CurrentText(), "Kaixo");
    game.mLanguage = 1;
    EXPECT_STREQ(text.CurrentText(), "Hola");
    // A handle without a text gives an empty string, not null, so callers can use the result as it
    // is.
    text.mExtTextHandle = 6;
    EXPECT_STREQ(text.CurrentText(), "");
    game.mLanguage = 0;
    texts.mTexts.clear();
}

TEST(TextCompTest, OpeningTheInspectorKeepsALongText)
{
    TextComp text;
    text.mDisplayText = std::string(250, 'x');
    ImGuiHarness gui;
    // Several frames are drawn so that a text shortened by the editing widgets in one frame and
    // stored in a later one is also noticed.
    for (int frame = 0; frame < 3; ++frame)
        gui.Frame(
            [&]
            {
                ImGui::SetNextItemOpen(true);
                text.Edit();
            });
    EXPECT_EQ(text.mDisplayText, std::string(250, 'x'));
}
