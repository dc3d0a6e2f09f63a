#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"

#include <string>

// A place where the hero saves the game: Space (or controller button 2) pressed within "mRange" stores the
// level, as it was designed, into the working copy, and the owner's particles play the saved notice for
// four seconds. A TextComp on the owner (how to save) shows only while the hero is in range or the notice
// plays. Holding o asks the frame loop to reload the level.
class Checkpoint : public TComp<Checkpoint, ILogic>
{
public:
    static constexpr float kNoticeTime = 4.0f;
    static constexpr size_t kNameSize = 30;

    void Initialize() override;
    void Update() override;
    bool Edit() override;
    // "mbUnlocked" and "mRange" are required; "mNmae" (the name buffer's 30 bytes) is optional.
    const IFieldTable* GetFieldTable() const override;

    // Writes the level into the working copy: objects spawned in play and menu texts' ON/OFF suffixes are
    // left out. False, reported, when the save failed.
    bool Save();

    float mRange = 20.0f;
    bool mbUnlocked = false;
    // The inspector's "Name", at most 29 bytes.
    std::string mName;
    float mNoticeTime = kNoticeTime;
    float mNoticeTimer = 0.0f;
    bool mbNoticeActive = false;
    ObjectHandle mPlayer;

private:
    void PauseNotice(bool pause) const;
    bool mbPlayerReported = false;
};
