#include "serializer/Serializer.h"

#include "GameObject.h"
#include "level/GameStateManager.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "platform/os/FileRead.h"
#include "serializer/AtomicWrite.h"
#include "serializer/JsonRead.h"
#include "serializer/LevelFiles.h"
#include "serializer/SafeName.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
const char* const kLevelsFolder = "../Resources/Levels";
const char* const kCurrentGameFolder = "../Resources/CurrentGame";
const std::string kCurrentGame = "../Resources/CurrentGame/";
const std::string kArchetypes = "../Resources/Archetypes/";
const std::string kTemp = "../Resources/temp/";

// Points the cell writer at a stage while a level is saved, and back when the save ends.
class GridRootRedirect
{
public:
    explicit GridRootRedirect(const std::string& root) : mSaved(SpacePartitioning::GridRoot())
    {
        SpacePartitioning::GridRoot() = root;
    }
    ~GridRootRedirect() { SpacePartitioning::GridRoot() = mSaved; }
    GridRootRedirect(const GridRootRedirect&) = delete;
    GridRootRedirect& operator=(const GridRootRedirect&) = delete;

private:
    std::string mSaved;
};

// False when nothing is there (silently), or when what is there is not a readable file or does not parse
// (reported with its path).
bool ParseFile(const std::string& path, nlohmann::json& out)
{
    std::string text;
    if (!ReadFileOrReport(path, text))
        return false;
    return ReadRecord(path, [&] { out = nlohmann::json::parse(text); });
}

// Archetype files as parsed at their first use since the level was loaded: spawns in play build their
// objects from here, never from the disk. Files that are missing or do not parse are not kept, so each
// use reports them as before.
std::map<std::string, nlohmann::json>& ParsedArchetypes()
{
    static std::map<std::string, nlohmann::json> parsed;
    return parsed;
}

const nlohmann::json& ObjectRecord(const nlohmann::json& value)
{
    const nlohmann::json& wrapped = Member(value, "GameObject");
    return wrapped.is_null() ? value : wrapped;
}

// Reads into a scratch object first, so a wrongly typed record leaves the target untouched.
bool ReadObject(const std::string& path, const nlohmann::json& record, GameObject* object)
{
    if (!ReadRecord(path,
                    [&]
                    {
                        GameObject scratch;
                        scratch.FromJson(record);
                    }))
        return false;
    object->FromJson(record);
    return true;
}

void MakeTempFolder()
{
    std::error_code error;
    std::filesystem::create_directories("../Resources/temp", error);
}

void RemoveFile(const std::string& path)
{
    std::error_code error;
    std::filesystem::remove(path, error);
}
} // namespace

std::vector<GameObject*> Serializer::LoadLevel(const std::string& name, SpaceList* list, bool* loaded)
{
    if (loaded != nullptr)
        *loaded = false;
    // A level reads its archetypes as they are on disk now.
    ParsedArchetypes().clear();
    if (!CheckSafeName(name, "level") || list == nullptr)
        return {};
    const std::string path = kCurrentGame + name + ".json";
    nlohmann::json level;
    if (!ParseFile(path, level))
        return {};
    if (!level.is_object())
    {
        std::cerr << path << ": not a level, its root is " << level.type_name() << " where an object belongs"
                  << std::endl;
        return {};
    }
    std::vector<GameObject*> objects;
    const bool ok = ReadRecord(path, [&] { objects = list->FromJson(level); });
    if (loaded != nullptr)
        *loaded = ok;
    return objects;
}

bool Serializer::SaveLevel(const std::string& name, SpaceList* list)
{
    if (!CheckSafeName(name, "level") || list == nullptr)
        return false;
    const std::string root = kCurrentGameFolder;
    if (!LevelFiles::BeginStage(root, name))
        return false;
    // The stage is laid out as the working copy; cells it does not receive (never loaded) stay as they are.
    const std::string stage = LevelFiles::StageFolder(root, name);
    const int failures = AtomicWriteFailureCount();
    nlohmann::json level = nlohmann::json::object();
    {
        GridRootRedirect redirect(stage + "/Grids/");
        list->ToJson(level);
    }
    if (AtomicWriteFailureCount() != failures || !WriteJsonAtomic(stage + "/" + name + ".json", level))
    {
        // A file that could not be written must not replace a good version with a partial one.
        std::cerr << "Level " << name << " was not saved; its files stay as they were" << std::endl;
        LevelFiles::Abandon(root, name);
        return false;
    }
    return LevelFiles::Commit(root, name);
}

bool Serializer::LoadArchetype(const std::string& name, GameObject* object)
{
    if (!CheckSafeName(name, "archetype") || object == nullptr)
        return false;
    const std::string path = kArchetypes + name + ".json";
    std::map<std::string, nlohmann::json>& parsed = ParsedArchetypes();
    auto it = parsed.find(name);
    if (it == parsed.end())
    {
        nlohmann::json root;
        if (!ParseFile(path, root))
            return false;
        it = parsed.emplace(name, std::move(root)).first;
    }
    return ReadObject(path, ObjectRecord(it->second), object);
}

bool Serializer::SaveArchetype(const std::string& name, GameObject* object)
{
    if (!CheckSafeName(name, "archetype") || object == nullptr)
        return false;
    nlohmann::json record = nlohmann::json::object();
    object->ToJson(record);
    // The editor makes the first archetype of a fresh Resources tree.
    std::error_code error;
    std::filesystem::create_directories(kArchetypes, error);
    // Read afresh at the next use, whatever the write's outcome.
    ParsedArchetypes().erase(name);
    return WriteJsonAtomic(kArchetypes + name + ".json", record);
}

