#pragma once

#include "ILogic.h"

// On the title menu's decorative object: opens the menu when the title level starts and turns the object
// slowly (twice as fast in menu mode, where the menu pass updates it too).
class TitleScreenLogic : public THeaderOnly<TitleScreenLogic, ILogic>
{
public:
    static constexpr float kTurnPerUpdate = 0.0003f;

    TitleScreenLogic() = default;
    TitleScreenLogic(const TitleScreenLogic& other) = default;
    ~TitleScreenLogic() override;

    void Initialize() override;
    void Update() override;
    void Shutdown() override;
};
