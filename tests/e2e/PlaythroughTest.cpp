// The whole game played in one process through its real start-up and frame loop, on a scratch copy of the
// shipped Resources in a real window: the loading screen, the title, the menu's "StartGame", then each zone
// of the world in turn, fought with the hero's own attacks through key events, and back to the title once
// the boss falls. Between zones the hero is placed directly. Every frame lasts exactly 1/60 s, rand() is
// seeded when the world starts, and cells still being read are finished between frames, so one commit
// always plays the same game. Prints each stage's time, the objects after each zone and the peak memory.
#include "Config.h"
#include "Engine.h"
#include "GameCheck.h"
#include "GameClass.h"
#include "GameObject.h"
#include "ObjectHandle.h"
#include "RegisterGame.h"
#include "TimeManager.h"
#include "Window.h"
#include "akerbeltzlogic/AkerbeltzLogic.h"
#include "closedareas/ClosedAreas.h"
#include "common/GameWorld.h" // FrameClock
#include "common/PrivateDisplay.h"
#include "common/ScratchDir.h"
#include "companion/CompanionStates.h"
#include "galtxalogic/GaltzagorriLogic.h"
#include "graphics/CameraComp.h"
#include "hudlogic/CompanionCharge.h"
#include "level/GameStateManager.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"
#include "logiccomponents/Health.h"
#include "logiccomponents/InteractionComponent.h"
#include "logiccomponents/ProjectileLogic.h"
#include "math/Vec2.h"
#include "menulogic/MenuBoxLogic.h"
#include "menulogic/MenuCursorLogic.h"
#include "menulogic/MenuManager.h"
#include "platform/os/Assert.h"
#include "playerlogic/PlayerInfo.h"
#include "playerlogic/PlayerSuperHammerHitState.h"
#include "serializer/Serializer.h"
#include "statemachine/Actor.h"
#include "statemachine/State.h"
#include "statemachine/StateMachine.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr int kFps = 60;
constexpr unsigned kSeed = 26;
// Below this health the hero breaks off a fight to be healed, and above the other he goes back to it.
constexpr float kRetreatBelow = 60.0f;
constexpr float kFightAgainAbove = 95.0f;
// Longer than the heavy blow's charge.
constexpr int kHeavyHoldFrames = static_cast<int>(PlayerSuperHammerHitState::kChargeTime * kFps) + 6;

std::vector<std::string> gAsserts;

AssertAnswer RecordAssert(const char* text)
{
    gAsserts.emplace_back(text);
    return AssertAnswer::Ignore;
}

void RecordMissing(const char* text)
{
    gAsserts.emplace_back(text);
}

