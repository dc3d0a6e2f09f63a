/*
 * Drives an editor from a test by writing a level to disk, queueing synthetic SDL events and
 * stepping frames. SetUp clears global state and writes the level, StartEditor loads it, and
 * TearDown stops the editor and clears the state again. The single-event helpers only queue input,
 * which is pumped in the next Frame(); Tap and Drag call Frame() themselves. Results are read back
 * from the live space list, the undo and redo counts, or the files on disk.
 */
#include "common/EditorFixture.h"
#include "common/GLContext.h"

#include "Config.h"
#include "EditorFlags.h"
#include "GameClass.h"
#include "GameHooks.h"
#include "GameObject.h"
#include "InputHandler.h"
#include "TimeManager.h"
#include "Window.h"
#include "common/TestComponents.h"
#include "graphics/Camera.h"
#include "graphics/RenderManager.h"
#include "graphics/Sprite.h"
#include "level/GameStateManager.h"
#include "level/editor/Editor.h"
#include "level/editor/EditorGui.h"
#include "level/editor/EditorState.h"
#include "level/editor/UndoRedo.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "physics/BoxCollider.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

::testing::AssertionResult Near(const Vec2& actual, const Vec2& expected, float tolerance)
{
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not near " << expected;
}

void EditorFixture::SetUp()
{
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    LevelFixture::SetUp();
    // The editor makes its own space list.
    delete mList;
    // Neither the fixture nor the game may keep pointing at the freed list; Find also takes null
    // to mean that no list exists yet.
    mList = nullptr;
    (*GameClass::GetInstance())->mSpaces = nullptr;
    TestFactory().Register<BoxCollider>();
    (*Factory::GetInstance())->Register<Sprite>();
    DestroySingleton<InputHandler>();
    DestroySingleton<TimeManager>();
    DestroySingleton<GameStateManager>();
    DestroySingleton<Undo>();
    DestroySingleton<Redo>();
    EditorState::Get() = EditorState();
    GameClass& game = **GameClass::GetInstance();
    // PixelOf's constants are half of this size, so the two must change together.
    game.mWindow->SetSize(1600, 900);
    DestroySingleton<Camera>();
    Hooks() = GameHooks();
    EDITOR = true;
    ColliderHandleMode = false;
    EditorHandleDragging = false;
    FloorGridPaintMode = false;
    WriteLevel(DefaultObjects());
}

void EditorFixture::TearDown()
{
    // The editor goes first, before the singletons it works with are destroyed; SDL_Quit comes
    // last, after the GL context is released.
    StopEditor();
    EditorGui::Shutdown();
    EditorState::Get() = EditorState();
    DestroySingleton<Undo>();
    DestroySingleton<Redo>();
    DestroySingleton<Camera>();
    RenderManager& render = **RenderManager::GetInstance();
    render.mDebugLines.clear();
    render.mDebugLineCount = 0;
    render.ClearRegistrations();
    EDITOR = false;
    LevelFixture::TearDown();
    GLContext::Release();
    SDL_Quit();
}

nlohmann::json EditorFixture::Box(const std::string& name, float x, float y, int value)
{
    nlohmann::json record = ObjectRecord(name, x, y, value);
    record["mScale"] = {{"x", 200}, {"y", 200}};
    record["mSceneSpace"] = "Main";
    return record;
}

std::vector<nlohmann::json> EditorFixture::DefaultObjects()
{
    return {Box("A", 100, 100, 1), Box("B", 600, 100, 2), Box("C", 400, 300, 3)};
}

void EditorFixture::WriteLevel(const std::vector<nlohmann::json>& objects)
{
    nlohmann::json space = SpaceRecord("Main");
    space["mbIsDefault"] = true;
    const nlohmann::json level = {{"Spaces", nlohmann::json::array({space})},
                                  {"Cameras", nlohmann::json::array({CameraRecord("Main", 0, 0)})},
                                  {"mMaxHeight", 0}};
    nlohmann::json cell = {{"mCoords", {{"x", 0}, {"y", 0}}}, {"GameObjects", objects}};
    for (const char* folder : {"CurrentGame", "Levels"})
    {
        Write(std::string(folder) + "/Level.json", level);
        Write(std::string(folder) + "/Grids/Level/Main/0_0.json", cell);
    }
}

// The order matters: SetUp left the game's space list null, and the last line dereferences it
// unchecked, so the editor has to have made its list by then.
void EditorFixture::StartEditor()
{
    mEditor = std::make_unique<Editor>();
    mEditor->Initialize();
    (*InputHandler::GetInstance())->Reset();
    mEditor->Load();
    (*GameClass::GetInstance())->mSpaces->InitializeObjects();
}

void EditorFixture::StopEditor()
{
    if (mEditor == nullptr)
        return;
    mEditor->Free();
    mEditor->Unload();
    mEditor.reset();
}

