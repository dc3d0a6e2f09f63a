#pragma once

#include "common/LevelFixture.h"
#include "math/Vec2.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class Editor;
class GameObject;

// Positions that went through the mouse's pixel to world mapping differ from the exact values in the last
// bits.
::testing::AssertionResult Near(const Vec2& actual, const Vec2& expected, float tolerance = 0.01f);

// The editor on a small level in a scratch Resources tree, driven frame by frame without a window: input goes
// in as SDL events through the real event pump and InputHandler, and each Frame() runs the editor's Update
// and ends ImGui's frame (nothing is drawn).
//
// The level "Level" has one space "Main" with a camera and, in its cell 0_0, three objects of 200 x 200 with
// a ValueComp: "A" at (100, 100), "B" at (600, 100) and "C" at (400, 300). The window is 1600 x 900 and the
// free camera sits at (0, 0) showing 1600 x 900, so window pixel (x, y) is world (x - 800, 450 - y).
class EditorFixture : public LevelFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the level into the working copy and the shipped levels; objects are cell records of "Main".
    void WriteLevel(const std::vector<nlohmann::json>& objects);
    static std::vector<nlohmann::json> DefaultObjects();
    // An object record of 200 x 200 in "Main" with a ValueComp holding value.
    static nlohmann::json Box(const std::string& name, float x, float y, int value = 0);
    // Editor::Initialize and Load, then the objects initialised, as the frame loop enters a level.
    void StartEditor();
    void StopEditor();

    // One frame: input rolled, events pumped, the editor's Update, ImGui's frame ended, deferred deletes.
    void Frame(int count = 1);
    void MoveMouse(const Vec2& world);
    void Button(int sdlButton, bool down);
    void Key(int keycode, bool down);
    // Down for a frame, then up for a frame, optionally with the left Control key held.
    void Tap(int keycode, bool ctrl = false);
    // Left button down on from, moved in steps to to, released there.
    void Drag(const Vec2& from, const Vec2& to, int steps = 4, int button = 1);
    void Wheel(int y);
    void Text(const char* utf8);
    static Vec2 PixelOf(const Vec2& world);

    GameObject* Find(const std::string& name) const;
    int UndoCount() const;
    int RedoCount() const;
    bool TempExists(const std::string& name) const { return Exists("temp/" + name + ".json"); }
    nlohmann::json TempStep(const std::string& name) const;
    // The cell files of the level under a Resources folder ("CurrentGame" or "Levels"), by path, as text.
    std::map<std::string, std::string> CellFiles(const std::string& folder) const;
    // Every object record of those cells, dumped and sorted: the level's content whatever its order.
    std::vector<std::string> ObjectRecords(const std::string& folder) const;

    std::unique_ptr<Editor> mEditor;
    // Frame() also draws the editor's windows (Editor::DrawGui, as Render does), so ImGui holds the mouse
    // where they lie.
    bool mbDrawGui = false;
};
