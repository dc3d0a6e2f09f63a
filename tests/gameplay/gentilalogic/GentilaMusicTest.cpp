#include "BackgroundMusicLogic.h"
#include "GameObject.h"
#include "common/FightWorld.h"
#include "gentilalogic/GentilaStates.h"
#include "statemachine/Actor.h"
#include "statemachine/StateMachine.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
const Vec2 kCliff{-10000, 3500};

class GentilaMusic : public FightWorld
{
};

// On the path below her the forest's calm track turns into the fight, as a chase does; far along the road
// (still in her sight) it comes back after the music's return delay.
TEST_F(GentilaMusic, TheHeroNearHerHearsTheFightTrackUntilHeHasBeenAwayAWhile)
{
    std::srand(3);
    GameObject* hero = Load(HeroWithMusic(kCliff + Vec2(3000, -600)));
    auto* music = hero->GetComponent<BackgroundMusicLogic>();
    music->SetMusic(BackgroundMusicLogic::kGaltzagorriCalm);
    Frames(130);
    GameObject* gentila = Load(Object(
        "Gentila", "MainArea", kCliff,
        nlohmann::json::array({Machine({"GentilaIddleState", "GentilaLaunchState"}, "GentilaIddleState"),
                               {{"_type", "AnimationChange"}}})));
    Frames(1);
    auto* idle = dynamic_cast<GentilaIddleState*>(
        gentila->GetComponent<Actor>()->mStateMachines.front()->FindState("GentilaIddleState"));
    ASSERT_NE(idle, nullptr);
    idle->mWaitTime = 1000.0f; // no throw in this test
    Frames(60);
    EXPECT_EQ(music->GetCurrentMusicName(), BackgroundMusicLogic::kGaltzagorriCalm)
        << "out of her fight range";

    hero->UpdateCell(hero->mPosition, kCliff + Vec2(200, -600));
    hero->mPosition = kCliff + Vec2(200, -600);
    Frames(2);
    EXPECT_EQ(music->GetCurrentMusicName(), BackgroundMusicLogic::kGaltzagorriFight);
    Frames(6 * 60);
    EXPECT_EQ(music->GetCurrentMusicName(), BackgroundMusicLogic::kGaltzagorriFight)
        << "held while he is near";

    hero->UpdateCell(hero->mPosition, kCliff + Vec2(3000, -600));
    hero->mPosition = kCliff + Vec2(3000, -600);
    Frames(5 * 60 + 5);
    EXPECT_EQ(music->GetCurrentMusicName(), BackgroundMusicLogic::kGaltzagorriCalm);
}
} // namespace
