#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"
#include "math/Vec2.h"

#include <vector>

// Sends waves of Galtzagorri at the hero: after a pause it spawns the next wave's enemies one by one at
// random spawn points around its object, waits until all of them are gone, pauses again, and after each
// group of waves holds until somebody clears mbHold (the altar, the boss's phases, or the key "e").
// Saved: "mTimeBetweenWaves", "mSpawnPoints", "mEnemiesPerWave", "mGroups".
class WaveManager : public TComp<WaveManager, ILogic>
{
public:
    static constexpr float kTimeBetweenWaves = 5.0f;
    static constexpr float kSpawnInterval = 0.5f;

    // Holding, no wave started, 5 s between waves.
    void Initialize() override;
    void Update() override;
    bool Edit() override;
    // "mTimeBetweenWaves" and "mEnemiesPerWave" are required, the other two optional; every list read
    // replaces the one held, so reading the same record twice (an undo) gives the same manager.
    void FromJson(const nlohmann::json& record) override;
    void ToJson(nlohmann::json& record) override;
    // The settings; the running wave stays this manager's own.
    void CopyFrom(IComp* other) override;
    bool Equals(IComp* other) override;

    // Forgets the enemies that are gone (removed, without Health, or below 0 hit points); true when none
    // of the current wave is left.
    bool AllEnemiesDead();

    int mGroupIndex = 0;
    int mWaveIndex = 0;
    int mLeftToSpawn = 0;
    float mWaveTimer = 0.0f;
    float mSpawnTimer = 0.0f;
    float mSpawnInterval = kSpawnInterval;
    bool mbSpawning = false;
    bool mbBetweenWaves = true;
    bool mbSpawnedThisWave = false;
    bool mbHold = true;
    std::vector<Vec2> mSpawnPoints;
    std::vector<int> mEnemiesPerWave;
    std::vector<int> mGroups;
    float mTimeBetweenWaves = kTimeBetweenWaves;
    // The enemies of the current wave still counted.
    std::vector<ObjectHandle> mSpawned;

private:
    void SpawnOne();
    void EndWave();
};
