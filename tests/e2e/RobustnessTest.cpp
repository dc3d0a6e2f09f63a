// The real executable on copies of the shipped Resources with one file broken each: cut short, emptied,
// filled with the wrong types or with huge numbers, or replaced by a folder or a FIFO. Each run must name
// the broken file in a message (where the file is read and its fault can be seen), keep running, end
// normally on SIGTERM with its working copy removed, and leave every file of the tree as it was.
#include "common/Process.h"
#include "common/ScratchDir.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{
// Apply has one branch for each kind. WrongTypes, HugeNumbers, RootArray and FarCameras parse the
// shipped file first, so they fit only files that hold valid JSON; the other kinds need no format.
enum class Break
{
    Truncate,     // the first half of its bytes
    Empty,        // no bytes at all
    Garbage,      // bytes of no format
    Folder,       // a folder of that name
    Fifo,         // a FIFO no one writes to
    WrongTypes,   // every JSON number becomes a string
    HugeNumbers,  // every JSON number becomes 1e300
    RootArray,    // the JSON root wrapped in an array
    FarCameras,   // the level's cameras at 1e20, seeing 1e9 around them
    NulEntry,     // a list line with a NUL byte in it
    BudgetsLevel, // SPINE_DATA names this file, which is no budgets file
};

// One row is one test. mReport is both what the run waits for and what it checks at the end, so it
// must be a text that appears only when this file is reported.
struct Case
{
    const char* mName;
    const char* mFile; // below Resources/
    Break mBreak;
    // A text the output must hold; empty when the breakage is legal input with nothing to report.
    const char* mReport;
};

// GoogleTest prints a failing parameter through this operator; without it the message would show
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.mName;
}

