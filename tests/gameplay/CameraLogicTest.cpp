/*
 * Drives the camera director frame by frame and compares the cameras' positions and view sizes
 * with values worked out by hand. Most tests place a hero and perhaps some joints, start the
 * level, run frames and then read the camera back, because the director looks up the hero, the
 * bars and the fader when the level starts. Following, joints, shakes and cinematics all act on
 * the same main camera, and the background camera is expected to match it. The last test starts
 * the level with none of those objects.
 */
#include "CameraLogic.h"

#include "CameraJoint.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "common/GameWorld.h"
#include "graphics/CameraComp.h"
#include "graphics/Sprite.h"
#include "level/GameStateManager.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"

#include <algorithm>
#include <cmath>

namespace
{
class CameraLogicTest : public GameWorld
{
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        Load(HudRecords());
    }

    GameObject* Hero(Vec2 at) { return Load(Object("player", "MainArea", at, nlohmann::json::array())); }
    // The settings are taken by value because the type is added to them here; a test names only
    // the fields it cares about.
    CameraJoint* Joint(Vec2 at, nlohmann::json settings)
    {
        settings["_type"] = "CameraJoint";
        GameObject* object = Load(Object("Joint", "MainArea", at, nlohmann::json::array({settings})));
        return object->GetComponent<CameraJoint>();
    }
    // Each space has its own camera, found through the space partitioning by the space's name. The
    // result is dereferenced unchecked, so the space must exist and have a camera.
    CameraComp& Camera(const char* space) const
    {
        return *(*SpacePartitioning::GetInstance())->GetCamera(mList->GetSpace(space));
    }
    Vec2& CameraAt() const { return Camera("MainArea").mOwner->mPosition; }
    static CameraLogic& Director() { return **CameraLogic::GetInstance(); }
    // The object must exist and carry a sprite, since neither lookup is checked.
    bool Visible(const char* name) const { return Find(name)->GetComponent<Sprite>()->mbVisible; }
};

TEST_F(CameraLogicTest, TheCameraEasesTowardsTheHeroFasterAndFaster)
{
    Hero({1000, -400});
    StartLevel();
    // a := b f + a (1 - f), with f growing by 0.0005 a frame up to 0.05.
    Vec2 expected;
    float f = 0.0f;
    for (int frame = 0; frame < 150; ++frame)
    {
        Frames(1);
        // The factor grows after the move, so the first frame does not move the camera at all. The
        // second uses 0.0005 and moves x by 0.5 of the 1000. After about 100 frames the factor
        // stays near 0.05.
        expected = Vec2(1000, -400) * f + expected * (1.0f - f);
        if (f < 0.05f)
            f += 0.0005f;
        ASSERT_NEAR(CameraAt().x, expected.x, 0.01f) << frame;
        ASSERT_NEAR(CameraAt().y, expected.y, 0.01f) << frame;
    }
    EXPECT_EQ(Camera("Background").mOwner->mPosition, CameraAt()) << "the background camera goes along";
    EXPECT_GT(CameraAt().x, 900.0f);
    Frames(200);
    EXPECT_NEAR(CameraAt().x, 1000.0f, 0.5f);
}

TEST_F(CameraLogicTest, AJointHoldsTheCameraAtItsPointAndZoom)
{
    GameObject* hero = Hero({3000, 100});
    // The hero stands 100 from the joint, well within its range of 500. The scalar of 2 doubles
    // the default view width of 1920 to 3840.
    Joint({3000, 0}, {{"range", 500}, {"scalar", 2.0}, {"move_speed", 0.05}});
    StartLevel();
    Frames(400);
    EXPECT_NEAR(CameraAt().x, 3000.0f, 1.0f);
    EXPECT_NEAR(CameraAt().y, 0.0f, 1.0f) << "the joint's point, not the hero";
    EXPECT_NEAR(Camera("MainArea").mViewSize.x, 3840.0f, 2.0f);
    EXPECT_EQ(Camera("Background").mViewSize, Camera("MainArea").mViewSize);

    // Out of range: back to the hero and the default zoom.
    hero->mPosition = {0, 0};
    Frames(600);
    EXPECT_NEAR(CameraAt().x, 0.0f, 1.0f);
    // An exact comparison, unlike the tolerance used for the joint's zoom: the view has to land on
    // the default size, not just come close to it.
    EXPECT_EQ(Camera("MainArea").mViewSize, Vec2(1920, 1080));
}

