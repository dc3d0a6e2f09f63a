/*
 * Renders a font file's characters with FreeType and gives each bitmap its own texture, kept in a
 * Font keyed by character code. Import frees the old glyphs, reads the file into memory, opens a
 * face on those bytes and walks two character ranges. Fail frees the partial work of a new handle,
 * while FreeGlyphs also serves reloads and Unload.
 */
#include "resourcemanager/importer/TextImporter.h"

#include "graphics/TextureDevice.h"
#include "platform/os/FileRead.h"
#include "resourcemanager/ActualResourceManager.h"
#include "resourcemanager/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <iostream>

namespace
{
const char* const kReport = "ERROR: In File TextRenderer, function LoadFont: ";

// FreeType's own error texts, built from its error list (the library is built without FT_Error_String's).
struct FreeTypeError
{
    int mCode;
    const char* mText;
};
// clang-format off
#undef FTERRORS_H_
// Including FT_ERRORS_H with these macros writes one {code, text} row per error and closes the
// array. Its guard is undefined above, so it expands even if it was included before.
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
const FreeTypeError kFreeTypeErrors[] =
#include FT_ERRORS_H
    // clang-format on

    const char * ErrorText(FT_Error error)
{
    // The closing row has a null text and is skipped.
    for (const FreeTypeError& entry : kFreeTypeErrors)
        if (entry.mText != nullptr && entry.mCode == error)
            return entry.mText;
    return "unknown FreeType error";
}

void FreeGlyphs(TResource<Font>* handle)
{
    if (handle->mPayload == nullptr)
        return;
    // The map holds the texture ids, so the textures go before it.
    for (const auto& [code, glyph] : *handle->mPayload)
        TextureDevice::Current().DeleteTexture(glyph.mTextureId);
    delete handle->mPayload;
    handle->mPayload = nullptr;
}

// A failed load frees what it made; a handle that was passed in stays with its owner.
IResource* Fail(TResource<Font>* handle, IResource* existing)
{
    // A handle passed in keeps its Font, with the glyphs loaded so far or none, rather than a null
    // payload.
    if (handle != existing)
    {
        FreeGlyphs(handle);
        delete handle;
    }
    return nullptr;
}
} // namespace

IResource* TextImporter::Import(IResource* existing, const std::string& path, int*)
{
    auto* handle = existing != nullptr ? static_cast<TResource<Font>*>(existing) : new TResource<Font>(path);
    // On a reload this deletes the old textures, whose ids would be lost with the next assignment.
    FreeGlyphs(handle);
    handle->mPayload = new Font();

    std::string bytes;
    std::string reason;
    const FileStatus status = ReadFileBytes(path, bytes, reason);
    if (status != FileStatus::Ok)
    {
        std::cerr << kReport << "Font not found: " << path
                  << (status == FileStatus::Refused ? ": " + reason : std::string()) << std::endl;
        return Fail(handle, existing);
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        std::cout << "ERROR: In File TextRenderer, function LoadFont: Font not initialized" << std::endl;
        return Fail(handle, existing);
    }
    // From memory: FreeType reads what it needs lazily, and the bytes stay until the face is done.
    FT_Face face = nullptr;
    const FT_Error opened = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                               static_cast<FT_Long>(bytes.size()), 0, &face);
    if (opened != 0)
    {
        std::cerr << kReport << "Font not loaded: " << path << ": " << ErrorText(opened) << std::endl;
        FT_Done_FreeType(library);
        return Fail(handle, existing);
    }
    FT_Set_Pixel_Sizes(face, 0, 100);

    TextureDevice& device = TextureDevice::Current();
    int failed = 0;
    FT_Error firstError = 0;
    int inked = 0;
    for (char32_t code = 0; code < kFontLatinEnd; ++code)
    {
        // Jumps the gap between the two ranges; the loop then goes on from kFontLatinFirst to
        // kFontLatinEnd - 1.
        if (code == kFontAsciiEnd)
            code = kFontLatinFirst;
        const FT_Error error = FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER);
        if (error != 0)
        {
            // Keeps the first error for the reports below; the failed character gets no entry in
            // the Font.
            if (failed++ == 0)
                firstError = error;
            continue;
        }
        // The slot belongs to the face and is overwritten by the next FT_Load_Char, so its values
        // are copied out here.
        const FT_GlyphSlot slot = face->glyph;
        Glyph glyph;
        glyph.mTextureId = device.CreateGlyphTexture(
            slot->bitmap.buffer, static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows));
        glyph.mSizeX = static_cast<float>(slot->bitmap.width);
        glyph.mSizeY = static_cast<float>(slot->bitmap.rows);
        glyph.mBearingX = static_cast<float>(slot->bitmap_left);
        glyph.mBearingY = static_cast<float>(slot->bitmap_top);
        // FreeType advances are in 1/64 pixel and stay so here: 3200 stands for 50 pixels.
        glyph.mAdvance = static_cast<std::int32_t>(slot->advance.x);
        (*handle->mPayload)[code] = glyph;
        // Counts visible ASCII from '!' to '~'; a blank space or a control character says nothing
        // about whether text can be drawn.
        if (code > U' ' && code < 127 && slot->bitmap.width > 0 && slot->bitmap.rows > 0)
            ++inked;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    // A damaged file can open and still give nothing to draw: every text would vanish without a word.
    if (inked == 0)
    {
        std::cerr << kReport << "Font not loaded: " << path << ": no printable character has a glyph"
                  << (failed > 0 ? std::string(" (") + ErrorText(firstError) + ")" : std::string())
                  << std::endl;
        return Fail(handle, existing);
    }
    // Missing characters alone don't fail the load while at least one printable one was drawn.
    if (failed > 0)
        std::cerr << kReport << "Character not found: " << path << ": " << failed << " of the "
                  << kFontCodeCount << " characters (" << ErrorText(firstError) << ")" << std::endl;
    return handle;
}

void TextImporter::Unload(const std::string& path)
{
    ActualResourceManager* manager = ActualResourceManager::Existing();
    auto* handle = manager != nullptr ? static_cast<TResource<Font>*>(manager->FindResource(path)) : nullptr;
    if (handle != nullptr)
        FreeGlyphs(handle);
}
