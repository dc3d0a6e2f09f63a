#include "graphics/particles/ParticleSystem.h"

#include "GameClass.h"
#include "GameObject.h"
#include "graphics/particles/ParticleManager.h"
#include "resourcemanager/ActualResourceManager.h"
#include "serializer/JsonNumber.h"
#include "serializer/JsonRead.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

const char* const EmitterShapeNames[SHAPE_COUNT] = {"Point",  "Line",    "Helix",    "Rectangle",
                                                    "Circle", "Ellipse", "Explosion"};

float ParticleRandom01()
{
    return static_cast<float>(std::rand() % 10000) / 10000.0f;
}

float ParticleRandomSign()
{
    return (std::rand() % 2) != 0 ? 1.0f : -1.0f;
}

namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

bool EditorModeOn()
{
    GameClass* game = *GameClass::GetInstance();
    return game != nullptr && game->mbEditorMode;
}

Color Lerp(const Color& a, const Color& b, float t)
{
    return {a.r + t * (b.r - a.r), a.g + t * (b.g - a.g), a.b + t * (b.b - a.b), a.a + t * (b.a - a.a)};
}

void ReadVec(const nlohmann::json& record, const char* key, Vec2& out)
{
    out.FromJson(Member(record, key));
}

bool ReadStrictBool(const nlohmann::json& record, const char* key)
{
    return Member(record, key).get<bool>();
}

void WriteVec(nlohmann::json& record, const char* key, const Vec2& v)
{
    v.ToJson(record[key]);
}
} // namespace

// ---------------------------------------------------------------------------------------------------------
// One particle

