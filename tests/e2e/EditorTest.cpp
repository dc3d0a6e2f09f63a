// The real executable as the level editor (EDITOR = 1) on a copy of the shipped world, on an Xvfb screen of
// its own, driven with xdotool as a designer would: drag an object, save, undo, save again, list the objects
// under a right click in an ImGui window drawn over the level and pick one from it. What is checked is what
// the designer gets: the cell files on disk and the picture on the screen.
#include "common/Process.h"
#include "common/ScratchDir.h"

#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{
struct Pixel
{
    int r = 0;
    int g = 0;
    int b = 0;
};

// The whole X screen, read back through ImageMagick's import as a binary PPM.
class Screen
{
public:
    bool Grab(const std::string& display, const fs::path& file)
    {
        mData.clear();
        RunCommand("DISPLAY=" + display + " import -window root -depth 8 ppm:" + file.string() +
                   " 2>/dev/null");
        std::ifstream in(file, std::ios::binary);
        std::string magic;
        int width = 0;
        int height = 0;
        int max = 0;
        in >> magic >> width >> height >> max;
        in.get();
        if (!in || magic != "P6" || max != 255 || width <= 0 || height <= 0)
            return false;
        std::string data(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, '\0');
        if (!in.read(data.data(), static_cast<std::streamsize>(data.size())))
            return false;
        mWidth = width;
        mHeight = height;
        mData.swap(data);
        return true;
    }
    Pixel At(int x, int y) const
    {
        if (mData.empty() || x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return {};
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)) * 3;
        return {static_cast<unsigned char>(mData[i]), static_cast<unsigned char>(mData[i + 1]),
                static_cast<unsigned char>(mData[i + 2])};
    }

private:
    int mWidth = 0;
    int mHeight = 0;
    std::string mData;
};

json ReadJson(const fs::path& path)
{
    std::ifstream in(path);
    return json::parse(in);
}

