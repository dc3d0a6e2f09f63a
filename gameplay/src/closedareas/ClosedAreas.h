#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"
#include "math/Vec2.h"
#include "resourcemanager/TResource.h"
#include "resourcemanager/Texture.h"

#include <nlohmann/json_fwd.hpp>
#include <vector>

// One barrier an arena raises, as the level stores it: the barrier object's world position, its scale
// (also its collider's size), its rotation in radians and its texture (null: the archetype's own).
struct BarrierRecord
{
    Vec2 mPosition{0.0f, 0.0f};
    Vec2 mScale{1.0f, 1.0f};
    float mOrientation = 0.0f;
    TResource<Texture>* mTexture = nullptr;

    // "mPosition", "mScale", "mOrientation" and "mTextureName" ("" for none).
    void FromJson(const nlohmann::json& record);
    void ToJson(nlohmann::json& record) const;
    bool operator==(const BarrierRecord& other) const = default;
};

// An arena that locks the hero in: when he comes nearer than "range" to its object it raises its barriers
// (walls with a particle curtain along them), and one second after he has killed "enemy_count" enemies
// since then it takes them down. It closes once per level run. Other components read mbLocked (the fight
// runs) and mbCompleted (won).
class ClosedAreas : public TComp<ClosedAreas, ILogic>
{
public:
    static constexpr float kOpenDelay = 1.0f;

    // Armed, open, no baseline; the hero's PlayerInfo is checked ("playerinfo != nullptr").
    void Initialize() override;
    void Update() override;
    // Empties the barrier records (the barrier objects belong to their space).
    void Shutdown() override;
    bool Edit() override;
    // Every key optional; "Barriers" replaces the records held.
    void FromJson(const nlohmann::json& record) override;
    void ToJson(nlohmann::json& record) override;
    // The settings and the barrier records, which replace this arena's own.
    void CopyFrom(IComp* other) override;
    bool Equals(IComp* other) override;

    bool IsLocked() const { return mbLocked; }
    bool IsCompleted() const { return mbCompleted; }

    // The hero; his PlayerInfo is looked up through it at use.
    ObjectHandle mPlayer;
    float range = 100.0f;
    int enemy_count = 0;
    int initial_enemies = 0;
    bool mbArmed = false;
    bool mbLocked = false;
    bool mbCaptureBaseline = false;
    // The barrier objects standing now.
    std::vector<ObjectHandle> mBarrierObjects;
    std::vector<BarrierRecord> mBarriers;
    int mSelectedBarrier = -1;
    bool mbCompleted = false;
    float mOpenTimer = 0.0f;

private:
    void Close();
    void Open();
    GameObject* RaiseBarrier(const BarrierRecord& record);
    void DragBarriers();
    bool mbDragging = false;
};
