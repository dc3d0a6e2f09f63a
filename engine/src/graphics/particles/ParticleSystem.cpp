/*
 * Manages a particle system around its update: setting up and shutting down, chaining, copying,
 * and reading and writing its fields. Systems form a chain in which each link frees the next.
 * Initialize registers a link with the ParticleManager, takes the shared program and quad, and
 * sizes the buffers; Draw on the first link queues the whole chain for ParticleManager::Draw, and
 * Shutdown undoes the registration and frees the later links. The buffers must fit maxParticles,
 * so changes of capacity go through ResetBuffers.
 */
#include "graphics/particles/ParticleSystem.h"

#include "GameClass.h"
#include "GameObject.h"
#include "graphics/particles/ParticleManager.h"
#include "resourcemanager/ActualResourceManager.h"
#include "serializer/FieldTable.h"
#include "serializer/JsonNumber.h"
#include "serializer/JsonRead.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

const char* const EmitterShapeNames[SHAPE_COUNT] = {"Point",  "Line",    "Helix",    "Rectangle",
                                                    "Circle", "Ellipse", "Explosion"};

// Gives 0 to 0.9999 in steps of 0.0001 and never 1: a rand() of 12345 becomes 0.2345.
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

// Strict because the library throws for anything but a JSON boolean, a number such as 1 included.
bool ReadStrictBool(const nlohmann::json& record, const char* key)
{
    return Member(record, key).get<bool>();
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

// Takes over the renderable part and the settings only. The instance records, particle arrays and
// live counts are not copied, so a copy holds no particles and needs its own Initialize.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : TComp<ParticleSystem, renderable>(other), ParticleSettings(other)
{
}

ParticleSystem::~ParticleSystem()
{
    // Shutdown takes the next link off the manager's lists and frees the links behind it, so the
    // delete finds no chain left to free.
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
    // Initialize may run again on a registered system; a second entry would make UpdateAll step it
    // twice per frame.
    if (!mbRegistered)
    {
        manager->mSystems.push_back(this);
        mbRegistered = true;
    }
    if (mParticleTexture == nullptr)
        mParticleTexture = (*ActualResourceManager::GetInstance())->GetResource<Texture>(kDefaultTexture);
    mProgram = manager->mParticleProgram;
    mModel = &manager->mParticleModel;
    // Makes the requested capacity equal to the one in use, so the next Reset sees no change
    // waiting.
    mRequestedMaxParticles = maxParticles;
    // The owner is handed on before the next link initialises, and the recursion carries it to the
    // end of the chain.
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
    // The later links are gone for good: a system initialised again after this starts as a chain
    // of one.
    if (NextPartSystem != nullptr)
    {
        NextPartSystem->Shutdown();
        delete NextPartSystem;
        NextPartSystem = nullptr;
    }
    renderable::Shutdown();
    // The manager's lists hold plain pointers, which would dangle once this system is deleted.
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
    // Only the slot count is clamped here, so a maxParticles of -5 gives empty buffers while the
    // field keeps its value.
    const std::int32_t slots = std::clamp(maxParticles, 0, kMaxCapacity);
    mLiveCount = 0;
    mInstances.assign(static_cast<size_t>(slots), ParticleInstance{});
    mParticles.Resize(static_cast<size_t>(slots));
    mDead.assign(static_cast<size_t>(slots), 0);
    // Padded like the particle arrays: with 10 slots, steps of four start at 0, 4 and 8, and the
    // last one reaches slot 11, inside the 13 entries.
    mLifeShare.assign(static_cast<size_t>(slots) + ParticleArrays::kPadding, 0.0f);
}

// Particles are dropped by setting the counts to zero; the slots keep their old contents until
// they are reused. A requested capacity takes effect here, when no live particle can be lost to
// the resize.
void ParticleSystem::Reset()
{
    mLiveCount = 0;
    mAliveCount = 0;
    mEmittedCount = 0;
    if (mRequestedMaxParticles != maxParticles)
    {
        // Clamped before it is stored, so maxParticles and the buffer size agree afterwards: a
        // request of -5 turns both into 0.
        mRequestedMaxParticles = std::clamp(mRequestedMaxParticles, 0, kMaxCapacity);
        maxParticles = mRequestedMaxParticles;
        ResetBuffers();
    }
}

// Looks from this link onward and not at earlier ones; start from FirstLink to cover the whole
// chain. Of links with the same name the nearest wins, and null means none matched.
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
    // Chain order becomes drawing order, so at equal depth a later link is drawn over an earlier
    // one.
    for (ParticleSystem* link = this; link != nullptr; link = link->NextPartSystem)
        queue.push_back(link);
}

