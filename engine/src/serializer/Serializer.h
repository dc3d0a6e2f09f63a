#pragma once

#include "Singleton.h"
#include "math/Vec2.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class GameObject;
class ISystem;
class SpaceList;

// One entry of a group move in an undo or redo record.
struct TransformRecord
{
    int mId = 0;
    Vec2 mPosition;
};

// Reads and writes the engine's level, archetype and undo files, and keeps the working copy of the levels:
// the game reads and writes only "../Resources/CurrentGame", made from "../Resources/Levels" at start.
//
// A missing file gives the empty result silently. A malformed or wrongly typed file is reported on stderr
// with its path and treated as missing; a name that would leave its folder is refused with a message.
// Every write goes through WriteJsonAtomic.
class Serializer
{
public:
    virtual ~Serializer() = default;
    static Serializer** GetInstance() { return SingletonAddress<Serializer>(); }
    virtual void* InstanceAddress() { return GetInstance(); }
    virtual ISystem* AsSystem() { return nullptr; }

    // "../Resources/CurrentGame/" + name + ".json" into the list; the objects of the inline and region forms.
    // loaded (when given) tells whether the level file was read, as an empty list cannot.
    std::vector<GameObject*> LoadLevel(const std::string& name, SpaceList* list, bool* loaded = nullptr);
    // Writes the level file and the cell files as one version (LevelFiles): a save that fails or is cut
    // short leaves the previous version whole. A write-protected level file is kept and reported, while
    // the cells are still rewritten.
    bool SaveLevel(const std::string& name, SpaceList* list);

    // "../Resources/Archetypes/" + name + ".json", bare or wrapped in {"GameObject": ...}. False, the object
    // unchanged, when the file is missing, bad or the name refused.
    bool LoadArchetype(const std::string& name, GameObject* object);
    bool SaveArchetype(const std::string& name, GameObject* object);

    // Undo and redo records under "../Resources/temp/", each deleted when it is read.
    bool SaveTempObject(const std::string& name, GameObject* object, int id, int action);
    // The record's "ID", or 0 with neither the object nor the action changed.
    int LoadTempObject(const std::string& name, GameObject* object, int* action);
    bool SaveTempTransforms(const std::string& name, const std::vector<TransformRecord>& transforms);
    int LoadTempTransforms(const std::string& name, std::vector<TransformRecord>* out);
    bool SaveTempObjects(const std::string& name, const std::vector<GameObject*>& objects, int action);
    // New objects, neither in a space nor initialised; the caller files them.
    int LoadTempObjects(const std::string& name, std::vector<GameObject*>* out);

    // The editor's stacks keep a step on disk until it has been applied: they build a step, write it, read it
    // back without consuming it and delete it afterwards.
    static std::string TempPath(const std::string& name);
    // The JSON of the three kinds of step, as the SaveTemp... operations write them.
    static nlohmann::json TempObjectStep(GameObject* object, int id, int action);
    static nlohmann::json TempTransformsStep(const std::vector<TransformRecord>& transforms);
    static nlohmann::json TempObjectsStep(const std::vector<GameObject*>& objects, int action);
    bool SaveTempStep(const std::string& name, const nlohmann::json& step);
    // False when the file is missing (silently) or malformed (reported with its path); the file stays.
    bool ReadTempStep(const std::string& name, nlohmann::json& out);
    void RemoveTempStep(const std::string& name);

    // Recursive copies that overwrite files present in both trees and keep files only in the target.
    void CopyLevelsToCurrentGame();
    void CopyCurrentGameToLevels();
    void RemoveCurrentGame();
};