void ParticleState::Spawn(ParticleSystem& s)
{
    GameObject* owner = s.GetOwner();
    const Vec2 ownerPos = owner != nullptr ? owner->mPosition : Vec2{};
    const float ownerY = ownerPos.y;

    system = &s;
    instance->z = ownerY + s.SortingPos + s.mDepthOffset;
    instance->sx = 0.0f;
    instance->sy = 0.0f;
    instance->mColor = s.mParticleColor;

    colorStart = s.mColorStart;
    colorEnd = s.mColorEnd;
    scaleStart = s.mScaleStart;
    scaleEnd = s.mScaleEnd;
    useEmitterDepth = s.mUseEmitterDepth;
    copyDepthOnInit = s.mbCopyDepthOnInit;
    depthOffset = s.mDepthOffset + s.SortingPos;
    depthSource = owner != nullptr ? &owner->mPosition.y : nullptr;

    const Vec2 c = s.CenterOffset;
    const float w = s.mFrame.x;
    const float h = s.mFrame.y;
    Vec2 o;
    switch (s.mShape)
    {
    case SHAPE_POINT:
        o = c;
        break;
    case SHAPE_LINE:
    {
        const float r = ParticleRandom01();
        o = s.mLineStart + r * (s.mLineEnd - s.mLineStart);
        break;
    }
    case SHAPE_HELIX:
    {
        const float sign = ParticleRandomSign();
        s.mHelixAngle += 0.006f;
        const float a = s.mHelixAngle;
        if (s.mHelixAngle > kTwoPi)
            s.mHelixAngle = 0.0f;
        float R = s.mRadius * sign;
        if (s.mFillShape)
            R = ParticleRandom01() * R;
        angle = a;
        radius = R;
        o = Vec2{std::cos(a) * R * w, std::sin(a) * R * h} + c;
        break;
    }
    case SHAPE_RECTANGLE:
        if (s.mFillShape)
        {
            o.y = c.y - h / 2 + ParticleRandom01() * h;
            o.x = c.x - w / 2 + ParticleRandom01() * w;
        }
        else
        {
            const float d = ParticleRandom01();
            if (d > 0.75f)
            {
                o.x = c.x - w / 2;
                o.y = c.y - h / 2 + ParticleRandom01() * h;
            }
            else if (d > 0.5f)
            {
                o.x = c.x + w / 2;
                o.y = c.y - h / 2 + ParticleRandom01() * h;
            }
            else if (d > 0.25f)
            {
                o.y = c.y + h / 2;
                o.x = c.x - w / 2 + ParticleRandom01() * w;
            }
            else
            {
                o.y = c.y - h / 2;
                o.x = c.x - w / 2 + ParticleRandom01() * w;
            }
        }
        break;
    case SHAPE_CIRCLE:
    case SHAPE_ELLIPSE:
    {
        // The random draws keep their order: angle, sign, then the fill factor.
        const float a = ParticleRandom01() * kTwoPi - kPi;
        float R = s.mRadius * ParticleRandomSign();
        if (s.mFillShape)
            R = ParticleRandom01() * R;
        angle = a;
        radius = R;
        if (s.mShape == SHAPE_CIRCLE)
            o = Vec2{std::cos(a) * R, std::sin(a) * R} + c;
        else
            o = Vec2{std::cos(a) * R * w, std::sin(a) * R * h} + c;
        break;
    }
    case SHAPE_EXPLOSION:
    {
        const float a = ParticleRandom01() * kTwoPi - kPi;
        float e = s.mRadius * ParticleRandomSign();
        if (s.mFillShape)
            e = ParticleRandom01() * e;
        const float f = ParticleRandom01() * e / 5.0f;
        radius = f + e;
        angle = a;
        const float u = std::cos(a) * (f + e);
        const float v = std::sin(a) * (f + e);
        explosionVelStart = {w * u * s.explosion_speed.x, h * v * s.explosion_speed.x};
        explosionVelEnd = {w * u * s.explosion_speed.y, h * v * s.explosion_speed.y};
        explosionBound = {w * u, h * v};
        o = Vec2{std::cos(a) * f, std::sin(a) * f} + c;
        break;
    }
    default:
        o = Vec2{};
        break;
    }

    offset = o;
    displacement = Vec2{};
    spawnPoint = ownerPos + o;
    followParent = s.mbFollowParent;

    destination = s.mDestinationTarget != nullptr ? s.mDestinationTarget : &s.mDestination;
    goToDestination = s.mbGoToDestination;
    if (goToDestination)
    {
        perpendicular = {-(destination->y - spawnPoint.y), destination->x - spawnPoint.x};
        distortion = ParticleRandom01() * 2.0f * s.mDistorsionRate - s.mDistorsionRate;
    }

    age = 0.0f;
    life = s.minLife + ParticleRandom01() * (s.maxLife - s.minLife);
    slowDown = s.Slow_Down;

    velXStart = s.XStartVel.x + ParticleRandom01() * (s.XStartVel.y - s.XStartVel.x);
    velXEnd = s.XEndtVel.x + ParticleRandom01() * (s.XEndtVel.y - s.XEndtVel.x);
    velYStart = s.YStartVel.x + ParticleRandom01() * (s.YStartVel.y - s.YStartVel.x);
    velYEnd = s.YEndtVel.x + ParticleRandom01() * (s.YEndtVel.y - s.YEndtVel.x);
}

