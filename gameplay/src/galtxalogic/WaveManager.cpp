/*
 * Runs the arena's waves as a small state machine of flags and counters. While held it does
 * nothing; once released it waits out the pause, loads the next wave's count, places its enemies
 * one per spawn interval and then waits until all of them are gone. Ending a wave starts the next
 * pause or, at the end of a group, holds again. Placed enemies are tracked by handle, and the
 * settings alone are saved, copied and compared.
 */
#include "galtxalogic/WaveManager.h"

#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "InputHandler.h"
#include "galtxalogic/GaltzagorriLogic.h"
#include "graphics/RenderManager.h"
#include "logiccomponents/Health.h"
#include "serializer/JsonRead.h"

#include <SDL_keycode.h>
#include <cstdlib>
#include <imgui.h>
#include <nlohmann/json.hpp>
#include <string>

namespace
{
const Color kPointColour{0.489f, 1.0f, 0.0f, 1.0f};

void ReadInts(const nlohmann::json& array, std::vector<int>& out)
{
    // Anything but an array of numbers raises the library's type error, and the list stays as it was.
    const auto numbers = array.get<std::vector<double>>();
    // Fractions are cut off on the way to int, so 3.7 is stored as 3.
    out.assign(numbers.begin(), numbers.end());
}

void WriteInts(const std::vector<int>& values, nlohmann::json& out)
{
    // Starting from an explicit array makes an empty list come out as [] instead of null.
    out = nlohmann::json::array();
    for (int value : values)
        out.push_back(value);
}

// One list of numbers in the inspector: a field and a remove button per entry, then a new entry and "Add".
bool EditInts(const char* tree, std::vector<int>& values, int& fresh)
{
    if (!ImGui::TreeNode(tree))
        return false;
    bool changed = false;
    for (size_t i = 0; i < values.size(); ++i)
    {
        // The entries share their labels, so the index is what tells their widgets apart.
        ImGui::PushID(static_cast<int>(i));
        changed |= ImGui::InputInt("##entry", &values[i], 0, 0);
        ImGui::SameLine();
        if (ImGui::Button("x"))
        {
            values.erase(values.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
            ImGui::PopID();
            // The erase has shifted the later entries, so the loop stops for this frame; the id is
            // popped first to keep the stack balanced.
            break;
        }
        ImGui::PopID();
    }
    // Typing here alters just the pending value, so it does not count as a change until "Add" is
    // pressed.
    ImGui::InputInt("##new", &fresh, 0, 0);
    ImGui::SameLine();
    if (ImGui::Button("Add"))
    {
        values.push_back(fresh);
        changed = true;
    }
    ImGui::TreePop();
    return changed;
}
} // namespace

void WaveManager::Initialize()
{
    mWaveTimer = 0.0f;
    mWaveIndex = 0;
    mTimeBetweenWaves = kTimeBetweenWaves;
    mLeftToSpawn = 0;
    mSpawnTimer = 0.0f;
    mSpawnInterval = kSpawnInterval;
    mbHold = true;
    mSpawned.clear();
}

void WaveManager::Update()
{
    const InputHandler& input = **InputHandler::GetInstance();
    // A debug start for play tests of the final arena.
    if (input.IsKeyTriggered(InputHandler::KeySlot(SDLK_e)))
        mbHold = false;
    // Returning before the timers means that time spent on hold counts towards neither the pause
    // nor the spawn interval.
    if (mbHold)
        return;
    const float dt = FrameTime();
    if (mbBetweenWaves)
        mWaveTimer += dt;
    // This timer also runs during the pause, so a pause longer than the interval lets the first
    // enemy appear in the same update that opens the wave.
    mSpawnTimer += dt;

    const int waves = static_cast<int>(mEnemiesPerWave.size());
    // The index names the next wave to load, so after the last one has been loaded this test
    // fails; mbSpawning, set earlier, carries that wave to its end.
    if ((mWaveTimer >= mTimeBetweenWaves || mLeftToSpawn != 0) && mWaveIndex >= 0 && mWaveIndex < waves)
    {
        mbSpawning = true;
        mbBetweenWaves = false;
        mWaveTimer = 0.0f;
    }

    // With a count of 3, the first pass loads 3, moves the index on, places one and leaves 2; two
    // more passes, each an interval apart, bring it to 0 and stop the spawning.
    if (mbSpawning && mSpawnTimer >= mSpawnInterval && mLeftToSpawn >= 0)
    {
        mSpawnTimer = 0.0f;
        if (mLeftToSpawn == 0 && mWaveIndex < waves)
        {
            mLeftToSpawn = mEnemiesPerWave[static_cast<size_t>(mWaveIndex)];
            ++mWaveIndex;
        }
        // A wave of no enemies spawns none and ends at once.
        if (mLeftToSpawn > 0)
        {
            SpawnOne();
            // Counted down even when SpawnOne could place nothing, so that a wave always runs out.
            --mLeftToSpawn;
        }
        else
            mLeftToSpawn = 0;
        mbSpawnedThisWave = true;
        if (mLeftToSpawn <= 0)
            mbSpawning = false;
    }

    const bool allDead = AllEnemiesDead();
    // All three conditions are needed: the list is also empty before the first enemy appears, and
    // again when early ones die while others are still to come.
    if (allDead && mLeftToSpawn == 0 && mbSpawnedThisWave)
        EndWave();
}

void WaveManager::SpawnOne()
{
    // Without spawn points the enemy is left out rather than placed anywhere.
    if (mSpawnPoints.empty() || mOwner == nullptr)
        return;
    GameObject* enemy = CreateFromArchetype("Galtzagorri");
    if (enemy == nullptr)
        return;
    // The check for an empty list above also keeps this remainder from dividing by zero.
    const Vec2 point = mSpawnPoints[static_cast<size_t>(std::rand()) % mSpawnPoints.size()];
    const Vec2 at = mOwner->mPosition + point;
    enemy->UpdateCell(enemy->mPosition, at);
    enemy->mPosition = at;
    // Tells the idle state to use the longer wake distance reserved for waves.
    if (auto* logic = enemy->GetComponent<GaltzagorriLogic>())
        logic->mbWaveSpawned = true;
    mSpawned.push_back(enemy->GetHandle());
}

void WaveManager::EndWave()
{
    // Everything is reset before the group is looked at, because the returns below must already
    // leave the manager waiting for the next wave.
    mbSpawning = false;
    mbBetweenWaves = true;
    mWaveTimer = 0.0f;
    mSpawned.clear();
    mbSpawnedThisWave = false;
    // No groups, or a group entry of 0, never holds (there is nothing to divide by).
    if (mGroupIndex < 0 || mGroupIndex >= static_cast<int>(mGroups.size()))
        return;
    const int group = mGroups[static_cast<size_t>(mGroupIndex)];
    // The index equals the number of waves begun since the first, not since the last hold: a lone
    // group of 3 holds after waves 3, 6 and 9.
    if (group <= 0 || mWaveIndex % group != 0)
        return;
    mbHold = true;
    // The last group is never passed, so it repeats for all later waves.
    if (mGroupIndex < static_cast<int>(mGroups.size()) - 1)
        ++mGroupIndex;
}

// Besides answering, it shortens the list: enemies found gone are dropped and not looked at again.
bool WaveManager::AllEnemiesDead()
{
    size_t kept = 0;
    for (const ObjectHandle& handle : mSpawned)
    {
        // A stale handle resolves to null from the moment its object was marked for removal.
        GameObject* enemy = handle.Get();
        const Health* life = enemy != nullptr ? enemy->GetComponent<Health>() : nullptr;
        if (enemy == nullptr || enemy->mbPendingDestroy || life == nullptr || life->mHitPoints < 0.0f)
            continue;
        // Survivors are packed to the front in place; the write position never overtakes the read
        // position. With the second of three gone, the third moves into slot 1 and the list
        // shrinks to 2.
        mSpawned[kept++] = handle;
    }
    mSpawned.resize(kept);
    return mSpawned.empty();
}

void WaveManager::FromJson(const nlohmann::json& record)
{
    // The pause and the wave sizes are read unconditionally, whereas groups and spawn points may
    // be absent and then keep their present values.
    mTimeBetweenWaves = ReadFloat(record, "mTimeBetweenWaves");
    ReadInts(Member(record, "mEnemiesPerWave"), mEnemiesPerWave);
    if (record.contains("mGroups"))
        ReadInts(Member(record, "mGroups"), mGroups);
    if (record.contains("mSpawnPoints"))
    {
        std::vector<Vec2> points;
        for (const nlohmann::json& point : Member(record, "mSpawnPoints"))
        {
            Vec2 at;
            at.FromJson(point);
            points.push_back(at);
        }
        // Replaced only once the whole array has been read, so a failure partway cannot leave half
        // a list.
        mSpawnPoints = std::move(points);
    }
}

void WaveManager::ToJson(nlohmann::json& record)
{
    WriteTypeTag(record);
    record["mTimeBetweenWaves"] = static_cast<double>(mTimeBetweenWaves);
    nlohmann::json points = nlohmann::json::array();
    for (const Vec2& point : mSpawnPoints)
    {
        nlohmann::json entry;
        point.ToJson(entry);
        points.push_back(entry);
    }
    record["mSpawnPoints"] = points;
    WriteInts(mEnemiesPerWave, record["mEnemiesPerWave"]);
    WriteInts(mGroups, record["mGroups"]);
}

void WaveManager::CopyFrom(IComp* other)
{
    // The cast gives null for a null or foreign component, which is then ignored.
    auto* source = dynamic_cast<WaveManager*>(other);
    if (source == nullptr || source == this)
        return;
    // Timers, wave progress and tracked enemies stay behind, so a copy does not count the source's
    // enemies as its own. A new setting belongs here, in Equals and in both JSON methods.
    mSpawnPoints = source->mSpawnPoints;
    mEnemiesPerWave = source->mEnemiesPerWave;
    mGroups = source->mGroups;
    mTimeBetweenWaves = source->mTimeBetweenWaves;
}

bool WaveManager::Equals(IComp* other)
{
    auto* o = dynamic_cast<WaveManager*>(other);
    return o != nullptr && o->mSpawnPoints == mSpawnPoints && o->mEnemiesPerWave == mEnemiesPerWave &&
           o->mGroups == mGroups && o->mTimeBetweenWaves == mTimeBetweenWaves;
}

bool WaveManager::Edit()
{
    const HeaderState state = BeginEditHeader("WaveManager");
    // A header that is not open draws nothing more and reports a change just when removal was
    // requested.
    if (state != HeaderState::Open)
        return state == HeaderState::RemoveRequested;
    bool changed = ImGui::InputFloat("Time Between Waves", &mTimeBetweenWaves, 0.0f, 0.0f, "%.3f");
    const Vec2 origin = mOwner != nullptr ? mOwner->mPosition : Vec2();
    RenderManager& render = **RenderManager::GetInstance();
    if (ImGui::TreeNode("Spawn points"))
    {
        for (size_t i = 0; i < mSpawnPoints.size(); ++i)
        {
            ImGui::PushID(static_cast<int>(i));
            // Edits x and y through one pointer, which relies on y following x directly in Vec2.
            changed |= ImGui::InputFloat2("##point", &mSpawnPoints[i].x);
            ImGui::SameLine();
            // The click is remembered so that the id can be popped before the erase and the break.
            const bool remove = ImGui::Button("x");
            ImGui::PopID();
            if (remove)
            {
                mSpawnPoints.erase(mSpawnPoints.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                break;
            }
        }
        // Static so that the typed value survives between frames; all wave managers share it.
        static Vec2 fresh;
        ImGui::InputFloat2("##newpoint", &fresh.x);
        ImGui::SameLine();
        if (ImGui::Button("Add"))
        {
            mSpawnPoints.push_back(fresh);
            changed = true;
        }
        ImGui::TreePop();
    }
    // Points are stored relative to the owner, hence the origin. The circles are drawn even while
    // the list of points is folded.
    for (const Vec2& point : mSpawnPoints)
        render.DrawCircle(origin + point, 20.0f, 50, kPointColour, 1.0f);
    static int freshWave = 1;
    static int freshGroup = 1;
    changed |= EditInts("Enemies per wave", mEnemiesPerWave, freshWave);
    changed |= EditInts("Groups of waves", mGroups, freshGroup);
    EndEditHeader();
    return changed;
}
