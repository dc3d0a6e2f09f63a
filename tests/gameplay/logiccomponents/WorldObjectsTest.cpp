/*
 * Checks the things a hero meets in a level: dialogues, keys and doors, breakables, checkpoints
 * and water zones. The fixture loads the hero and the HUD objects that a dialogue writes to, and
 * the tests add the object under test, press keys, run frames and read the result from the
 * components. Checkpoint results are read back from the saved cell files. The text table, the
 * language, the water flag and the level name are global, so a test that changes one has it
 * restored before the next. The last tests cover copying the components' settings and a zone that
 * starts without a hero.
 */
#include "logiccomponents/BreakableComp.h"
#include "logiccomponents/Checkpoint.h"
#include "logiccomponents/DoorComponent.h"
#include "logiccomponents/InteractionComponent.h"
#include "logiccomponents/detectswamp/DetectWater.h"

#include "Factory.h"
#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "ObjectHandle.h"
#include "common/GameWorld.h"
#include "graphics/Shadow.h"
#include "graphics/Sprite.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/text/TextComp.h"
#include "graphics/text/TextManager.h"
#include "level/GameStateManager.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "physics/BoxCollider.h"
#include "playerlogic/PlayerInfo.h"
#include "playerlogic/PlayerMovement.h"
#include "resourcemanager/ActualResourceManager.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
const char* const kFace = "..//Resources//Textures//HUD/Faces/Mari.png";
const char* const kBoxTexture = "..//Resources//Textures//72 pixel/Breakables_Box_E.png";
const char* const kBrokenTexture = "..//Resources//Textures//72 pixel/Breakables_Broken_Box_E.png";

nlohmann::json Collider(Vec2 size, bool ghost = false)
{
    // A ghost collider does not block, which is the state a door or a breakable changes to when it
    // opens or breaks.
    return {{"_type", "BoxCollider"},
            {"mCollSize", {{"x", size.x}, {"y", size.y}}},
            {"mOffset", {{"x", 0}, {"y", 0}}},
            {"ghost", ghost},
            {"mCollisionShape", 1}};
}

// Builds the mTextsAndFaces list of a dialogue. The number is a key of the text table that SetUp
// fills, and an empty face leaves the portrait as it is.
nlohmann::json Lines(const std::vector<std::pair<int, std::string>>& lines)
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [text, face] : lines)
        list.push_back({{"text", text}, {"face", face}});
    return list;
}

