#pragma once

#include "ILogic.h"
#include "ObjectHandle.h"

#include <string>

// A music area's border: when the hero touches its object, his music is asked for "mCue" unless that is
// what plays already.
class ChangeBackMusicLogic : public TComp<ChangeBackMusicLogic, ILogic>
{
public:
    // Listens for its object's contacts and finds the hero.
    void Initialize() override;
    void Update() override {}
    void OnCollision(BoxCollider* other) override;
    // "mCue" with the combo " Sound" of the registered sounds.
    const IFieldTable* GetFieldTable() const override;

    std::string mCue;
    ObjectHandle mPlayer;
};