class EditorE2ETest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(RunCommand("command -v xdotool").empty()) << "xdotool is missing";
        ASSERT_FALSE(RunCommand("command -v import").empty()) << "ImageMagick's import is missing";
        ASSERT_FALSE(RunCommand("command -v Xvfb").empty()) << "Xvfb is missing";
        // A screen of our own: windows of tests running beside this one would take the mouse and the picture.
        const fs::path server = mRoot.Path() / "xvfb.sh";
        std::ofstream(server)
            << "#!/bin/sh\nexec Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp -ac\n";
        fs::permissions(server, fs::perms::owner_all);
        mServer = std::make_unique<Process>(server.string(), mRoot.Path().string(),
                                            std::vector<std::string>{}, (mRoot.Path() / "xvfb.out").string(),
                                            (mRoot.Path() / "xvfb.err").string());
        ASSERT_TRUE(WaitFor(30.0,
                            [&]
                            {
                                const std::string out = ReadWholeFile((mRoot.Path() / "xvfb.out").string());
                                return out.find('\n') != std::string::npos || !mServer->Running();
                            }))
            << ReadWholeFile((mRoot.Path() / "xvfb.err").string());
        const std::string number = ReadWholeFile((mRoot.Path() / "xvfb.out").string());
        ASSERT_FALSE(number.empty()) << ReadWholeFile((mRoot.Path() / "xvfb.err").string());
        mDisplay = ":" + number.substr(0, number.find('\n'));
        mResources = mRoot.Path() / "Resources";
        fs::copy(fs::path(TARKEL_SOURCE_DIR) / "Resources", mResources, fs::copy_options::recursive);
        fs::remove_all(mResources / "CurrentGame");
        fs::remove_all(mResources / "temp");
        std::ofstream(mResources / "Config.txt")
            << "FAST_LOAD = 0\nEDITOR = 1\nFULL_SCREEN = 0\nVSYNC = 0\nSTARTING_LEVEL = LevelWithSpaces\n";

        // Only the main area takes part in picking, and a box of our own, red (a solid tile tinted), lies
        // first in its cell.
        const fs::path levelFile = mResources / "Levels" / "LevelWithSpaces.json";
        json level = ReadJson(levelFile);
        for (json& space : level["Spaces"])
            space["mbEditable"] = space["space_name_"] == "MainArea";
        std::ofstream(levelFile) << level.dump(4);
        const json& camera = level["Properties"]["RenderManager"];
        mCamera = {camera["CameraPosition"]["x"].get<double>(), camera["CameraPosition"]["y"].get<double>()};
        mView = {camera["CameraScale"]["x"].get<double>(), camera["CameraScale"]["y"].get<double>()};

        mBoxPixel = {220, 720};
        mBoxWorld = WorldOf(mBoxPixel);
        const double cx = std::floor(mBoxWorld[0] / 2500.0) * 2500.0;
        const double cy = std::floor(mBoxWorld[1] / 2500.0) * 2500.0;
        mCellFile = "MainArea/" + std::to_string(static_cast<int>(cx)) + "_" +
                    std::to_string(static_cast<int>(cy)) + ".json";
        const fs::path cellPath = mResources / "Levels" / "Grids" / "LevelWithSpaces" / mCellFile;
        json cell = fs::exists(cellPath) ? ReadJson(cellPath) : json({{"mCoords", {{"x", cx}, {"y", cy}}}});
        json sprite = {{"_type", "Sprite"},
                       {"FlipX", false},
                       {"FlipY", false},
                       {"mBlendinFactor", 0.0},
                       {"mBlendingTexture", ""},
                       {"mModColor", {{"r", 1.0}, {"g", 0.0}, {"b", 0.0}, {"a", 1.0}}},
                       {"mTextureName", "..//Resources//Textures//HUD/Lightscreen.png"},
                       {"mbBlendTextures", false},
                       {"mbEmitOutline", false},
                       {"mbPartiallyVisible", false},
                       {"mbVisible", true}};
        json box = {{"name", "E2EBox"},
                    {"mPosition", {{"x", mBoxWorld[0]}, {"y", mBoxWorld[1]}}},
                    {"mRotation", 0.0},
                    {"mScale", {{"x", 150.0}, {"y", 150.0}}},
                    {"mSortingPos", {{"x", 0.0}, {"y", 0.0}}},
                    {"Tag", 4},
                    {"mSceneSpace", "MainArea"},
                    {"Components", json::array({sprite})}};
        json objects = json::array({box});
        if (cell.contains("GameObjects"))
            for (const json& object : cell["GameObjects"])
                objects.push_back(object);
        cell["GameObjects"] = objects;
        fs::create_directories(cellPath.parent_path());
        std::ofstream(cellPath) << cell.dump(4);

        fs::create_directories(mRoot.Path() / "run");
        fs::create_directories(mRoot.Path() / "xdg");
        fs::permissions(mRoot.Path() / "xdg", fs::perms::owner_all);
    }

    // Window pixels of the 1600 x 900 window (its letterbox fills it) to world units and back.
    std::array<double, 2> WorldOf(const std::array<int, 2>& pixel) const
    {
        return {mCamera[0] + (pixel[0] - 800.0) / 800.0 * mView[0] / 2.0,
                mCamera[1] + (450.0 - pixel[1]) / 450.0 * mView[1] / 2.0};
    }
    // A position of E2EBox in the shipped cell files, or a note why there is none.
    std::string BoxIn(const std::string& folder) const
    {
        const fs::path path = mResources / folder / "Grids" / "LevelWithSpaces" / mCellFile;
        if (!fs::exists(path))
            return "no cell file";
        try
        {
            const json cell = ReadJson(path);
            for (const json& object : cell["GameObjects"])
                if (object["name"] == "E2EBox")
                {
                    char text[64];
                    std::snprintf(text, sizeof(text), "%.0f %.0f", object["mPosition"]["x"].get<double>(),
                                  object["mPosition"]["y"].get<double>());
                    return text;
                }
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return "absent";
    }
    static std::string Rounded(const std::array<double, 2>& world)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%.0f %.0f", world[0], world[1]);
        return text;
    }
    void TearDown() override
    {
        if (mServer != nullptr)
        {
            mServer->Signal(SIGTERM);
            mServer->Wait(10.0);
        }
    }

    std::string Xdo(const std::string& arguments) const
    {
        return RunCommand("DISPLAY=" + mDisplay + " xdotool " + arguments + " 2>/dev/null");
    }
    // A key chord held as long as a person holds it.
    void Chord(const std::string& keys) const
    {
        Xdo("keydown " + keys);
        Xdo("sleep 0.15");
        Xdo("keyup " + keys);
        Xdo("sleep 0.1");
    }
    // Screen pixel of a window pixel.
    std::array<int, 2> OnScreen(const std::array<int, 2>& pixel) const
    {
        return {mWindowX + pixel[0], mWindowY + pixel[1]};
    }
    bool Grab(Screen& screen) const { return screen.Grab(mDisplay, mRoot.Path() / "screen.ppm"); }
    // The editor started on the copy, its window found and focused.
    std::unique_ptr<Process> Launch(const std::string& err)
    {
        auto editor = std::make_unique<Process>(
            TARKEL_EXE, (mRoot.Path() / "run").string(),
            std::vector<std::string>{"XDG_RUNTIME_DIR=" + (mRoot.Path() / "xdg").string(),
                                     "SDL_AUDIODRIVER=dummy", "DISPLAY=" + mDisplay},
            (mRoot.Path() / "out.txt").string(), err);
        std::string geometry;
        WaitFor(60.0,
                [&]
                {
                    geometry = Xdo("search --name Tarkel getwindowgeometry --shell");
                    return geometry.find("WIDTH=1600") != std::string::npos || !editor->Running();
                });
        if (geometry.find("X=") != std::string::npos)
        {
            std::sscanf(geometry.c_str() + geometry.find("X="), "X=%d", &mWindowX);
            std::sscanf(geometry.c_str() + geometry.find("Y="), "Y=%d", &mWindowY);
        }
        Xdo("search --name Tarkel windowfocus --sync");
        return editor;
    }
    // A press and a release of the left button at a window pixel, each seen by its own frames.
    void Click(int x, int y) const
    {
        const std::array<int, 2> at = OnScreen({x, y});
        Xdo("mousemove " + std::to_string(at[0]) + " " + std::to_string(at[1]));
        Xdo("sleep 0.2 mousedown 1 sleep 0.2 mouseup 1 sleep 0.3");
    }
    // A click that opens or focuses a window, given again when a slow frame missed it; a click given
    // after the window showed would take its focus, so each waits long enough for a loaded machine.
    template <typename Shown> bool ClickUntil(int x, int y, Shown shown) const
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            Click(x, y);
            if (WaitFor(15.0, shown))
                return true;
        }
        return false;
    }
    // A text field clicked, emptied and typed into.
    void TypeInto(int x, int y, const std::string& text) const
    {
        Click(x, y);
        Chord("ctrl+a");
        Xdo("type --delay 60 " + text);
        Xdo("sleep 0.3");
    }
    // ImGui's title bar of the focused window at a window pixel.
    bool FocusedTitleAt(int x, int y) const
    {
        Screen screen;
        const std::array<int, 2> at = OnScreen({x, y});
        const Pixel p = Grab(screen) ? screen.At(at[0], at[1]) : Pixel{};
        return std::abs(p.r - 41) < 12 && std::abs(p.g - 74) < 12 && std::abs(p.b - 122) < 12;
    }
    // The first object record named name in the cell files of a level's space, or null.
    json ObjectIn(const std::string& level, const std::string& space, const std::string& name) const
    {
        const fs::path folder = mResources / "Levels" / "Grids" / level / space;
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            try
            {
                const json cell = ReadJson(it->path());
                if (cell.contains("GameObjects"))
                    for (const json& object : cell["GameObjects"])
                        if (object["name"] == name)
                            return object;
            }
            catch (const std::exception&)
            {
            }
        return nullptr;
    }

    ScratchDir mRoot;
    std::unique_ptr<Process> mServer;
    std::string mDisplay;
    fs::path mResources;
    std::array<double, 2> mCamera{};
    std::array<double, 2> mView{};
    std::array<int, 2> mBoxPixel{};
    std::array<double, 2> mBoxWorld{};
    std::string mCellFile;
    int mWindowX = 0;
    int mWindowY = 0;
};

