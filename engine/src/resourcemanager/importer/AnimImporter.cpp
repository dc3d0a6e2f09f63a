/*
 * Builds a SpineData from a folder text that names an atlas and a skeleton JSON. Import resolves
 * both paths through FindSpineFiles, then loads the atlas, the skeleton that refers to it and the
 * animation state data, in that order. Atlas pages come in through the shared SpineTextureLoader,
 * whose mLast hands back the page texture. A failure after the payload is made goes through Fail;
 * Unload empties the handle but leaves it registered.
 */
#include "resourcemanager/importer/AnimImporter.h"

#include "resourcemanager/ActualResourceManager.h"
#include "resourcemanager/SpineData.h"
#include "resourcemanager/importer/SpineTextureLoader.h"
#include "serializer/SafeName.h"

#include "platform/os/FileRead.h"
#include "platform/skeleton/SkeletonJson.h"

#include <iostream>
#include <sstream>

namespace
{
// A half-built record is dropped, so users see no skeleton data rather than an atlas without a skeleton; a
// handle made here is not registered yet and would leak.
IResource* Fail(TResource<SpineData>* handle, IResource* existing)
{
    delete handle->mPayload;
    handle->mPayload = nullptr;
    if (existing == nullptr)
        delete handle;
    return nullptr;
}
} // namespace

int AnimImporter::FindSpineFiles(const std::string& textPath, std::string& atlas, std::string& json)
{
    const std::size_t slash = textPath.rfind('/');
    // Keeps the slash so names can be appended: "anim/hero/list.txt" gives "anim/hero/", a path
    // without a slash gives an empty folder.
    const std::string folder = slash == std::string::npos ? std::string() : textPath.substr(0, slash + 1);
    std::string text;
    std::string reason;
    const FileStatus status = ReadFileBytes(textPath, text, reason);
    if (status != FileStatus::Ok)
    {
        std::cout << "Unable to open file  \"" << textPath << "\"\n (Line: " << __LINE__
                  << " File: " << __FILE__ << ")" << std::endl;
        if (status == FileStatus::Refused)
            std::cerr << textPath << ": " << reason << "; skipped" << std::endl;
        return -1;
    }
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        // getline leaves the '\r' of a CRLF ending, and "json\r" would not match below.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t dot = line.rfind('.');
        const std::string extension = dot == std::string::npos ? line : line.substr(dot + 1);
        const bool known = extension == "atlas" || extension == "json";
        if (!known)
        {
            std::cout << "Unkown file found loading " << textPath << std::endl;
            // Stops reading without failing: an empty line after both names lands here, and the
            // names already found still count.
            break;
        }
        // The names are relative to the text's folder and must stay inside it.
        if (!CheckSafeName(line, "skeleton file"))
            break;
        (extension == "atlas" ? atlas : json) = folder + line;
    }
    if (atlas.empty() || json.empty())
    {
        std::cout << "Unable to retrieve all necesary data for " << textPath << std::endl;
        return -1;
    }
    return 0;
}

IResource* AnimImporter::Import(IResource* existing, const std::string& path, int*)
{
    std::string atlasPath;
    std::string jsonPath;
    // Runs before a handle is made or touched, so a failure here leaves an existing payload as it
    // was.
    if (FindSpineFiles(path, atlasPath, jsonPath) == -1)
        return nullptr;

    auto* handle =
        existing != nullptr ? static_cast<TResource<SpineData>*>(existing) : new TResource<SpineData>(path);
    // A reload comes after Unload, which cleared the old payload.
    delete handle->mPayload;
    handle->mPayload = new SpineData();
    SpineData& data = *handle->mPayload;

    SpineTextureLoader& loader = SpineTextureLoader::Global();
    // The loader is shared, so a page left from an earlier atlas must not pass for this one's.
    loader.mLast = nullptr;
    data.atlas = skel::Atlas::Load(atlasPath, &loader);
    if (!data.atlas)
    {
        std::cout << "ERROR! Couldn't load the atlas " << atlasPath << "\n";
        return Fail(handle, existing);
    }
    // With several pages this is the one loaded last.
    data.pageTexture = loader.mLast;

    skel::SkeletonJson reader(*data.atlas);
    data.skelData = reader.ReadSkeletonDataFile(jsonPath);
    if (!data.skelData)
    {
        std::cout << "ERROR! Loading skel data Json: " << reader.GetError() << "\n";
        return Fail(handle, existing);
    }
    data.stateData = std::make_unique<skel::AnimationStateData>(*data.skelData);
    return handle;
}

void AnimImporter::Unload(const std::string& path)
{
    auto* handle =
        static_cast<TResource<SpineData>*>((*ActualResourceManager::GetInstance())->FindResource(path));
    if (handle == nullptr || handle->mPayload == nullptr)
        return;
    delete handle->mPayload;
    // Null makes a second Unload return early and the delete in the next Import harmless.
    handle->mPayload = nullptr;
}