// The hero, the HUD's dialogue box, portrait and fader, the prompt's archetype and three dialogue lines.
class WorldObjectsTest : public GameWorld
{
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        // The archetypes must be on disk before an object asks for them by name: the prompt of a
        // talker and the sound of a breaking object.
        WriteArchetype("InteractButton", Object("InteractButton", "MainArea", {0, 0},
                                                nlohmann::json::array({TextRecord("Space")})));
        WriteArchetype("SFXEmitterBreakable", Object("SFXEmitterBreakable", "MainArea", {0, 0},
                                                     nlohmann::json::array({{{"_type", "SFXMusicLogic"}}})));
        TextManager& texts = **TextManager::GetInstance();
        texts.mTexts.clear();
        // The three strings are indexed by the game's mLanguage, so 0 gives Hello, 1 Hola and 2
        // Kaixo.
        texts.mTexts[7] = {"MariChat 1", {"Hello", "Hola", "Kaixo"}};
        texts.mTexts[8] = {"MariChat 2",
                           {"Take this Eguzkilore", "Toma esta Eguzkilore", "Hartu Eguzkilore hau"}};
        texts.mTexts[9] = {"MariChat 3", {"Bye", "Adios", "Agur"}};
        mHero = Load(HeroRecord());
        std::vector<nlohmann::json> hud = HudRecords();
        // The box and the portrait start with a hidden sprite, so a visible one later means that a
        // dialogue has opened.
        hud.push_back(
            Object("BoxText", "HUD", {0, -400}, nlohmann::json::array({SpriteRecord(false), TextRecord()})));
        hud.push_back(
            Object("ConversationFace", "HUD", {-700, -400}, nlohmann::json::array({SpriteRecord(false)})));
        Load(hud);
    }
    void TearDown() override
    {
        (*TextManager::GetInstance())->mTexts.clear();
        (*GameClass::GetInstance())->mLanguage = 0;
        (*GameClass::GetInstance())->mbPlayerInWater = false;
        // The base class comes last, after the globals that outlive this world have been put back.
        GameWorld::TearDown();
    }

    // Places an object with the given dialogue settings at (100, 0). The settings are taken by
    // value because the type is added to them, and the tag lets the same helper make a key to pick
    // up.
    GameObject* Talker(const std::string& name, nlohmann::json settings, int tag = 8)
    {
        settings["_type"] = "InteractionComponent";
        return Load(
            Object(name, "MainArea", {100, 0}, nlohmann::json::array({SpriteRecord(), settings}), tag));
    }
    // Takes two frames, one with the key down and one with it up. Without the release the key
    // would stay held and the next call would not be a new press.
    void Press(SDL_Keycode key = SDLK_SPACE)
    {
        PushKey(key, true);
        Frames(1);
        PushKey(key, false);
        Frames(1);
    }
    PlayerInfo& Info() const { return *mHero->GetComponent<PlayerInfo>(); }
    TextComp& BoxText() const { return *Find("BoxText")->GetComponent<TextComp>(); }
    // The sprite and its text are switched separately, so the box counts as shown only when both
    // are visible.
    bool BoxShown() const
    {
        return Find("BoxText")->GetComponent<Sprite>()->mbVisible && BoxText().mbTextVisible;
    }
    Sprite& Face() const { return *Find("ConversationFace")->GetComponent<Sprite>(); }

    GameObject* mHero = nullptr;
};

// Objects in the working copy's cell files of "MainArea" (and the HUD's), by name.
std::map<std::string, nlohmann::json> SavedObjects(const fs::path& root)
{
    // Keyed by name, so of several objects with the same name only the last one read is kept.
    std::map<std::string, nlohmann::json> objects;
    const fs::path grid = root / "Resources/CurrentGame/Grids/LevelWithSpaces";
    // A missing folder means that nothing has been saved and gives an empty map, which the
    // checkpoint test relies on after deleting the folder.
    if (!fs::exists(grid))
        return objects;
    // The walk goes down into subfolders, so the cells of different spaces land in one map.
    for (const auto& entry : fs::recursive_directory_iterator(grid))
    {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        // A broken file throws here and fails the test instead of passing for an empty cell.
        const nlohmann::json cell = nlohmann::json::parse(in);
        if (cell.contains("GameObjects"))
            for (const nlohmann::json& object : cell["GameObjects"])
                objects[object["name"].get<std::string>()] = object;
    }
    return objects;
}
} // namespace