// ---------------------------------------------------------------------------------------------------------
// Names, exchange, copies

void ParticleSystem::NameFromBuffer()
{
    // The length is bounded by the buffer, so a buffer without a terminator still gives a name and
    // no read past its end.
    mName.assign(mNameBuffer, strnlen(mNameBuffer, sizeof(mNameBuffer)));
}

void ParticleSystem::SetNameBuffer(const std::string& text)
{
    // Clearing first and copying at most one byte less than the size guarantees a terminator and
    // leaves no remains of a longer name. mName is not touched; NameFromBuffer brings it in line.
    std::memset(mNameBuffer, 0, sizeof(mNameBuffer));
    std::memcpy(mNameBuffer, text.data(), std::min(text.size(), sizeof(mNameBuffer) - 1));
}

// Swaps contents while both objects stay where they are, so pointers to them, such as those in the
// manager's lists, remain valid. The buffers move together with the settings because maxParticles
// has to match their size.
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

// Copies the chain by recursion: cloning A clones B, which clones C. The back link is set here
// because the inner call doesn't know its predecessor. The copies are neither registered nor given
// buffers until they are initialised.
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

void ParticleSystem::CopyChainFrom(const ParticleSystem& source)
{
    // Copying from itself would free the very chain the loop below reads.
    if (&source == this)
        return;
    if (NextPartSystem != nullptr)
    {
        NextPartSystem->Shutdown();
        delete NextPartSystem;
        NextPartSystem = nullptr;
    }
    ParticleSystem* tail = this;
    for (ParticleSystem* link = source.NextPartSystem; link != nullptr; link = link->NextPartSystem)
    {
        auto* copy = new ParticleSystem(*link);
        copy->mPrevPartSystem = tail;
        // Unlike in Clone, each copied link gets this system's owner and is initialised at once.
        // It has no next link yet, so its Initialize handles that link alone.
        copy->mOwner = mOwner;
        copy->Initialize();
        tail->NextPartSystem = copy;
        tail = copy;
    }
}

// Each nested record holds the next one, so FromJson and this method call each other down the
// chain until a record lacks the key.
void ParticleSystem::ReadChain(const nlohmann::json& record)
{
    if (!record.contains("NextPartSystem"))
        return;
    // Linked before it is read: a record failing inside it is freed with this system.
    auto* next = new ParticleSystem();
    NextPartSystem = next;
    next->mOwner = mOwner;
    next->mPrevPartSystem = this;
    next->FromJson(record["NextPartSystem"]);
}

// ---------------------------------------------------------------------------------------------------------
// Fields

