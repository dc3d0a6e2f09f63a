/*
 * Stages the opening of the final fight from the hero's distance to the altar. Update looks up
 * missing objects again, sets the camera joints and, from the first step onto the altar, runs a
 * timer that brings in the scenery and then the fight. From then on StartBossFight is called on
 * every update: it spawns each actor once and moves the boss and witches until they arrive, with
 * flags marking what is already done. The exchange of the static altar for the animated one runs
 * beside this and waits for the hero to walk away.
 */
#include "akerbeltzlogic/AltarComp.h"

#include "CameraJoint.h"
#include "Config.h"
#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "galtxalogic/WaveManager.h"
#include "graphics/RenderManager.h"
#include "graphics/Sprite.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "level/space/SpaceList.h"
#include "sorginalogic/SpellSupport.h"
#include "sorginalogic/StalactiteLogic.h"

#include <string>

namespace
{
const char* const kWitchArchetypes[AltarComp::kWitches] = {"ABSorgina1", "ABSorgina2", "ABSorgina3"};
const char* const kStalactiteNames[AltarComp::kWitches] = {"estalactite1", "estalactite2", "estalactite3"};
// How far each stalactite sits below its witch's post: the middle one stands at 6900 - 150 = 6750.
const float kStalactiteDrop[AltarComp::kWitches] = {20.0f, 150.0f, 20.0f};
// kStepOn and kFrameAB are measured from this centre, kLeave from the one below. Both are offsets
// from the owner's position.
const Vec2 kApproachCentre{0.0f, 40.0f};
const Vec2 kLeaveCentre{0.0f, 100.0f};
constexpr float kStepOn = 200.0f;
constexpr float kFrameAB = 1500.0f;
constexpr float kLeave = 800.0f;
constexpr float kBossBelow = 1000.0f;
constexpr float kWitchAbove = 500.0f;
const Color kCircleColor{0.489f, 1.0f, 0.0f, 1.0f};

void Fade(Sprite* sprite)
{
    // From 0 a sprite needs about 200 updates to reach 1, which SwapAltar waits for before it
    // hides the altar.
    if (sprite != nullptr && sprite->mBlendinFactor < 1.0f)
        sprite->mBlendinFactor += AltarComp::kFadeStep;
}
} // namespace

const char* AltarComp::LinkName(Link link)
{
    // The names are indexed by Link, so their order must match the enum, and a new link needs its
    // name in the same place.
    static const char* const kNames[LinkCount] = {"player",        "Techo",          "Fondo",         "Floor",
                                                  "Altar",         "Spotlight",      "AltarAnimated", "Waves",
                                                  "CameraJointAB", "CameraJointBoss"};
    return kNames[link];
}

void AltarComp::FindLinks()
{
    // Only handles that give null are looked up again, so objects that stream in late or come back
    // are picked up while the others cost no search.
    for (int i = 0; i < LinkCount; ++i)
        if (mLinks[i].Get() == nullptr)
            if (GameObject* object = FindLevelObject(LinkName(static_cast<Link>(i))))
                mLinks[i] = object->GetHandle();
}

void AltarComp::FindFires()
{
    // The list is rebuilt from nothing, so a second call adds no fire twice.
    mFires.clear();
    if (const SpaceList* spaces = (*GameClass::GetInstance())->mSpaces)
        for (GameObject* fire : spaces->FindFireObjects())
            mFires.push_back(fire->GetHandle());
}

void AltarComp::Initialize()
{
    mLinks = {};
    FindLinks();
    FindFires();
    mBoss = ObjectHandle{};
    mWitches = {};
    mStalactites = {};
    mbBossSpawned = false;
    mWitchSpawned = {};
    mWitchArrived = {};
    // Alpha starts at 0 here, unlike the member's default of 1, so that the fires fade in from
    // nothing.
    mFireColor = Color{1.0f, 1.0f, 1.0f, 0.0f};
    mSpotlightColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    // The posts are fixed world positions, not offsets from the altar, so moving the altar does
    // not move them.
    mBossPost = Vec2(-23059.0f, 8000.0f);
    mWitchPosts = {Vec2(-24013.0f, 7160.0f), Vec2(-23064.0f, 6900.0f), Vec2(-22129.0f, 7160.0f)};
    mSwapTimer = mAnimatedLength = mTimer = 0.0f;
    mbFightStarted = mbApproached = mbSwapped = mbSwapFinished = mbWavesStarted = false;
}