TEST_F(WorldObjectsTest, AThreeLineDialogueShowsEachLineFreezesAndPausesThenCloses)
{
    GameObject* mari = Talker(
        "Mari",
        {{"range", 300.0}, {"Pause", true}, {"mTextsAndFaces", Lines({{7, kFace}, {8, ""}, {9, ""}})}});
    // The prompt is not part of the loaded level: the component creates it from its archetype once
    // a frame runs near the hero.
    Frames(1);
    GameObject* prompt = Find("InteractButton");
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->mbSpawned);
    EXPECT_FLOAT_EQ(prompt->mPosition.y, 0.0f + 50.0f + 50.0f) << "50 above the top of a 100-unit owner";
    EXPECT_TRUE(prompt->GetComponent<TextComp>()->mbTextVisible);
    EXPECT_TRUE(Info().mbNearInteractable);
    EXPECT_FALSE(BoxShown());

    GameStateManager& manager = **GameStateManager::GetInstance();
    // Each press moves on one line, so three presses show three lines and the fourth, after the
    // loop, closes the box.
    for (const char* expected : {"Hello", "Take this Eguzkilore", "Bye"})
    {
        Press();
        EXPECT_TRUE(BoxShown()) << expected;
        EXPECT_EQ(BoxText().mDisplayText, expected);
        EXPECT_TRUE(Info().mbFrozen);
        EXPECT_TRUE(manager.mbMenuMode) << "a pausing dialogue stops the world";
        // The first line's portrait stays for the lines without one.
        EXPECT_TRUE(Face().mbVisible);
        EXPECT_EQ(Face().GetTextureName(), kFace);
    }
    Press();
    EXPECT_FALSE(BoxShown());
    EXPECT_FALSE(Face().mbVisible);
    EXPECT_FALSE(Info().mbFrozen);
    EXPECT_FALSE(manager.mbMenuMode);
    // The line counter is back at 0 once the box has closed, and that is why the next press shows
    // the first line again.
    EXPECT_EQ(mari->GetComponent<InteractionComponent>()->text_interactions, 0);
    Press();
    EXPECT_EQ(BoxText().mDisplayText, "Hello") << "the next press starts over";
    // Three more presses show lines two and three and close the box, so the language cases start
    // from a closed dialogue.
    Press();
    Press();
    Press();

    // The same line in each language.
    struct Case
    {
        int language;
        const char* text;
    };
    for (const Case c : {Case{0, "Hello"}, Case{1, "Hola"}, Case{2, "Kaixo"}})
    {
        (*GameClass::GetInstance())->mLanguage = c.language;
        // The language is changed while the box is closed, and the text is looked up when the line
        // opens. One press opens line one and the three after it go through the rest and close.
        Press();
        EXPECT_EQ(BoxText().mDisplayText, c.text);
        for (int i = 0; i < 3; ++i)
            Press();
        EXPECT_FALSE(BoxShown());
    }
}

TEST_F(WorldObjectsTest, MarisGiftCallsTheCompanionOnce)
{
    WriteArchetype("companion", Object("companion", "MainArea", {0, 0}, nlohmann::json::array()));
    GameObject* mari = Talker("MariChat", {{"mTextsAndFaces", Lines({{7, ""}, {8, ""}})}});
    Frames(1);
    Press();
    // The first line alone must not bring the companion; it comes with the press that opens text
    // 8, and at the talker's own position.
    EXPECT_EQ(Find("companion"), nullptr);
    Press();
    GameObject* companion = Find("companion");
    ASSERT_NE(companion, nullptr);
    EXPECT_EQ(companion->mPosition, mari->mPosition);
    // Reading the gift again brings no second companion.
    for (int i = 0; i < 3; ++i)
        Press();
    // Of the three presses above, the first closes the box, the second opens line one and the
    // third opens the gift line again.
    int companions = 0;
    // An object marked for destruction can still stand in the list, so it is left out of the
    // count.
    for (GameObject* object : mList->GetSpace("MainArea")->mObjects)
        companions += object->mName == "companion" && !object->mbPendingDestroy ? 1 : 0;
    EXPECT_EQ(companions, 1);
}

