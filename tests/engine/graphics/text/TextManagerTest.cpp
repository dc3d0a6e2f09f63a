/*
 * Checks the dialogue table from its JSON file to the editor window that changes it. The fixture
 * gives each file test its own folder as working directory, so the manager's relative path reaches
 * a scratch file. The tests then follow loading, reporting on stderr, saving, and the write that a
 * manager with unsaved edits makes when it is destroyed. The window test drives real ImGui frames
 * with a simulated mouse and reads the file back after each step. Language and editor mode live in
 * the GameClass singleton, so tests that change them set them back.
 */
#include "graphics/text/TextManager.h"
#include "GameClass.h"
#include "common/ImGuiHarness.h"
#include "common/ScratchDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// A working folder "bin" beside "Resources", so the manager's "../Resources/Dialogues.json" lands in scratch.
class DialogueFileTest : public ::testing::Test
{
protected:
    // The comma operator creates the folder before its path is stored, since mCwd is constructed
    // next and needs a folder that exists.
    DialogueFileTest() : mBin((std::filesystem::create_directories(mDir.Path() / "bin"), mDir.Path() / "bin"))
    {
    }

    std::string FilePath() const { return (mDir.Path() / "Resources" / "Dialogues.json").string(); }
    void WriteFile(const std::string& text) const { mDir.WriteText("Resources/Dialogues.json", text); }
    bool FileExists() const { return std::filesystem::exists(FilePath()); }
    std::string ReadFile() const
    {
        std::ifstream in(FilePath());
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // The declaration order matters: mBin is built from mDir, and mCwd from mBin. Destruction runs
    // the other way, so the working directory scope ends before the scratch folder's object goes.
    ScratchDir mDir;
    std::filesystem::path mBin;
    ScopedWorkingDir mCwd{mBin};
};
} // namespace

TEST_F(DialogueFileTest, RoundTripSortsByHandleAndReportsDuplicates)
{
    // The rows are out of order, handle 7 appears twice and handle 3 has no Spanish, so one load
    // exercises sorting, duplicates and a missing language.
    WriteFile(R"([
        {"Handle": 7, "Description": "first", "English": "Hi", "Spanish": "Hola", "Basque": "Kaixo"},
        {"Handle": -2, "Description": "negative", "English": "Low", "Spanish": "Bajo", "Basque": "Behe"},
        {"Handle": 7, "Description": "second", "English": "Lost", "Spanish": "Perdido", "Basque": "Galdua"},
        {"Handle": 3, "Description": "no spanish", "English": "Bye", "Basque": "Agur"}
    ])");
    TextManager texts;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(texts.LoadTexts());
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "Duplicated Index loading text. Index: 7\n");
    ASSERT_EQ(texts.mTexts.size(), 3u);
    // For a repeated handle the first row stays and the later one is dropped with a message, so
    // three of the four rows remain.
    EXPECT_EQ(texts.mTexts[7].mDescription, "first");
    // Index 1 is Spanish. A missing language loads as an empty string and is later saved as one,
    // so the key appears in the written file.
    EXPECT_EQ(texts.mTexts[3].mTexts[1], "");
    // The last handle is the greatest one loaded, not that of the last row, which is 3.
    EXPECT_EQ(texts.mLastHandle, 7);

    ASSERT_TRUE(texts.SaveTexts());
    const std::string expected = R"([
    {
        "Basque": "Behe",
        "Description": "negative",
        "English": "Low",
        "Handle": -2,
        "Spanish": "Bajo"
    },
    {
        "Basque": "Agur",
        "Description": "no spanish",
        "English": "Bye",
        "Handle": 3,
        "Spanish": ""
    },
    {
        "Basque": "Kaixo",
        "Description": "first",
        "English": "Hi",
        "Handle": 7,
        "Spanish": "Hola"
    }
]
)";
    // The comparison is exact to the byte: rows ordered by handle, keys in alphabetical order,
    // four spaces of indent and a final newline.
    EXPECT_EQ(ReadFile(), expected);

    TextManager reread;
    EXPECT_TRUE(reread.LoadTexts());
    EXPECT_EQ(reread.BuildTexts(), texts.BuildTexts());
}