// A report must match the path under which the fault is noticed. WorldFolder, for example, expects
// the copy in CurrentGame to be named, while WorldFifo expects the source path in Levels.
const Case kCases[] = {
    {"ConfigFolder", "Config.txt", Break::Folder, "..//Resources//Config.txt: not a regular file (a folder)"},
    {"ConfigFifo", "Config.txt", Break::Fifo, "..//Resources//Config.txt: not a regular file (a FIFO)"},
    {"MainListFolder", "to_load.TXT", Break::Folder, "..//Resources//to_load.TXT: not a regular file"},
    {"MainListFifo", "to_load.TXT", Break::Fifo, "..//Resources//to_load.TXT: not a regular file (a FIFO)"},
    {"MainListNul", "to_load.TXT", Break::NulEntry, "..//Resources//to_load.TXT: line 4 refused"},
    {"LoadingListFolder", "to_load_loading_screen.TXT", Break::Folder,
     "..//Resources//to_load_loading_screen.TXT: not a regular file"},
    {"SoundListGarbage", "to_load_sounds.TXT", Break::Garbage, "to_load_sounds.TXT: line 1 refused"},
    {"WorldTruncated", "Levels/LevelWithSpaces.json", Break::Truncate, "CurrentGame/LevelWithSpaces.json: "},
    {"WorldEmpty", "Levels/LevelWithSpaces.json", Break::Empty, "CurrentGame/LevelWithSpaces.json: "},
    {"WorldWrongTypes", "Levels/LevelWithSpaces.json", Break::WrongTypes,
     "CurrentGame/LevelWithSpaces.json: "},
    {"WorldHugeNumbers", "Levels/LevelWithSpaces.json", Break::HugeNumbers,
     "CurrentGame/LevelWithSpaces.json: "},
    {"WorldRootArray", "Levels/LevelWithSpaces.json", Break::RootArray,
     "CurrentGame/LevelWithSpaces.json: not a level"},
    {"WorldFarCameras", "Levels/LevelWithSpaces.json", Break::FarCameras, ""},
    {"WorldFolder", "Levels/LevelWithSpaces.json", Break::Folder,
     "CurrentGame/LevelWithSpaces.json: not a regular file (a folder)"},
    {"WorldFifo", "Levels/LevelWithSpaces.json", Break::Fifo,
     "Levels/LevelWithSpaces.json: neither a regular file nor a folder"},
    {"LogoLevelTruncated", "Levels/Halvern_Logo.json", Break::Truncate, "CurrentGame/Halvern_Logo.json: "},
    {"CellTruncated", "Levels/Grids/LevelWithSpaces/MainArea/0_0.json", Break::Truncate,
     "Grids/LevelWithSpaces/MainArea/0_0.json: "},
    {"CellWrongTypes", "Levels/Grids/LevelWithSpaces/MainArea/0_0.json", Break::WrongTypes,
     "Grids/LevelWithSpaces/MainArea/0_0.json: "},
    {"CellHugeNumbers", "Levels/Grids/LevelWithSpaces/MainArea/-2500_0.json", Break::HugeNumbers,
     "Grids/LevelWithSpaces/MainArea/-2500_0.json: "},
    {"CellRootArray", "Levels/Grids/LevelWithSpaces/HUD/0_0.json", Break::RootArray,
     "Grids/LevelWithSpaces/HUD/0_0.json: not a cell"},
    {"CellFolder", "Levels/Grids/LevelWithSpaces/MainArea/0_-2500.json", Break::Folder,
     "Grids/LevelWithSpaces/MainArea/0_-2500.json: not a regular file (a folder)"},
    {"CellFifo", "Levels/Grids/LevelWithSpaces/Background/0_0.json", Break::Fifo,
     "Levels/Grids/LevelWithSpaces/Background/0_0.json: neither a regular file nor a folder"},
    {"ArchetypeTruncated", "Archetypes/SFXEmitterPlayeHurt.json", Break::Truncate, ""},
    {"LogoTextureTruncated", "Textures/Halvern_Logo.png", Break::Truncate,
     "Error when loading texture from file: ..//Resources//Textures//Halvern_Logo.png: "},
    {"TextureGarbage", "Textures/Shadow2.png", Break::Garbage,
     "Error when loading texture from file: ..//Resources//Textures//Shadow2.png: "},
    {"TextureFifo", "Textures/Particle.png", Break::Fifo,
     "..//Resources//Textures//Particle.png: not a regular file (a FIFO)"},
    {"SoundGarbage", "Sound/etxea01.wav", Break::Garbage,
     "Error when loading sound from file: ..//Resources//Sound//etxea01.wav: "},
    {"SoundFifo", "Sound/death.wav", Break::Fifo,
     "..//Resources//Sound//death.wav: not a regular file (a FIFO)"},
    {"FontTruncated", "Font/Tarkel_dialogue-Regular.ttf", Break::Truncate,
     "Font not loaded: ..//Resources//Font//Tarkel_dialogue-Regular.ttf: "},
    {"FontFolder", "Font/Tarkel_dialogue-Regular.ttf", Break::Folder,
     "Font not found: ..//Resources//Font//Tarkel_dialogue-Regular.ttf: not a regular file (a folder)"},
    {"SkeletonTextTruncated", "Spine/Zodor/Zodor.anim", Break::Truncate, "Spine//Zodor/Zodor.anim"},
    {"AtlasGarbage", "Spine/Zodor/Zodor.atlas", Break::Garbage, "Zodor.atlas"},
    {"SkeletonJsonTruncated", "Spine/Companion/Companion.json", Break::Truncate, "Companion.json"},
    {"SkeletonJsonFifo", "Spine/Galtzagorri/Galtzagorri.json", Break::Fifo, "Galtzagorri.json"},
    {"ShaderTruncated", "Shaders/Quad/Quad.frag", Break::Truncate,
     "Error linking Shader Program ..//Resources//Shaders//Quad//"},
    {"BudgetsNameALevel", "Levels/Testing.json", Break::BudgetsLevel,
     "Skeleton budgets file ..//Resources//Levels/Testing.json is not a JSON array"},
};

// A file that cannot be opened gives an empty string. Opening a FIFO without a writer would block,
// so Snapshot checks the type before it calls this.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file when
// the function returns.
void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Walks arrays and objects depth first and changes the numbers in place. Object keys stay as they
// are, and a replaced value is not visited again.
void EveryNumber(json& value, const std::function<void(json&)>& change)
{
    if (value.is_number())
        change(value);
    else if (value.is_structured())
        for (auto& element : value)
            EveryNumber(element, change);
}