TEST_F(WorldObjectsTest, OnceAutomaticAndEmptyDialoguesNeverReadPastTheirLines)
{
    GameObject* once = Talker("Once", {{"interact_once", true}, {"mTextsAndFaces", Lines({{7, ""}})}});
    Frames(1);
    Press();
    EXPECT_TRUE(BoxShown());
    // With a single line the second press closes the box, and interact_once then empties the list
    // so that nothing is left to read.
    Press();
    EXPECT_FALSE(BoxShown());
    EXPECT_TRUE(once->GetComponent<InteractionComponent>()->mTextsAndFaces.empty());
    Press();
    EXPECT_FALSE(BoxShown()) << "read once: the prompt shows, no box";
    EXPECT_TRUE(Find("InteractButton")->GetComponent<TextComp>()->mbTextVisible == false);
    // The talker is removed before the next part, because two in range of the hero would both
    // answer the same press.
    RemoveObject(once);
    Frames(2);

    // Automatic opens line 1 at once, without input, and only once.
    GameObject* automatic =
        Talker("Auto", {{"Automatic", true}, {"mTextsAndFaces", Lines({{7, ""}, {9, ""}})}});
    Frames(1);
    EXPECT_TRUE(BoxShown());
    EXPECT_EQ(BoxText().mDisplayText, "Hello");
    // The component clears its own flag when it opens the box; left set, it would open the
    // dialogue again after closing.
    EXPECT_FALSE(automatic->GetComponent<InteractionComponent>()->Automatic);
    // The first press shows the second line and the next one closes the box.
    Press();
    Press();
    EXPECT_FALSE(BoxShown());
    RemoveObject(automatic);
    Frames(2);

    // Automatic past the end of the list has no line: nothing opens, nothing is read.
    GameObject* past = Talker(
        "Past",
        {{"Automatic", true}, {"text_interactions", 2}, {"mTextsAndFaces", Lines({{7, ""}, {9, ""}})}});
    // A marker text: if the dialogue wrote anything to the box, even while it stayed hidden, this
    // would change. With two lines the valid indices are 0 and 1, so a start at 2 has nothing to
    // show.
    BoxText().mDisplayText = "untouched";
    Frames(2);
    EXPECT_FALSE(BoxShown());
    EXPECT_EQ(BoxText().mDisplayText, "untouched");
    EXPECT_FALSE(past->GetComponent<InteractionComponent>()->Automatic);
}

TEST_F(WorldObjectsTest, LeavingTheRangeWithTheBoxOpenClosesItAndFreesTheHero)
{
    Talker("Mari", {{"range", 300.0}, {"Pause", true}, {"mTextsAndFaces", Lines({{7, ""}, {8, ""}})}});
    Frames(1);
    Press();
    ASSERT_TRUE(Info().mbFrozen);
    // The hero is now 1900 units from the talker, whose range is 300. The dialogue has paused the
    // world at this point, so the component has to go on checking the distance in menu mode, or he
    // would stay frozen.
    mHero->mPosition = {2000, 0};
    Frames(1);
    EXPECT_FALSE(BoxShown());
    EXPECT_FALSE(Info().mbFrozen);
    EXPECT_FALSE(Info().mbNearInteractable);
    EXPECT_FALSE((*GameStateManager::GetInstance())->mbMenuMode);
    mHero->mPosition = {0, 0};
    Frames(1);
    Press();
    // Only one line had been read when he left, so a counter that was not reset would show the
    // second line here.
    EXPECT_EQ(BoxText().mDisplayText, "Hello") << "coming back starts at the first line";
}

TEST_F(WorldObjectsTest, AKeyPickedUpOpensItsDoor)
{
    // Held by handle, because picking the key up deletes its object. Tag 5 makes the press pick it
    // up, and its name is what the door compares with mKeyName.
    const ObjectHandle key = Talker("Key1", {{"range", 300.0}}, 5)->GetHandle();
    GameObject* door = Load(Object(
        "Door", "MainArea", {-2000, 0},
        nlohmann::json::array(
            {SpriteRecord(),
             Collider({200, 200}),
             {{"_type", "DoorComponent"}, {"mKeyName", "Key1"}, {"mbOpen", false}, {"mbAnimated", false}}})));
    Frames(3);
    EXPECT_TRUE(Info().Pickable_objects.empty()) << "a key waits for the press";
    EXPECT_TRUE(door->GetComponent<Sprite>()->mbVisible);
    Press();
    EXPECT_EQ(Info().Pickable_objects, std::vector<std::string>{"Key1"});
    // Picked up: gone from the world (the press's frames may have deleted it already).
    EXPECT_EQ(key.Get(), nullptr);
    // The key and the door update in turn, so one more frame makes sure that the door has seen the
    // hero's new key.
    Frames(1);
    // The door is far away: a plain door opens wherever the hero is.
    EXPECT_TRUE(door->GetComponent<DoorComponent>()->mbOpen);
    // An open door is still loaded: it is only hidden, and its collider becomes a ghost that lets
    // the hero through.
    EXPECT_FALSE(door->GetComponent<Sprite>()->mbVisible);
    EXPECT_TRUE(door->GetComponent<BoxCollider>()->ghost);
}

