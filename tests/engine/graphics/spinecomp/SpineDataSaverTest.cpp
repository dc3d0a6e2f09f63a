/*
 * Checks the table of vertex and index budgets kept for each spine file. A SpineDataSaver reads it
 * from the path in SPINE_DATA when it is built and writes it back there when it is destroyed. So
 * the tests set the path and the file first, then build a saver, and destroy it to see what was
 * saved. With SPINE_DATA empty nothing is written.
 */
#include "graphics/spinecomp/SpineDataSaver.h"

#include "engine/graphics/spinecomp/SpineFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace
{
using SpineDataSaverTest = spinetest::SpineFixture;

// Gives an empty string when the file cannot be opened, so a missing file shows up in the
// comparison that follows.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(SpineDataSaverTest, BudgetsGrowAcrossRunsAndSizeTheNextBatch)
{
    SPINE_DATA = "..//Resources//SpineData.json";
    const std::string file = LoadFolder();
    SpineAnimation& first = Make(file, "Idle");
    EXPECT_EQ(first.mModel->mMode, Model::Mode::Dynamic) << "no budget yet: a growing batch";
    first.Draw();
    first.Shutdown();
    DestroySingleton<SpineDataSaver>(); // the end of a run writes the file

    // The budget is the largest single batch, one quad of 6 vertices, and not the 18 vertices of
    // the whole frame.
    const std::string written = ReadAll(SPINE_DATA);
    EXPECT_EQ(
        nlohmann::json::parse(written),
        nlohmann::json::parse(R"([{"mFilename": ")" + file + R"(", "mMaxIndices": 6, "mMaxVertices": 6}])"));
    EXPECT_NE(written.find("\n    {"), std::string::npos) << "indented by four";

    // The old saver is gone, so a new one reads the file just written. The batch then starts at a
    // fixed 6 + 20 = 26 vertices.
    SpineAnimation& second = Make(file, "Idle");
    EXPECT_EQ(second.mModel->mMode, Model::Mode::FixedSize);
    EXPECT_EQ(second.mModel->mVertexCapacity, 26u) << "the budget plus 20 spare";

    SpineDataSaver& saver = **SpineDataSaver::GetInstance();
    // The two counts are raised separately: 3 is below the stored 6 and changes nothing, while 100
    // replaces the 6 indices.
    saver.Raise(file, 3, 100);
    std::int32_t vertices = 0, indices = 0;
    saver.GetData(file, vertices, indices);
    EXPECT_EQ(vertices, 6) << "a smaller count keeps the stored one";
    EXPECT_EQ(indices, 100);
    // An unknown name sets both counts to 0, so the 6 and 100 from the call before do not linger.
    saver.GetData("..//Resources//Other.anim", vertices, indices);
    EXPECT_EQ(vertices, 0);
    EXPECT_EQ(indices, 0);
}

TEST_F(SpineDataSaverTest, AnEmptyTableIsWrittenAsNull)
{
    // The file starts with a row in it, so reading null at the end proves that it was written.
    SPINE_DATA = Text("SpineData.json", R"([{"mFilename": "a", "mMaxVertices": 1, "mMaxIndices": 2}])");
    DestroySingleton<SpineDataSaver>();
    (*SpineDataSaver::GetInstance())->mData.clear();
    DestroySingleton<SpineDataSaver>();
    EXPECT_EQ(nlohmann::json::parse(ReadAll(SPINE_DATA)), nullptr);
}

TEST_F(SpineDataSaverTest, TheFileIsReadDefensively)
{
    struct Case
    {
        const char* mText;
        // The table expected after reading: file name to vertices first, then indices.
        std::map<std::string, std::pair<std::int32_t, std::int32_t>> mTable;
        bool mReported;
    };
    // Text that is no array is refused, but null counts as an empty table. For a repeated name the
    // last row wins. Bad rows are skipped one by one, so d survives the four before it. Counts are
    // held to 0..1000000: -5 becomes 0 and 5e12 becomes 1000000.
    const Case cases[] = {
        {"{ not json", {}, true},
        {R"({"mFilename": "a"})", {}, true},
        {"null", {}, false},
        {"[]", {}, false},
        {R"([{"mFilename": "a", "mMaxVertices": 1, "mMaxIndices": 2},
             {"mFilename": "a", "mMaxVertices": 3, "mMaxIndices": 4}])",
         {{"a", {3, 4}}},
         false},
        {R"([{"mFilename": 7, "mMaxVertices": 1, "mMaxIndices": 2}, {"mFilename": "b", "mMaxVertices": "x",
             "mMaxIndices": 2}, {"mFilename": "c", "mMaxVertices": 1}, 5, {"mFilename": "d", "mMaxVertices": 5,
             "mMaxIndices": 6}])",
         {{"d", {5, 6}}},
         true},
        {R"([{"mFilename": "e", "mMaxVertices": -5, "mMaxIndices": 5e12}])", {{"e", {0, 1000000}}}, false},
    };
    for (const Case& c : cases)
    {
        SPINE_DATA = Text("SpineData.json", c.mText);
        testing::internal::CaptureStderr();
        // Built directly and not through the singleton, so that the reading falls inside the
        // capture.
        auto saver = std::make_unique<SpineDataSaver>();
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(saver->mData, c.mTable) << c.mText;
        EXPECT_EQ(report.empty(), !c.mReported) << c.mText;
        if (c.mReported)
        {
            // One line for the whole file, even for the case with four bad rows.
            EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
        }
        SPINE_DATA.clear(); // the destructor saves; the case's file needs no rewrite
        saver.reset();
    }
}

TEST_F(SpineDataSaverTest, AFileThatWasRefusedIsNeverWrittenOver)
{
    // The configuration naming a level, a broken file or a folder: each stays as it was after the run.
    const std::string level = R"({"Spaces": [], "mMaxHeight": 10.0})";
    for (const std::string& text : {level, std::string("[{ truncated")})
    {
        SPINE_DATA = Text("Levels/Level.json", text);
        testing::internal::CaptureStderr();
        auto saver = std::make_unique<SpineDataSaver>();
        // Gives the saver something to save; an unchanged file then means that it held back.
        saver->Raise("..//Resources//Spine//A.anim", 10, 10);
        saver.reset();
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find(SPINE_DATA), std::string::npos) << report;
        EXPECT_EQ(ReadAll(SPINE_DATA), text);
    }
    // A folder can be neither read nor replaced as a table, and the report has to say so along
    // with the path.
    std::filesystem::create_directories(mDir.Path() / "Resources" / "Budgets");
    SPINE_DATA = "..//Resources//Budgets";
    testing::internal::CaptureStderr();
    auto saver = std::make_unique<SpineDataSaver>();
    saver->Raise("..//Resources//Spine//A.anim", 10, 10);
    saver.reset();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("..//Resources//Budgets: not a regular file (a folder)"), std::string::npos)
        << report;
    EXPECT_TRUE(std::filesystem::is_directory(mDir.Path() / "Resources" / "Budgets"));
    SPINE_DATA.clear();
}
} // namespace
