#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"

#include <string>

// A door that opens when the hero carries its key: a picked-up object (PlayerInfo::Pickable_objects) named
// "mKeyName". A plain door vanishes (sprite hidden, collider a ghost); an animated one plays the rest of its
// skeleton's clip once the hero is within 1600 units, and keeps its open pose. An animated door's clip runs
// for its first half second when the level starts, then waits.
class DoorComponent : public TComp<DoorComponent, ILogic>
{
public:
    static constexpr float kIntroTime = 0.5f;
    static constexpr float kAnimatedReach = 1600.0f;
    static constexpr size_t kNameSize = 30;

    void Initialize() override;
    void Update() override;
    bool Edit() override;
    // Every key optional; "mKeyNameC" is the inspector's 30-byte buffer, as signed bytes.
    const IFieldTable* GetFieldTable() const override;

    std::string mKeyName;
    // The inspector's text, copied into mKeyName while the inspector shows it.
    std::string mKeyNameC;
    bool mbOpen = false;
    bool mbAnimated = false;
    bool mbIntro = false;
    float mTimer = 0.0f;
    float mOpenLength = 0.0f;
    ObjectHandle mPlayer;

private:
    void Open();
    bool mbPlayerReported = false;
};