bool ParticleState::Update(float dt)
{
    age += dt;
    if (age >= life)
        return true;
    const float t = age / life;

    instance->mColor = Lerp(colorStart, colorEnd, t);
    instance->sx = scaleStart.x + t * (scaleEnd.x - scaleStart.x);
    instance->sy = scaleStart.y + t * (scaleEnd.y - scaleStart.y);

    if (useEmitterDepth && depthSource != nullptr && !copyDepthOnInit)
        instance->z = depthOffset + *depthSource;

    if (goToDestination)
    {
        const float bulge = 1.0f - (1.0f - 2.0f * t) * (1.0f - 2.0f * t);
        const Vec2 p = spawnPoint + t * (*destination - spawnPoint) + perpendicular * (bulge * distortion);
        instance->x = p.x;
        instance->y = p.y;
        return false;
    }

    Vec2 v{velXStart + t * (velXEnd - velXStart), velYStart + t * (velYEnd - velYStart)};
    if (slowDown)
    {
        velXStart = v.x;
        velYStart = v.y;
    }

    const ParticleSystem& s = *system;
    if (s.mShape == SHAPE_EXPLOSION)
    {
        const Vec2 e = explosionVelStart + t * (explosionVelEnd - explosionVelStart);
        v += e;
        if ((displacement - explosionBound).Dot(explosionBound) > 0.0f)
            explosionVelStart = e;
    }
    displacement += v;

    Vec2 q;
    if (s.Rotate_particles)
    {
        q = {std::cos(angle) * radius, std::sin(angle) * radius};
        if (s.mShape == SHAPE_ELLIPSE)
            q = {q.x * s.mFrame.x, q.y * s.mFrame.y};
        angle += s.rotation_speed;
        q -= offset;
    }

    const GameObject* owner = s.GetOwner();
    const Vec2 base = (followParent && owner != nullptr) ? owner->mPosition + offset : spawnPoint;
    instance->x = displacement.x + base.x + q.x;
    instance->y = displacement.y + base.y + q.y;
    return false;
}

// ---------------------------------------------------------------------------------------------------------
// The system

ParticleSystem::ParticleSystem()
{
    mModColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    mbVisible = false;
    mbPartiallyVisible = false;
    mbEmitOutline = false;
}

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : TComp<ParticleSystem, renderable>(other), ParticleSettings(other)
{
}

ParticleSystem::~ParticleSystem()
{
    if (NextPartSystem != nullptr)
    {
        NextPartSystem->Shutdown();
        delete NextPartSystem;
    }
}

void ParticleSystem::Initialize()
{
    SetEnabled(true);
    renderable::Initialize();
    ParticleManager* manager = *ParticleManager::GetInstance();
    if (!mbRegistered)
    {
        manager->mSystems.push_back(this);
        mbRegistered = true;
    }
    if (mParticleTexture == nullptr)
        mParticleTexture = (*ActualResourceManager::GetInstance())->GetResource<Texture>(kDefaultTexture);
    mProgram = manager->mParticleProgram;
    mModel = &manager->mParticleModel;
    mRequestedMaxParticles = maxParticles;
    if (NextPartSystem != nullptr)
    {
        NextPartSystem->mOwner = mOwner;
        NextPartSystem->Initialize();
    }
    ResetBuffers();
}

void ParticleSystem::Shutdown()
{
    mInstances = {};
    mStates = {};
    mDead = {};
    mLiveCount = 0;
    if (NextPartSystem != nullptr)
    {
        NextPartSystem->Shutdown();
        delete NextPartSystem;
        NextPartSystem = nullptr;
    }
    renderable::Shutdown();
    if (mbRegistered)
    {
        std::vector<ParticleSystem*>& systems = (*ParticleManager::GetInstance())->mSystems;
        auto it = std::find(systems.begin(), systems.end(), this);
        if (it != systems.end())
            systems.erase(it);
        // A system shut down while queued must not be drawn afterwards.
        std::vector<ParticleSystem*>& queue = (*ParticleManager::GetInstance())->mDrawQueue;
        queue.erase(std::remove(queue.begin(), queue.end(), this), queue.end());
        mbRegistered = false;
    }
}

void ParticleSystem::ResetBuffers()
{
    const std::int32_t slots = std::clamp(maxParticles, 0, kMaxCapacity);
    mLiveCount = 0;
    mInstances.assign(static_cast<size_t>(slots), ParticleInstance{});
    mStates.assign(static_cast<size_t>(slots), ParticleState{});
    for (std::int32_t i = 0; i < slots; ++i)
        mStates[i].instance = &mInstances[i];
    mDead.clear();
    mDead.reserve(static_cast<size_t>(slots));
}

