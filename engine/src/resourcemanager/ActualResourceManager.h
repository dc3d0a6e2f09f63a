#pragma once

#include "GameNames.h"
#include "resourcemanager/TResource.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

class Importer;
class ISystem;

// Every loaded resource of the game by kind and path. The kind of a path comes from its extension; one
// importer per kind loads and releases it. Main thread only.
class ActualResourceManager
{
public:
    // Resource kinds, the keys of the maps below.
    enum Kind
    {
        KIND_NONE = 0,
        KIND_TEXTURE = 1,
        KIND_FOLDER = 2,
        KIND_ANIM = 3,
        KIND_SOUND = 4,
        KIND_FONT = 5,
    };

    ActualResourceManager();
    virtual ~ActualResourceManager();
    ActualResourceManager(const ActualResourceManager&) = delete;
    ActualResourceManager& operator=(const ActualResourceManager&) = delete;

    static ActualResourceManager** GetInstance();
    // The manager when one exists; never creates it.
    static ActualResourceManager* Existing();
    virtual void* InstanceAddress();
    virtual ISystem* AsSystem();

    static int GetResourceType(const std::string& path);
    Importer* GetImporter(int kind);
    IResource* FindResource(const std::string& path);

    // The registered handle of the name, or an unregistered empty one (one per name and type, owned here).
    // Never null.
    template <typename T> TResource<T>* GetResource(const std::string& name)
    {
        if (auto* found = static_cast<TResource<T>*>(FindResource(name)))
            return found;
        IResource*& empty = mUnregistered[{std::type_index(typeid(T)), name}];
        if (empty == nullptr)
            empty = new TResource<T>(name);
        return static_cast<TResource<T>*>(empty);
    }

    // Imports one path and registers it. A path that is already registered is loaded again into its
    // handle, so whoever holds that handle keeps a valid one. count may be null.
    IResource* Load(int* count, const std::string& path);
    void Unload(const std::string& path);
    void UnloadAll();
    // Loads every line of a list file, each relative to the list's folder; returns the summed counts.
    int LoadList(const std::string& listPath);
    // The paths a list names: each line, without a Windows line end, joined to the list's folder. A line
    // with a control character is refused, reported with the list's path and its line number.
    static std::vector<std::string> ReadList(std::istream& in, const std::string& folder,
                                             const std::string& listPath = std::string());
    // The start-up sequence: the loading-screen list, one frame of the loading-screen level, the sounds
    // list, the main list. Returns the main list's count.
    int LoadAll();
    // Reloads every registered file whose modification time changed since it was loaded.
    void ReloadChanged();
    void MarkReferenced(const std::string& name);

    // Runs one frame of the named loading-screen level (set by the frame loop before LoadAll).
    void SetLoadingScreenFrame(std::function<void(const std::string& levelName)> frame);

    std::map<int, std::vector<std::string>> mNames;
    std::map<int, std::map<std::string, IResource*>> mResources;
    std::map<int, Importer*> mImporters;
    std::set<std::string> mReferenced;

private:
    std::map<std::pair<std::type_index, std::string>, IResource*> mUnregistered;
    std::function<void(const std::string&)> mLoadingScreenFrame;
};

// The three list files and the loading-screen level, in the order LoadAll reads them.
inline constexpr const char* LOADING_SCREEN_LIST = "..//Resources//to_load_loading_screen.TXT";
inline constexpr const char* SOUNDS_LIST = "..//Resources//to_load_sounds.TXT";
inline constexpr const char* MAIN_LIST = "..//Resources//to_load.TXT";
inline constexpr const char* LOADING_SCREEN_LEVEL = GameNames::kLoadingScreenLevel;