// Everything written on file descriptor 2 while it lives lands in a file, read back by Text().
class ErrorCapture
{
public:
    explicit ErrorCapture(fs::path file) : mFile(std::move(file))
    {
        std::fflush(stderr);
        mSaved = dup(2);
        const int fd = open(mFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        close(fd);
    }
    ~ErrorCapture() { Stop(); }
    void Stop()
    {
        if (mSaved < 0)
            return;
        std::fflush(stderr);
        dup2(mSaved, 2);
        close(mSaved);
        mSaved = -1;
    }
    std::string Text() const
    {
        std::fflush(stderr);
        std::ifstream in(mFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    fs::path mFile;
    int mSaved = -1;
};

// The notes a clean run prints on its error stream: the configuration echo, the shader files as they
// compile, and the logic count of each level that ends. Anything else is an error.
std::string ErrorLines(const std::string& text)
{
    static const std::regex notes(R"(([A-Z_]+ has been set to [01])|)"
                                  R"((\.\./+Resources/+Shaders/+\w+/+\w+\.(vert|frag))|)"
                                  R"((Logic Component Count on manager shutdown: \d+))");
    std::string errors;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && !std::regex_match(line, notes))
            errors += line + "\n";
    return errors;
}

long PeakMemoryKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void PushKey(SDL_Keycode key, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

[[maybe_unused]] std::string StateOf(const GameObject* object)
{
    const Actor* actor = object != nullptr ? object->GetComponent<Actor>() : nullptr;
    if (actor == nullptr || actor->mStateMachines.empty() ||
        actor->mStateMachines.front()->mCurrent == nullptr)
        return {};
    return actor->mStateMachines.front()->mCurrent->mName;
}

class PlaythroughTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // An X server of its own: on a shared one another test's window takes the focus, and the game pauses
        // when its window loses it.
        mDisplay = std::make_unique<PrivateDisplay>();
        ASSERT_TRUE(mDisplay->Ok());
        setenv("DISPLAY", mDisplay->Name().c_str(), 1);
        const fs::path shipped = fs::path(TARKEL_SOURCE_DIR) / "Resources";
        const fs::path resources = mRoot.Path() / "Resources";
        fs::create_directories(resources);
        fs::create_directories(mRoot.Path() / "run");
        for (const fs::directory_entry& entry : fs::directory_iterator(shipped))
        {
            const std::string name = entry.path().filename().string();
            if (name != "CurrentGame" && name != "temp" && name != "Config.txt")
                fs::copy(entry.path(), resources / name, fs::copy_options::recursive);
        }
        // A small window keeps the software renderer's cost low; no vertical sync, textures decoded while the
        // loading screen shows.
        mRoot.WriteText("Resources/Config.txt", "FAST_LOAD = 1\nCHECK_GL_ERROR = 0\nEDITOR = 0\n"
                                                "LEAK_CHECKING = 0\nDEBUG_LINES = 0\nVSYNC = 0\n"
                                                "FULL_SCREEN = 0\nSTARTING_LEVEL = Testing\n");
        mCwd = std::make_unique<ScopedWorkingDir>(mRoot.Path() / "run");
        gAsserts.clear();
        mPreviousHandler = SetAssertDialogHandler(&RecordAssert);
        SetMissingReporter(&RecordMissing);
        mErrors = std::make_unique<ErrorCapture>(mRoot.Path() / "stderr.txt");
    }

    void TearDown() override
    {
        if (mStarted)
        {
            for (SDL_Keycode key : std::set<SDL_Keycode>(mHeld))
                Release(key);
            GameClass& game = **GameClass::GetInstance();
            GameStateManager& states = **GameStateManager::GetInstance();
            if (states.mCurrentLevel != nullptr && mInLevel)
                Engine::EndLevel();
            Engine::Shutdown(game.mWindow, &states);
            SDL_Quit();
            (*Serializer::GetInstance())->RemoveCurrentGame();
        }
        if (mErrors != nullptr)
        {
            mErrors->Stop();
            EXPECT_EQ(ErrorLines(mErrors->Text()), "") << "error lines";
        }
        EXPECT_TRUE(gAsserts.empty())
            << gAsserts.size() << " assertions, the first: " << (gAsserts.empty() ? "" : gAsserts.front());
        SetAssertDialogHandler(mPreviousHandler);
        SetMissingReporter(nullptr);
        mCwd.reset();
    }

    // The executable's start-up, in its window, made small.
    void Start()
    {
        Config::Load();
        (*Serializer::GetInstance())->CopyLevelsToCurrentGame();
        GameClass& game = **GameClass::GetInstance();
        GameStateManager& states = **GameStateManager::GetInstance();
        ASSERT_TRUE(states.SetStartLevel(RegisterGame(states)));
        mStarted = true;
        ASSERT_TRUE(Engine::Init(*game.mWindow));
        game.mWindow->Resize(640, 360);
        TimeManager& time = **TimeManager::GetInstance();
        time.mClock = &mClock;
    }

    // One pass of the main loop's body: a level begins when the last one ended, one frame runs, and the
    // level ends when the frame asked for another.
    void Frame()
    {
        GameStateManager& states = **GameStateManager::GetInstance();
        if (!mInLevel)
        {
            Engine::BeginLevel();
            mInLevel = true;
            mHeld.clear();
            // The world starts at one moment of the clock as well: a frame's length is computed from the
            // clock's counter, and its last bit depends on the counter, however many frames the loading took.
            if (CurrentLevelName == "LevelWithSpaces" && !mSeeded)
            {
                std::srand(kSeed);
                mClock.mTicks = 6000;
                mSeeded = true;
            }
        }
        // The cells that came near the camera are read and built before the frame, never on the worker while
        // it runs: when a cell's objects first act would otherwise depend on how busy the machine is.
        (*SpacePartitioning::GetInstance())->Update(CellReading::Now);
        Engine::RunFrame();
        ++mFrames;
        if (states.mCurrent != states.mNext)
        {
            Engine::EndLevel();
            mInLevel = false;
            ++mLevelChanges;
        }
    }

    // Frames until the condition holds, at most the given seconds of game time; false when it never did.
    bool Until(const std::function<bool()>& done, double seconds)
    {
        const int limit = static_cast<int>(seconds * kFps);
        for (int i = 0; i < limit; ++i)
        {
            if (done())
                return true;
            if (!Running())
                return false;
            Frame();
        }
        return done();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n && Running(); ++i)
            Frame();
    }
    bool Running() const
    {
        const GameStateManager& states = **GameStateManager::GetInstance();
        return states.mbRunning && states.mCurrent != LEVEL_QUIT;
    }

    void Press(SDL_Keycode key)
    {
        if (mHeld.insert(key).second)
            PushKey(key, true);
    }
    void Release(SDL_Keycode key)
    {
        if (mHeld.erase(key) > 0)
            PushKey(key, false);
    }
    // A press and its release in one pump would be lost: the key stays down for two frames.
    void Tap(SDL_Keycode key, int frames = 2)
    {
        Press(key);
        Frames(frames);
        Release(key);
        Frames(1);
    }

    // Holds the arrows that point along d (each axis when it is a fair part of d), releases the others.
    void Steer(Vec2 d)
    {
        const float length = d.Length();
        const auto axis = [&](float v, SDL_Keycode negative, SDL_Keycode positive)
        {
            const bool on = length > 0.0f && std::fabs(v) > 0.38f * length;
            if (on && v < 0.0f)
                Press(negative);
            else
                Release(negative);
            if (on && v > 0.0f)
                Press(positive);
            else
                Release(positive);
        };
        axis(d.x, SDLK_LEFT, SDLK_RIGHT);
        axis(d.y, SDLK_DOWN, SDLK_UP);
    }
    void Stop() { Steer({}); }