TEST_F(EditorE2ETest, DragUndoSaveAndPickFromTheWindowOverTheLevel)
{
    const std::string err = (mRoot.Path() / "err.txt").string();
    Process editor(TARKEL_EXE, (mRoot.Path() / "run").string(),
                   {"XDG_RUNTIME_DIR=" + (mRoot.Path() / "xdg").string(), "SDL_AUDIODRIVER=dummy",
                    "DISPLAY=" + mDisplay},
                   (mRoot.Path() / "out.txt").string(), err);
    std::string geometry;
    ASSERT_TRUE(WaitFor(60.0,
                        [&]
                        {
                            geometry = Xdo("search --name Tarkel getwindowgeometry --shell");
                            return geometry.find("WIDTH=1600") != std::string::npos || !editor.Running();
                        }))
        << ReadWholeFile(err);
    ASSERT_TRUE(editor.Running()) << ReadWholeFile(err);
    std::sscanf(geometry.c_str() + geometry.find("X="), "X=%d", &mWindowX);
    std::sscanf(geometry.c_str() + geometry.find("Y="), "Y=%d", &mWindowY);
    // There is no window manager: the window takes the keyboard only when told.
    Xdo("search --name Tarkel windowfocus --sync");

    // The level is up once the red box shows.
    Screen screen;
    const std::array<int, 2> box = OnScreen(mBoxPixel);
    Pixel seen;
    ASSERT_TRUE(WaitFor(60.0,
                        [&]
                        {
                            seen = Grab(screen) ? screen.At(box[0] + 25, box[1]) : Pixel{};
                            return seen.r > 90 && seen.g < 40 && seen.b < 40;
                        }))
        << seen.r << "," << seen.g << "," << seen.b << "\n"
        << ReadWholeFile(err);

    // Drag the box 100 pixels right and 50 up, then save.
    Xdo("mousemove " + std::to_string(box[0]) + " " + std::to_string(box[1]));
    Xdo("sleep 0.2 mousedown 1 sleep 0.2");
    for (int step = 1; step <= 5; ++step)
        Xdo("mousemove " + std::to_string(box[0] + step * 20) + " " + std::to_string(box[1] - step * 10) +
            " sleep 0.05");
    Xdo("sleep 0.2 mouseup 1 sleep 0.2");
    Chord("ctrl+s");
    const std::string moved = Rounded(WorldOf({mBoxPixel[0] + 100, mBoxPixel[1] - 50}));
    EXPECT_TRUE(WaitFor(20.0, [&] { return BoxIn("Levels") == moved; }))
        << BoxIn("Levels") << " not " << moved;
    EXPECT_EQ(BoxIn("CurrentGame"), moved);

    // Undo, save: the box is back where it was, in the working copy and the shipped levels.
    Chord("ctrl+z");
    Chord("ctrl+s");
    const std::string original = Rounded(mBoxWorld);
    EXPECT_TRUE(WaitFor(20.0, [&] { return BoxIn("Levels") == original; }))
        << BoxIn("Levels") << " not " << original;

    // With nothing selected, a right click lists the objects under it in the window "Selecteds", drawn over
    // the level at the mouse.
    Chord("Escape");
    Xdo("mousemove " + std::to_string(box[0]) + " " + std::to_string(box[1]));
    Xdo("sleep 0.2 mousedown 3 sleep 0.2 mouseup 3");
    const std::array<int, 2> title = {box[0] + 30, box[1] + 8};
    ASSERT_TRUE(WaitFor(20.0,
                        [&]
                        {
                            const Pixel p = Grab(screen) ? screen.At(title[0], title[1]) : Pixel{};
                            // ImGui's title bar of a focused window.
                            return std::abs(p.r - 41) < 12 && std::abs(p.g - 74) < 12 &&
                                   std::abs(p.b - 122) < 12;
                        }))
        << "title pixel " << screen.At(title[0], title[1]).r << "," << screen.At(title[0], title[1]).g << ","
        << screen.At(title[0], title[1]).b;
    // Its button selects the box; Delete and a save take it out of the level.
    Xdo("mousemove " + std::to_string(box[0] + 50) + " " + std::to_string(box[1] + 36));
    Xdo("sleep 0.2 mousedown 1 sleep 0.2 mouseup 1 sleep 0.2");
    Chord("Delete");
    Chord("ctrl+s");
    EXPECT_TRUE(WaitFor(20.0, [&] { return BoxIn("Levels") == "absent"; })) << BoxIn("Levels");

    editor.Signal(SIGTERM);
    EXPECT_EQ(editor.Wait(30.0), 0);
    std::istringstream lines(ReadWholeFile(err));
    for (std::string line; std::getline(lines, line);)
        for (const char* mark : {"Could not", "Error", "error", "Refused", "json.exception", "FAILED"})
            EXPECT_EQ(line.find(mark), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(mResources / "CurrentGame"));
    EXPECT_FALSE(fs::exists(mResources / "Levels" / ".saving"));
}

