// The engine stays independent of the game, and OpenGL stays inside the graphics code (and the editor's
// ImGui glue), so everything else builds and tests without a context.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Scans the source tree as plain text and fails for a file that crosses a layer boundary. Each
// test gathers .cpp and .h files with SourcesUnder, loads them with Read and searches them with a
// regular expression, so matches inside comments or string literals count too. Paths start from
// TARKEL_SOURCE_DIR, a macro that must be defined when the tests are built.
const fs::path kRoot = TARKEL_SOURCE_DIR;

std::vector<fs::path> SourcesUnder(const fs::path& dir)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
    {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
            files.push_back(entry.path());
    }
    return files;
}

std::string Read(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Decides by the first component of the relative path: seen from engine/src/graphics,
// engine/src/level/A.cpp becomes ../level/A.cpp and is outside. An empty result, meaning no
// relative path exists, also counts as outside.
bool IsUnder(const fs::path& file, const fs::path& dir)
{
    const auto rel = fs::relative(file, dir);
    return !rel.empty() && *rel.begin() != "..";
}
} // namespace

TEST(Layering, EngineNeverIncludesGameplayHeaders)
{
    const std::regex include(R"(#\s*include\s*"([^"]+)\")");
    for (const auto& file : SourcesUnder(kRoot / "engine/src"))
    {
        const std::string text = Read(file);
        for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it)
        {
            const std::string header = (*it)[1];
            // A name found under engine/src or beside the including file counts as the engine's
            // own, even if gameplay/src has a header of the same name.
            const bool engineHas =
                fs::exists(kRoot / "engine/src" / header) || fs::exists(file.parent_path() / header);
            EXPECT_FALSE(!engineHas && fs::exists(kRoot / "gameplay/src" / header))
                << file << " includes the gameplay header " << header;
        }
    }
}

// The gl pattern wants a capital after gl and an opening bracket, so glClear( matches but glm::
// and a bare glClear do not; glew names match without a bracket.
TEST(Layering, OpenGLCallsStayInGraphics)
{
    // OpenGL calls, and the loader library's calls, variables, constants and header.
    const std::regex glCall(R"(\bgl[A-Z][A-Za-z0-9]*\s*\(|\bglew[A-Z][A-Za-z0-9]*\b|\bGLEW_[A-Z0-9_]+\b|)"
                            R"(#\s*include\s*[<"]GL/)");
    std::vector<fs::path> files = SourcesUnder(kRoot / "engine/src");
    for (const auto& f : SourcesUnder(kRoot / "gameplay/src"))
        files.push_back(f);
    for (const auto& file : files)
    {
        if (IsUnder(file, kRoot / "engine/src/graphics") || IsUnder(file, kRoot / "engine/src/level/editor"))
            continue;
        const std::string text = Read(file);
        std::smatch match;
        EXPECT_FALSE(std::regex_search(text, match, glCall)) << file << " calls OpenGL: " << match.str();
    }
}
