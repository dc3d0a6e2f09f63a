/*
 * Draws one line of UTF-8 text centred on its owner, with one textured quad and one draw call per
 * glyph. The line is the component's own string or one fetched from TextManager by handle. Draw
 * walks it twice: HalfWidth measures the inked extent, then GlyphQuad places each glyph relative
 * to its middle. Both walks decode with NextCodePoint and skip characters the font lacks, so
 * measuring and drawing agree. The vertex array and buffer are made at the first draw and belong
 * to one component.
 */
#include "graphics/text/TextComp.h"

#include "GameObject.h"
#include "graphics/EditorWidgets.h"
#include "graphics/GLCheck.h"
#include "graphics/RenderManager.h"
#include "graphics/ShaderProgram.h"
#include "graphics/text/TextManager.h"
#include "math/Mat3.h"
#include "math/Mat4.h"
#include "resourcemanager/ActualResourceManager.h"
#include "serializer/FieldTable.h"
#include "serializer/JsonRead.h"

#include <GL/glew.h>
#include <algorithm>
#include <cstring>
#include <imgui.h>
#include <nlohmann/json.hpp>

TextComp::TextComp()
{
    mModColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    mbPartiallyVisible = false;
    mbEmitOutline = false;
}

void TextComp::Initialize()
{
    ActualResourceManager* resources = *ActualResourceManager::GetInstance();
    // The default font is only looked up among the resources already known; if it is not there,
    // mFont stays null and Draw shows nothing.
    if (IResource* font = resources->FindResource(kDefaultFont))
    {
        mFont = static_cast<TResource<Font>*>(font);
        mFontName = font->GetName();
    }
    else
        mFont = nullptr;
    RenderManager* render = *RenderManager::GetInstance();
    mProgram = render->mTextProgram;
    // Points at the render manager's own quad, which this component does not own.
    mModel = &render->mQuadModel;
    mbPartiallyVisible = false;
    renderable::Initialize();
}

// Never returns null, so callers can walk the result straight away. The pointer may lead into
// mDisplayText and must not be kept across a change of the text.
const char* TextComp::CurrentText() const
{
    if (mbUseMyText)
        return mDisplayText.c_str();
    const char* line = (*TextManager::GetInstance())->GetText(mExtTextHandle);
    return line != nullptr ? line : "";
}

const Glyph* TextComp::GlyphOf(const Font& font, char32_t code)
{
    auto it = font.find(code);
    return it != font.end() ? &it->second : nullptr;
}

// Decodes one UTF-8 character and moves text past it. The bytes C3 A9 give 3 from the lead and
// 0x29 from the next, and 3 * 64 + 41 = 233, which is U+00E9. Must not be called at the
// terminator, since it would step over it; callers test for that first.
char32_t TextComp::NextCodePoint(const char*& text)
{
    constexpr char32_t kReplacement = 0xFFFD;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char lead = p[0];
    int length = 0;
    char32_t code = 0;
    if (lead < 0x80)
    {
        ++text;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        code = lead & 0x1F;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        code = lead & 0x0F;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        code = lead & 0x07;
    }
    else
    {
        // A stray continuation byte or an impossible lead byte counts as one replacement
        // character.
        ++text;
        return kReplacement;
    }
    // A terminator inside the sequence stops it, so the walk never passes the end of the text.
    for (int i = 1; i < length; ++i)
    {
        // Only the lead byte is skipped, so the byte that broke the sequence is decoded again as a
        // possible start of its own.
        if ((p[i] & 0xC0) != 0x80)
        {
            ++text;
            return kReplacement;
        }
        code = (code << 6) | (p[i] & 0x3F);
    }
    // The least value that needs each length. C0 80 decodes to 0, which is below 0x80, so this
    // overlong form is rejected, as are surrogates and values past 0x10FFFF.
    static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    {
        ++text;
        return kReplacement;
    }
    text += length;
    return code;
}

// Returns the middle of the inked extent, measured from the pen's start. A single glyph with
// bearing 2 and width 10 spans 2 to 12 and gives 7 at size 1; GlyphQuad subtracts that, and the
// glyph lies from -5 to 5.
float TextComp::HalfWidth(const Font& font, const char* text, float size)
{
    // Summing bearing and width twice over counted neither the advances between glyphs nor the last one's
    // right side, so longer lines drifted left of their object.
    float pen = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    bool inked = false;
    for (const char* p = text; *p != '\0';)
    {
        const Glyph* g = GlyphOf(font, NextCodePoint(p));
        if (g == nullptr)
            continue;
        // A glyph without width, such as a space, leaves no ink and only moves the pen.
        if (g->mSizeX > 0.0f)
        {
            const float x0 = pen + g->mBearingX;
            left = inked ? std::min(left, x0) : x0;
            right = inked ? std::max(right, x0 + g->mSizeX) : x0 + g->mSizeX;
            inked = true;
        }
        // The advance is stored in 64ths, so 640 moves the pen by 10.
        pen += static_cast<float>(g->mAdvance >> 6);
    }
    return inked ? 0.5f * (left + right) * size : 0.0f;
}

