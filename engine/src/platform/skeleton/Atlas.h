#pragma once

// Texture atlas of a skeleton: the pages (one image each) and the named regions packed into them.
// Page images are not loaded here: a TextureLoader that the engine provides turns each page into
// its own renderer object.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace skel
{

struct AtlasPage
{
    std::string mName; // image file name as written in the atlas
    int mWidth = 0;
    int mHeight = 0;
    // What the texture loader made for this page; null when it loaded nothing (draws with texture 0).
    void* mRendererObject = nullptr;
};

struct AtlasRegion
{
    AtlasPage* mPage = nullptr;
    std::string mName;
    // Position in the page (pixels, y down) and packed size before rotation.
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    // Texture coordinates of the packed rectangle, v down.
    float mU = 0.0f;
    float mV = 0.0f;
    float mU2 = 0.0f;
    float mV2 = 0.0f;
    // Whitespace stripped by the packer: offset from the original's bottom left, and the original size.
    float mOffsetX = 0.0f;
    float mOffsetY = 0.0f;
    int mOriginalWidth = 0;
    int mOriginalHeight = 0;
    // Stored turned by 90 degrees in the page.
    bool mbRotate = false;
};

class TextureLoader
{
public:
    virtual ~TextureLoader() = default;
    // Called once per page while an atlas is read; sets page.mRendererObject (or leaves it null).
    virtual void Load(AtlasPage& page, const std::string& path) = 0;
    // Called once per page when the atlas is destroyed.
    virtual void Unload(void* rendererObject) = 0;
};

class Atlas
{
public:
    // Reads an atlas file; page images are looked for beside it. Reports on stderr and returns null
    // when the file is missing or malformed.
    static std::unique_ptr<Atlas> Load(const std::string& path, TextureLoader* loader);
    // Same from text already in memory; dir is the folder the page names are relative to and source
    // names the text in messages.
    static std::unique_ptr<Atlas> Parse(std::string_view text, const std::string& dir, TextureLoader* loader,
                                        const std::string& source);

    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;
    ~Atlas();

    const AtlasRegion* FindRegion(std::string_view name) const;
    const std::vector<std::unique_ptr<AtlasPage>>& GetPages() const { return mPages; }
    const std::vector<AtlasRegion>& GetRegions() const { return mRegions; }

private:
    Atlas() = default;

    std::vector<std::unique_ptr<AtlasPage>> mPages;
    std::vector<AtlasRegion> mRegions;
    TextureLoader* mLoader = nullptr;
};

} // namespace skel