void AltarComp::SetJointRanges(float distance)
{
    CameraJoint* ab = mLinks[CameraJointAB].Get<CameraJoint>();
    CameraJoint* boss = mLinks[CameraJointBoss].Get<CameraJoint>();
    if (ab == nullptr || boss == nullptr)
        return;
    // Before the fight, a hero at 3000 gets the AB joint at 10000 and the boss joint at 0; at 1000
    // AB drops to 0 and the boss joint is left alone; at 150 the boss joint rises to 5000. Once
    // the fight has started, walking out past 1500 no longer brings the AB joint back.
    if (distance < kFrameAB)
        ab->range = 0.0f;
    else if (!mbFightStarted)
    {
        ab->range = 10000.0f;
        boss->range = 0.0f;
    }
    if (distance < kStepOn)
    {
        ab->range = 0.0f;
        boss->range = 5000.0f;
        if (!mbApproached)
            // Fires of cells streamed in since the start join now.
            FindFires();
        mbApproached = true;
    }
}

void AltarComp::FadeScenery()
{
    for (Link link : {Techo, Fondo, Floor, Altar})
        Fade(mLinks[link].Get<Sprite>());
    // The fires' alpha grows before it is written and the spotlight's shrinks after, so the
    // spotlight's first write is still full. It is out after about 10 updates, while the fires
    // need about 200.
    mFireColor.a += kFadeStep;
    for (const ObjectHandle& fire : mFires)
        if (SpineAnimation* skeleton = fire.Get<SpineAnimation>())
            skeleton->mModColor = mFireColor;
    if (Sprite* spotlight = mLinks[Spotlight].Get<Sprite>())
        spotlight->mModColor = mSpotlightColor;
    mSpotlightColor.a -= kSpotlightStep;
}

void AltarComp::SwapAltar()
{
    const GameObject* player = Get(Player);
    Sprite* altar = mLinks[Altar].Get<Sprite>();
    SpineAnimation* animated = mLinks[AltarAnimated].Get<SpineAnimation>();
    // The hero must have stepped on first, then be over 800 away, with the altar fully faded in.
    // If he leaves during the fade, the exchange waits until the fade is done.
    if (player != nullptr && mOwner != nullptr && altar != nullptr && animated != nullptr && mbApproached &&
        !mbSwapped && (player->mPosition - (mOwner->mPosition + kLeaveCentre)).Length() > kLeave &&
        altar->mBlendinFactor >= 1.0f)
    {
        mbSwapped = true;
        animated->mbVisible = true;
        animated->mbPause = false;
        altar->mbVisible = false;
    }
    if (mbSwapped && !mbSwapFinished)
    {
        mSwapTimer += FrameTime();
        if (mSwapTimer >= mAnimatedLength)
        {
            if (animated != nullptr)
                animated->mbPause = true;
            mbSwapFinished = true;
        }
    }
}

void AltarComp::Update()
{
    if (mOwner == nullptr)
        return;
    FindLinks();
    // Zero means the length is not known yet, so it is asked for again on each update until the
    // animated altar gives one.
    if (mAnimatedLength == 0.0f)
        mAnimatedLength = TrackEnd(mLinks[AltarAnimated].Get<SpineAnimation>());
    const GameObject* player = Get(Player);
    // Without a player everything below stops, including the timer and the movement of the boss
    // and witches.
    if (player == nullptr)
        return;
    const Vec2 centre = mOwner->mPosition + kApproachCentre;
    const float distance = (player->mPosition - centre).Length();
    if (DEBUG_LINES)
        (*RenderManager::GetInstance())->DrawCircle(centre, 6000.0f, 100, Color{0, 1, 1, 1}, 1.0f);
    SetJointRanges(distance);
    if (mbApproached)
    {
        // mbApproached is never cleared during play, so the sequence runs on even if the hero
        // steps off: fading from 2 s, the boss joint's cinematic flag off from 3 s, the fight from
        // 4 s.
        mTimer += FrameTime();
        if (mTimer >= 2.0f)
        {
            FadeScenery();
            if (mTimer >= 3.0f)
                if (CameraJoint* boss = mLinks[CameraJointBoss].Get<CameraJoint>())
                    boss->cinematic = false;
            if (mTimer >= 4.0f)
                StartBossFight();
        }
    }
    SwapAltar();
}

