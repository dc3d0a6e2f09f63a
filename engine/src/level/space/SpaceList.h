#pragma once

#include "graphics/FrameBuffer.h"

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class GameObject;
class IComp;
class Space;

// The content of one loaded level: its spaces in file order (also the draw order) and two framebuffers, the
// first of which receives the composite of the spaces. Reads and writes the level JSON.
class SpaceList
{
public:
    // Installs the current level's space lookup (GameClass's mSpaces) used by objects.
    SpaceList();
    // Empties the camera map, then deletes the spaces from the last to the first.
    ~SpaceList();
    SpaceList(const SpaceList&) = delete;
    SpaceList& operator=(const SpaceList&) = delete;

    Space* GetSpace(const char* name) const;
    Space* GetSpace(const std::string& name) const { return GetSpace(name.c_str()); }
    GameObject* FindObject(const char* name) const;
    GameObject* FindObjectById(int id) const;
    std::vector<GameObject*> FindFireObjects() const;
    // Moves the default flag to the named space; an unknown name changes nothing.
    void SetDefaultSpace(const std::string& name);
    // Initialises the listed objects of every space when the level has no camera at all (with cameras,
    // cell streaming initialises what it loads).
    void InitializeObjects();
    // Deletes every space from the last to the first and empties the camera map (a level reset).
    void DeleteSpaces();
    // For each space in list order, the BoxCollider vectors of the cells around its camera, top row first
    // and left to right, appended to out (whose vectors the caller empties and reuses).
    void GatherColliderCells(std::map<Space*, std::vector<std::vector<IComp*>*>>& out) const;

    // Spaces first, then the cameras, then each space's objects, then the cells due now. Returns the
    // objects of the inline and region forms, not initialised. A wrongly typed level raises the JSON
    // library's type error and leaves the list, the cameras and the render properties as they were.
    std::vector<GameObject*> FromJson(const nlohmann::json& level);
    // Fills a level JSON and rewrites the cell files of every space.
    void ToJson(nlohmann::json& level);

    FrameBuffer mFrameBuffer;
    FrameBuffer mSecondFrameBuffer;
    std::vector<Space*> mSpaces;
};
