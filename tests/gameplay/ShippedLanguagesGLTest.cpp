// Every shipped level in each of the three languages. The language is chosen only in the settings menu and
// is not stored, so the real executable cannot be started in Spanish or Basque without driving the menu by
// key taps, which a loaded machine loses. Here the level runs in-process instead, on the real frame (its
// logic, text and drawing), with GameClass's language set as the settings menu sets it:
// - each language's frames write nothing on the error stream (the level's load is checked the same way by
//   the end-to-end smoke run of the real executable);
// - every text handle the level holds, in the objects streamed in and in every cell record (text
//   components and dialogue lines, read by the components' own readers), gives a non-empty text in that
//   language, where an unknown handle would quietly draw nothing.
#include "Factory.h"
#include "GameClass.h"
#include "GameObject.h"
#include "IComp.h"
#include "common/EngineFixture.h"
#include "common/GLContext.h"
#include "common/ShippedWorldWindow.h"
#include "graphics/text/TextComp.h"
#include "graphics/text/TextManager.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "logiccomponents/InteractionComponent.h"

#include <GL/glew.h>
#include <SDL.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace
{
const fs::path kLevels = fs::path(TARKEL_SOURCE_DIR) / "Resources" / "Levels";

// The handles a component holds, each with where it was found.
void HandlesOf(IComp* component, const std::string& where, std::multimap<int, std::string>& out)
{
    if (auto* text = dynamic_cast<TextComp*>(component); text != nullptr && !text->mbUseMyText)
        out.emplace(text->mExtTextHandle, where);
    if (auto* talk = dynamic_cast<InteractionComponent*>(component))
        for (const TextAndFace& line : talk->mTextsAndFaces)
            out.emplace(line.mText, where);
}

// Every text and dialogue component of the document, built from its record by the game's factory.
void HandlesInRecord(const nlohmann::json& json, const std::string& where,
                     std::multimap<int, std::string>& out)
{
    if (json.is_object())
    {
        const auto type = json.find("_type");
        if (type != json.end() && type->is_string() &&
            (*type == "TextComp" || *type == "InteractionComponent"))
        {
            std::unique_ptr<IComp> component((*Factory::GetInstance())->Create(type->get<std::string>()));
            if (component != nullptr)
            {
                component->FromJson(json);
                HandlesOf(component.get(), where, out);
            }
        }
    }
    if (json.is_structured())
        for (const auto& member : json)
            HandlesInRecord(member, where, out);
}

class ShippedLanguagesGLTest : public ShippedWorldWindow, public testing::WithParamInterface<const char*>
{
protected:
    void TearDown() override
    {
        (*GameClass::GetInstance())->mLanguage = 0;
        ShippedWorldWindow::TearDown();
    }
};

TEST_P(ShippedLanguagesGLTest, EveryLanguageRunsCleanAndResolvesEveryText)
{
    const std::string level = GetParam();
    srand(3);
    testing::internal::CaptureStderr(); // the shader folders are listed while they build
    mWorld = std::make_unique<ShippedWorld>();
    const bool opened = mWorld->Open(mHandle, kWidth, kHeight, level);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(opened) << mWorld->Error();

    std::multimap<int, std::string> handles;
    std::vector<fs::path> records = {kLevels / (level + ".json")};
    if (fs::exists(kLevels / "Grids" / level))
        for (const auto& entry : fs::recursive_directory_iterator(kLevels / "Grids" / level))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                records.push_back(entry.path());
    for (const fs::path& path : records)
    {
        std::ifstream in(path, std::ios::binary);
        HandlesInRecord(nlohmann::json::parse(in, nullptr, false), fs::relative(path, kLevels).string(),
                        handles);
    }

    if (level == "LevelWithSpaces")
    {
        EXPECT_FALSE(handles.empty()) << "the world's signs and dialogues name their texts";
    }
    GameClass& game = **GameClass::GetInstance();
    const TextManager& texts = **TextManager::GetInstance();
    for (int language = 0; language < 3; ++language)
    {
        SCOPED_TRACE(game.mLanguageNames[language]);
        game.mLanguage = language;
        testing::internal::CaptureStderr();
        for (int frame = 0; frame < 30; ++frame)
            mWorld->Frame(1.0 / 60.0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

        std::multimap<int, std::string> live = handles;
        for (Space* space : mWorld->Spaces()->mSpaces)
            for (GameObject* object : space->mObjects)
                for (IComp* component : object->mComponents)
                    HandlesOf(component, space->mSpaceName + "/" + object->mName, live);
        for (const auto& [handle, where] : live)
        {
            const char* text = texts.GetText(handle);
            EXPECT_TRUE(text != nullptr && *text != '\0') << "text " << handle << " of " << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLanguagesGLTest,
                         testing::Values("Halvern_Logo", "Testing", "SettingsLevel", "LevelWithSpaces"));
} // namespace
