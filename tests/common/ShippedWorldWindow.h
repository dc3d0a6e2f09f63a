#pragma once

#include "common/EngineFixture.h"
#include "common/ShippedWorld.h"

#include <memory>

struct SDL_Window;

// A GL test of the shipped world: a hidden 1600 x 900 window sharing the test context, current while the
// test runs, for a ShippedWorld to draw into.
class ShippedWorldWindow : public EngineFixture
{
public:
    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 900;

protected:
    void SetUp() override;
    void TearDown() override;

    SDL_Window* mHandle = nullptr;
    std::unique_ptr<ShippedWorld> mWorld;
};