// Window pixels of the editor's fixed windows: "Game Objects" at (1210, 512), "New level" at (620, 120),
// "New Space" at (620, 230), "Game Object" at (0, 20); rows of 19 pixels after a 19-pixel title and 8 of
// padding, 4 apart.
TEST_F(EditorE2ETest, ANewLevelWithASpaceAndAnObjectIsSavedAndLoadedAgain)
{
    std::ofstream(mResources / "Config.txt")
        << "FAST_LOAD = 0\nEDITOR = 1\nFULL_SCREEN = 0\nVSYNC = 0\nSTARTING_LEVEL = Testing\n";
    const std::string err = (mRoot.Path() / "err.txt").string();
    std::unique_ptr<Process> editor = Launch(err);
    ASSERT_TRUE(editor->Running()) << ReadWholeFile(err);
    ASSERT_TRUE(WaitFor(60.0, [&] { return FocusedTitleAt(1400, 521); })) << "no \"Game Objects\" window";

    // "New level"
    ASSERT_TRUE(ClickUntil(1297, 548, [&] { return FocusedTitleAt(800, 129); })) << "no \"New level\" window";
    TypeInto(700, 156, "E2ELevel");
    // "Create" closes the window.
    ASSERT_TRUE(ClickUntil(653, 179, [&] { return !FocusedTitleAt(800, 129); }));
    // "Add Space"
    ASSERT_TRUE(ClickUntil(1253, 571, [&] { return FocusedTitleAt(800, 239); })) << "no \"New Space\" window";
    TypeInto(700, 266, "Extra");
    // "Add" closes it.
    ASSERT_TRUE(ClickUntil(642, 289, [&] { return !FocusedTitleAt(800, 239); }));

    // The view is dragged off the title screen, so the new object stands alone at its centre.
    const std::array<int, 2> from = OnScreen({400, 750});
    Xdo("mousemove " + std::to_string(from[0]) + " " + std::to_string(from[1]));
    Xdo("sleep 0.2 mousedown 2 sleep 0.1");
    for (int step = 1; step <= 6; ++step)
        Xdo("mousemove " + std::to_string(from[0]) + " " + std::to_string(from[1] - step * 100) +
            " sleep 0.05");
    Xdo("sleep 0.2 mouseup 2 sleep 0.2");
    // "Create Game Objet": a sprite object, selected
    ASSERT_TRUE(ClickUntil(1360, 571, [&] { return FocusedTitleAt(160, 29); }))
        << "no \"Game Object\" window";
    TypeInto(88, 56, "E2EThing");
    Chord("ctrl+s");

    ASSERT_TRUE(WaitFor(20.0, [&] { return !ObjectIn("E2ELevel", "Menu", "E2EThing").is_null(); }))
        << ReadWholeFile(err);
    const json thing = ObjectIn("E2ELevel", "Menu", "E2EThing");
    ASSERT_TRUE(thing.contains("Components")) << thing.dump();
    EXPECT_EQ(thing["Components"][0]["_type"], "Sprite") << thing.dump();
    const json level = ReadJson(mResources / "Levels" / "E2ELevel.json");
    ASSERT_EQ(level["Spaces"].size(), 2u) << level.dump();
    EXPECT_EQ(level["Spaces"][1]["space_name_"], "Extra");
    EXPECT_TRUE(ObjectIn("Testing", "Menu", "E2EThing").is_null())
        << "the level it came from keeps its objects";
    editor->Signal(SIGTERM);
    EXPECT_EQ(editor->Wait(30.0), 0);

    // Started again on the new level: the object is where the view was left, and a click picks it.
    std::ofstream(mResources / "Config.txt")
        << "FAST_LOAD = 0\nEDITOR = 1\nFULL_SCREEN = 0\nVSYNC = 0\nSTARTING_LEVEL = E2ELevel\n";
    editor = Launch(err);
    ASSERT_TRUE(editor->Running()) << ReadWholeFile(err);
    ASSERT_TRUE(WaitFor(60.0, [&] { return FocusedTitleAt(1400, 521); })) << ReadWholeFile(err);
    EXPECT_TRUE(ClickUntil(800, 450, [&] { return FocusedTitleAt(160, 29); }))
        << "the object was not there to pick";
    editor->Signal(SIGTERM);
    EXPECT_EQ(editor->Wait(30.0), 0);
    std::istringstream lines(ReadWholeFile(err));
    for (std::string line; std::getline(lines, line);)
        for (const char* mark : {"did not load", "Could not", "Refused", "json.exception", "FAILED"})
            EXPECT_EQ(line.find(mark), std::string::npos) << line;
}
} // namespace
