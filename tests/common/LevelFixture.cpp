/*
 * Builds and tears down the environment of level tests: a scratch folder with `run` and
 * `Resources` side by side, the game singletons in a known state, and a new SpaceList shared with
 * GameClass. SetUp runs before each test and TearDown clears the global containers and flags that
 * would otherwise carry over into the next one. The file helpers work below `Resources`, and the
 * static builders produce the JSON that tests write there.
 */
#include "common/LevelFixture.h"

#include "GameClass.h"
#include "GameObject.h"
#include "common/TestComponents.h"
#include "graphics/CameraComp.h"
#include "graphics/RenderProperties.h"
#include "level/GameStateManager.h"
#include "level/editor/EditorObjects.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"

#include <filesystem>
#include <fstream>
#include <sstream>

void LevelFixture::SetUp()
{
    TestFactory().Register<CameraComp>();
    // Both folders must exist before the working directory moves, because changing to a missing
    // folder throws. From `run`, a path such as ../Resources reaches the scratch tree.
    std::filesystem::create_directories(mRoot.Path() / "run");
    std::filesystem::create_directories(mRoot.Path() / "Resources" / "CurrentGame");
    mCwd = std::make_unique<ScopedWorkingDir>(mRoot.Path() / "run");
    CurrentLevelName = "Level";
    GameClass& game = **GameClass::GetInstance();
    game.mbEditorMode = false;
    game.mbRegionsFromTemp = false;
    NewList();
}

void LevelFixture::TearDown()
{
    GameClass& game = **GameClass::GetInstance();
    // The fixture owns the list and GameClass only points at it, so both pointers are cleared
    // together.
    delete mList;
    mList = nullptr;
    game.mSpaces = nullptr;
    game.mbEditorMode = false;
    game.mbRegionsFromTemp = false;
    (*SpacePartitioning::GetInstance())->mPending.clear();
    SetLevelSpaceLookup(nullptr);
    EditorObjects.clear();
    ArchetypeInstances.clear();
    RenderProperties::Get() = RenderProperties();
    // Leaves the run folder before the destructor of mRoot deletes the tree around it.
    mCwd.reset();
}

void LevelFixture::NewList()
{
    GameClass& game = **GameClass::GetInstance();
    // On the first call mList is null and the delete does nothing; later calls drop the old list,
    // so pointers into it must not be kept.
    delete mList;
    mList = new SpaceList();
    game.mSpaces = mList;
}

std::string LevelFixture::Write(const std::string& relative, const std::string& text) const
{
    return mRoot.WriteText("Resources/" + relative, text);
}

std::string LevelFixture::Write(const std::string& relative, const nlohmann::json& json) const
{
    return Write(relative, json.dump(4));
}

std::string LevelFixture::Read(const std::string& relative) const
{
    // A file that cannot be opened yields an empty string, so use Exists to tell it from an empty
    // file.
    std::ifstream in(mRoot.Path() / "Resources" / relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool LevelFixture::Exists(const std::string& relative) const
{
    return std::filesystem::exists(mRoot.Path() / "Resources" / relative);
}

nlohmann::json LevelFixture::SpaceRecord(const std::string& name)
{
    return {{"space_name_", name}, {"mbVisible", true}, {"mbEditable", true},
            {"mRenderOrder", 0},   {"mBlendMode", 0},   {"mbUsingGrid", true}};
}

nlohmann::json LevelFixture::CameraRecord(const std::string& space, float x, float y, float w, float h)
{
    // The view size goes into the component, while the position belongs to the object record
    // around it.
    nlohmann::json camera = {
        {"_type", "CameraComp"},
        {"mViewSize", {{"x", w}, {"y", h}}},
        {"mbClean", false},
        {"mViewport", {{"mPos", {{"x", 0}, {"y", 0}}}, {"mDimensions", {{"x", 1}, {"y", 1}}}}},
        {"mCleanColor", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 1}}},
        {"mbDrawDebug", false}};
    return {{"name", "Camera"},
            {"mPosition", {{"x", x}, {"y", y}}},
            {"mRotation", 0},
            {"mScale", {{"x", 1}, {"y", 1}}},
            {"mSortingPos", {{"x", 0}, {"y", 0}}},
            {"Tag", 4},
            {"mSceneSpace", space},
            {"Components", nlohmann::json::array({camera})}};
}

nlohmann::json LevelFixture::ObjectRecord(const std::string& name, float x, float y, int value)
{
    // With value 7, Components becomes an array of one object, [{"_type": "ValueComp", "mValue":
    // 7}]. Unlike CameraRecord, this record names no space.
    return {{"name", name},
            {"mPosition", {{"x", x}, {"y", y}}},
            {"mRotation", 0},
            {"mScale", {{"x", 1}, {"y", 1}}},
            {"mSortingPos", {{"x", 0}, {"y", 0}}},
            {"Tag", 4},
            {"Components", nlohmann::json::array({{{"_type", "ValueComp"}, {"mValue", value}}})}};
}