// Puts the baseline half a capital H below the origin, which centres capitals vertically: a
// bearing of 20 at size 1 gives -10. The same value serves every text, so lines do not shift with
// their letters.
float TextComp::Baseline(const Font& font, float size)
{
    const Glyph* capital = GlyphOf(font, U'H');
    return capital != nullptr ? -0.5f * capital->mBearingY * size : 0.0f;
}

void TextComp::GlyphQuad(const Glyph& g, float pen, float halfWidth, float baseline, float size,
                         float out[24])
{
    const float x0 = pen + g.mBearingX * size - halfWidth;
    // The bottom edge. A glyph taller than its bearing reaches below the baseline: bearing 10 and
    // height 14 put it 4 lower.
    const float y0 = baseline + (g.mBearingY - g.mSizeY) * size;
    const float w = g.mSizeX * size;
    const float h = g.mSizeY * size;
    // Two triangles of x, y, u, v. The top edge has v = 0, as the glyph image starts with its top
    // row.
    const float v[24] = {x0, y0 + h, 0, 0, x0,     y0, 0, 1, x0 + w, y0,     1, 1,
                         x0, y0 + h, 0, 0, x0 + w, y0, 1, 1, x0 + w, y0 + h, 1, 0};
    std::memcpy(out, v, sizeof(v));
}