TEST_F(CameraLogicTest, AJointWithSeveralPointsFollowsTheHeroInsideItsRectangle)
{
    GameObject* hero = Hero({3000, 50});
    CameraJoint* joint = Joint({3000, 0}, {{"range", 600},
                                           {"multiple_joints", true},
                                           {"init_joint", {{"x", 2800}, {"y", -100}}},
                                           {"end_joint", {{"x", 3200}, {"y", 100}}}});
    StartLevel();
    Frames(1);
    // The hero is inside the rectangle from (2800, -100) to (3200, 100), so the point is his own
    // position.
    EXPECT_EQ(joint->mPoint, Vec2(3000, 50));
    struct Case
    {
        Vec2 mHero;
        Vec2 mPoint;
    };
    // Each coordinate is clamped separately: (3500, 300) becomes (3200, 100), while (3100, -400)
    // keeps its x and only y moves to -100. All three places lie within 600 of (3000, 0), the
    // farthest at about 583, so the joint goes on tracking him.
    for (const Case& c :
         {Case{{3500, 300}, {3200, 100}}, Case{{2500, 0}, {2800, 0}}, Case{{3100, -400}, {3100, -100}}})
    {
        hero->mPosition = c.mHero;
        Frames(1);
        EXPECT_EQ(joint->mPoint, c.mPoint) << c.mHero;
    }
}

TEST_F(CameraLogicTest, TheLaterJointWinsTheChoiceButTheCurrentOneKeepsTheHero)
{
    GameObject* hero = Hero({0, 0});
    CameraJoint* first = Joint({0, 0}, {{"range", 300}});
    CameraJoint* second = Joint({200, 0}, {{"range", 300}});
    CameraJoint* never = Joint({50, 0}, {{"range", 0}});
    StartLevel();
    Frames(1);
    // At (0, 0) the hero is within 300 of both joints, and the one loaded later is chosen.
    EXPECT_EQ(Director().CurrentJoint(), second);
    hero->mPosition = {400, 0};
    Frames(1);
    EXPECT_EQ(Director().CurrentJoint(), second);
    // Now he is 100 from the first joint and exactly 300 from the second. The second lets go, so a
    // distance equal to the range is already outside.
    hero->mPosition = {-100, 0};
    Frames(1);
    EXPECT_EQ(Director().CurrentJoint(), first);
    // At (100, 0) he is 100 from both. A fresh choice would give the second joint, so the result
    // shows that the current joint is asked first.
    hero->mPosition = {100, 0};
    Frames(1);
    EXPECT_EQ(Director().CurrentJoint(), first) << "still held by the current one";
    hero->mPosition = {50, 0};
    Frames(1);
    EXPECT_NE(Director().CurrentJoint(), never) << "a range of 0 holds nobody";

    // Shutdown takes the joint off the director's list at once; the hero at (50, 0) is 150 from
    // the second joint, which takes over.
    first->Shutdown();
    Frames(1);
    EXPECT_EQ(Director().CurrentJoint(), second);
    EXPECT_EQ(Director().mJoints.size(), 2u);

    // A joint whose object is destroyed drops out at once.
    RemoveObject(second->GetOwner());
    Frames(1);
    // The hero still stands right on the joint with range 0, so getting no joint also shows that a
    // distance of 0 is not within a range of 0. The removed joint may still be listed at this
    // point and must not be chosen.
    EXPECT_EQ(Director().CurrentJoint(), nullptr);
    Frames(2);
    EXPECT_EQ(Director().mJoints.size(), 1u) << "its Shutdown took it off the list";
}

TEST_F(CameraLogicTest, AShakeLastsUntilTheFrameThatReachesItsDuration)
{
    Hero({0, 0});
    StartLevel();
    // With the hero at the origin the camera rests at 0, so its position is the shake's offset
    // alone.
    Director().StartShake(10.0f, 10.0f, 0.2f);
    Frames(1);
    EXPECT_FLOAT_EQ(CameraAt().y, 10.0f) << "cos(0) x amplitude";
    int frames = 1;
    // The limit of 100 frames keeps a shake that never ends from hanging the test.
    while (Director().mbShaking && frames < 100)
    {
        Frames(1);
        ++frames;
    }
    // Twelve frames of exactly 1/60 s reach 0.2 s, and that frame still shakes.
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(Director().mShakeCounter, 12.0f);
    // 0.05 s is three frames, so only three of the five count: 12 + 3 = 15. A new shake does not
    // set the counter back to 0.
    Director().StartShake(10.0f, 10.0f, 0.05f);
    Frames(5);
    EXPECT_EQ(Director().mShakeCounter, 15.0f) << "the counter runs on";
}