void AltarComp::StartBossFight()
{
    mbFightStarted = true;
    const GameObject* altar = Get(Altar);
    // The boss waits for the altar, whose position it is placed from. The flag is set before the
    // spawn, so a failed spawn is not tried again.
    if (!mbBossSpawned && altar != nullptr)
    {
        mbBossSpawned = true;
        GameObject* boss = SpawnAt("Akerbeltz", altar->mPosition - Vec2(0.0f, kBossBelow));
        mBoss = boss != nullptr ? boss->GetHandle() : ObjectHandle{};
    }
    RaiseBoss();
    for (int i = 0; i < kWitches; ++i)
    {
        if (mWitchSpawned[i])
            continue;
        // Set first, so each witch and her stalactite get one attempt, whatever the spawns return.
        mWitchSpawned[i] = true;
        if (GameObject* witch = SpawnAt(kWitchArchetypes[i], mWitchPosts[i] + Vec2(0.0f, kWitchAbove)))
            mWitches[i] = witch->GetHandle();
        GameObject* stalactite = CreateFromArchetype("estalactite");
        if (stalactite == nullptr)
            continue;
        // The boss's phases find the stalactite by this name to release it, so the names must
        // match theirs.
        stalactite->mName = kStalactiteNames[i];
        PlaceObject(*stalactite, mWitchPosts[i] - Vec2(0.0f, kStalactiteDrop[i]));
        if (SpineAnimation* skeleton = stalactite->GetComponent<SpineAnimation>())
            skeleton->mbPause = true;
        if (StalactiteLogic* logic = stalactite->GetComponent<StalactiteLogic>())
            logic->mbPlay = true;
        mStalactites[i] = stalactite->GetHandle();
    }
    LowerWitches();
}

void AltarComp::RaiseBoss()
{
    GameObject* boss = mBoss.Get();
    // Once at its post the boss is its own: its defeat lets it sink, and nothing lifts it back.
    if (boss == nullptr || mbWavesStarted)
        return;
    // Arrival is judged by height alone. Below y 8000 the boss climbs and the method returns; the
    // first update that finds it at 8000 or higher starts the waves.
    if (mBossPost.y > boss->mPosition.y)
    {
        const Vec2 v = mBossPost - boss->mPosition;
        boss->mSortingPos = v;
        boss->Move(UnitOrZero(v), kBossRiseSpeed);
        return;
    }
    if (!mbWavesStarted)
    {
        mbWavesStarted = true;
        if (WaveManager* waves = mLinks[Waves].Get<WaveManager>())
            waves->mbHold = false;
    }
}

void AltarComp::LowerWitches()
{
    for (int i = 0; i < kWitches; ++i)
    {
        GameObject* witch = mWitches[i].Get();
        if (witch == nullptr || mWitchArrived[i])
            continue;
        // Height alone decides here too. The second witch starts at 6900 + 500 = 7400 and sinks
        // straight down; once she is found at 6900 or lower she is left alone for good, free to
        // move by herself.
        if (witch->mPosition.y > mWitchPosts[i].y)
            witch->Move(UnitOrZero(mWitchPosts[i] - witch->mPosition), kWitchSinkSpeed);
        else
            mWitchArrived[i] = true;
    }
}

bool AltarComp::Edit()
{
    const HeaderState state = BeginEditHeader("AltarComp");
    if (state == HeaderState::Open)
        EndEditHeader();
    if (mOwner != nullptr)
    {
        RenderManager& render = **RenderManager::GetInstance();
        // These two circles show the step-on and leaving distances. Their radii repeat kStepOn and
        // kLeave as plain numbers, so change them together.
        render.DrawCircle(mOwner->mPosition + kApproachCentre, 200.0f, 50, kCircleColor, 1.0f);
        render.DrawCircle(mOwner->mPosition + kLeaveCentre, 800.0f, 50, kCircleColor, 1.0f);
    }
    return state == HeaderState::RemoveRequested;
}
