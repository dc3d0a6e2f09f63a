/*
 * Builds the fight world on top of GameWorld's scratch world: SetUp adds the skeleton, sounds,
 * archetypes and HUD objects that fights need. The static helpers return JSON records that a test
 * may change before it passes them to Load. After running frames, a test asks Played, CurrentState
 * and CountNamed what happened. Played works from a position in the recorded sound calls, which
 * SetUp places at its end.
 */
#include "common/FightWorld.h"

#include "BackgroundMusicLogic.h"
#include "GameObject.h"
#include "common/RecordingSoundSystem.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "resourcemanager/ActualResourceManager.h"
#include "statemachine/Actor.h"
#include "statemachine/State.h"
#include "statemachine/StateMachine.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
// Read from the source tree; the copies that tests use are written to the scratch Resources by
// WriteArchetype.
const fs::path kShippedArchetypes = fs::path(TARKEL_SOURCE_DIR) / "Resources" / "Archetypes";

const char* const kCues[] = {"SFXEmitterGaltzaDam", "SFXEmitterGaltzaDie", "SFXEmitterPlayeHurt",
                             "SFXEmitterPlayerDie", "SFXEmitterSorExplo",  "SFXEmitterGenRock"};

const char* const kTracks[] = {BackgroundMusicLogic::kVillage,
                               BackgroundMusicLogic::kIntro,
                               BackgroundMusicLogic::kGaltzagorriCalm,
                               BackgroundMusicLogic::kLamiaCalm,
                               BackgroundMusicLogic::kFinalZoneCalm,
                               BackgroundMusicLogic::kGaltzagorriFight,
                               BackgroundMusicLogic::kLamiaFight,
                               BackgroundMusicLogic::kFinalBoss,
                               BackgroundMusicLogic::kDeath};

// A missing or malformed file makes parse throw, so the test fails here and not later with an
// incomplete object.
nlohmann::json ReadShipped(const std::string& name)
{
    std::ifstream in(kShippedArchetypes / (name + ".json"));
    return nlohmann::json::parse(in);
}
} // namespace

void FightWorld::SetUp()
{
    // Has to run first: it creates the scratch Resources, the recording sound system and the
    // spaces that the lines below fill.
    GameWorld::SetUp();
    (*ActualResourceManager::GetInstance())->Load(nullptr, kGaltzSkeleton);
    for (const char* track : kTracks)
        AddSound(track);
    for (const char* cue : kCues)
    {
        AddSound(CueSound(cue));
        WriteArchetype(cue, Object(cue, "MainArea", {0, 0},
                                   nlohmann::json::array({{{"_type", "SoundEmitter"},
                                                           {"cue", {{"filename", CueSound(cue)}}},
                                                           {"isLooping", false},
                                                           {"isPaused", false},
                                                           {"play", false},
                                                           {"sfx", true},
                                                           {"volume", 1.0}},
                                                          {{"_type", "SFXMusicLogic"}}})));
    }
    for (const char* name : {"Galtzagorri", "galtzatrigger", "Emitter", "normalproj", "smartproj",
                             "debufproj", "bombproj", "childproj", "projectilerock", "ShadowGentila"})
        UseShippedArchetype(name);
    // The landing dust as a bare marker that stays, so tests can count the landings.
    WriteArchetype("RockFall", Object("RockFall", "MainArea", {0, 0}, nlohmann::json::array()));
    // What the hero looks up on the HUD.
    Load(HudRecords());
    // Skips the calls made during set-up, so the first Played starts with the test's own sounds.
    mSeenCalls = mSounds->mCalls.size();
}

// Changes a copy in memory; the archetype file in the scratch Resources keeps the skeleton name it
// was shipped with.
nlohmann::json FightWorld::GaltzagorriRecord(const std::string& name, Vec2 at)
{
    nlohmann::json record = ReadShipped("Galtzagorri");
    record["name"] = name;
    record["mPosition"] = {{"x", at.x}, {"y", at.y}};
    for (nlohmann::json& component : record["Components"])
        if (component["_type"] == "SpineAnimation")
            component["mAnimName"] = kGaltzSkeleton;
    return record;
}

nlohmann::json FightWorld::HeroWithMusic(Vec2 at)
{
    nlohmann::json record = HeroRecord(at);
    record["Components"].push_back({{"_type", "BackgroundMusicLogic"}});
    return record;
}

// Played returns this exact string, doubled slashes included, so tests should compare with
// CueSound and not with a tidied path.
std::string FightWorld::CueSound(const std::string& cue)
{
    return "..//Resources//Sound//SFX/" + cue + ".wav";
}

void FightWorld::UseShippedArchetype(const std::string& name) const
{
    WriteArchetype(name, ReadShipped(name));
}

std::vector<std::string> FightWorld::Played()
{
    std::vector<std::string> paths;
    // With mSeenCalls at 12 and 15 calls recorded, this looks at calls 12, 13 and 14, and the next
    // Played starts at 15.
    for (std::size_t i = mSeenCalls; i < mSounds->mCalls.size(); ++i)
        if (mSounds->mCalls[i].mFunction == "PlaySound")
            paths.push_back(mSounds->mSounds.at(mSounds->mCalls[i].mSound.mId));
    mSeenCalls = mSounds->mCalls.size();
    return paths;
}

std::string FightWorld::CurrentState(const GameObject* object)
{
    // A null object, one without an Actor and one whose first machine has no current state give
    // the same empty answer.
    const Actor* actor = object != nullptr ? object->GetComponent<Actor>() : nullptr;
    if (actor == nullptr || actor->mStateMachines.empty() || actor->mStateMachines[0]->mCurrent == nullptr)
        return "";
    return actor->mStateMachines[0]->mCurrent->mName;
}

// A result of limit + 1 means no change: with a limit of 60, 61 says that the state held for 60
// frames. The object is read again after each frame, so it must outlive the wait. Losing the state
// altogether also counts as a change.
int FightWorld::FramesUntilStateChanges(const GameObject* object, int limit)
{
    const std::string before = CurrentState(object);
    for (int i = 1; i <= limit; ++i)
    {
        Frames(1);
        if (CurrentState(object) != before)
            return i;
    }
    return limit + 1;
}

// Searches every space, not just MainArea. Objects already marked for destruction are left out
// although they are still in the list.
std::size_t FightWorld::CountNamed(const std::string& name) const
{
    std::size_t count = 0;
    for (const Space* space : mList->mSpaces)
        for (const GameObject* object : space->mObjects)
            if (object->mName == name && !object->mbPendingDestroy)
                ++count;
    return count;
}
