#include "resourcemanager/importer/TextImporter.h"

#include "graphics/TextureDevice.h"
#include "resourcemanager/ActualResourceManager.h"
#include "resourcemanager/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <iostream>

namespace
{
void FreeGlyphs(TResource<Font>* handle)
{
    if (handle->mPayload == nullptr)
        return;
    for (const auto& [code, glyph] : *handle->mPayload)
        TextureDevice::Current().DeleteTexture(glyph.mTextureId);
    delete handle->mPayload;
    handle->mPayload = nullptr;
}

// A failed load frees what it made; a handle that was passed in stays with its owner.
IResource* Fail(TResource<Font>* handle, IResource* existing)
{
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
    FreeGlyphs(handle);
    handle->mPayload = new Font();

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        std::cout << "ERROR: In File TextRenderer, function LoadFont: Font not initialized" << std::endl;
        return Fail(handle, existing);
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
    {
        std::cerr << "ERROR: In File TextRenderer, function LoadFont: Font not found :_(" << std::endl;
        FT_Done_FreeType(library);
        return Fail(handle, existing);
    }
    FT_Set_Pixel_Sizes(face, 0, 100);

    TextureDevice& device = TextureDevice::Current();
    for (int code = 0; code < 128; ++code)
    {
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0)
        {
            std::cerr << "ERROR: In File TextRenderer, function LoadFont: Character not found :_("
                      << std::endl;
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        Glyph glyph;
        glyph.mTextureId = device.CreateGlyphTexture(
            slot->bitmap.buffer, static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows));
        glyph.mSizeX = static_cast<float>(slot->bitmap.width);
        glyph.mSizeY = static_cast<float>(slot->bitmap.rows);
        glyph.mBearingX = static_cast<float>(slot->bitmap_left);
        glyph.mBearingY = static_cast<float>(slot->bitmap_top);
        glyph.mAdvance = static_cast<std::int32_t>(slot->advance.x);
        (*handle->mPayload)[static_cast<char>(code)] = glyph;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return handle;
}

void TextImporter::Unload(const std::string& path)
{
    ActualResourceManager* manager = ActualResourceManager::Existing();
    auto* handle = manager != nullptr ? static_cast<TResource<Font>*>(manager->FindResource(path)) : nullptr;
    if (handle != nullptr)
        FreeGlyphs(handle);
}