void ParticleSystem::Reset()
{
    mLiveCount = 0;
    mAliveCount = 0;
    mEmittedCount = 0;
    if (mRequestedMaxParticles != maxParticles)
    {
        mRequestedMaxParticles = std::clamp(mRequestedMaxParticles, 0, kMaxCapacity);
        maxParticles = mRequestedMaxParticles;
        ResetBuffers();
    }
}

ParticleSystem* ParticleSystem::FindByName(const std::string& name)
{
    for (ParticleSystem* link = this; link != nullptr; link = link->NextPartSystem)
        if (link->mName == name)
            return link;
    return nullptr;
}

ParticleSystem* ParticleSystem::FirstLink()
{
    ParticleSystem* link = this;
    while (link->mPrevPartSystem != nullptr)
        link = link->mPrevPartSystem;
    return link;
}

void ParticleSystem::UpdateParticles(double dt)
{
    if (mToggleAfterFrames != 0)
    {
        const std::int32_t c = mToggleFrameCounter;
        mToggleFrameCounter = c + 1;
        if (c == mToggleAfterFrames)
        {
            mToggleAfterFrames = 0;
            mbEditorActive = !mbEditorActive;
            mbPause = !mbPause;
        }
    }

    std::int32_t n = mbPause ? 0 : mEmitRate;
    if (!mbEditorActive && EditorModeOn())
        n = 0;
    else if (mMaxEmittedCount != 0 && mEmittedCount >= mMaxEmittedCount)
        n = 0;
    else if (mMaxEmittedCount != 0 && mEmittedCount + n >= mMaxEmittedCount)
        n = mMaxEmittedCount - mEmittedCount;

    // The slot count can only differ from the arrays before Initialize (no arrays at all).
    const std::int32_t capacity = static_cast<std::int32_t>(mStates.size());
    const float step = static_cast<float>(dt);
    mDead.clear();
    ParticleState* states = mStates.data();
    for (std::int32_t i = 0; i < mLiveCount; ++i)
    {
        if (states[i].Update(step))
        {
            mDead.push_back(i);
            --mAliveCount;
        }
    }

    // Ageing ran in ascending slot order, so the dead list is already sorted.
    size_t lo = 0;
    size_t hi = mDead.size();
    while (n > 0 && lo < hi)
    {
        states[mDead[lo++]].Spawn(*this);
        ++mAliveCount;
        ++mEmittedCount;
        --n;
    }
    while (n > 0 && mLiveCount < capacity)
    {
        states[mLiveCount++].Spawn(*this);
        ++mAliveCount;
        ++mEmittedCount;
        --n;
    }

    // Compaction: fill the holes from the end so the live range stays dense.
    while (lo < hi)
    {
        const std::int32_t d = mDead[lo];
        while (hi > lo && mDead[hi - 1] == mLiveCount - 1)
        {
            --hi;
            --mLiveCount;
        }
        if (hi <= lo)
            break;
        if (d < mLiveCount)
        {
            const std::int32_t last = mLiveCount - 1;
            mInstances[d] = mInstances[last];
            states[d] = states[last];
            states[d].instance = &mInstances[d];
            --mLiveCount;
        }
        ++lo;
    }
    mDead.clear();
}

void ParticleSystem::Draw()
{
    // Later links are registered too (the editor draws every registered renderable), but the first link
    // queues the whole chain; queuing here as well would draw a link once per link before it.
    if (mPrevPartSystem != nullptr)
        return;
    std::vector<ParticleSystem*>& queue = (*ParticleManager::GetInstance())->mDrawQueue;
    for (ParticleSystem* link = this; link != nullptr; link = link->NextPartSystem)
        queue.push_back(link);
}

// ---------------------------------------------------------------------------------------------------------
// Names, exchange, copies

void ParticleSystem::NameFromBuffer()
{
    mName.assign(mNameBuffer, strnlen(mNameBuffer, sizeof(mNameBuffer)));
}