    GameObject* Hero() const { return Find("player"); }
    float HeroHealth() const
    {
        const Health* health = Hero() != nullptr ? Hero()->GetComponent<Health>() : nullptr;
        return health != nullptr ? health->mHitPoints : 0.0f;
    }

    // Walks the hero to the point on the arrows; false (with the reason) when he stops getting nearer.
    ::testing::AssertionResult WalkTo(Vec2 target, float near = 40.0f, double seconds = 30.0)
    {
        float best = 1e30f;
        int sinceBetter = 0;
        for (int frame = 0; frame < seconds * kFps; ++frame)
        {
            GameObject* hero = Hero();
            if (hero == nullptr || !Running())
                return ::testing::AssertionFailure()
                       << "no hero on the way to " << target.x << ", " << target.y;
            const Vec2 d = target - hero->mPosition;
            if (d.Length() <= near)
            {
                Stop();
                return ::testing::AssertionSuccess();
            }
            if (d.Length() < best - 1.0f)
            {
                best = d.Length();
                sinceBetter = 0;
            }
            else if (++sinceBetter > 2 * kFps)
                break;
            Steer(d);
            Frame();
        }
        Stop();
        const Vec2 at = Hero() != nullptr ? Hero()->mPosition : Vec2();
        return ::testing::AssertionFailure()
               << "the hero stuck at " << at.x << ", " << at.y << " on the way to " << target.x << ", "
               << target.y << " (state " << StateOf(Hero()) << ")";
    }
    static bool Down(const GameObject* enemy)
    {
        const Health* health = enemy != nullptr ? enemy->GetComponent<Health>() : nullptr;
        return enemy == nullptr || enemy->mbPendingDestroy ||
               (health != nullptr && health->mHitPoints <= 0.0f);
    }
    // Fights the enemy down with the hammer: the hero closes in on the arrows, turns to it and swings.
    // With heavy, each swing is the charged blow: x held until the charge is full, then let go.
    ::testing::AssertionResult Defeat(ObjectHandle enemy, double seconds, float reach = 110.0f,
                                      bool heavy = false)
    {
        const std::string name = enemy.Get() != nullptr ? enemy.Get()->mName : std::string("?");
        for (int frame = 0; frame < seconds * kFps && Running(); ++frame)
        {
            GameObject* target = enemy.Get();
            GameObject* hero = Hero();
            if (Down(target))
            {
                Stop();
                return ::testing::AssertionSuccess();
            }
            if (hero == nullptr || HeroHealth() <= 0.0f)
                break;
            const Vec2 d = target->mPosition - hero->mPosition;
            Steer(d);
            Frame();
            if (d.Length() > reach)
                continue;
            Stop();
            if (heavy)
            {
                Tap(SDLK_x, kHeavyHoldFrames);
                Frames(kFps / 2);
                frame += kHeavyHoldFrames + kFps / 2 + 1;
                continue;
            }
            // Two swings: the second press, made during the first, queues the return swing.
            Tap(SDLK_x);
            Frames(4);
            Tap(SDLK_x);
            Frames(16);
            frame += 26;
        }
        Stop();
        const GameObject* target = enemy.Get();
        return ::testing::AssertionFailure()
               << name << " still stands (state " << StateOf(target) << ", "
               << (target != nullptr && target->GetComponent<Health>() != nullptr
                       ? target->GetComponent<Health>()->mHitPoints
                       : -1.0f)
               << " hit points) at " << (target != nullptr ? target->mPosition.x : 0.0f) << ", "
               << (target != nullptr ? target->mPosition.y : 0.0f) << ", the hero has " << HeroHealth()
               << " at " << (Hero() != nullptr ? Hero()->mPosition.x : 0.0f) << ", "
               << (Hero() != nullptr ? Hero()->mPosition.y : 0.0f) << " in level " << CurrentLevelName;
    }
    // A witch who stands and shoots: the hero sprints in on a zigzag, so that her straight shots miss, and
    // swings twice when near.
    ::testing::AssertionResult StrikeDown(ObjectHandle witch, double seconds)
    {
        for (int frame = 0; frame < seconds * kFps && Running(); ++frame)
        {
            GameObject* target = witch.Get();
            const GameObject* hero = Hero();
            if (Down(target))
            {
                Stop();
                Release(SDLK_LCTRL);
                return ::testing::AssertionSuccess();
            }
            if (hero == nullptr || HeroHealth() <= 0.0f)
                break;
            const Vec2 d = target->mPosition - hero->mPosition;
            const int before = mFrames;
            if (d.Length() > 230.0f)
            {
                // Slanting left and right of her, so that her straight shots miss him.
                const float side = (frame / 20) % 2 == 0 ? 1.0f : -1.0f;
                const Vec2 u = d / d.Length();
                Press(SDLK_LCTRL);
                Steer(u + Vec2(-u.y, u.x) * (1.2f * side));
                Frame();
            }
            else
            {
                Release(SDLK_LCTRL);
                Stop();
                Tap(SDLK_x);
                Frames(4);
                Tap(SDLK_x);
                Frames(16);
            }
            frame += mFrames - before - 1;
        }
        Stop();
        Release(SDLK_LCTRL);
        return ::testing::AssertionFailure() << "the witch still stands, the hero has " << HeroHealth();
    }
    // Fights a group down, hit and run: the hero swings at the nearest one in reach, then runs off from it
    // (towards the centre, so no wall stops him) until his next swing is due. With blast, once the
    // companion's charge is full and every one standing is near, z sets off her blast, and the hero runs
    // around her, keeping them near, until it has gone off.
    ::testing::AssertionResult DefeatAll(const std::vector<ObjectHandle>& enemies, Vec2 centre,
                                         double seconds, float reach = 220.0f, bool blast = false)
    {
        int away = 0;
        Vec2 blastAt;
        bool blasting = false;
        bool retreating = false;
        for (int frame = 0; frame < seconds * kFps && Running(); ++frame)
        {
            GameObject* hero = Hero();
            if (hero == nullptr || HeroHealth() <= 0.0f)
                break;
            GameObject* nearest = nullptr;
            float farthest = 0.0f;
            for (const ObjectHandle& enemy : enemies)
                if (GameObject* e = enemy.Get(); !Down(e))
                {
                    farthest = std::max(farthest, (e->mPosition - hero->mPosition).Length());
                    if (nearest == nullptr || (e->mPosition - hero->mPosition).Length() <
                                                  (nearest->mPosition - hero->mPosition).Length())
                        nearest = e;
                }
            if (nearest == nullptr)
            {
                Stop();
                Release(SDLK_LCTRL);
                return ::testing::AssertionSuccess();
            }
            if (blast && !blasting && CompanionCharge.mbChargeFull && farthest < 600.0f)
                if (const GameObject* companion = Find("companion"))
                {
                    blastAt = companion->mPosition;
                    blasting = true;
                    Tap(SDLK_z);
                    away = static_cast<int>(CompanionExplosion::kEndTime * kFps);
                    continue;
                }
            const Vec2 d = nearest->mPosition - hero->mPosition;
            // Hurt, he sprints off in circles round the centre (they are slower) while the companion heals
            // him, and turns back to the fight once he is well again or her charge is spent.
            if (!retreating && !blasting && HeroHealth() < kRetreatBelow && CompanionCharge.mCharge >= 1.0f)
                retreating = true;
            if (retreating && (HeroHealth() >= kFightAgainAbove || CompanionCharge.mCharge < 0.2f))
            {
                retreating = false;
                Release(SDLK_LCTRL);
            }
            if (retreating)
            {
                KeepHealing();
                const Vec2 off = Vec2() - d / std::max(d.Length(), 1.0f);
                const Vec2 out = hero->mPosition - centre;
                const Vec2 round = Vec2(-out.y, out.x) / std::max(out.Length(), 1.0f);
                const Vec2 home = out.Length() > 500.0f ? Vec2() - out / out.Length() : Vec2();
                // A shot on its way crosses his line: he turns across it.
                Vec2 dodge;
                if (const GameObject* shot = NearestShot(400.0f))
                {
                    const Vec2 line = hero->mPosition - shot->mPosition;
                    dodge = Vec2(-line.y, line.x) / std::max(line.Length(), 1.0f);
                    if (dodge.x * round.x + dodge.y * round.y < 0.0f)
                        dodge = Vec2() - dodge;
                }
                Press(SDLK_LCTRL);
                Steer(off + round * 0.8f + home + dodge * 1.5f);
                Frame();
                continue;
            }
            if (away > 0)
            {
                --away;
                const Vec2 home = (blasting ? blastAt : centre) - hero->mPosition;
                Steer(Vec2() - d / std::max(d.Length(), 1.0f) + home / std::max(home.Length(), 1.0f) * 0.7f);
                Frame();
                continue;
            }
            Steer(d);
            Frame();
            if (d.Length() > reach)
                continue;
            Stop();
            Tap(SDLK_x);
            Frames(4);
            Tap(SDLK_x);
            Frames(16);
            frame += 26;
            away = 24;
        }
        Stop();
        Release(SDLK_LCTRL);
        int standing = 0;
        for (const ObjectHandle& enemy : enemies)
            standing += !Down(enemy.Get());
        return ::testing::AssertionFailure()
               << standing << " of " << enemies.size() << " still stand, the hero has " << HeroHealth()
               << " in level " << CurrentLevelName;
    }
    // The nearest of the shots still flying, within the distance; null when none is.
    GameObject* NearestShot(float within) const
    {
        GameObject* nearest = nullptr;
        const GameObject* hero = Hero();
        if (hero == nullptr || Spaces() == nullptr)
            return nullptr;
        for (Space* space : Spaces()->mSpaces)
            for (GameObject* object : space->mObjects)
                if (object != nullptr && !object->mbPendingDestroy &&
                    object->GetComponent<ProjectileLogic>() != nullptr)
                {
                    const float distance = (object->mPosition - hero->mPosition).Length();
                    if (distance < within &&
                        (nearest == nullptr || distance < (nearest->mPosition - hero->mPosition).Length()))
                        nearest = object;
                }
        return nearest;
    }
    // Sprints (left Ctrl) across the line of the nearest shot and away from it, until none is near.
    ::testing::AssertionResult Evade(Vec2 centre, double seconds)
    {
        for (int frame = 0; frame < seconds * kFps && Running(); ++frame)
        {
            const GameObject* hero = Hero();
            if (hero == nullptr || HeroHealth() <= 0.0f)
                break;
            const GameObject* shot = NearestShot(900.0f);
            if (shot == nullptr)
            {
                Stop();
                Release(SDLK_LCTRL);
                return ::testing::AssertionSuccess();
            }
            // Across the shot's line, on the side of the centre.
            const Vec2 off = hero->mPosition - shot->mPosition;
            const Vec2 home = centre - hero->mPosition;
            Vec2 across(-off.y, off.x);
            if (across.x * home.x + across.y * home.y < 0.0f)
                across = Vec2() - across;
            Press(SDLK_LCTRL);
            Steer(across / std::max(across.Length(), 1.0f) + off / std::max(off.Length(), 1.0f) * 0.5f);
            Frame();
        }
        Stop();
        Release(SDLK_LCTRL);
        return ::testing::AssertionFailure() << "shots still follow the hero, who has " << HeroHealth();
    }
    // An arena fought whole: the hero is set down outside it and walks in, its barriers rise, he fights its
    // three guards down, outruns the shots still after him once the barriers fall, and brings its witch
    // down with the hammer.
    ::testing::AssertionResult FightArena(int number, Vec2 outside, Vec2 inside, Vec2 centre,
                                          bool summons = false)
    {
        const std::string id = std::to_string(number);
        Place(outside);
        const GameObject* area = Find(("closedarea" + id).c_str());
        const ClosedAreas* arena = area != nullptr ? area->GetComponent<ClosedAreas>() : nullptr;
        const ObjectHandle witch = HandleOf(("Sorgina" + id).c_str());
        if (arena == nullptr || witch.Get() == nullptr)
            return ::testing::AssertionFailure() << "no arena or witch " << id;
        std::vector<ObjectHandle> guards;
        for (int guard = 1; guard <= 3; ++guard)
            guards.push_back(HandleOf(("ArenaGaltza" + id + "_" + std::to_string(guard)).c_str()));
        const int witchKills = Hero()->GetComponent<PlayerInfo>()->mWitchKills;
        if (auto walk = WalkTo(inside, 60.0f); !walk)
            return walk;
        if (!arena->IsLocked())
            return ::testing::AssertionFailure() << "the barriers of arena " << id << " never rose";
        if (auto fight = DefeatAll(guards, centre, 120.0, 280.0f, true); !fight)
            return fight;
        // Those she summoned fight on; the barriers fall once enough are down.
        if (summons)
            if (auto fight = FightWavesUntil([&] { return arena->IsCompleted() && Galtzagorri().empty(); },
                                             centre, 90.0, "the summoned Galtzagorri fell");
                !fight)
                return fight;
        if (!Until([&] { return arena->IsCompleted(); }, 5.0))
            return ::testing::AssertionFailure() << "the barriers of arena " << id << " never fell";
        if (auto evade = Evade(centre, 8.0); !evade)
            return evade;
        if (auto blow = Defeat(witch, 60.0, 220.0f); !blow)
            return blow;
        if (!Until([&] { return Hero()->GetComponent<PlayerInfo>()->mWitchKills > witchKills; }, 10.0))
            return ::testing::AssertionFailure() << "witch " << id << " never went";
        return ::testing::AssertionSuccess();
    }
    // The companion heals only while she has a charge, and stops for good when it runs out: m sets her to
    // it again once she has one.
    void KeepHealing()
    {
        const GameObject* companion = Find("companion");
        const Actor* actor = companion != nullptr ? companion->GetComponent<Actor>() : nullptr;
        if (actor == nullptr || CompanionCharge.mCharge < 1.0f)
            return;
        for (const StateMachine* machine : actor->mStateMachines)
            if (machine->mCurrent != nullptr && machine->mCurrent->mName == "CompanionHeal")
                return;
        Tap(SDLK_m);
    }
    // The Galtzagorri standing now, wherever they came from.
    std::vector<ObjectHandle> Galtzagorri() const
    {
        std::vector<ObjectHandle> found;
        if (Spaces() != nullptr)
            for (Space* space : Spaces()->mSpaces)
                for (GameObject* object : space->mObjects)
                    if (object != nullptr && object->GetComponent<GaltzagorriLogic>() != nullptr &&
                        !Down(object))
                        found.push_back(object->GetHandle());
        return found;
    }
    // Fights the waves as they come until done holds: the Galtzagorri that stand are fought hit and run (with
    // the companion's blast whenever her charge is full); between waves the hero keeps out of the shots.
    ::testing::AssertionResult FightWavesUntil(const std::function<bool()>& done, Vec2 centre, double seconds,
                                               const char* what)
    {
        for (int frame = 0; frame < seconds * kFps && Running(); ++frame)
        {
            if (done())
            {
                Stop();
                return ::testing::AssertionSuccess();
            }
            if (Hero() == nullptr || HeroHealth() <= 0.0f)
                return ::testing::AssertionFailure() << "the hero fell before " << what;
            KeepHealing();
            const std::vector<ObjectHandle> enemies = Galtzagorri();
            if (!enemies.empty())
            {
                const int before = mFrames;
                DefeatAll(enemies, centre, 2.0, 280.0f, true);
                frame += mFrames - before;
                continue;
            }
            const int before = mFrames;
            Evade(centre, 0.5);
            if (mFrames == before)
            {
                const Vec2 home = centre - Hero()->mPosition;
                Steer(home.Length() > 150.0f ? home : Vec2());
                Frame();
            }
            frame += mFrames - before;
        }
        Stop();
        return ::testing::AssertionFailure()
               << "never " << what << ", the hero has " << HeroHealth() << " in level " << CurrentLevelName;
    }
    std::string SelectedBox() const
    {
        const MenuCursorLogic* cursor = (*MenuManager::GetInstance())->mCursor;
        const MenuBoxLogic* box = cursor != nullptr ? cursor->mCurrentBox : nullptr;
        return box != nullptr && box->GetOwner() != nullptr ? box->GetOwner()->mName : std::string();
    }
    // Moves the pause menu's selection with the arrow until the box is selected, and confirms it.
    ::testing::AssertionResult Choose(const std::string& name, SDL_Keycode arrow)
    {
        for (int step = 0; step < 8 && SelectedBox() != name; ++step)
        {
            Tap(arrow, 3);
            Frames(10);
        }
        if (SelectedBox() != name)
            return ::testing::AssertionFailure()
                   << "the menu never selected " << name << ", it shows " << SelectedBox();
        Tap(SDLK_RETURN, 3);
        Frames(10);
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult ChooseInPauseMenu()
    {
        Tap(SDLK_ESCAPE, 3);
        Frames(10);
        if (!(*GameStateManager::GetInstance())->mbMenuMode)
            return ::testing::AssertionFailure() << "Escape opened no pause menu";
        if (auto quit = Choose("Quit", SDLK_DOWN); !quit)
            return quit;
        return Choose("ExitYes", SDLK_UP);
    }

    ObjectHandle HandleOf(const char* name) const
    {
        GameObject* object = Find(name);
        return object != nullptr ? object->GetHandle() : ObjectHandle();
    }

    // Between zones, as the game's teleport carries him: the hero, his companion and the camera of
    // "MainArea" are set down at the point, and the cells around it come in.
    void Place(Vec2 at)
    {
        for (const char* name : {"player", "companion"})
            if (GameObject* object = Find(name))
            {
                object->UpdateCell(object->mPosition, at);
                object->mPosition = at;
            }
        if (Spaces() != nullptr)
            if (CameraComp* camera =
                    (*SpacePartitioning::GetInstance())->GetCamera(Spaces()->GetSpace("MainArea")))
                if (GameObject* owner = camera->GetOwner())
                    owner->mPosition = at;
        Frames(kFps / 2);
    }

    SpaceList* Spaces() const { return (*GameClass::GetInstance())->mSpaces; }
    GameObject* Find(const char* name) const
    {
        return Spaces() != nullptr ? Spaces()->FindObject(name) : nullptr;
    }
    int ObjectsInSpaces() const
    {
        int count = 0;
        if (Spaces() != nullptr)
            for (const Space* space : Spaces()->mSpaces)
                for (const GameObject* object : space->mObjects)
                    count += object != nullptr && !object->mbPendingDestroy;
        return count;
    }

    // Prints the stage's time, where the hero stands, the objects that have handles (handles are made on
    // first use) and those the spaces hold, and starts the next stage's clock.
    void EndStage(const std::string& name)
    {
        std::printf(
            "[playthrough] %-22s %6.1f s %6d frames  hero %5.1f hp at %.2f, %.2f, charge %4.1f  %6zu objects "
            "with handles, %d in the spaces,  peak %ld kB\n",
            name.c_str(), Seconds(mStageStart), mFrames - mStageFrames, HeroHealth(),
            Hero() != nullptr ? Hero()->mPosition.x : 0.0f, Hero() != nullptr ? Hero()->mPosition.y : 0.0f,
            CompanionCharge.mCharge, ObjectRegistry::LiveCount(), ObjectsInSpaces(), PeakMemoryKb());
        std::fflush(stdout);
        mStageStart = std::chrono::steady_clock::now();
        mStageFrames = mFrames;
    }

    std::unique_ptr<PrivateDisplay> mDisplay;
    ScratchDir mRoot;
    std::unique_ptr<ScopedWorkingDir> mCwd;
    std::unique_ptr<ErrorCapture> mErrors;
    AssertDialogHandler mPreviousHandler = nullptr;
    FrameClock mClock;
    bool mStarted = false;
    bool mInLevel = false;
    bool mSeeded = false;
    int mFrames = 0;
    int mLevelChanges = 0;
    std::set<SDL_Keycode> mHeld;
    std::chrono::steady_clock::time_point mStageStart = std::chrono::steady_clock::now();
    int mStageFrames = 0;
};

TEST_F(PlaythroughTest, FromTheTitleThroughTheZonesAndBack)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    EndStage("start-up");