void EditorFixture::Frame(int count)
{
    // Input is rolled over before events are pumped, so events queued before this call are in
    // place when the editor's Update runs in the same frame.
    for (int i = 0; i < count; ++i)
    {
        (*InputHandler::GetInstance())->Update();
        (*GameStateManager::GetInstance())->PollEvents();
        mEditor->Update();
        if (mbDrawGui)
            mEditor->DrawGui();
        EditorGui::RenderDrawData();
        // Objects destroyed during the update are freed here, so a GameObject pointer kept across
        // Frame() can dangle; look it up again with Find.
        if (SpaceList* list = (*GameClass::GetInstance())->mSpaces)
            for (Space* space : list->mSpaces)
                space->DeleteDestroyedObjects();
        RenderManager& render = **RenderManager::GetInstance();
        render.mDebugLines.clear();
        render.mDebugLineCount = 0;
    }
}

// World y points up and pixel y down: (100, 100) becomes (900, 350). This holds only while the
// camera sits at (0, 0) and shows one world unit per pixel.
Vec2 EditorFixture::PixelOf(const Vec2& world)
{
    return {world.x + 800.0f, 450.0f - world.y};
}

void EditorFixture::MoveMouse(const Vec2& world)
{
    const Vec2 pixel = PixelOf(world);
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    // The casts drop the fraction: world y 100.5 gives pixel 349.5, sent as 349, which maps back
    // to world y 101.
    event.motion.x = static_cast<Sint32>(pixel.x);
    event.motion.y = static_cast<Sint32>(pixel.y);
    SDL_PushEvent(&event);
}

void EditorFixture::Button(int sdlButton, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = static_cast<Uint8>(sdlButton);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

// Only the key symbol and the state are filled in; the scancode and the modifier mask stay zero,
// so Tap holds Control by sending it as a key of its own.
void EditorFixture::Key(int keycode, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = keycode;
    SDL_PushEvent(&event);
}

void EditorFixture::Tap(int keycode, bool ctrl)
{
    if (ctrl)
        Key(SDLK_LCTRL, true);
    Key(keycode, true);
    Frame();
    Key(keycode, false);
    if (ctrl)
        Key(SDLK_LCTRL, false);
    Frame();
}

void EditorFixture::Drag(const Vec2& from, const Vec2& to, int steps, int button)
{
    MoveMouse(from);
    Frame();
    Button(button, true);
    Frame();
    for (int i = 1; i <= steps; ++i)
    {
        // With 4 steps from (0, 0) to (100, 0) the mouse stops at x 25, 50, 75 and 100. With steps
        // at 0 the loop is skipped and the button is released at from.
        MoveMouse(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Frame();
    }
    Button(button, false);
    Frame();
}

void EditorFixture::Wheel(int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = y;
    SDL_PushEvent(&event);
}

void EditorFixture::Text(const char* utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event holds a fixed array, so longer text is cut to fit with its terminator, possibly in
    // the middle of a multi-byte character.
    std::snprintf(event.text.text, sizeof(event.text.text), "%s", utf8);
    SDL_PushEvent(&event);
}

GameObject* EditorFixture::Find(const std::string& name) const
{
    SpaceList* list = (*GameClass::GetInstance())->mSpaces;
    return list != nullptr ? list->FindObject(name.c_str()) : nullptr;
}

int EditorFixture::UndoCount() const
{
    return (*Undo::GetInstance())->Count();
}

int EditorFixture::RedoCount() const
{
    return (*Redo::GetInstance())->Count();
}

nlohmann::json EditorFixture::TempStep(const std::string& name) const
{
    return nlohmann::json::parse(Read("temp/" + name + ".json"));
}

std::map<std::string, std::string> EditorFixture::CellFiles(const std::string& folder) const
{
    std::map<std::string, std::string> files;
    const fs::path root = mRoot.Path() / "Resources" / folder / "Grids" / "Level";
    std::error_code error;
    // The error_code overloads turn a missing folder into an empty map instead of an exception.
    // Keys are relative to the level's folder, such as Main/0_0.json, so maps from CurrentGame and
    // Levels compare directly.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file())
            files[fs::relative(it->path(), root).string()] =
                Read(folder + "/Grids/Level/" + fs::relative(it->path(), root).string());
    return files;
}

std::vector<std::string> EditorFixture::ObjectRecords(const std::string& folder) const
{
    std::vector<std::string> records;
    for (const auto& [path, text] : CellFiles(folder))
    {
        const nlohmann::json cell = nlohmann::json::parse(text);
        if (cell.contains("GameObjects"))
            for (const nlohmann::json& object : cell["GameObjects"])
                records.push_back(object.dump());
    }
    // Together with dump(), which writes object keys in sorted order, this makes the result
    // independent of file order; duplicates stay.
    std::sort(records.begin(), records.end());
    return records;
}