// The old bytes are read before the file is removed, since several kinds build the broken file
// from them. It returns void because ASSERT_EQ can only be used in such a function.
void Apply(const Case& c, const fs::path& resources)
{
    const fs::path file = resources / c.mFile;
    // A link (the dialogue font) is replaced, never its target.
    const std::string bytes = ReadBytes(file);
    // Frees the name as well: mkfifo fails when something already exists at the path.
    fs::remove(file);
    switch (c.mBreak)
    {
    case Break::Truncate:
        // The division rounds down, so 5 bytes leave 2.
        WriteBytes(file, bytes.substr(0, bytes.size() / 2));
        break;
    case Break::Empty:
        WriteBytes(file, "");
        break;
    case Break::Garbage:
    {
        // sizeof counts the closing NUL, hence the minus one: 15 bytes of noise ending in a
        // newline, then 300 more, make 315. The newline gives a list reader a complete first line
        // to refuse.
        const char noise[] = "\x01\x7f garbage \x02\xff\xfe\n";
        WriteBytes(file, std::string(noise, sizeof(noise) - 1) + std::string(300, '\x9c'));
        break;
    }
    case Break::Folder:
        fs::create_directories(file);
        break;
    case Break::Fifo:
        // Opening a FIFO for reading waits until someone opens it for writing, so a game that
        // opened it without looking at its type would hang.
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        break;
    case Break::WrongTypes:
    // 1e300 is still finite as a double and is written as valid JSON, but it is far above the
    // largest float, about 3.4e38.
    case Break::HugeNumbers:
    case Break::RootArray:
    case Break::FarCameras:
    {
        json record = json::parse(bytes);
        if (c.mBreak == Break::WrongTypes)
            EveryNumber(record, [](json& number) { number = "seven"; });
        else if (c.mBreak == Break::HugeNumbers)
            EveryNumber(record, [](json& number) { number = 1e300; });
        else if (c.mBreak == Break::RootArray)
            record = json::array({record});
        else
            for (json& camera : record["Cameras"])
            {
                // 1e20 is beyond the range of a 64-bit integer (about 9.2e18), so a cell index
                // derived from this position cannot simply be cast. The row has no report: only
                // survival is tested.
                camera["mPosition"] = {{"x", 1e20}, {"y", -1e20}};
                for (json& component : camera["Components"])
                    component["mViewSize"] = {{"x", 1e9}, {"y", 1e9}};
            }
        WriteBytes(file, record.dump(4));
        break;
    }
    case Break::NulEntry:
        // The length 9 is given because the literal holds a NUL; without it the string would end
        // after "Sound". The entry becomes a line of its own only if the shipped list ends in a
        // newline.
        WriteBytes(file, bytes + std::string("Sound\0//\n", 9));
        break;
    case Break::BudgetsLevel:
        // Puts the removed file back unchanged. The fault of this case lies in the SPINE_DATA line
        // that the test writes to Config.txt.
        WriteBytes(file, bytes);
        break;
    }
}