TEST_F(CameraLogicTest, ATravellingCinematicGoesHoldsAndComesBackUnderTheLetterbox)
{
    Hero({0, 0});
    StartLevel();
    GameStateManager& states = **GameStateManager::GetInstance();
    CameraLogic& director = Director();
    director.StartCinematic(0.5f, 0.5f, {2000, 0}, false, true, true, 0.05f, 0.05f);
    // Menu mode is on before any frame has run, so the start call itself switches it.
    EXPECT_TRUE(states.mbMenuMode);
    Frames(1);
    EXPECT_FALSE(Visible("fader")) << "the HUD hides behind the bars";
    EXPECT_TRUE(Visible("fadertop"));
    EXPECT_TRUE(Visible("faderbot"));

    float farthest = 0.0f;
    int frames = 0;
    while (director.mbCinematic && frames < 2000)
    {
        Frames(1);
        ++frames;
        // By the end of the loop the camera is back near the hero, so the farthest point has to be
        // noted on the way.
        farthest = std::max(farthest, CameraAt().x);
    }
    EXPECT_FALSE(director.mbCinematic);
    EXPECT_FALSE(states.mbMenuMode);
    EXPECT_GT(farthest, 1800.0f);
    EXPECT_LT(std::abs(CameraAt().x), 100.0f);

    // The bars slide out 60 beyond their parked places; then the HUD shows what it showed before.
    Frames(300);
    const Vec2 parked = director.mTopBar.mParked;
    // The top bar ends 60 above its parked height, and the bottom bar at the mirrored height, 60
    // further down.
    EXPECT_EQ(Find("fadertop")->mPosition, Vec2(parked.x, parked.y + 60.0f));
    EXPECT_EQ(Find("faderbot")->mPosition, Vec2(parked.x, -parked.y - 60.0f));
    EXPECT_TRUE(Visible("fader"));
    EXPECT_FALSE(Visible("FondoController")) << "hidden before the cinematic, hidden after";
    // The way back keeps the cinematic zoom; following restores the default.
    EXPECT_NEAR(Camera("MainArea").mViewSize.x, 1920.0f, 1.0f);
}

TEST_F(CameraLogicTest, AFadingCinematicDarkensJumpsAndBrightensBack)
{
    Hero({0, 0});
    StartLevel();
    CameraLogic& director = Director();
    director.StartCinematic(1.0f, 0.2f, {5000, 500}, true, false, false, 0.02f, 0.02f);
    Sprite* fader = Find("fader")->GetComponent<Sprite>();
    bool jumped = false;
    float darkest = 0.0f;
    int frames = 0;
    while (director.mbCinematic && frames < 2000)
    {
        Frames(1);
        ++frames;
        darkest = std::max(darkest, fader->mModColor.a);
        // An exact match is asked for because a jump lands right on the target, whereas a camera
        // that eases there would only come near.
        jumped = jumped || CameraAt() == Vec2(5000, 500);
    }
    EXPECT_FALSE(director.mbCinematic);
    EXPECT_TRUE(jumped);
    // The fade out runs until the alpha has passed 1, so the picture is fully dark. On the way
    // back a remainder of up to 0.02 is accepted.
    EXPECT_GT(darkest, 1.0f);
    EXPECT_LE(fader->mModColor.a, 0.02f);
    EXPECT_EQ(CameraAt(), Vec2(0, 0)) << "the way back jumps to the hero";
}

using BareCameraTest = GameWorld;

TEST_F(BareCameraTest, AMissingHeroFaderOrBarsIsReportedAndTheDirectorCarriesOn)
{
    StartLevel();
    // These strings are searched for in the reported assertion texts, so renaming one of the
    // members in the director means changing it here as well.
    for (const char* expression : {"mPlayer.Get() != nullptr", "mTopBar.mObject.Get() != nullptr",
                                   "mBottomBar.mObject.Get() != nullptr", "mFader.Get<Sprite>() != nullptr"})
        EXPECT_TRUE(std::any_of(Asserts().begin(), Asserts().end(),
                                [&](const std::string& t)
                                { return t.find(expression) != std::string::npos; }))
            << expression;
    CameraLogic& director = **CameraLogic::GetInstance();
    // A cinematic and a shake start together with no hero, fader or bars to work on. The 400
    // frames must pass without a crash, and of the two only the shake's end is checked.
    director.StartCinematic(1.0f, 0.1f, {500, 0}, true, true, false, 0.02f, 0.02f);
    director.StartShake(5.0f, 5.0f, 0.1f);
    Frames(400);
    EXPECT_FALSE(director.mbShaking);
}
} // namespace