void ParticleSystem::SetNameBuffer(const std::string& text)
{
    std::memset(mNameBuffer, 0, sizeof(mNameBuffer));
    std::memcpy(mNameBuffer, text.data(), std::min(text.size(), sizeof(mNameBuffer) - 1));
}

void ParticleSystem::ExchangeWith(ParticleSystem& other)
{
    std::swap(static_cast<ParticleSettings&>(*this), static_cast<ParticleSettings&>(other));
    std::swap(mName, other.mName);
    std::swap(mbEmitOutline, other.mbEmitOutline);
    // The arrays move with their buffers, so the instance pointers stay valid; the back-pointers do not.
    std::swap(mInstances, other.mInstances);
    std::swap(mStates, other.mStates);
    std::swap(mDead, other.mDead);
    std::swap(mLiveCount, other.mLiveCount);
    std::swap(mAliveCount, other.mAliveCount);
    std::swap(mEmittedCount, other.mEmittedCount);
    for (ParticleState& state : mStates)
        state.system = this;
    for (ParticleState& state : other.mStates)
        state.system = &other;
}

IComp* ParticleSystem::Clone()
{
    auto* copy = new ParticleSystem(*this);
    if (NextPartSystem != nullptr)
    {
        copy->NextPartSystem = static_cast<ParticleSystem*>(NextPartSystem->Clone());
        copy->NextPartSystem->mPrevPartSystem = copy;
    }
    return copy;
}

void ParticleSystem::CopyFrom(IComp* other)
{
    auto* o = dynamic_cast<ParticleSystem*>(other);
    if (o == nullptr || o == this)
        return;
    mbPause = o->mbPause;
    mEmitRate = o->mEmitRate;
    mMaxEmittedCount = o->mMaxEmittedCount;
    std::memcpy(mNameBuffer, o->mNameBuffer, sizeof(mNameBuffer));
    mName = o->mName;
    mShape = o->mShape;
    CenterOffset = o->CenterOffset;
    mRadius = o->mRadius;
    mFrame = o->mFrame;
    mLineStart = o->mLineStart;
    mLineEnd = o->mLineEnd;
    mFillShape = o->mFillShape;
    mUseEmitterDepth = o->mUseEmitterDepth;
    mbCopyDepthOnInit = o->mbCopyDepthOnInit;
    mDepthOffset = o->mDepthOffset;
    mbRenderAlphaBlendend = o->mbRenderAlphaBlendend;
    minLife = o->minLife;
    maxLife = o->maxLife;
    Slow_Down = o->Slow_Down;
    XStartVel = o->XStartVel;
    XEndtVel = o->XEndtVel;
    YStartVel = o->YStartVel;
    YEndtVel = o->YEndtVel;
    mParticleColor = o->mParticleColor;
    mDestination = o->mDestination;
    mbGoToDestination = o->mbGoToDestination;
    mDistorsionRate = o->mDistorsionRate;
    mColorStart = o->mColorStart;
    mColorEnd = o->mColorEnd;
    mScaleStart = o->mScaleStart;
    mScaleEnd = o->mScaleEnd;
    mbFollowParent = o->mbFollowParent;
    mPosition = o->mPosition;

    if (NextPartSystem != nullptr)
    {
        NextPartSystem->Shutdown();
        delete NextPartSystem;
        NextPartSystem = nullptr;
    }
    ParticleSystem* tail = this;
    for (ParticleSystem* source = o->NextPartSystem; source != nullptr; source = source->NextPartSystem)
    {
        auto* link = new ParticleSystem(*source);
        link->mPrevPartSystem = tail;
        link->mOwner = mOwner;
        link->Initialize();
        tail->NextPartSystem = link;
        tail = link;
    }
}

bool ParticleSystem::Equals(IComp* other)
{
    auto* o = dynamic_cast<ParticleSystem*>(other);
    return o != nullptr && o->mEmitRate == mEmitRate && o == this;
}