namespace
{
using PS = ParticleSystem;

// Keys read only with the key that leads them, as older files lack the whole group: the velocities come
// with "XStartVel", the destination flag with "mDestination", fill, frame and line with "mRadius".
void ReadVelocities(PS& s, const nlohmann::json& record)
{
    if (!record.contains("XStartVel"))
        return;
    ReadVec(record, "XStartVel", s.XStartVel);
    ReadVec(record, "XEndtVel", s.XEndtVel);
    ReadVec(record, "YStartVel", s.YStartVel);
    ReadVec(record, "YEndtVel", s.YEndtVel);
}

void ReadDestination(PS& s, const nlohmann::json& record)
{
    if (!record.contains("mDestination"))
        return;
    ReadVec(record, "mDestination", s.mDestination);
    if (record.contains("mbGoToDestination"))
        s.mbGoToDestination = ReadStrictBool(record, "mbGoToDestination");
}

void ReadShapeSize(PS& s, const nlohmann::json& record)
{
    if (!record.contains("mRadius"))
        return;
    s.mRadius = ReadFloat(record, "mRadius");
    if (record.contains("mFillShape"))
        s.mFillShape = ReadStrictBool(record, "mFillShape");
    if (record.contains("mFrame"))
        ReadVec(record, "mFrame", s.mFrame);
    if (record.contains("mLineStart"))
        ReadVec(record, "mLineStart", s.mLineStart);
    if (record.contains("mLineEnd"))
        ReadVec(record, "mLineEnd", s.mLineEnd);
}

// For rows whose value the lead's reader has already set; the row itself remains so that the field
// is still written, copied and compared.
void ReadWithItsLead(PS&, const nlohmann::json&) {}

// The instance buffer holds kMaxCapacity records; a larger count would overrun it.
void ReadMaxParticles(PS& s, const nlohmann::json& record)
{
    if (!record.contains("maxParticles"))
        return;
    s.maxParticles = std::clamp(ReadInt(record, "maxParticles"), 0, PS::kMaxCapacity);
    // Without this, the next Reset would take the old request for a pending change and undo the
    // value just read.
    s.mRequestedMaxParticles = s.maxParticles;
}

// A copy's buffers are sized again at once when it holds some; without, its Initialize sizes them.
void CopyMaxParticles(PS& to, const PS& from)
{
    to.maxParticles = from.maxParticles;
    to.mRequestedMaxParticles = from.maxParticles;
    // Going from 100 to 200 particles resizes the buffers and drops the live ones; with an equal
    // count the running particles are kept.
    if (!to.mInstances.empty() && to.mInstances.size() != static_cast<size_t>(to.maxParticles))
        to.ResetBuffers();
}

// "name" is the whole buffer as signed character codes, the terminator included.
void ReadName(PS& s, const nlohmann::json& record)
{
    if (!record.contains("name"))
        return;
    const nlohmann::json& name = record["name"];
    if (!name.is_array())
        (void)name.get<std::vector<int>>(); // raises the library's "type must be array" error
    // An array shorter than the buffer makes at() throw. The mask keeps the low eight bits, so -28
    // becomes byte 228, which WriteName turns back into -28.
    for (size_t i = 0; i < sizeof(s.mNameBuffer); ++i)
        s.mNameBuffer[i] = static_cast<char>(ToInt(name.at(i)) & 0xFF);
    // The buffer keeps its terminator, so a full name is cut to 29 characters.
    s.mNameBuffer[sizeof(s.mNameBuffer) - 1] = '\0';
    s.NameFromBuffer();
}

void WriteName(const PS& s, nlohmann::json& record)
{
    nlohmann::json& name = record["name"];
    name = nlohmann::json::array();
    // Whether plain char is signed depends on the platform; the cast makes the written codes the
    // same on each.
    for (char c : s.mNameBuffer)
        name.push_back(static_cast<int>(static_cast<signed char>(c)));
}

void CopyName(PS& to, const PS& from)
{
    // memcpy must not be given overlapping ranges, which a copy onto itself would be.
    if (&to == &from)
        return;
    std::memcpy(to.mNameBuffer, from.mNameBuffer, sizeof(to.mNameBuffer));
    to.mName = from.mName;
}

bool SameName(const PS& a, const PS& b)
{
    // Bytes after the terminator count as well, so names compare equal only if the rest of the
    // buffer matches too; SetNameBuffer's zero fill sees to that.
    return std::memcmp(a.mNameBuffer, b.mNameBuffer, sizeof(a.mNameBuffer)) == 0;
}

// An empty name keeps the texture the system has (Initialize gives one without it the default).
void ReadTexture(PS& s, const nlohmann::json& record)
{
    if (!record.contains("mParticleTexture"))
        return;
    const std::string texture = record["mParticleTexture"].get<std::string>();
    if (texture.empty())
        return;
    ActualResourceManager* resources = *ActualResourceManager::GetInstance();
    s.mParticleTexture = resources->GetResource<Texture>(texture);
    resources->MarkReferenced(texture);
}

void WriteTexture(const PS& s, nlohmann::json& record)
{
    // No texture is written as an empty name, which ReadTexture takes as no change.
    record["mParticleTexture"] =
        s.mParticleTexture != nullptr ? s.mParticleTexture->GetName() : std::string();
}

void WriteChain(const PS& s, nlohmann::json& record)
{
    // The last link writes no key, and that absence ends the reading in ReadChain.
    if (s.NextPartSystem != nullptr)
        s.NextPartSystem->ToJson(record["NextPartSystem"]);
}

bool SameChain(const PS& a, const PS& b)
{
    // Chains of different length differ: as soon as one ends, they are equal only if the other
    // ends there too. Otherwise Equals compares the next links and, through this row, the rest.
    if (a.NextPartSystem == nullptr || b.NextPartSystem == nullptr)
        return a.NextPartSystem == b.NextPartSystem;
    return a.NextPartSystem->Equals(b.NextPartSystem);
}
} // namespace