void TextComp::Draw()
{
    if (!mbTextVisible || mFont == nullptr || mFont->Get() == nullptr || mFont->Get()->empty())
        return;
    if (mProgram == nullptr || !mProgram->IsValid())
        return;
    const Font& font = *mFont->Get();
    // Created here because it needs a current GL context; zero marks a component that has not
    // drawn yet.
    if (mVertexArray == 0 && mVertexBuffer == 0)
    {
        glGenVertexArrays(1, &mVertexArray);
        glGenBuffers(1, &mVertexBuffer);
        glBindVertexArray(mVertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
        // 96 bytes are six vertices of four floats, the size of one glyph's quad. Each glyph
        // overwrites the same space.
        glBufferData(GL_ARRAY_BUFFER, 96, nullptr, GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindVertexArray(0);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    CHECK_GL();
    mProgram->Use();
    mProgram->SetVec3("textColor", mTextColor.r, mTextColor.g, mTextColor.b);

    Mat4 m;
    if (mOwner != nullptr)
    {
        Transform2D transform;
        transform.mPosition = mOwner->mPosition;
        transform.mScale = {mTextSize, mTextSize};
        transform.mAngle = mOwner->mRotation;
        const Mat3 m3 = Mat3::FromTransform(transform);
        // Carries the first two rows of the 2D matrix over. Its translation moves from the third
        // column to the fourth, as the third belongs to z in the larger matrix.
        m.m[0] = m3.m[0];
        m.m[1] = m3.m[1];
        m.m[3] = m3.m[2];
        m.m[4] = m3.m[3];
        m.m[5] = m3.m[4];
        m.m[7] = m3.m[5];
    }
    mProgram->SetMatrix("mtxModel", m);
    CHECK_GL();
    const float y = mOwner != nullptr ? mOwner->mPosition.y : 0.0f;
    const float sortY = mOwner != nullptr ? mOwner->mSortingPos.y : 0.0f;
    // One depth serves the whole line, so its glyphs sort together.
    const float z = (*RenderManager::GetInstance())->DepthOf(y - 10.0f, sortY);

    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(mVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    CHECK_GL();
    const char* text = CurrentText();
    // Centring needs the extent of the whole line, so it is measured before the first glyph is
    // placed.
    const float halfWidth = HalfWidth(font, text, mTextSize);
    const float baseline = Baseline(font, mTextSize);
    float pen = 0.0f;
    float vertices[24];
    for (const char* p = text; *p != '\0';)
    {
        const Glyph* g = GlyphOf(font, NextCodePoint(p));
        if (g == nullptr)
            continue;
        GlyphQuad(*g, pen, halfWidth, baseline, mTextSize, vertices);
        mProgram->SetFloat("mZValue", z);
        // Each glyph has a texture of its own, which is why the line cannot go out in a single
        // draw.
        glBindTexture(GL_TEXTURE_2D, g->mTextureId);
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(vertices), vertices);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        CHECK_GL();
        pen += static_cast<float>(g->mAdvance >> 6) * mTextSize;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    CHECK_GL();
}

// Returns true when a value changed and also when removal was requested through the header. PushID
// needs its PopID on both ways out.
bool TextComp::Edit()
{
    ImGui::PushID(mId);
    const HeaderState header = BeginEditHeader("TextComp");
    if (header != HeaderState::Open)
    {
        ImGui::PopID();
        return header == HeaderState::RemoveRequested;
    }
    bool changed = false;
    ImGui::Checkbox("Visible", &mbTextVisible);
    ImGui::DragFloat("Size", &mTextSize, 0.05f, 0.0f, 0.0f, "%.3f");
    if (ImGui::Checkbox(" UseMyText", &mbUseMyText) && mbUseMyText)
        changed = true;
    if (mbUseMyText)
    {
        // A growing buffer, so opening the inspector never cuts a long text.
        ImGui::InputText(
            "String", mDisplayText.data(), mDisplayText.capacity() + 1, ImGuiInputTextFlags_CallbackResize,
            [](ImGuiInputTextCallbackData* data)
            {
                if (data->EventFlag == ImGuiInputTextFlags_CallbackResize)
                {
                    auto* text = static_cast<std::string*>(data->UserData);
                    // Resizing may move the string's storage, so the widget has to be given the
                    // new address.
                    text->resize(static_cast<size_t>(data->BufTextLen));
                    data->Buf = text->data();
                }
                return 0;
            },
            &mDisplayText);
    }
    else
        changed |= (*TextManager::GetInstance())->TextLineCombo(&mExtTextHandle);

    const std::vector<std::string>& fonts =
        (*ActualResourceManager::GetInstance())->mNames[ActualResourceManager::KIND_FONT];
    if (ImGui::BeginCombo("Font", fonts.empty() ? "" : fonts.front().c_str()))
    {
        for (size_t i = 0; i < fonts.size(); ++i)
            if (ImGui::Selectable(fonts[i].c_str(), i == 0))
            {
                mFont = (*ActualResourceManager::GetInstance())->GetResource<Font>(fonts[i]);
                changed = true;
            }
        ImGui::EndCombo();
    }
    // The widget edits four floats in a row starting at r, so the colour's members must stay
    // adjacent and in order.
    changed |= ImGui::ColorEdit4(" Color", &mTextColor.r, EditorColorFlags());
    EndEditHeader();
    ImGui::PopID();
    return changed;
}

namespace
{
// The line handle is read only with the flag that chooses it, as older files lack both.
void ReadOwnText(TextComp& text, const nlohmann::json& record)
{
    // Without the flag, both the flag and the handle keep the values they had.
    if (!record.contains("mbUseMyText"))
        return;
    text.mbUseMyText = record["mbUseMyText"].get<bool>();
    text.mExtTextHandle = ReadInt(record, "mExtTextHandle");
}

// Does nothing on purpose: ReadOwnText has already read the handle together with the flag.
void ReadWithOwnText(TextComp&, const nlohmann::json&) {}

void ReadFont(TextComp& text, const nlohmann::json& record)
{
    text.mFont = nullptr;
    if (!record.contains("Display_Font"))
        return;
    const std::string name = record["Display_Font"].get<std::string>();
    if (!name.empty())
        text.mFont = (*ActualResourceManager::GetInstance())->GetResource<Font>(name);
}

void WriteFont(const TextComp& text, nlohmann::json& record)
{
    // No font is written as an empty name, which ReadFont turns back into a null handle.
    record["Display_Font"] = text.mFont != nullptr ? text.mFont->GetName() : std::string();
}

void CopyFont(TextComp& to, const TextComp& from)
{
    to.mFont = from.mFont;
}

bool SameFont(const TextComp& a, const TextComp& b)
{
    return a.mFont == b.mFont;
}
} // namespace

const IFieldTable* TextComp::GetFieldTable() const
{
    using F = Field<TextComp>;
    // Rows are drawn by Edit. "Visible" and "mbVisible" both hold the flag; the later one wins.
    static const FieldTable<TextComp> table{
        F("mbUseMyText", &TextComp::mbUseMyText).ReadWith(&ReadOwnText).Hidden(),
        F("mExtTextHandle", &TextComp::mExtTextHandle).ReadWith(&ReadWithOwnText).Hidden(),
        F("Visible", &TextComp::mbTextVisible).Optional().Hidden(),
        F("DisplayText", &TextComp::mDisplayText).Hidden(),
        F("mbVisible", &TextComp::mbTextVisible).Optional().NotCopied().NotCompared().Hidden(),
        F("Font Name", &TextComp::mFontName).Hidden(),
        F("Text Size", &TextComp::mTextSize).Hidden(),
        F("Text Color", &TextComp::mTextColor).Hidden(),
        F::Custom("Display_Font", &ReadFont, &WriteFont, &CopyFont, &SameFont),
    };
    return &table;
}

// A copy that kept the source's GL names would write its glyphs into the source's buffer, so both
// names are set to zero.
IComp* TextComp::Clone()
{
    auto* copy = static_cast<TextComp*>(TComp::Clone());
    // The copy makes its own vertex buffer when it is first drawn.
    copy->mVertexArray = 0;
    copy->mVertexBuffer = 0;
    return copy;
}