// ---------------------------------------------------------------------------------------------------------
// Record

void ParticleSystem::FromJson(const nlohmann::json& record)
{
    if (record.contains("mbPause"))
        mbPause = ReadStrictBool(record, "mbPause");
    if (record.contains("SortingPos"))
        SortingPos = ReadFloat(record, "SortingPos");
    if (record.contains("Rotate_particles"))
        Rotate_particles = ReadStrictBool(record, "Rotate_particles");
    if (record.contains("rotation_speed"))
        rotation_speed = ReadFloat(record, "rotation_speed");
    if (record.contains("explosion_speed"))
        ReadVec(record, "explosion_speed", explosion_speed);
    if (record.contains("mMaxEmittedCount"))
        mMaxEmittedCount = ReadInt(record, "mMaxEmittedCount");
    mEmitRate = ReadInt(record, "mEmitRate");
    minLife = ReadFloat(record, "minLife");
    maxLife = ReadFloat(record, "maxLife");
    if (record.contains("Slow_Down"))
        Slow_Down = ReadStrictBool(record, "Slow_Down");
    if (record.contains("XStartVel"))
    {
        ReadVec(record, "XStartVel", XStartVel);
        ReadVec(record, "XEndtVel", XEndtVel);
        ReadVec(record, "YStartVel", YStartVel);
        ReadVec(record, "YEndtVel", YEndtVel);
    }
    if (record.contains("mParticleColor"))
        mParticleColor.FromJson(record["mParticleColor"]);
    if (record.contains("mUseEmitterDepth"))
        mUseEmitterDepth = ReadStrictBool(record, "mUseEmitterDepth");
    if (record.contains("mbCopyDepthOnInit"))
        mbCopyDepthOnInit = ReadStrictBool(record, "mbCopyDepthOnInit");
    if (record.contains("mDepthOffset"))
        mDepthOffset = ReadFloat(record, "mDepthOffset");
    if (record.contains("mColorStart"))
        mColorStart.FromJson(record["mColorStart"]);
    if (record.contains("mColorEnd"))
        mColorEnd.FromJson(record["mColorEnd"]);
    if (record.contains("mScaleStart"))
        ReadVec(record, "mScaleStart", mScaleStart);
    if (record.contains("mScaleEnd"))
        ReadVec(record, "mScaleEnd", mScaleEnd);
    if (record.contains("mbFollowParent"))
        mbFollowParent = ReadStrictBool(record, "mbFollowParent");
    if (record.contains("mPosition"))
        ReadVec(record, "mPosition", mPosition);
    if (record.contains("maxParticles"))
    {
        // The instance buffer holds kMaxCapacity records; a larger count would overrun it.
        maxParticles = std::clamp(ReadInt(record, "maxParticles"), 0, kMaxCapacity);
        mRequestedMaxParticles = maxParticles;
    }
    if (record.contains("mDestination"))
    {
        ReadVec(record, "mDestination", mDestination);
        if (record.contains("mbGoToDestination"))
            mbGoToDestination = ReadStrictBool(record, "mbGoToDestination");
    }
    if (record.contains("mDistorsionRate"))
        mDistorsionRate = ReadFloat(record, "mDistorsionRate");
    if (record.contains("NextPartSystem"))
    {
        auto* next = new ParticleSystem();
        NextPartSystem = next;
        next->mOwner = mOwner;
        next->mPrevPartSystem = this;
        next->FromJson(record["NextPartSystem"]);
    }
    if (record.contains("name"))
    {
        const nlohmann::json& name = record["name"];
        if (!name.is_array())
            (void)name.get<std::vector<int>>(); // raises the library's "type must be array" error
        for (size_t i = 0; i < sizeof(mNameBuffer); ++i)
            mNameBuffer[i] = static_cast<char>(ToInt(name.at(i)) & 0xFF);
        // The buffer keeps its terminator, so a full name is cut to 29 characters.
        mNameBuffer[sizeof(mNameBuffer) - 1] = '\0';
        NameFromBuffer();
    }
    if (record.contains("CenterOffset"))
        ReadVec(record, "CenterOffset", CenterOffset);
    if (record.contains("mShape"))
        mShape = ReadInt(record, "mShape");
    if (record.contains("mRadius"))
    {
        mRadius = ReadFloat(record, "mRadius");
        if (record.contains("mFillShape"))
            mFillShape = ReadStrictBool(record, "mFillShape");
        if (record.contains("mFrame"))
            ReadVec(record, "mFrame", mFrame);
        if (record.contains("mLineStart"))
            ReadVec(record, "mLineStart", mLineStart);
        if (record.contains("mLineEnd"))
            ReadVec(record, "mLineEnd", mLineEnd);
    }
    mbRenderAlphaBlendend =
        record.contains("mbRenderAlphaBlendend") ? ReadStrictBool(record, "mbRenderAlphaBlendend") : true;
    if (record.contains("mParticleTexture"))
    {
        const std::string texture = record["mParticleTexture"].get<std::string>();
        if (!texture.empty())
        {
            ActualResourceManager* resources = *ActualResourceManager::GetInstance();
            mParticleTexture = resources->GetResource<Texture>(texture);
            resources->MarkReferenced(texture);
        }
    }
}

