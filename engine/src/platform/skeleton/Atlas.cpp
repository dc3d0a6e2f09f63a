/*
 * Reads an atlas description line by line into pages and regions, then computes texture
 * coordinates and has the loader fetch the page images. Two cursors, the current page and the
 * current region, decide what a line means: with no page it names a page, without a colon it names
 * a region, and otherwise it sets a field on the innermost of the two. A blank line clears both.
 * Values that need the whole text wait for a second pass, and any failure there or earlier returns
 * null before the loader is called.
 */
#include "platform/skeleton/Atlas.h"

#include "platform/skeleton/FileText.h"

#include <charconv>
#include <iostream>

namespace skel
{

namespace
{

std::string_view Trim(std::string_view s)
{
    // Carriage returns count as blanks, so text with CRLF line ends parses the same.
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
    {
        return {};
    }
    const size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// "a, b" into two integers; false when the value is not exactly two integers.
bool ReadPair(std::string_view value, int& a, int& b)
{
    const size_t comma = value.find(',');
    if (comma == std::string_view::npos)
    {
        return false;
    }
    auto readInt = [](std::string_view s, int& out)
    {
        s = Trim(s);
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // The whole part must be consumed, so "12px" fails, and so does "1, 2, 3", whose second
        // part "2, 3" stops at the comma.
        return ec == std::errc() && end == s.data() + s.size() && !s.empty();
    };
    return readInt(value.substr(0, comma), a) && readInt(value.substr(comma + 1), b);
}

} // namespace

std::unique_ptr<Atlas> Atlas::Load(const std::string& path, TextureLoader* loader)
{
    const std::optional<std::string> text = ReadFileText(path);
    if (!text)
    {
        std::cerr << "Unable to read atlas file: " << path << std::endl;
        return nullptr;
    }
    return Parse(*text, FolderOf(path), loader, path);
}

std::unique_ptr<Atlas> Atlas::Parse(std::string_view text, const std::string& dir, TextureLoader* loader,
                                    const std::string& source)
{
    std::unique_ptr<Atlas> atlas(new Atlas());
    // Pages are held by unique_ptr, so this pointer and each region's mPage stay valid while
    // mPages grows.
    AtlasPage* page = nullptr;
    AtlasRegion* region = nullptr;
    // Regions without an "orig" line keep their packed size as original size.
    std::vector<bool> hasOriginal;
    int lineNumber = 0;

    auto fail = [&](const std::string& what)
    {
        // After the reading loop lineNumber stays at the last line, so errors from the second pass
        // name that line.
        std::cerr << "Error reading atlas " << source << " (line " << lineNumber << "): " << what
                  << std::endl;
        return nullptr;
    };

    size_t pos = 0;
    // Using <= gives one more, empty line after a final newline, which merely clears the cursors.
    // The loop ends because pos then becomes size + 1.
    while (pos <= text.size())
    {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
        {
            end = text.size();
        }
        const std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNumber;

        if (line.empty())
        {
            page = nullptr;
            region = nullptr;
            continue;
        }
        const size_t colon = line.find(':');
        // Checked before the colon test, so a page name may itself contain a colon.
        if (!page)
        {
            atlas->mPages.push_back(std::make_unique<AtlasPage>());
            page = atlas->mPages.back().get();
            page->mName = std::string(line);
            continue;
        }
        if (colon == std::string_view::npos)
        {
            atlas->mRegions.emplace_back();
            hasOriginal.push_back(false);
            // Adding a region may move the vector's elements, so the cursor is taken afresh after
            // each insertion.
            region = &atlas->mRegions.back();
            region->mPage = page;
            region->mName = std::string(line);
            continue;
        }

        const std::string_view key = Trim(line.substr(0, colon));
        const std::string_view value = Trim(line.substr(colon + 1));
        int a = 0;
        int b = 0;
        auto pair = [&]() { return ReadPair(value, a, b); };
        if (!region)
        {
            if (key == "size")
            {
                if (!pair() || a <= 0 || b <= 0)
                {
                    return fail("bad page size '" + std::string(value) + "'");
                }
                page->mWidth = a;
                page->mHeight = b;
            }
            // format, filter and repeat are the texture loader's business; nothing here uses them.
            continue;
        }
        if (key == "rotate")
        {
            if (value == "true")
            {
                region->mbRotate = true;
            }
            else if (value == "false")
            {
                region->mbRotate = false;
            }
            else
            {
                return fail("bad rotate value '" + std::string(value) + "'");
            }
        }
        else if (key == "xy" || key == "size" || key == "orig" || key == "offset")
        {
            // Offsets may be negative; positions and sizes may not.
            if (!pair() || (key != "offset" && (a < 0 || b < 0)))
            {
                return fail("bad " + std::string(key) + " value '" + std::string(value) + "'");
            }
            if (key == "xy")
            {
                region->mX = a;
                region->mY = b;
            }
            else if (key == "size")
            {
                region->mWidth = a;
                region->mHeight = b;
            }
            else if (key == "orig")
            {
                region->mOriginalWidth = a;
                region->mOriginalHeight = b;
                // hasOriginal grows in step with mRegions, so its last element belongs to the
                // current region.
                hasOriginal.back() = true;
            }
            else
            {
                region->mOffsetX = static_cast<float>(a);
                region->mOffsetY = static_cast<float>(b);
            }
        }
    }

    if (atlas->mPages.empty())
    {
        return fail("no pages");
    }
    for (size_t i = 0; i < atlas->mRegions.size(); ++i)
    {
        AtlasRegion& r = atlas->mRegions[i];
        const AtlasPage& p = *r.mPage;
        if (p.mWidth <= 0 || p.mHeight <= 0)
        {
            return fail("page " + p.mName + " has no size");
        }
        // Left until all lines are read because "size" may come after other fields of the region.
        if (!hasOriginal[i])
        {
            r.mOriginalWidth = r.mWidth;
            r.mOriginalHeight = r.mHeight;
        }
        const float pw = static_cast<float>(p.mWidth);
        const float ph = static_cast<float>(p.mHeight);
        // A rotated region lies turned in the page, so it spans its height across and its width down.
        const int across = r.mbRotate ? r.mHeight : r.mWidth;
        const int down = r.mbRotate ? r.mWidth : r.mHeight;
        r.mU = r.mX / pw;
        r.mV = r.mY / ph;
        // On a 100 x 200 page, a rotated 30 x 40 region at 10, 20 spans 40 across and 30 down,
        // giving u 0.1 to 0.5 and v 0.1 to 0.25.
        r.mU2 = (r.mX + across) / pw;
        r.mV2 = (r.mY + down) / ph;
    }

    // Pages are handed to the loader only once the whole text is known to be good.
    atlas->mLoader = loader;
    if (loader)
    {
        for (auto& p : atlas->mPages)
        {
            // mLoader is already set here, so the destructor pairs these loads with Unload.
            loader->Load(*p, JoinPath(dir, p->mName));
        }
    }
    return atlas;
}

Atlas::~Atlas()
{
    // mLoader stays null when parsing fails, so pages that were not loaded are not unloaded. The
    // loader is not owned and must outlive the atlas. Unload also receives the null object of a
    // page for which nothing was made.
    if (mLoader)
    {
        for (auto& page : mPages)
        {
            mLoader->Unload(page->mRendererObject);
        }
    }
}

const AtlasRegion* Atlas::FindRegion(std::string_view name) const
{
    // Linear search; with duplicate names the first region in the file wins. The result points
    // into mRegions and lives as long as the atlas.
    for (const AtlasRegion& region : mRegions)
    {
        if (region.mName == name)
        {
            return &region;
        }
    }
    return nullptr;
}

} // namespace skel