// Every entry below the tree, by its path: its type and, for a file, its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& resources)
{
    std::map<std::string, std::string> entries;
    // The iterator is kept by name because disable_recursion_pending has to be called on it, which
    // a range-based loop does not allow.
    for (auto it = fs::recursive_directory_iterator(resources); it != fs::recursive_directory_iterator();
         ++it)
    {
        const fs::path relative = fs::relative(it->path(), resources);
        // The working copy comes and goes with the run and is checked on its own, so it is no part
        // of the comparison.
        if (*relative.begin() == "CurrentGame")
        {
            it.disable_recursion_pending();
            continue;
        }
        // Links are not followed, so a link replaced by a file shows up as a change. A FIFO is
        // recorded by its type alone and never opened.
        const fs::file_status status = it->symlink_status();
        if (fs::is_regular_file(status))
            entries[relative.string()] = "file " + ReadBytes(it->path());
        else if (fs::is_symlink(status))
            entries[relative.string()] = "link " + fs::read_symlink(it->path()).string();
        else
            entries[relative.string()] = "type " + std::to_string(static_cast<int>(status.type()));
    }
    return entries;
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
int CountOf(const std::string& text, const std::string& what)
{
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

class BrokenFileRun : public ::testing::TestWithParam<Case>
{
};

// Copies the tree, writes a fixed configuration, breaks one file, takes a snapshot, runs the game
// and compares. The snapshot comes after the breakage, so the game may not repair or replace the
// broken file either.
TEST_P(BrokenFileRun, IsReportedSurvivedAndLeavesTheFilesAsTheyWere)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    const Case& c = GetParam();
    // Declared before the process, so it is destroyed after it.
    ScratchDir root;
    const fs::path resources = root.Path() / "Resources";
    // copy_symlinks keeps links as links; otherwise the copy would hold plain files in their
    // place.
    fs::copy(fs::path(TARKEL_SOURCE_DIR) / "Resources", resources,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    // A working copy left in the source tree would otherwise be taken for one that this run failed
    // to remove.
    fs::remove_all(resources / "CurrentGame");
    // The Config.txt cases break that file itself. For the others it is written before Apply and
    // Snapshot, so it belongs to the state that must stay unchanged.
    if (std::string(c.mFile) != "Config.txt")
    {
        std::ofstream config(resources / "Config.txt", std::ios::trunc);
        config << "FAST_LOAD = 1\nEDITOR = 0\nFULL_SCREEN = 0\nVSYNC = 0\nSTARTING_LEVEL = LevelWithSpaces\n";
        if (c.mBreak == Break::BudgetsLevel)
            config << "SPINE_DATA = ..//Resources//" << c.mFile << "\n";
    }
    Apply(c, resources);
    const std::map<std::string, std::string> before = Snapshot(resources);

    // A sibling of Resources, so "..//Resources", with which many reports begin, leads from here
    // to the copy.
    fs::create_directories(root.Path() / "run");
    fs::create_directories(root.Path() / "xdg");
    // A runtime folder of its own keeps parallel runs from being taken for a second instance; the
    // XDG rules want it open to its owner alone.
    fs::permissions(root.Path() / "xdg", fs::perms::owner_all);
    const std::string out = (root.Path() / "out.txt").string();
    const std::string err = (root.Path() / "err.txt").string();
    Process game(TARKEL_EXE, (root.Path() / "run").string(),
                 {"XDG_RUNTIME_DIR=" + (root.Path() / "xdg").string(), "SDL_AUDIODRIVER=dummy"}, out, err);
    // Reads both files anew on each call, so every poll and failure message sees the latest
    // output.
    const auto output = [&] { return ReadWholeFile(out) + ReadWholeFile(err); };

    // The loading screen's pass has ended and the report is out (or the game died): then some seconds of
    // frames, in which the game must keep running.
    const std::string report = c.mReport;
    // The result is not checked: after a timeout the steps below still run and say what is
    // missing. With an empty report find returns 0, so only the shutdown count is waited for.
    WaitFor(120.0,
            [&]
            {
                const std::string text = output();
                return !game.Running() || (CountOf(text, "Logic Component Count on manager shutdown") >= 1 &&
                                           text.find(report) != std::string::npos);
            });
    // Returns early if the game dies; the next line tells the two outcomes apart.
    WaitFor(3.0, [&] { return !game.Running(); });
    ASSERT_TRUE(game.Running()) << output();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(60.0), 0) << "no clean end on SIGTERM\n" << output();
    if (!report.empty())
    {
        // The output is read again after the exit, so a report printed late still counts. EXPECT
        // lets the checks on the files run even if this one fails.
        EXPECT_NE(output().find(report), std::string::npos) << "no report of the file\n" << output();
    }
    EXPECT_FALSE(fs::exists(resources / "CurrentGame")) << "the working copy stays";
    // Comparing inside EXPECT_TRUE keeps a failure from printing the bytes of the whole tree, as
    // EXPECT_EQ would.
    EXPECT_TRUE(Snapshot(resources) == before) << "a file of the tree changed";
}

// mName becomes the end of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, BrokenFileRun, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.mName); });
} // namespace