TEST_F(DialogueFileTest, OnlyNegativeHandlesLeaveTheLastHandleAtZero)
{
    WriteFile(R"([{"Handle": -4, "Description": "d"}])");
    TextManager texts;
    // The value left from before shows that loading starts the count afresh; it begins at 0, so -4
    // cannot lower it.
    texts.mLastHandle = 12;
    EXPECT_TRUE(texts.LoadTexts());
    EXPECT_EQ(texts.mLastHandle, 0);
}

TEST_F(DialogueFileTest, BadFilesAreReportedAndNeverOverwrittenUnlessEdited)
{
    struct Case
    {
        const char* name;
        const char* content; // null: no file at all
        bool loads;
        size_t texts;
    };
    // In the last case the first element has a string as its handle and the second has no
    // description. Both are skipped and the load still succeeds with the one good element.
    const Case cases[] = {
        {"missing", nullptr, false, 0},
        {"malformed", R"([{"Handle": 1, "Descr)", false, 0},
        {"not an array", R"({"Handle": 1})", false, 0},
        {"bad element skipped",
         R"([{"Handle": "x", "Description": "d"}, {"Handle": 2}, {"Handle": 3, "Description": "ok"}])", true,
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(FilePath());
        if (c.content != nullptr)
            WriteFile(c.content);
        {
            // The inner scope makes the manager's destructor run before the file is compared. A
            // failed load leaves an empty table, and saving that would wipe out a file the user
            // could still repair.
            TextManager texts;
            testing::internal::CaptureStderr();
            EXPECT_EQ(texts.LoadTexts(), c.loads);
            EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
            EXPECT_EQ(texts.mTexts.size(), c.texts);
        } // shutdown without edits
        if (c.content == nullptr)
            EXPECT_FALSE(FileExists());
        else
            EXPECT_EQ(ReadFile(), c.content);
    }

    // Edited after a missing file: the edit is written, an empty table as null, which reads back as no texts.
    std::filesystem::remove(FilePath());
    {
        TextManager texts;
        testing::internal::CaptureStderr();
        texts.LoadTexts();
        testing::internal::GetCapturedStderr();
        // This mark is what makes the destructor write; without it, the missing file in the cases
        // above stayed missing.
        texts.MarkEdited();
    }
    EXPECT_EQ(ReadFile(), "null\n");
    TextManager reread;
    EXPECT_TRUE(reread.LoadTexts());
    EXPECT_TRUE(reread.mTexts.empty());
}

TEST_F(DialogueFileTest, LongTextsAreCutOnACharacterBoundary)
{
    // 498 ASCII bytes then a two-byte letter: the letter would straddle the limit and is dropped whole.
    const std::string longText = std::string(498, 'a') + "\xC3\xB1" + "tail";
    nlohmann::json file = nlohmann::json::array();
    file.push_back({{"Handle", 1}, {"Description", std::string(600, 'd')}, {"English", longText}});
    // The dumped array holds one row whose description and English text are both too long, so each
    // must be reported under its own name.
    WriteFile(file.dump());
    TextManager texts;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(texts.LoadTexts());
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("description of handle 1"), std::string::npos);
    EXPECT_NE(errors.find("English of handle 1"), std::string::npos);
    // A text keeps at most 499 bytes. The description is cut from 600 to 499; the English text
    // would need 498 + 2 = 500 to keep its ñ, so it ends at 498. Half a letter would be invalid
    // UTF-8, which the JSON library refuses to dump by default.
    EXPECT_EQ(texts.mTexts[1].mDescription, std::string(499, 'd'));
    EXPECT_EQ(texts.mTexts[1].mTexts[0], std::string(498, 'a'));
    // The cut text still writes as valid UTF-8.
    EXPECT_TRUE(texts.SaveTexts());
}