    // The loading screen, until the title's menu takes over.
    ASSERT_TRUE(Until(
        [&] { return CurrentLevelName == "Testing" && mInLevel && Find("StartGame") != nullptr; }, 60.0))
        << "the title never showed; level " << CurrentLevelName;
    Frames(30);
    const size_t titleObjects = ObjectRegistry::LiveCount();
    EndStage("loading screen, title");

    // The menu opens on "StartGame": Return starts the world.
    Tap(SDLK_RETURN);
    ASSERT_TRUE(
        Until([&] { return CurrentLevelName == "LevelWithSpaces" && mInLevel && Find("player"); }, 10.0))
        << "the world never started; level " << CurrentLevelName;
    Frames(60);
    GameObject* hero = Find("player");
    ASSERT_NE(hero, nullptr);
    EXPECT_NEAR(hero->mPosition.x, 0.0f, 50.0f);
    EndStage("title to the world");

    // The village: the key picked up, Mari's lines read, the door on the west road opened by the key.
    const float startHealth = HeroHealth();
    EXPECT_GT(startHealth, 0.0f);
    ASSERT_TRUE(WalkTo({760.0f, -300.0f}, 60.0f));
    Tap(SDLK_SPACE);
    Frames(10);
    const PlayerInfo* info = Hero()->GetComponent<PlayerInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Find("Key1"), nullptr) << "the key is picked up";
    ASSERT_TRUE(WalkTo({-300.0f, 60.0f}, 60.0f));
    const InteractionComponent* mari = Find("MariChat")->GetComponent<InteractionComponent>();
    ASSERT_NE(mari, nullptr);
    Tap(SDLK_SPACE);
    Frames(10);
    EXPECT_TRUE(mari->mbDialogueOpen) << "Mari talks";
    for (int line = 0; line < 10 && mari->mbDialogueOpen; ++line)
    {
        Tap(SDLK_SPACE);
        Frames(20);
    }
    EXPECT_FALSE(mari->mbDialogueOpen) << "Mari's lines end";
    ASSERT_TRUE(WalkTo({-1800.0f, 0.0f}, 60.0f));
    ASSERT_TRUE(WalkTo({-2600.0f, 0.0f}, 60.0f)) << "the door let the hero through";
    EndStage("village");

    // The forest road: the lone Galtzagorri wakes as the hero comes near, and falls to his hammer.
    const ObjectHandle galtza = HandleOf("GaltzRoad1");
    ASSERT_NE(galtza.Get(), nullptr);
    const int killsBefore = info->mEnemyKills;
    EXPECT_NE(StateOf(galtza.Get()), "GaltzagorriIddleState") << "the Galtzagorri woke as the hero came";
    ASSERT_TRUE(Defeat(galtza, 30.0, 200.0f));
    Frames(kFps);
    EXPECT_EQ(info->mEnemyKills, killsBefore + 1);
    // The companion heals from now on, whenever the hero is hurt and her charge lasts: m sets her to it.
    Tap(SDLK_m);
    // Further on, the small groups and the other lone one, called in by their alarms; each kill charges the
    // companion.
    std::vector<ObjectHandle> road;
    for (const char* name : {"GaltzGroupA1", "GaltzGroupA2", "GaltzGroupA3", "GaltzRoad2", "GaltzGroupB1",
                             "GaltzGroupB2", "GaltzGroupB3", "GaltzGroupB4", "GaltzGroupC1", "GaltzGroupC2"})
        road.push_back(HandleOf(name));
    ASSERT_TRUE(WalkTo({-3900.0f, 0.0f}, 60.0f));
    ASSERT_TRUE(DefeatAll(road, {-4500.0f, 0.0f}, 120.0, 280.0f));
    Frames(kFps);
    EXPECT_EQ(info->mEnemyKills, killsBefore + 11);
    EndStage("forest road");

    // The lake: the Lamia chases the hero under water and surfaces to shoot; his hammer brings her down.
    Place({-8800.0f, -3400.0f});
    const ObjectHandle lamia = HandleOf("Lamia");
    ASSERT_NE(lamia.Get(), nullptr);
    ASSERT_TRUE(Defeat(lamia, 90.0, 150.0f));
    Frames(kFps);
    EXPECT_EQ(info->mEnemyKills, killsBefore + 12);
    EndStage("lake");

    // The cliffs: the Gentila throws a rock at the path below her; the hero walks on out of its way.
    Place({-10000.0f, 2700.0f});
    ASSERT_NE(Find("Gentila"), nullptr);
    ASSERT_TRUE(Until([&] { return Find("ShadowGentila") != nullptr; }, 15.0)) << "the Gentila never threw";
    ASSERT_TRUE(WalkTo(Hero()->mPosition + Vec2(0.0f, -600.0f), 40.0f));
    EXPECT_TRUE(Until([&] { return Find("ShadowGentila") == nullptr; }, 10.0)) << "the rock never fell";
    EndStage("cliffs");

    // The first arena: its barriers rise as the hero comes in, and its witch, shielded, casts at him and
    // strengthens her three guards while they stand. He fights them hit and run (the companion's blast
    // would take them all, were her charge full); the barriers fall a second after the last, her shield
    // with them, he outruns the homing shots still after him, and his hammer brings her down.
    ASSERT_TRUE(FightArena(1, {-11400.0f, 0.0f}, {-12500.0f, 0.0f}, {-13000.0f, -300.0f}));
    EXPECT_EQ(info->mWitchKills, 1);
    EndStage("arena 1");

    // The second arena, north-west of the first: this witch slows the hero with her shots and throws
    // bombs that burst around him.
    ASSERT_TRUE(FightArena(2, {-14400.0f, 2500.0f}, {-15500.0f, 2500.0f}, {-16000.0f, 2200.0f}));
    EXPECT_EQ(info->mWitchKills, 2);
    EndStage("arena 2");

    // The third arena, south of the second: this witch calls thunder down on the hero and summons more
    // Galtzagorri.
    ASSERT_TRUE(FightArena(3, {-14400.0f, -2500.0f}, {-15500.0f, -2500.0f}, {-16000.0f, -2600.0f}, true));
    EXPECT_EQ(info->mWitchKills, 3);
    EndStage("arena 3");

    // The witches have fallen: the teleport carries the hero to the final arena.
    Place({-18400.0f, 0.0f});
    ASSERT_TRUE(Until(
        [&]
        {
            Steer(Vec2(-19000.0f, 0.0f) - Hero()->mPosition);
            return Hero()->mPosition.y > 3000.0f;
        },
        10.0))
        << "the teleport never carried the hero";
    Stop();
    Frames(kFps);
    EXPECT_NEAR(Hero()->mPosition.x, -23059.0f, 50.0f);
    EndStage("teleport");

    // The final battle: on the altar the boss rises and his three witches sink to their posts. Each witch
    // is shielded until her group of waves has been beaten; then the hammer brings her down. After the
    // third, the boss's last flurry, and his fall sends the game back to the title.
    ASSERT_TRUE(WalkTo({-23059.0f, 6040.0f}, 100.0f));
    ASSERT_TRUE(Until([&] { return Find("Akerbeltz") != nullptr; }, 8.0)) << "the boss never rose";
    const AkerbeltzLogic* boss = Find("Akerbeltz")->GetComponent<AkerbeltzLogic>();
    ASSERT_NE(boss, nullptr);
    const Vec2 battle{-23059.0f, 5800.0f};
    for (int i = 1; i <= 3; ++i)
    {
        const std::string witchName = "ABSorgina" + std::to_string(i);
        ASSERT_TRUE(FightWavesUntil([&] { return boss->Witch(i) != nullptr && !boss->IsProtected(i); },
                                    battle, 240.0, ("the shield of " + witchName + " fell").c_str()));
        ASSERT_TRUE(Evade(battle, 8.0));
        ASSERT_TRUE(StrikeDown(boss->Witch(i)->GetHandle(), 60.0));
        ASSERT_TRUE(
            FightWavesUntil([&] { return boss->WitchDown(i); }, battle, 20.0, (witchName + " went").c_str()));
        EndStage("final battle, witch " + std::to_string(i));
    }
    // Only the boss's fall leads back to the title from here.
    bool fell = false;
    ASSERT_TRUE(FightWavesUntil(
        [&]
        {
            fell = fell || StateOf(Find("Akerbeltz")) == "AkerbeltzDeath";
            return CurrentLevelName == "Testing";
        },
        battle, 120.0, "the boss fell"));
    EXPECT_TRUE(fell) << "the title came back without the boss's fall";
    ASSERT_TRUE(Until(
        [&] { return CurrentLevelName == "Testing" && mInLevel && Find("StartGame") != nullptr; }, 10.0))
        << "the title never came back after the boss; level " << CurrentLevelName;
    Frames(30);
    EndStage("the boss falls, title");

    // A second game starts afresh from the title, with the hero at home, and the pause menu takes him back:
    // Escape, "Quit", then "ExitYes".
    Tap(SDLK_RETURN);
    ASSERT_TRUE(
        Until([&] { return CurrentLevelName == "LevelWithSpaces" && mInLevel && Find("player"); }, 10.0))
        << "the world never started again; level " << CurrentLevelName;
    Frames(60);
    EXPECT_NEAR(Hero()->mPosition.x, 0.0f, 50.0f);
    EXPECT_EQ(Hero()->GetComponent<PlayerInfo>()->mWitchKills, 0);
    ASSERT_TRUE(ChooseInPauseMenu());
    ASSERT_TRUE(Until(
        [&] { return CurrentLevelName == "Testing" && mInLevel && Find("StartGame") != nullptr; }, 10.0))
        << "the title never came back; level " << CurrentLevelName;
    Frames(30);
    EndStage("again, and back");
    // The world's objects all went with it: the title holds what it held the first time (and the sanitizer
    // build's leak check sees the rest).
    EXPECT_EQ(ObjectRegistry::LiveCount(), titleObjects);
    std::printf("[playthrough] peak memory (VmHWM) %ld kB\n", PeakMemoryKb());
}
} // namespace
