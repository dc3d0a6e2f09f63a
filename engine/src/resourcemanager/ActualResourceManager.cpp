#include "resourcemanager/ActualResourceManager.h"

#include "Config.h"
#include "platform/os/FileRead.h"
#include "resourcemanager/MultithreadedLoader.h"
#include "resourcemanager/importer/AnimImporter.h"
#include "resourcemanager/importer/DummyImporter.h"
#include "resourcemanager/importer/FolderImporter.h"
#include "resourcemanager/importer/SoundImporter.h"
#include "resourcemanager/importer/TextImporter.h"
#include "resourcemanager/importer/TextureImporter.h"

#include <algorithm>
#include <iostream>
#include <sstream>

namespace
{
ActualResourceManager* sInstance = nullptr;
}

ActualResourceManager::ActualResourceManager()
{
    mImporters[KIND_TEXTURE] = new TextureImporter();
    mImporters[KIND_FOLDER] = new FolderImporter();
    mImporters[KIND_ANIM] = new AnimImporter();
    mImporters[KIND_NONE] = new DummyImporter();
    mImporters[KIND_SOUND] = new SoundImporter();
    mImporters[KIND_FONT] = new TextImporter();
}

ActualResourceManager::~ActualResourceManager()
{
    UnloadAll();
    // Nothing is registered any more, so these release nothing through the importers.
    for (auto& [key, handle] : mUnregistered)
        delete handle;
    mUnregistered.clear();
    for (int kind : {KIND_TEXTURE, KIND_FOLDER, KIND_ANIM, KIND_NONE, KIND_SOUND, KIND_FONT})
        delete mImporters[kind];
    mImporters.clear();
    mResources.clear();
    mNames.clear();
    mReferenced.clear();
    if (sInstance == this)
        sInstance = nullptr;
}

ActualResourceManager** ActualResourceManager::GetInstance()
{
    if (sInstance == nullptr)
        sInstance = new ActualResourceManager();
    return &sInstance;
}

ActualResourceManager* ActualResourceManager::Existing()
{
    return sInstance;
}

void* ActualResourceManager::InstanceAddress()
{
    return GetInstance();
}

ISystem* ActualResourceManager::AsSystem()
{
    return nullptr;
}

int ActualResourceManager::GetResourceType(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? path : path.substr(dot + 1);
    if (extension == "png" || extension == "jpg" || extension == "bmp")
        return KIND_TEXTURE;
    if (extension == "anim")
        return KIND_ANIM;
    if (extension == "ogg" || extension == "mp3" || extension == "wav")
        return KIND_SOUND;
    if (extension == "ttf")
        return KIND_FONT;
    if (!extension.empty() && extension[0] == '/')
        return KIND_FOLDER;
    return KIND_NONE;
}

Importer* ActualResourceManager::GetImporter(int kind)
{
    if (kind < KIND_TEXTURE || kind > KIND_FONT)
        kind = KIND_NONE;
    return mImporters[kind];
}

IResource* ActualResourceManager::FindResource(const std::string& path)
{
    const auto kind = mResources.find(GetResourceType(path));
    if (kind == mResources.end())
        return nullptr;
    const auto found = kind->second.find(path);
    return found == kind->second.end() ? nullptr : found->second;
}

IResource* ActualResourceManager::Load(int* count, const std::string& path)
{
    const int kind = GetResourceType(path);
    Importer* importer = GetImporter(kind);
    if (kind == KIND_FOLDER)
        return importer->Import(nullptr, path, count);

    IResource* registered = FindResource(path);
    IResource* handle = nullptr;
    if (registered != nullptr)
    {
        // Loaded before: reload into the same handle, which components and atlas pages may hold.
        // A texture decoded in the background keeps its old image until the new one is uploaded over it, so
        // the loading screen does not lose the pictures it shows.
        if (kind != KIND_TEXTURE || !(*MultithreadedLoader::GetInstance())->IsBackground())
            importer->Unload(path);
        importer->Import(registered, path, count);
        registered->RefreshStat();
        handle = registered;
    }
    else
    {
        handle = importer->Import(nullptr, path, count);
        mResources[kind][path] = handle; // a failed import is registered as null
    }
    std::vector<std::string>& names = mNames[kind];
    if (std::find(names.begin(), names.end(), path) == names.end())
        names.push_back(path);
    return handle;
}