TEST(TextManagerTest, GetTextFollowsTheLanguage)
{
    TextManager texts;
    texts.mTexts[1] = DialogueText{"greeting", {"Hello", "Hola", "Kaixo"}};
    texts.mTexts[2] = DialogueText{"no spanish", {"Bye", "", "Agur"}};
    GameClass& game = **GameClass::GetInstance();
    struct Case
    {
        int language, handle;
        const char* text; // null: no text
    };
    // An empty translation and an unknown handle are different results: handle 2 in Spanish gives
    // "" and does not fall back to English, while handle 9 gives null in whatever language is
    // tried.
    const Case cases[] = {
        {0, 1, "Hello"}, {1, 1, "Hola"},  {2, 1, "Kaixo"}, {1, 2, ""},
        {2, 2, "Agur"},  {0, 9, nullptr}, {2, 9, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "language " << c.language << " handle " << c.handle);
        game.mLanguage = c.language;
        const char* text = texts.GetText(c.handle);
        if (c.text == nullptr)
            EXPECT_EQ(text, nullptr);
        else
            EXPECT_STREQ(text, c.text);
    }
    // GameClass is shared by the whole test program, so the language goes back to 0 for the tests
    // that follow.
    game.mLanguage = 0;
}

// Runs on the game's real dialogue file, so it fails when someone adds a row with an empty
// description or translation, repeats a handle, or saves the file in another layout.
TEST(TextManagerTest, ShippedDialoguesAreCompleteAndNormalised)
{
    // From a folder of the source tree, "../Resources" is the game's.
    ScopedWorkingDir cwd(std::filesystem::path(TARKEL_SOURCE_DIR) / "engine");
    TextManager texts;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(texts.LoadTexts());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_FALSE(texts.mTexts.empty());
    // Records that a matching line was found. Without it, the check on the name in each language
    // would pass unnoticed if the descriptions changed and no row matched.
    bool eguzkilore = false;
    for (const auto& [handle, text] : texts.mTexts)
    {
        SCOPED_TRACE(handle);
        EXPECT_FALSE(text.mDescription.empty());
        for (const std::string& line : text.mTexts)
            EXPECT_FALSE(line.empty());
        // Finding the prefix at position 0 is a starts-with test. The English text decides whether
        // the name is expected, and then each language must contain it unchanged.
        if (text.mDescription.rfind("MariChat", 0) == 0 &&
            text.mTexts[0].find("Eguzkilore") != std::string::npos)
        {
            eguzkilore = true;
            for (const std::string& line : text.mTexts)
                EXPECT_NE(line.find("Eguzkilore"), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(eguzkilore);
    // The file must equal what the manager would write, so that saving from the editor changes
    // just the edited rows and not the layout of the rest.
    std::ifstream in(TextManager::kDialogueFile);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), texts.BuildTexts().dump(4) + "\n");
}

namespace
{
// The middle of an item's rectangle, measured by drawing body in a window placed where the dialogue window
// is placed.
ImVec2 Measure(ImGuiHarness& imgui, const std::function<void()>& body)
{
    // ImGui's item rectangle is that of the last item submitted, so body has to end with the
    // widget whose place is wanted.
    ImVec2 min, max;
    imgui.Frame(
        [&]
        {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(400, 400));
            ImGui::Begin("Twin");
            body();
            min = ImGui::GetItemRectMin();
            max = ImGui::GetItemRectMax();
            ImGui::End();
        });
    return ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
}
} // namespace

