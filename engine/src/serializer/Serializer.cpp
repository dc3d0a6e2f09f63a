#include "serializer/Serializer.h"

#include "GameObject.h"
#include "level/space/SpaceList.h"
#include "platform/os/FileRead.h"
#include "serializer/AtomicWrite.h"
#include "serializer/JsonRead.h"
#include "serializer/SafeName.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
const char* const kLevelsFolder = "../Resources/Levels";
const char* const kCurrentGameFolder = "../Resources/CurrentGame";
const std::string kCurrentGame = "../Resources/CurrentGame/";
const std::string kArchetypes = "../Resources/Archetypes/";
const std::string kTemp = "../Resources/temp/";

// Copies what it can: a file that cannot be copied is reported and the rest still goes, and what is neither
// a regular file nor a folder (a FIFO, a device) is reported and skipped, since copying it would block or
// fail. Folders already on the way down (a link back up the tree) are not entered again.
void CopyTree(const std::filesystem::path& from, const std::filesystem::path& to,
              std::vector<std::filesystem::path>& entered)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path canonical = fs::canonical(from, error);
    if (error || std::find(entered.begin(), entered.end(), canonical) != entered.end())
        return;
    entered.push_back(canonical);
    fs::create_directories(to, error);
    if (error)
        std::cerr << "Could not create " << to.string() << ": " << error.message() << std::endl;
    for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error))
    {
        const fs::path& source = it->path();
        const fs::path target = to / source.filename();
        const fs::file_status status = fs::status(source, error);
        if (error)
        {
            std::cerr << "Could not copy " << source.string() << ": " << error.message() << std::endl;
            error.clear();
            continue;
        }
        if (fs::is_directory(status))
            CopyTree(source, target, entered);
        else if (fs::is_regular_file(status))
        {
            fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
            if (error)
                std::cerr << "Could not copy " << source.string() << ": " << error.message() << std::endl;
            error.clear();
        }
        else
            std::cerr << "Skipped " << source.string() << ": neither a regular file nor a folder"
                      << std::endl;
    }
    if (error)
        std::cerr << "Could not list " << from.string() << ": " << error.message() << std::endl;
    entered.pop_back();
}

void CopyFolder(const char* from, const char* to)
{
    std::error_code error;
    if (!std::filesystem::is_directory(from, error))
    {
        std::cerr << "Could not copy " << from << " to " << to << ": not a folder" << std::endl;
        return;
    }
    std::vector<std::filesystem::path> entered;
    CopyTree(from, to, entered);
}

// False when nothing is there (silently), or when what is there is not a readable file or does not parse
// (reported with its path).
bool ParseFile(const std::string& path, nlohmann::json& out)
{
    std::string text;
    if (!ReadFileOrReport(path, text))
        return false;
    return ReadRecord(path, [&] { out = nlohmann::json::parse(text); });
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

std::vector<GameObject*> Serializer::LoadLevel(const std::string& name, SpaceList* list)
{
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
    ReadRecord(path, [&] { objects = list->FromJson(level); });
    return objects;
}

bool Serializer::SaveLevel(const std::string& name, SpaceList* list)
{
    if (!CheckSafeName(name, "level") || list == nullptr)
        return false;
    nlohmann::json level = nlohmann::json::object();
    list->ToJson(level);
    return WriteJsonAtomic(kCurrentGame + name + ".json", level);
}

bool Serializer::LoadArchetype(const std::string& name, GameObject* object)
{
    if (!CheckSafeName(name, "archetype") || object == nullptr)
        return false;
    const std::string path = kArchetypes + name + ".json";
    nlohmann::json root;
    if (!ParseFile(path, root))
        return false;
    return ReadObject(path, ObjectRecord(root), object);
}

bool Serializer::SaveArchetype(const std::string& name, GameObject* object)
{
    if (!CheckSafeName(name, "archetype") || object == nullptr)
        return false;
    nlohmann::json record = nlohmann::json::object();
    object->ToJson(record);
    return WriteJsonAtomic(kArchetypes + name + ".json", record);
}

bool Serializer::SaveTempObject(const std::string& name, GameObject* object, int id, int action)
{
    nlohmann::json record = nlohmann::json::object();
    object->ToJson(record);
    record["ID"] = id;
    record["action"] = action;
    record["space"] = object->mSceneSpace;
    MakeTempFolder();
    return WriteJsonAtomic(kTemp + name + ".json", record);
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

bool Serializer::SaveTempTransforms(const std::string& name, const std::vector<TransformRecord>& transforms)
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
    MakeTempFolder();
    return WriteJsonAtomic(kTemp + name + ".json", record);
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

bool Serializer::SaveTempObjects(const std::string& name, const std::vector<GameObject*>& objects, int action)
{
    nlohmann::json record = nlohmann::json::object();
    record["action"] = action;
    nlohmann::json& list = record["GameObjects"];
    for (GameObject* object : objects)
    {
        nlohmann::json entry = nlohmann::json::object();
        object->ToJson(entry);
        list.push_back(std::move(entry));
    }
    MakeTempFolder();
    return WriteJsonAtomic(kTemp + name + ".json", record);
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

void Serializer::CopyLevelsToCurrentGame()
{
    CopyFolder(kLevelsFolder, kCurrentGameFolder);
}

void Serializer::CopyCurrentGameToLevels()
{
    CopyFolder(kCurrentGameFolder, kLevelsFolder);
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