void ActualResourceManager::Unload(const std::string& path)
{
    const int kind = GetResourceType(path);
    auto& map = mResources[kind];
    const auto found = map.find(path);
    if (found == map.end())
        return;
    std::vector<std::string>& names = mNames[kind];
    names.erase(std::remove(names.begin(), names.end(), path), names.end());
    // The handle's destructor releases its payload through the importer, which finds it by path: the
    // entry must still be registered here.
    delete found->second;
    map.erase(path);
}

void ActualResourceManager::UnloadAll()
{
    for (int kind = KIND_NONE; kind <= KIND_FONT; ++kind)
    {
        const auto paths = mResources[kind];
        for (const auto& [path, handle] : paths)
            Unload(path);
    }
}

int ActualResourceManager::LoadList(const std::string& listPath)
{
    const std::size_t slash = listPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : listPath.substr(0, slash + 1);
    std::string text;
    std::string reason;
    const FileStatus status = ReadFileBytes(listPath, text, reason);
    if (status == FileStatus::Missing)
    {
        std::cout << "Unable to open file";
        return 0;
    }
    if (status == FileStatus::Refused)
    {
        std::cerr << "Unable to open file " << listPath << ": " << reason << std::endl;
        return 0;
    }
    std::istringstream file(text);
    int sum = 0;
    for (const std::string& path : ReadList(file, folder, listPath))
    {
        int count = 0;
        Load(&count, path);
        sum += count;
    }
    return sum;
}

std::vector<std::string> ActualResourceManager::ReadList(std::istream& in, const std::string& folder,
                                                         const std::string& listPath)
{
    std::vector<std::string> paths;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
    {
        // Lists written on Windows end their lines in CR LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A NUL would cut the path where the system reads it, so the entry would name another file (or its
        // own folder, over and over); no path the lists name holds a control character.
        const bool control =
            std::any_of(line.begin(), line.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
        if (control)
        {
            std::cerr << (listPath.empty() ? std::string("Resource list") : listPath) << ": line " << number
                      << " refused, it holds a control character" << std::endl;
            continue;
        }
        paths.push_back(folder + line);
    }
    return paths;
}

int ActualResourceManager::LoadAll()
{
    // The loading screen's own textures must be there for its first frame: never decode them later.
    const bool fastLoad = FAST_LOAD;
    FAST_LOAD = false;
    LoadList(LOADING_SCREEN_LIST);
    FAST_LOAD = fastLoad;
    if (mLoadingScreenFrame)
        mLoadingScreenFrame(LOADING_SCREEN_LEVEL);
    // The main list first: with FAST_LOAD its textures decode on the workers while the sounds load here.
    MultithreadedLoader& loader = **MultithreadedLoader::GetInstance();
    loader.SetBackground(FAST_LOAD);
    const int total = LoadList(MAIN_LIST);
    loader.SetBackground(false);
    LoadList(SOUNDS_LIST);
    loader.SetTotal(total);
    return total;
}

void ActualResourceManager::ReloadChanged()
{
    for (int kind = KIND_NONE; kind <= KIND_FONT; ++kind)
    {
        const auto paths = mResources[kind];
        for (const auto& [path, handle] : paths)
        {
            // Failed imports have no handle to reload into; a file that cannot be read now is left alone.
            struct stat now;
            if (handle == nullptr || stat(path.c_str(), &now) != 0)
                continue;
            if (now.st_mtime == handle->mStat.st_mtime)
                continue;
            Importer* importer = GetImporter(kind);
            importer->Unload(path);
            int scratch = 0;
            importer->Import(FindResource(path), path, &scratch);
            handle->RefreshStat();
        }
    }
}

void ActualResourceManager::MarkReferenced(const std::string& name)
{
    mReferenced.insert(name);
}

void ActualResourceManager::SetLoadingScreenFrame(std::function<void(const std::string& levelName)> frame)
{
    mLoadingScreenFrame = std::move(frame);
}