nlohmann::json Serializer::TempObjectStep(GameObject* object, int id, int action)
{
    nlohmann::json record = nlohmann::json::object();
    object->ToJson(record);
    record["ID"] = id;
    record["action"] = action;
    record["space"] = object->mSceneSpace;
    return record;
}

bool Serializer::SaveTempObject(const std::string& name, GameObject* object, int id, int action)
{
    return SaveTempStep(name, TempObjectStep(object, id, action));
}

int Serializer::LoadTempObject(const std::string& name, GameObject* object, int* action)
{
    const std::string path = kTemp + name + ".json";
    nlohmann::json root;
    if (!ParseFile(path, root))
        return 0;
    int id = 0;
    int readAction = 0;
    std::string space;
    if (!ReadRecord(path,
                    [&]
                    {
                        id = ReadInt(root, "ID");
                        readAction = ReadInt(root, "action");
                        space = Member(root, "space").get<std::string>();
                    }))
        return 0;
    if (!ReadObject(path, ObjectRecord(root), object))
        return 0;
    RemoveFile(path);
    if (action != nullptr)
        *action = readAction;
    object->mSceneSpace = space;
    return id;
}

nlohmann::json Serializer::TempTransformsStep(const std::vector<TransformRecord>& transforms)
{
    nlohmann::json record = nlohmann::json::object();
    record["action"] = 5;
    for (const TransformRecord& transform : transforms)
    {
        nlohmann::json entry = nlohmann::json::object();
        entry["id"] = transform.mId;
        transform.mPosition.ToJson(entry["mPosition"]);
        record["Objs"].push_back(std::move(entry));
    }
    return record;
}

bool Serializer::SaveTempTransforms(const std::string& name, const std::vector<TransformRecord>& transforms)
{
    return SaveTempStep(name, TempTransformsStep(transforms));
}

int Serializer::LoadTempTransforms(const std::string& name, std::vector<TransformRecord>* out)
{
    const std::string path = kTemp + name + ".json";
    nlohmann::json root;
    if (!ParseFile(path, root))
        return 0;
    std::vector<TransformRecord> read;
    if (!ReadRecord(path,
                    [&]
                    {
                        const nlohmann::json& objs = Member(root, "Objs");
                        if (objs.is_null())
                            return;
                        for (const nlohmann::json& entry : objs)
                        {
                            TransformRecord transform;
                            transform.mPosition.FromJson(Member(entry, "mPosition"));
                            transform.mId = ReadInt(entry, "id");
                            read.push_back(transform);
                        }
                    }))
        return 0;
    if (out != nullptr)
        out->insert(out->end(), read.begin(), read.end());
    RemoveFile(path);
    return 0;
}

nlohmann::json Serializer::TempObjectsStep(const std::vector<GameObject*>& objects, int action)
{
    nlohmann::json record = nlohmann::json::object();
    record["action"] = action;
    nlohmann::json& list = record["GameObjects"];
    for (GameObject* object : objects)
    {
        nlohmann::json entry = nlohmann::json::object();
        object->ToJson(entry);
        // The editor finds the objects of a step again by their ids; readers of objects ignore the key.
        entry["ID"] = object->mId;
        list.push_back(std::move(entry));
    }
    return record;
}

bool Serializer::SaveTempObjects(const std::string& name, const std::vector<GameObject*>& objects, int action)
{
    return SaveTempStep(name, TempObjectsStep(objects, action));
}

int Serializer::LoadTempObjects(const std::string& name, std::vector<GameObject*>* out)
{
    const std::string path = kTemp + name + ".json";
    nlohmann::json root;
    if (!ParseFile(path, root))
        return 0;
    std::vector<std::unique_ptr<GameObject>> read;
    if (!ReadRecord(path,
                    [&]
                    {
                        const nlohmann::json& list = Member(root, "GameObjects");
                        if (list.is_null())
                            return;
                        for (const nlohmann::json& element : list)
                        {
                            read.push_back(std::make_unique<GameObject>());
                            read.back()->FromJson(ObjectRecord(element));
                        }
                    }))
        return 0;
    for (auto& object : read)
        if (out != nullptr)
            out->push_back(object.release());
    RemoveFile(path);
    return 0;
}

std::string Serializer::TempPath(const std::string& name)
{
    return kTemp + name + ".json";
}

bool Serializer::SaveTempStep(const std::string& name, const nlohmann::json& step)
{
    MakeTempFolder();
    return WriteJsonAtomic(TempPath(name), step);
}

bool Serializer::ReadTempStep(const std::string& name, nlohmann::json& out)
{
    return ParseFile(TempPath(name), out);
}

void Serializer::RemoveTempStep(const std::string& name)
{
    RemoveFile(TempPath(name));
}

void Serializer::CopyLevelsToCurrentGame()
{
    // A save of the shipped levels cut short by a kill is finished or dropped before anything reads them.
    LevelFiles::Recover(kLevelsFolder);
    LevelFiles::CopyTree(kLevelsFolder, kCurrentGameFolder);
}

void Serializer::CopyCurrentGameToLevels()
{
    LevelFiles::CopyTree(kCurrentGameFolder, kLevelsFolder);
}

void Serializer::RemoveCurrentGame()
{
    try
    {
        std::filesystem::remove_all(kCurrentGameFolder);
    }
    catch (const std::filesystem::filesystem_error& error)
    {
        std::cerr << "Could not remove " << kCurrentGameFolder << ": " << error.what() << std::endl;
    }
}