// The table is built on the first call and shared by all systems. A field without a row here is
// not read, written, copied or compared by it. A field read through a lead needs its own row with
// ReadWithItsLead as well as a line in the lead's reader.
const IFieldTable* ParticleSystem::GetFieldTable() const
{
    using F = Field<ParticleSystem>;
    // Rows are drawn by Edit. Most keys may be absent from older files and then keep the value. Read in the
    // order of the rows: the chain is linked before the keys after it, so a record failing there is freed
    // with the system.
    static const FieldTable<ParticleSystem> table{
        F("mbPause", &PS::mbPause).Optional().Hidden(),
        F("SortingPos", &PS::SortingPos).Optional().Hidden(),
        F("Rotate_particles", &PS::Rotate_particles).Optional().Hidden(),
        F("rotation_speed", &PS::rotation_speed).Optional().Hidden(),
        F("explosion_speed", &PS::explosion_speed).Optional().Hidden(),
        F("mMaxEmittedCount", &PS::mMaxEmittedCount).Optional().Hidden(),
        F("mEmitRate", &PS::mEmitRate).Hidden(),
        F("minLife", &PS::minLife).Hidden(),
        F("maxLife", &PS::maxLife).Hidden(),
        F("Slow_Down", &PS::Slow_Down).Optional().Hidden(),
        F("XStartVel", &PS::XStartVel).ReadWith(&ReadVelocities).Hidden(),
        F("XEndtVel", &PS::XEndtVel).ReadWith(&ReadWithItsLead).Hidden(),
        F("YStartVel", &PS::YStartVel).ReadWith(&ReadWithItsLead).Hidden(),
        F("YEndtVel", &PS::YEndtVel).ReadWith(&ReadWithItsLead).Hidden(),
        F("mParticleColor", &PS::mParticleColor).Optional().Hidden(),
        F("mUseEmitterDepth", &PS::mUseEmitterDepth).Optional().Hidden(),
        F("mbCopyDepthOnInit", &PS::mbCopyDepthOnInit).Optional().Hidden(),
        F("mDepthOffset", &PS::mDepthOffset).Optional().Hidden(),
        F("mColorStart", &PS::mColorStart).Optional().Hidden(),
        F("mColorEnd", &PS::mColorEnd).Optional().Hidden(),
        F("mScaleStart", &PS::mScaleStart).Optional().Hidden(),
        F("mScaleEnd", &PS::mScaleEnd).Optional().Hidden(),
        F("mbFollowParent", &PS::mbFollowParent).Optional().Hidden(),
        F("mPosition", &PS::mPosition).Optional().Hidden(),
        F("maxParticles", &PS::maxParticles).ReadWith(&ReadMaxParticles).CopyWith(&CopyMaxParticles).Hidden(),
        F("mDestination", &PS::mDestination).ReadWith(&ReadDestination).Hidden(),
        F("mbGoToDestination", &PS::mbGoToDestination).ReadWith(&ReadWithItsLead).Hidden(),
        F("mDistorsionRate", &PS::mDistorsionRate).Optional().Hidden(),
        F::Custom(
            "NextPartSystem", [](PS& s, const nlohmann::json& record) { s.ReadChain(record); }, &WriteChain,
            [](PS& to, const PS& from) { to.CopyChainFrom(from); }, &SameChain)
            .Hidden(),
        F::Custom("name", &ReadName, &WriteName, &CopyName, &SameName).Hidden(),
        F("CenterOffset", &PS::CenterOffset).Optional().Hidden(),
        F("mShape", &PS::mShape).Optional().Hidden(),
        F("mRadius", &PS::mRadius).ReadWith(&ReadShapeSize).Hidden(),
        F("mFillShape", &PS::mFillShape).ReadWith(&ReadWithItsLead).Hidden(),
        F("mFrame", &PS::mFrame).ReadWith(&ReadWithItsLead).Hidden(),
        F("mLineStart", &PS::mLineStart).ReadWith(&ReadWithItsLead).Hidden(),
        F("mLineEnd", &PS::mLineEnd).ReadWith(&ReadWithItsLead).Hidden(),
        F("mbRenderAlphaBlendend", &PS::mbRenderAlphaBlendend).Optional(true).Hidden(),
        F("mParticleTexture", &PS::mParticleTexture).ReadWith(&ReadTexture).WriteWith(&WriteTexture).Hidden(),
    };
    return &table;
}