// Edits reach the file as soon as they are finished, so a crash later in the session loses none of them.
TEST_F(DialogueFileTest, TheDialoguesWindowWritesEachFinishedEdit)
{
    WriteFile(
        R"([{"Handle": 4, "Description": "Old", "English": "Hi", "Spanish": "Hola", "Basque": "Kaixo"}])");
    GameClass& game = **GameClass::GetInstance();
    game.mbEditorMode = true;
    // A failed ASSERT returns from the test at once; the destructor still switches editor mode
    // off, so later tests don't inherit it.
    struct LeaveEditor
    {
        ~LeaveEditor() { (*GameClass::GetInstance())->mbEditorMode = false; }
    } leave;
    TextManager texts;
    ASSERT_TRUE(texts.LoadTexts());
    EXPECT_EQ(texts.GetName(), "Dialogue Window");
    ImGuiHarness imgui;
    bool open = true;
    auto frame = [&](ImVec2 mouse, bool down)
    {
        imgui.Frame(
            [&]
            {
                // The position and size must match those in Measure, or the measured points would
                // miss the widgets.
                ImGui::SetNextWindowPos(ImVec2(0, 0));
                ImGui::SetNextWindowSize(ImVec2(400, 400));
                texts.Show(&open);
            },
            mouse, down);
    };
    // An ImGui button reacts when the mouse is released over it after being pressed there, which
    // takes separate frames: one to hover, one to press and one to release.
    auto click = [&](ImVec2 at)
    {
        frame(at, false);
        frame(at, true);
        frame(at, false);
    };
    // Parses the file anew on each call, so the checks see what is on disk and not what the
    // manager holds in memory.
    auto saved = [&] { return nlohmann::json::parse(ReadFile()); };

    // "Add New Text" below the closed node of line 4: handle 5, written at once.
    const ImVec2 add = Measure(imgui,
                               [&]
                               {
                                   // These calls repeat the window's layout up to the button,
                                   // including spacing and the small button on the row. A change
                                   // to the layout of the dialogue window has to be repeated here,
                                   // or the click lands elsewhere.
                                   ImGui::Spacing();
                                   ImGui::TreeNode("Line 4");
                                   ImGui::SameLine(ImGui::GetWindowWidth() - 35.0f);
                                   ImGui::Button("##x", ImVec2(14, 14));
                                   ImGui::Spacing();
                                   ImGui::Separator();
                                   ImGui::Button("Add New Text");
                               });
    click(add);
    ASSERT_EQ(texts.mTexts.count(5), 1u);
    ASSERT_EQ(saved().size(), 2u);
    EXPECT_EQ(saved()[1]["Handle"], 5);
    EXPECT_EQ(saved()[1]["Description"], "New Line");

    // Line 5's delete button sits on its row; a deleted handle is never given out again.
    const ImVec2 remove = Measure(imgui,
                                  [&]
                                  {
                                      ImGui::Spacing();
                                      ImGui::TreeNode("Line 4");
                                      ImGui::SameLine(ImGui::GetWindowWidth() - 35.0f);
                                      ImGui::Button("##y", ImVec2(14, 14));
                                      ImGui::TreeNode("Line 5");
                                      ImGui::SameLine(ImGui::GetWindowWidth() - 35.0f);
                                      ImGui::Button("##x", ImVec2(14, 14));
                                  });
    click(remove);
    EXPECT_EQ(texts.mTexts.count(5), 0u);
    ASSERT_EQ(saved().size(), 1u);
    // Handle 5 is gone from the table, yet the next one is 6, because the count does not step
    // back. A component that still holds 5 therefore can't end up showing an unrelated line.
    EXPECT_EQ(texts.AddText(), 6);
    texts.DeleteText(6);

    // Open line 4, type into its description, and let go of the field: the file has the new text.
    const ImVec2 node = Measure(imgui,
                                [&]
                                {
                                    ImGui::Spacing();
                                    ImGui::TreeNode("Line 4");
                                });
    // Opens the node in the real window. The twin window has its own open state, so the next
    // measurement forces its node open.
    click(node);
    const ImVec2 field = Measure(imgui,
                                 [&]
                                 {
                                     ImGui::Spacing();
                                     ImGui::PushID(4);
                                     ImGui::SetNextItemOpen(true);
                                     if (ImGui::TreeNode("Line 4"))
                                     {
                                         char buffer[8] = {};
                                         ImGui::InputText("", buffer, sizeof(buffer));
                                         ImGui::TreePop();
                                     }
                                     ImGui::PopID();
                                 });
    // Clicking gives the field the keyboard. Its middle lies to the right of the short text "Old",
    // so the cursor lands at the end and the typed character is appended.
    click(field);
    ImGui::GetIO().AddInputCharacter('!');
    frame(field, false);
    EXPECT_EQ(texts.mTexts[4].mDescription, "Old!");
    EXPECT_EQ(saved()[0]["Description"], "Old") << "written when the field is let go, not per key";
    // A click on an empty part of the window takes the focus from the field, which ends the edit
    // and triggers the write.
    click(ImVec2(300, 380));
    EXPECT_EQ(saved()[0]["Description"], "Old!");
    // The finished edit has cleared the mark, so the destructor has nothing left to save.
    EXPECT_FALSE(texts.IsEdited());

    // Outside the editor the window is not drawn: its button does nothing.
    game.mbEditorMode = false;
    // The count is taken with editor mode already off, and further clicks must leave it as it is.
    const size_t count = texts.mTexts.size();
    click(add);
    click(add);
    EXPECT_EQ(texts.mTexts.size(), count);
}
