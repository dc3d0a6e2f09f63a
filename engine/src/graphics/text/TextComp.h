#pragma once

#include "GameNames.h"
#include "graphics/renderable.h"
#include "math/Color.h"
#include "resourcemanager/Font.h"
#include "resourcemanager/TResource.h"

#include <string>

// One line of text centred on its object, one textured quad per character from the dialogue font; either
// its own string or a dialogue line in the current language.
class TextComp : public TComp<TextComp, renderable>
{
public:
    static constexpr const char* kDefaultFont = GameNames::kDialogueFont;

    TextComp();
    // Every setting; the copy makes its own vertex buffer.
    IComp* Clone() override;
    void Initialize() override;
    bool Edit() override;
    const IFieldTable* GetFieldTable() const override;
    void Draw() override;

    // The text drawn now: the own string or the dialogue line (empty when the handle is unknown).
    const char* CurrentText() const;

    // The pen offset that centres the line's ink on the object: the middle of the span from the first
    // glyph's left edge to the furthest right edge, pens moving by the advances, times size. Characters
    // without a glyph, and bytes that are no UTF-8, add nothing; glyphs without ink only move the pen.
    static float HalfWidth(const Font& font, const char* text, float size);
    // The glyph of a code point, or null for codes the font lacks.
    static const Glyph* GlyphOf(const Font& font, char32_t code);
    // The code point that starts at text (UTF-8), moving text past it; a byte that starts no well-formed
    // sequence gives U+FFFD and moves one byte. Text must not be at its terminator.
    static char32_t NextCodePoint(const char*& text);
    // Where the baseline sits below the object so capitals are centred on it: half the height of "H"
    // (0 for a font without one), times size.
    static float Baseline(const Font& font, float size);
    // The six (x, y, u, v) vertices of one glyph at pen position pen, standing on the baseline, so the
    // descenders of "g" and "p" hang below it and a full stop sits on it.
    static void GlyphQuad(const Glyph& glyph, float pen, float halfWidth, float baseline, float size,
                          float out[24]);

    TResource<Font>* mFont = nullptr;
    std::string mDisplayText = "HELLO THERE!";
    std::string mFontName;
    float mTextSize = 10.0f;
    Color mTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool mbTextVisible = false;
    unsigned mVertexArray = 0;
    unsigned mVertexBuffer = 0;
    bool mbUseMyText = true;
    int mExtTextHandle = 0;
};
