#pragma once

// Reads skeleton data from the JSON format of the animation tool: bones, slots, skins with region,
// mesh and clipping attachments, and animations (in the file's own order) with bone rotate,
// translate and scale timelines and slot attachment and colour timelines.

#include <memory>
#include <string>
#include <string_view>

namespace skel
{

class Atlas;
class SkeletonData;

class SkeletonJson
{
public:
    // Region and mesh attachments take their images from the atlas, which must outlive the data.
    explicit SkeletonJson(const Atlas& atlas) : mAtlas(atlas) {}

    // Null on failure, with the reason on stderr and in GetError.
    std::unique_ptr<SkeletonData> ReadSkeletonDataFile(const std::string& path);
    // source names the text in messages.
    std::unique_ptr<SkeletonData> ReadSkeletonData(std::string_view json, const std::string& source);

    const std::string& GetError() const { return mError; }

private:
    const Atlas& mAtlas;
    std::string mError;
};

} // namespace skel