TEST_F(WorldObjectsTest, ABreakableBreaksOnItsLastHit)
{
    // The test runs in its own folder, so the real image is copied there and loaded beforehand: a
    // break uses a texture that is already loaded and does not fetch one.
    fs::create_directories(mRoot.Path() / "Resources/Textures/72 pixel");
    fs::copy_file(fs::path(TARKEL_SOURCE_DIR) / "Resources/Textures/72 pixel/Breakables_Broken_Box_E.png",
                  mRoot.Path() / "Resources/Textures/72 pixel/Breakables_Broken_Box_E.png");
    (*ActualResourceManager::GetInstance())->Load(nullptr, kBrokenTexture);
    auto box = [&](const char* name, int hits)
    {
        return Load(Object(
            name, "MainArea", {300, 0},
            nlohmann::json::array(
                {SpriteRecord(true, kBoxTexture),
                 Collider({100, 100}),
                 {{"_type", "BreakableComp"}, {"hit_number", hits}, {"Break_Texture", kBrokenTexture}}}),
            6));
    };
    auto hit = [&](GameObject* object)
    {
        // A blow arrives as a special tag on the object. The component counts it in its next
        // update and puts tag 6 back, so one mark is one hit.
        object->Tag = BreakableComp::kHitMark;
        Frames(1);
        EXPECT_EQ(object->Tag, 6) << "the mark lasts one frame";
    };
    // Within the first second the break has no texture and no sound yet.
    GameObject* early = box("Early", 1);
    // The hit comes in the second frame, far inside the first second, so the box breaks and stops
    // blocking but keeps its old picture.
    Frames(1);
    hit(early);
    EXPECT_TRUE(early->mbBroken);
    EXPECT_TRUE(early->GetComponent<BoxCollider>()->ghost);
    EXPECT_EQ(early->GetComponent<Sprite>()->GetTextureName(), kBoxTexture);
    EXPECT_EQ(Find("SFXEmitterBreakable"), nullptr);

    GameObject* crate = box("Crate", 3);
    // Seventy frames are about 1.17 s, past the first second, so this break gets its texture and
    // its sound.
    Frames(70);
    hit(crate);
    hit(crate);
    // Two of three hits must change nothing that can be seen or touched.
    EXPECT_FALSE(crate->mbBroken);
    EXPECT_FALSE(crate->GetComponent<BoxCollider>()->ghost);
    EXPECT_EQ(crate->GetComponent<Sprite>()->GetTextureName(), kBoxTexture);
    hit(crate);
    EXPECT_TRUE(crate->mbBroken);
    EXPECT_TRUE(crate->GetComponent<BoxCollider>()->ghost);
    EXPECT_EQ(crate->GetComponent<Sprite>()->GetTextureName(), kBrokenTexture);
    EXPECT_FLOAT_EQ(crate->mSortingPos.y, 1000.0f) << "drawn behind what stands near it";
    GameObject* sound = Find("SFXEmitterBreakable");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->mPosition, crate->mPosition);

    // A break texture that never loaded is reported; the object still breaks.
    GameObject* odd =
        Load(Object("Odd", "MainArea", {600, 0},
                    nlohmann::json::array({SpriteRecord(true, kBoxTexture),
                                           {{"_type", "BreakableComp"},
                                            {"Break_Texture", "..//Resources//Textures//none.png"}}}),
                    6));
    // This object has no collider and gives no hit count, so breaking on the first hit also shows
    // that neither is needed.
    Frames(70);
    // The report goes to the error stream, so capturing starts right before the hit to keep other
    // output away.
    testing::internal::CaptureStderr();
    hit(odd);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("none.png"), std::string::npos) << errors;
    EXPECT_TRUE(odd->mbBroken);
    EXPECT_EQ(odd->GetComponent<Sprite>()->GetTextureName(), kBoxTexture);
}