void ParticleSystem::ToJson(nlohmann::json& record)
{
    WriteTypeTag(record);
    nlohmann::json& name = record["name"];
    name = nlohmann::json::array();
    for (char c : mNameBuffer)
        name.push_back(static_cast<int>(static_cast<signed char>(c)));
    record["maxParticles"] = maxParticles;
    record["mbRenderAlphaBlendend"] = mbRenderAlphaBlendend;
    record["mParticleTexture"] = mParticleTexture != nullptr ? mParticleTexture->GetName() : std::string();
    record["mbPause"] = mbPause;
    record["SortingPos"] = SortingPos;
    record["mEmitRate"] = mEmitRate;
    record["mMaxEmittedCount"] = mMaxEmittedCount;
    record["Rotate_particles"] = Rotate_particles;
    record["rotation_speed"] = rotation_speed;
    WriteVec(record, "explosion_speed", explosion_speed);
    record["minLife"] = minLife;
    record["maxLife"] = maxLife;
    record["mShape"] = mShape;
    record["mRadius"] = mRadius;
    record["mFillShape"] = mFillShape;
    record["mUseEmitterDepth"] = mUseEmitterDepth;
    record["mbCopyDepthOnInit"] = mbCopyDepthOnInit;
    record["mDepthOffset"] = mDepthOffset;
    WriteVec(record, "CenterOffset", CenterOffset);
    WriteVec(record, "mFrame", mFrame);
    WriteVec(record, "mLineStart", mLineStart);
    WriteVec(record, "mLineEnd", mLineEnd);
    record["Slow_Down"] = Slow_Down;
    WriteVec(record, "XStartVel", XStartVel);
    WriteVec(record, "XEndtVel", XEndtVel);
    WriteVec(record, "YStartVel", YStartVel);
    WriteVec(record, "YEndtVel", YEndtVel);
    mParticleColor.ToJson(record["mParticleColor"]);
    mColorStart.ToJson(record["mColorStart"]);
    mColorEnd.ToJson(record["mColorEnd"]);
    WriteVec(record, "mDestination", mDestination);
    record["mbGoToDestination"] = mbGoToDestination;
    record["mDistorsionRate"] = mDistorsionRate;
    WriteVec(record, "mScaleStart", mScaleStart);
    WriteVec(record, "mScaleEnd", mScaleEnd);
    record["mbFollowParent"] = mbFollowParent;
    WriteVec(record, "mPosition", mPosition);
    if (NextPartSystem != nullptr)
        NextPartSystem->ToJson(record["NextPartSystem"]);
}
