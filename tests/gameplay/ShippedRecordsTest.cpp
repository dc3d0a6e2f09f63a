// Every shipped level (with its cell files) and every shipped archetype, read with the game's component
// types and written back by the game's own save paths, gives the files it was read from, byte for byte
// (once the shipped text is put in the writer's form: float precision, four spaces, a closing newline).
#include "ComponentList.h"
#include "Factory.h"
#include "GameClass.h"
#include "GameObject.h"
#include "Singleton.h"
#include "audio/AudioManager.h"
#include "common/LevelFixture.h"
#include "common/RecordingSoundSystem.h"
#include "graphics/text/TextComp.h"
#include "level/GameStateManager.h"
#include "level/space/SpaceList.h"
#include "resourcemanager/ActualResourceManager.h"
#include "resourcemanager/Font.h"
#include "resourcemanager/Sound.h"
#include "serializer/Serializer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
const fs::path kShipped = fs::path(TARKEL_SOURCE_DIR) / "Resources";

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game holds its numbers as floats: a shipped "0.16" comes back as the double nearest the float 0.16.
void ToFloatPrecision(nlohmann::json& json)
{
    if (json.is_number_float())
        json = static_cast<double>(static_cast<float>(json.get<double>()));
    else if (json.is_structured())
        for (auto& member : json)
            ToFloatPrecision(member);
}

// What the game's writer makes of a shipped document: its numbers at float precision, the indent of four.
std::string AsWritten(nlohmann::json json)
{
    ToFloatPrecision(json);
    return json.dump(4) + "\n";
}

// Sound paths named by "cue" records anywhere in the document.
void CollectCues(const nlohmann::json& json, std::set<std::string>& out)
{
    if (json.is_object())
    {
        const auto cue = json.find("cue");
        if (cue != json.end() && cue->is_object() && cue->contains("filename") &&
            (*cue)["filename"].is_string())
            out.insert((*cue)["filename"].get<std::string>());
        for (const auto& member : json)
            CollectCues(member, out);
    }
    else if (json.is_array())
        for (const auto& element : json)
            CollectCues(element, out);
}

struct ShippedRecordsTest : LevelFixture
{
    void SetUp() override
    {
        LevelFixture::SetUp();
        RegisterComponentTypes(**Factory::GetInstance());
        // Emitters keep their sound only when it is registered: every sound a shipped record names is.
        DestroySingleton<AudioManager>();
        auto fake = std::make_unique<RecordingSoundSystem>();
        RecordingSoundSystem* sounds = fake.get();
        ASSERT_TRUE((*AudioManager::GetInstance())->SetUp(std::move(fake)));
        std::set<std::string> cues;
        for (const auto& entry : fs::recursive_directory_iterator(kShipped))
            if (entry.path().extension() == ".json")
                CollectCues(nlohmann::json::parse(ReadText(entry.path()), nullptr, false), cues);
        for (const std::string& path : cues)
        {
            auto record = std::make_unique<Sound>();
            record->mSound = sounds->CreateSound(path);
            record->mPath = path;
            (*AudioManager::GetInstance())->AddSound(record.get());
            mSounds.push_back(std::move(record));
        }
        // Text components take the default font when it is loaded, as it is in the game.
        mFont = std::make_unique<TResource<Font>>(TextComp::kDefaultFont);
        (*ActualResourceManager::GetInstance())
            ->mResources[ActualResourceManager::KIND_FONT][TextComp::kDefaultFont] = mFont.get();
        fs::copy(kShipped / "Levels", mRoot.Path() / "Resources" / "CurrentGame",
                 fs::copy_options::recursive);
        fs::copy(kShipped / "Archetypes", mRoot.Path() / "Resources" / "Archetypes",
                 fs::copy_options::recursive);
    }
    void TearDown() override
    {
        LevelFixture::TearDown();
        (*ActualResourceManager::GetInstance())
            ->mResources[ActualResourceManager::KIND_FONT]
            .erase(TextComp::kDefaultFont);
        DestroySingleton<AudioManager>();
        mSounds.clear();
    }

    std::vector<std::unique_ptr<Sound>> mSounds;
    std::unique_ptr<TResource<Font>> mFont;
};
} // namespace

TEST_F(ShippedRecordsTest, EveryLevelAndItsCellsAreWrittenBackUnchanged)
{
    // The editor reads every cell at load, so the whole level is in memory when it is saved.
    (*GameClass::GetInstance())->mbEditorMode = true;
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(kShipped / "Levels"))
    {
        if (entry.path().extension() != ".json")
            continue;
        const std::string level = entry.path().stem().string();
        CurrentLevelName = level;
        NewList();
        Serializer& serializer = **Serializer::GetInstance();
        testing::internal::CaptureStderr();
        serializer.LoadLevel(level, mList);
        ASSERT_TRUE(serializer.SaveLevel(level, mList)) << level;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << level;

        // TARKEL_WRITE_RECORDS=DIR keeps the engine's own records of the world's cells, for
        // tools/make_world.py --adopt DIR.
        const char* keep = std::getenv("TARKEL_WRITE_RECORDS");
        const fs::path grids = mRoot.Path() / "Resources" / "CurrentGame" / "Grids" / level;
        if (keep != nullptr && level == "LevelWithSpaces" && fs::exists(grids))
            fs::copy(grids, keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing);

        std::vector<fs::path> shipped = {entry.path()};
        if (fs::exists(kShipped / "Levels" / "Grids" / level))
            for (const auto& cell : fs::recursive_directory_iterator(kShipped / "Levels" / "Grids" / level))
                if (cell.is_regular_file())
                    shipped.push_back(cell.path());
        for (const fs::path& original : shipped)
        {
            const fs::path written =
                mRoot.Path() / "Resources" / "CurrentGame" / fs::relative(original, kShipped / "Levels");
            // The cell writer leaves out an empty "Archetypes" member that a shipped cell may hold.
            nlohmann::json expected = nlohmann::json::parse(ReadText(original));
            if (expected.contains("Archetypes") && expected["Archetypes"].empty())
                expected.erase("Archetypes");
            EXPECT_EQ(ReadText(written), AsWritten(expected)) << fs::relative(original, kShipped);
            ++files;
        }
    }
    EXPECT_GT(files, 4u);
}

TEST_F(ShippedRecordsTest, EveryArchetypeIsWrittenBackUnchanged)
{
    for (const auto& entry : fs::directory_iterator(kShipped / "Archetypes"))
    {
        if (entry.path().extension() != ".json")
            continue;
        const std::string name = entry.path().stem().string();
        GameObject object;
        Serializer& serializer = **Serializer::GetInstance();
        ASSERT_TRUE(serializer.LoadArchetype(name, &object)) << name;
        ASSERT_TRUE(serializer.SaveArchetype(name, &object)) << name;
        EXPECT_EQ(ReadText(mRoot.Path() / "Resources" / "Archetypes" / entry.path().filename()),
                  AsWritten(nlohmann::json::parse(ReadText(entry.path()))))
            << name;
    }
}