TEST_F(WorldObjectsTest, ACheckpointSavesTheLevelAsDesignedOncePerPress)
{
    GameObject* stone = Load(
        Object("Stone", "MainArea", {50, 0},
               nlohmann::json::array({Particles({"notice"}),
                                      {{"_type", "Checkpoint"}, {"mbUnlocked", false}, {"mRange", 150.0}},
                                      TextRecord("Press Space")})));
    // A menu box showing its run-time suffix, and an effect spawned in play.
    Load(Object("Music", "HUD", {0, 60},
                nlohmann::json::array({TextRecord("Music"),
                                       {{"_type", "MenuBoxLogic"},
                                        {"mActive", false},
                                        {"mOnOff", true},
                                        {"mLeft", "None"},
                                        {"mRight", "None"},
                                        {"mUp", "None"},
                                        {"mDown", "None"},
                                        {"mOuter", "None"},
                                        {"mFunctionNum", 0}}})));
    // An object created in play, there to prove that the save leaves such objects out.
    ASSERT_NE(CreateFromArchetype("SFXEmitterBreakable"), nullptr);
    Frames(1);
    ASSERT_NE(Find("Music")->GetComponent<TextComp>()->mDisplayText, "Music") << "the box shows its suffix";
    // Kept to compare after the save: the file must hold the designed text while the screen goes
    // on showing the suffix.
    const std::string shown = Find("Music")->GetComponent<TextComp>()->mDisplayText;
    auto* particles = stone->GetComponent<ParticleSystem>();
    EXPECT_TRUE(particles->mbPause);

    // The key is pushed by hand rather than through Press, because it has to stay down for the
    // check on held keys.
    PushKey(SDLK_SPACE, true);
    Frames(1);
    std::map<std::string, nlohmann::json> saved = SavedObjects(mRoot.Path());
    ASSERT_EQ(saved.count("Stone"), 1u);
    // Components are saved in the order of the record: the particles are 0, the checkpoint 1 and
    // the text 2.
    const nlohmann::json& checkpoint = saved["Stone"]["Components"][1];
    EXPECT_EQ(checkpoint["mbUnlocked"], true);
    // The loaded record has no such entry, so the 30 elements come from the component when it
    // writes itself.
    EXPECT_EQ(checkpoint["mNmae"].size(), 30u);
    EXPECT_EQ(saved.count("SFXEmitterBreakable"), 0u) << "spawned in play";
    EXPECT_EQ(saved.count("InteractButton"), 0u);
    ASSERT_EQ(saved.count("Music"), 1u);
    EXPECT_EQ(saved["Music"]["Components"][0]["DisplayText"], "Music");
    EXPECT_EQ(Find("Music")->GetComponent<TextComp>()->mDisplayText, shown) << "the screen keeps its suffix";
    EXPECT_FALSE(particles->mbPause) << "the notice plays";

    // Held, the key saves no more.
    fs::remove_all(mRoot.Path() / "Resources/CurrentGame/Grids");
    // The saved files have just been deleted, so another save during these 30 frames would show up
    // as new files.
    Frames(30);
    EXPECT_TRUE(SavedObjects(mRoot.Path()).empty());
    PushKey(SDLK_SPACE, false);
    // Together with the 30 held frames this is 4.5 s since the save, past the four seconds of the
    // notice.
    Frames(240);
    EXPECT_TRUE(particles->mbPause) << "the notice ends after four seconds";

    // How to save shows only where the hero can.
    auto* text = stone->GetComponent<TextComp>();
    EXPECT_TRUE(text->mbTextVisible);
    // Straight above the stone at exactly its range of 150, and the text is already hidden: the
    // edge counts as outside.
    mHero->mPosition = {50, 150};
    Frames(1);
    EXPECT_FALSE(text->mbTextVisible);
}

