/*
 * Loads nothing and returns null for whatever path it is given. Import cuts out the extension, and
 * if its lower-case form is in a list of media extensions it reports the file on stderr; other
 * paths pass silently.
 */
#include "resourcemanager/importer/DummyImporter.h"

#include <algorithm>
#include <cctype>
#include <iostream>

namespace
{
std::string Lower(std::string text)
{
    // tolower needs a value in the unsigned char range; a plain char may be negative for bytes
    // above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Extensions of sounds, pictures and fonts, lower case: those the game reads under another spelling, and
// common ones it does not read at all.
bool IsMediaExtension(const std::string& extension)
{
    static const char* const kMedia[] = {"png",  "jpg",  "bmp", "ogg",  "mp3",  "wav", "ttf",  "oga",
                                         "opus", "flac", "aif", "aiff", "m4a",  "mid", "midi", "jpeg",
                                         "gif",  "tga",  "tif", "tiff", "webp", "otf", "ttc",  "woff"};
    const std::string lower = Lower(extension);
    return std::any_of(std::begin(kMedia), std::end(kMedia),
                       [&](const char* known) { return lower == known; });
}
} // namespace

IResource* DummyImporter::Import(IResource*, const std::string& path, int*)
{
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: "pack.ogg/readme" has no extension.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    {
        const std::string extension = path.substr(dot + 1);
        if (IsMediaExtension(extension))
            std::cerr << "Not loaded: " << path << ": \"." << extension
                      << "\" is no format the game reads (textures: png, jpg, bmp; sounds: ogg, mp3, wav; "
                         "fonts: ttf)"
                      << std::endl;
    }
    return nullptr;
}

// Import makes no handle, so there is no payload to release.
void DummyImporter::Unload(const std::string&) {}
