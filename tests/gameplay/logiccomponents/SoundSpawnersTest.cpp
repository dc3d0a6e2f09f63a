/*
 * Checks the objects that exist only to play a sound: how they start, follow a source, choose a
 * recording and remove themselves, and how the hero's SFXPlayerLogic spawns them. SetUp writes one
 * archetype for each cue, and the tests create objects from these directly or through PlaySFX.
 * What is heard comes from the recording sound system, whose call list Played() reads from where
 * it last stopped. A test therefore calls Played() once to drop earlier sounds before the action
 * it measures.
 */
#include "logiccomponents/SFXMusicLogic.h"
#include "logiccomponents/SFXPlayerLogic.h"

#include "GameClass.h"
#include "GameObject.h"
#include "audio/SoundEmitter.h"
#include "common/GameWorld.h"
#include "common/RecordingSoundSystem.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"

#include <cstdlib>

namespace
{
const char* const kOwn = "..//Resources//Sound//own.wav";
const char* const kHurt[] = {"..//Resources//Sound//Characters/ErrementariHurt01.wav",
                             "..//Resources//Sound//Characters/ErrementariHurt02.wav",
                             "..//Resources//Sound//Characters/ErrementariHurt03.wav"};

class SoundSpawnersTest : public GameWorld
{
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        // The paths are registered first, since the archetypes below name one and the logic may
        // ask for the others.
        for (const char* path :
             {kOwn, kHurt[0], kHurt[1], kHurt[2], "..//Resources//Sound//Environment/WoodBreak.mp3",
              "..//Resources//Sound//Environment/HitSoft.wav"})
            AddSound(path);
        for (const char* cue : {"SFXEmitterHamSwing", "SFXEmitterPlayeHurt", "SFXEmitterPlayerDie",
                                "SFXEmitterBreakable", "SFXEmitterMute"})
        {
            nlohmann::json components = nlohmann::json::array();
            // SFXEmitterMute gets the logic but no SoundEmitter, which makes it a cue that exists
            // and cannot sound. The other emitters have play off, so a sound heard from them was
            // started by code.
            if (std::string(cue) != "SFXEmitterMute")
                components.push_back({{"_type", "SoundEmitter"},
                                      {"cue", {{"filename", kOwn}}},
                                      {"isLooping", false},
                                      {"isPaused", false},
                                      {"play", false},
                                      {"sfx", true},
                                      {"volume", 1.0}});
            components.push_back({{"_type", "SFXMusicLogic"}});
            WriteArchetype(cue, Object(cue, "MainArea", {0, 0}, components));
        }
    }

    // The paths of the sounds played since the last call, in order.
    std::vector<std::string> Played()
    {
        std::vector<std::string> paths;
        // Calls other than PlaySound are skipped, and the sound's id is turned back into the path
        // it was loaded from.
        for (std::size_t i = mSeenCalls; i < mSounds->mCalls.size(); ++i)
            if (mSounds->mCalls[i].mFunction == "PlaySound")
                paths.push_back(mSounds->mSounds.at(mSounds->mCalls[i].mSound.mId));
        // Moves past every recorded call, not just the plays, so the next call starts with what is
        // new.
        mSeenCalls = mSounds->mCalls.size();
        return paths;
    }
    std::size_t Objects(const char* space) const { return mList->GetSpace(space)->mObjects.size(); }

    std::size_t mSeenCalls = 0;
};

using Paths = std::vector<std::string>;

TEST_F(SoundSpawnersTest, ASpawnedSoundPlaysFollowsItsSourceAndRemovesItselfAfterTenSeconds)
{
    GameObject* rock = Load(Object("Rock", "MainArea", {100, 100}, nlohmann::json::array()));
    Played();
    GameObject* sound = CreateFromArchetype("SFXEmitterHamSwing");
    // No frame has run yet: creating the object is enough to start the sound.
    EXPECT_EQ(Played(), Paths{kOwn});
    auto* logic = sound->GetComponent<SFXMusicLogic>();
    logic->Follow(rock);
    EXPECT_EQ(sound->mPosition, rock->mPosition);
    // Ten frames of 5 units carry the rock from x 100 to 150, and the sound goes with it.
    for (int i = 0; i < 10; ++i)
    {
        rock->Move({5, 0}, 1.0f);
        Frames(1);
    }
    EXPECT_EQ(sound->mPosition, Vec2(150, 100));

    // The rock goes; the sound stays where it was and lives on until its ten seconds are over.
    (*GameClass::GetInstance())->DestroyObject(rock);
    Frames(5);
    EXPECT_TRUE(logic->mFollow.IsNull());
    EXPECT_EQ(sound->mPosition, Vec2(150, 100));
    // With the 15 frames before, this makes 585, or 9.75 s at 60 a second, so the sound is still
    // there. Thirty more make 10.25 s and it is gone.
    Frames(570);
    ASSERT_NE(Find("SFXEmitterHamSwing"), nullptr);
    Frames(30);
    EXPECT_EQ(Find("SFXEmitterHamSwing"), nullptr);
}