TEST_F(WorldObjectsTest, AFailedCheckpointSaveIsReportedAndShowsNoNotice)
{
    GameObject* stone = Load(
        Object("Stone", "MainArea", {50, 0},
               nlohmann::json::array({Particles({"notice"}),
                                      {{"_type", "Checkpoint"}, {"mbUnlocked", false}, {"mRange", 150.0}}})));
    Frames(1);
    // A level name that points out of the levels' folder makes the save fail without touching the
    // disk setup.
    CurrentLevelName = "../outside";
    testing::internal::CaptureStderr();
    Press();
    const std::string errors = testing::internal::GetCapturedStderr();
    // Put back before the checks, since the name is global and later tests save under it.
    CurrentLevelName = "LevelWithSpaces";
    EXPECT_NE(errors.find("Checkpoint"), std::string::npos) << errors;
    EXPECT_TRUE(stone->GetComponent<ParticleSystem>()->mbPause);
    // The saved record carries mbUnlocked as true, so after a failure the live component must not
    // be left unlocked.
    EXPECT_FALSE(stone->GetComponent<Checkpoint>()->mbUnlocked);
}

TEST_F(WorldObjectsTest, WaterZonesSwitchTheHeroToWaterAndBack)
{
    GameObject* hero = mHero;
    // The shadow is added here so that its visibility can be followed: it is hidden in water and
    // shown again on land.
    hero->AddComponent((*Factory::GetInstance())->Create("Shadow"));
    // Makes a zone of 200 by 200 units around the given point. The flag says which state it puts
    // the hero in, so leaving water takes a second zone and not just leaving the first.
    auto zone = [&](const char* name, Vec2 at, bool toWater)
    {
        return Load(Object(name, "MainArea", at,
                           nlohmann::json::array({{{"_type", "DetectWater"},
                                                   {"angle", 0.0},
                                                   {"mbToWater", toWater},
                                                   {"mSize", {{"x", 200}, {"y", 200}}}}})));
    };
    zone("Lake", {0, 0}, true);
    zone("Shore", {500, 0}, false);
    GameClass& game = **GameClass::GetInstance();
    Frames(1);
    EXPECT_TRUE(game.mbPlayerInWater);
    // The water state is kept twice, in the game and in the hero's movement, and a zone must
    // change both together.
    EXPECT_TRUE(hero->GetComponent<PlayerMovement>()->mbInWater);
    EXPECT_FALSE(hero->GetComponent<Shadow>()->mbVisible);
    hero->mPosition = {300, 0}; // between the zones: nothing changes
    Frames(1);
    EXPECT_TRUE(game.mbPlayerInWater);
    // Inside the shore zone, 20 right of and 30 above its centre, so the switch does not depend on
    // hitting the middle.
    hero->mPosition = {520, 30};
    Frames(1);
    EXPECT_FALSE(game.mbPlayerInWater);
    EXPECT_FALSE(hero->GetComponent<PlayerMovement>()->mbInWater);
    EXPECT_TRUE(hero->GetComponent<Shadow>()->mbVisible);

    // Without "angle" nothing of the record is read.
    DetectWater defaults;
    // The missing angle makes FromJson skip the size and the flag too, so both keep their defaults
    // although the record holds other values.
    defaults.FromJson({{"_type", "DetectWater"}, {"mSize", {{"x", 50}, {"y", 50}}}, {"mbToWater", false}});
    EXPECT_EQ(defaults.mSize, Vec2());
    EXPECT_TRUE(defaults.mbToWater);
}

