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
    mParticles.Release();
    mDead = {};
    mLifeShare = {};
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
    mParticles.Resize(static_cast<size_t>(slots));
    mDead.assign(static_cast<size_t>(slots), 0);
    mLifeShare.assign(static_cast<size_t>(slots) + ParticleArrays::kPadding, 0.0f);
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
    std::swap(mInstances, other.mInstances);
    mParticles.Swap(other.mParticles);
    std::swap(mDead, other.mDead);
    std::swap(mLifeShare, other.mLifeShare);
    std::swap(mLiveCount, other.mLiveCount);
    std::swap(mAliveCount, other.mAliveCount);
    std::swap(mEmittedCount, other.mEmittedCount);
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
