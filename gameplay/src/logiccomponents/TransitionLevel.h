#pragma once

#include "ILogic.h"

#include <string>

// The timed screens between levels (the logo, intermediate screens): after "mTotalTime" seconds, or at once
// when the player presses Escape, Return, Space, A or START, the level "mNextLevel" is requested.
class TransitionLevel : public TComp<TransitionLevel, ILogic>
{
public:
    void Initialize() override;
    void Update() override;
    bool Edit() override;
    // Nothing is read without "mTotalTime"; with it, "mNextLevel" is required. A copy takes both.
    const IFieldTable* GetFieldTable() const override;

    std::string mNextLevel;
    float mTotalTime = 0.0f;
    float mTimer = 0.0f;
};