// An editor undo or an archetype apply goes through Clone and CopyFrom: both keep every setting, and the
// dialogue lines are replaced, never doubled.
TEST_F(WorldObjectsTest, WorldComponentsCloneAndCopyTheirSettings)
{
    const std::vector<nlohmann::json> records = {
        {{"_type", "Checkpoint"}, {"mbUnlocked", true}, {"mRange", 75.0}},
        {{"_type", "DoorComponent"}, {"mKeyName", "Key1"}, {"mbOpen", true}, {"mbAnimated", true}},
        {{"_type", "DetectWater"}, {"angle", 0.5}, {"mbToWater", false}, {"mSize", {{"x", 30}, {"y", 40}}}},
        {{"_type", "TransitionLevel"}, {"mTotalTime", 3.0}, {"mNextLevel", "Testing"}},
        {{"_type", "Teleport"}, {"spawn_point", {{"x", -23059}, {"y", 3500}}}, {"mbToFinalBattle", true}},
        {{"_type", "BreakableComp"}, {"hit_number", 3}, {"mbUnbreakable", true}, {"Spawn_enemy", true}},
        {{"_type", "InteractionComponent"},
         {"range", 250.0},
         {"Pause", true},
         {"mTextsAndFaces", Lines({{7, kFace}, {8, ""}})}},
        {{"_type", "Cheats"}},
        {{"_type", "BackgroundCamSync"}},
    };
    Factory& factory = **Factory::GetInstance();
    for (const nlohmann::json& record : records)
    {
        const std::string type = record["_type"];
        std::unique_ptr<IComp> source(factory.Create(type));
        ASSERT_NE(source, nullptr) << type;
        source->FromJson(record);
        // The expected text is what the source itself writes and not the input record, as a
        // component may write fields that the record left out.
        nlohmann::json expected;
        source->ToJson(expected);
        // Clone hands a new object to the caller, so it goes straight into an owning pointer.
        std::unique_ptr<IComp> clone(source->Clone());
        ASSERT_NE(clone, nullptr) << type;
        nlohmann::json cloned;
        clone->ToJson(cloned);
        EXPECT_EQ(cloned, expected) << type;
        std::unique_ptr<IComp> copy(factory.Create(type));
        copy->CopyFrom(source.get());
        // Copying a second time onto the same target is what exposes a list that is appended to
        // instead of replaced: two dialogue lines would become four.
        copy->CopyFrom(source.get());
        nlohmann::json copied;
        copy->ToJson(copied);
        EXPECT_EQ(copied, expected) << type;
        EXPECT_TRUE(copy->Equals(source.get())) << type;
    }
}

using WaterZoneTest = GameWorld;

// In a streamed world a zone's cell may start before the hero's: the zone reports him once and takes him
// up when he comes.
TEST_F(WaterZoneTest, AZoneThatStartsBeforeTheHeroFindsHimLater)
{
    // Only the HUD is loaded, so the zone's first frames run without a hero to find.
    Load(HudRecords());
    Load(Object("Lake", "MainArea", {0, 0},
                nlohmann::json::array({{{"_type", "DetectWater"},
                                        {"angle", 0.0},
                                        {"mbToWater", true},
                                        {"mSize", {{"x", 200}, {"y", 200}}}}})));
    Frames(3);
    int reports = 0;
    // Picks the zone's report out of the recorded asserts by the text of its failed condition.
    // Three frames have run, so a report in each would give 3.
    for (const std::string& text : Asserts())
        reports += text.find(" mPlayer != nullptr,") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);

    // The hero arrives after the zone has reported him missing, and a single frame is enough for
    // it to take him up.
    GameObject* hero = Load(HeroRecord());
    Frames(1);
    GameClass& game = **GameClass::GetInstance();
    EXPECT_TRUE(game.mbPlayerInWater);
    EXPECT_TRUE(hero->GetComponent<PlayerMovement>()->mbInWater);
    // This test runs on the plain GameWorld fixture, without the cleanup of WorldObjectsTest, so
    // it resets the global flag itself.
    game.mbPlayerInWater = false;
}
