/*
 * Checks how shader files are found and sorted into stages by path text alone, with no OpenGL. A
 * folder listing returns paths that begin with the folder as given, which the stage lookup can
 * then classify.
 */
#include "common/ScratchDir.h"
#include "graphics/Shader.h"
#include "graphics/ShaderProgram.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(ShaderStageFromPath, LooksForTheExtensionAnywhere)
{
    // The vertex extension wins when both occur, as in dir.vert//a.frag.
    const std::pair<const char*, ShaderStage> cases[] = {
        {"..//Resources//Shaders//Quad//Quad.vert", ShaderStage::Vertex},
        {"dir//x.vert.bak", ShaderStage::Vertex},
        {"dir//a.frag", ShaderStage::Fragment},
        {"dir.vert//a.frag", ShaderStage::Vertex}, // the whole path counts, not just the name
        {"dir//notes.txt", ShaderStage::None},
        {"dir//..", ShaderStage::None},
    };
    for (const auto& [path, stage] : cases)
        EXPECT_EQ(StageFromPath(path), stage) << path;
}

TEST(ShaderFolder, ListsEveryEntryInNameOrder)
{
    ScratchDir scratch;
    const fs::path& dir = scratch.Path();
    fs::create_directories(dir / "sub");
    for (const char* name : {"b.frag", "a.vert", "notes.txt"})
        scratch.WriteText(name, "x");

    std::vector<std::string> paths;
    ASSERT_TRUE(ListShaderFolder(dir.string() + "//", paths));
    const std::string prefix = dir.string() + "//";
    EXPECT_EQ(paths, (std::vector<std::string>{prefix + "a.vert", prefix + "b.frag", prefix + "notes.txt",
                                               prefix + "sub"}));

    // A folder given without its trailing separator still yields proper paths.
    ASSERT_TRUE(ListShaderFolder(dir.string(), paths));
    // Also shows that the list is replaced: appended entries would leave the earlier path with its
    // double slash in front.
    EXPECT_EQ(paths.front(), dir.string() + "/a.vert");

    // The list still holds the previous result here, so a failed call has to empty it.
    EXPECT_FALSE(ListShaderFolder((dir / "missing").string() + "//", paths));
    EXPECT_TRUE(paths.empty());
}