TEST_F(SoundSpawnersTest, AFixedSoundIgnoresWhatItFollows)
{
    GameObject* rock = Load(Object("Rock", "MainArea", {100, 100}, nlohmann::json::array()));
    GameObject* sound = CreateFromArchetype("SFXEmitterHamSwing");
    auto* logic = sound->GetComponent<SFXMusicLogic>();
    logic->Follow(rock);
    // PlaceAt comes after Follow and overrides it, so the rock's next move no longer shifts the
    // sound.
    logic->PlaceAt({-3000, 40});
    rock->Move({5, 0}, 1.0f);
    Frames(2);
    EXPECT_EQ(sound->mPosition, Vec2(-3000, 40));
    EXPECT_EQ(sound->GetSpace(), mList->GetSpace("MainArea"));
}

TEST_F(SoundSpawnersTest, AHurtCryPlaysTheRecordingItDraws)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
    {
        std::srand(seed);
        // Predicts the draw, then sets the same seed again so that the spawn draws the same
        // number. This holds only while the spawn's choice is its first call to rand.
        const int draw = std::rand() % 4;
        std::srand(seed);
        Played();
        CreateFromArchetype("SFXEmitterPlayeHurt");
        // Draw 0 keeps the archetype's own recording and 1 to 3 pick from kHurt, so a draw of 3
        // plays kHurt[2].
        EXPECT_EQ(Played(), Paths{draw == 0 ? kOwn : kHurt[draw - 1]}) << "draw " << draw;
    }
}

TEST_F(SoundSpawnersTest, TheHerosDeathCrySilencesEveryLaterCry)
{
    GameObject* hero = Load(HeroRecord({400, -200}));
    auto* cries = hero->GetComponent<SFXPlayerLogic>();
    Played();
    cries->PlaySFX("SFXEmitterHamSwing");
    // Its own play and the spawner's.
    EXPECT_EQ(Played(), (Paths{kOwn, kOwn}));
    ASSERT_NE(cries->mLastEmitterObject.Get(), nullptr);
    EXPECT_EQ(cries->mLastEmitterObject.Get()->mPosition, Vec2(400, -200));
    EXPECT_NE(cries->LastEmitter(), nullptr);

    cries->PlaySFX("SFXEmitterPlayerDie");
    EXPECT_EQ(Played().size(), 2u);
    // Counted after the first death cry, so the unchanged number below proves that the later calls
    // do not even spawn an object.
    const std::size_t objects = Objects("MainArea");
    cries->PlaySFX("SFXEmitterPlayerDie");
    cries->PlaySFX("SFXEmitterPlayeHurt");
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(Objects("MainArea"), objects);
}

TEST_F(SoundSpawnersTest, ACueThatCannotSoundLeavesNothingBehind)
{
    GameObject* hero = Load(HeroRecord());
    auto* cries = hero->GetComponent<SFXPlayerLogic>();
    // Both failures are covered: one cue has an archetype without an emitter, the other has no
    // archetype. Neither may leave an object in the space.
    const std::size_t objects = Objects("MainArea");
    cries->PlaySFX("SFXEmitterMute");
    cries->PlaySFX("SFXEmitterNoSuchCue");
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(Objects("MainArea"), objects);
}

TEST_F(SoundSpawnersTest, ABreakingObjectPlaysTheSoundOfItsTexture)
{
    struct Case
    {
        const char* mTexture;
        const char* mSound;
        float mVolume;
    };
    // Both broken boxes share the wood sound at half volume. A texture without a sound of its own,
    // the hay, keeps the archetype's recording at full volume.
    for (const Case& c : {Case{"..//Resources//Textures//72 pixel/Breakables_Broken_Box_E.png",
                               "..//Resources//Sound//Environment/WoodBreak.mp3", 0.5f},
                          Case{"..//Resources//Textures//72 pixel/Breakables_Broken_Box_W.png",
                               "..//Resources//Sound//Environment/WoodBreak.mp3", 0.5f},
                          Case{"Tree", "..//Resources//Sound//Environment/HitSoft.wav", 1.0f},
                          Case{"..//Resources//Textures//72 pixel/Breakables_Broken_Hay_W.png", kOwn, 1.0f}})
    {
        Played();
        GameObject* sound = CreateFromArchetype("SFXEmitterBreakable");
        EXPECT_TRUE(Played().empty()) << "a break sound waits for its texture";
        sound->GetComponent<SFXMusicLogic>()->PlayBreakSound(c.mTexture);
        EXPECT_EQ(Played(), Paths{c.mSound}) << c.mTexture;
        EXPECT_EQ(sound->GetComponent<SoundEmitter>()->volume, c.mVolume) << c.mTexture;
    }
}
} // namespace
