#pragma once

#include "GameNames.h"
#include "graphics/particles/ParticleArrays.h"
#include "graphics/renderable.h"
#include "math/Color.h"
#include "math/Vec2.h"
#include "resourcemanager/TResource.h"
#include "resourcemanager/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

class ParticleSystem;

// Emitter shapes by code; any other code emits at the owner's position.
enum EmitterShape : int
{
    SHAPE_POINT = 0,
    SHAPE_LINE = 1,
    SHAPE_HELIX = 2,
    SHAPE_RECTANGLE = 3,
    SHAPE_CIRCLE = 4,
    SHAPE_ELLIPSE = 5,
    SHAPE_EXPLOSION = 6,
    SHAPE_COUNT = 7
};
// Display names of the shapes, in code order.
extern const char* const EmitterShapeNames[SHAPE_COUNT];

// The per-particle record uploaded to the instance buffer unchanged.
struct ParticleInstance
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float sx = 0.0f, sy = 0.0f;
    Color mColor{1.0f, 1.0f, 1.0f, 1.0f};
};
static_assert(sizeof(ParticleInstance) == 36, "ParticleInstance is the GPU layout");

// The settings of one system: what copying, the record and the inspector's Up/Down exchange move.
struct ParticleSettings
{
    Vec2 CenterOffset;
    Vec2 mLineStart;
    Vec2 mLineEnd;
    std::int32_t mMaxEmittedCount = 0;
    char mNameBuffer[30] = {};
    float SortingPos = 0.0f;
    Vec2 explosion_speed;
    bool Rotate_particles = false;
    float rotation_speed = 0.0f;
    bool Slow_Down = false;
    std::int32_t mToggleAfterFrames = 0;
    std::int32_t mToggleFrameCounter = 0;
    bool mbPause = false;
    bool mbEditorActive = false;
    bool mbFollowParent = false;
    bool mbGoToDestination = false;
    std::int32_t mEmitRate = 0;
    float minLife = 0.0f;
    float maxLife = 0.0f;
    Vec2 XStartVel;
    Vec2 XEndtVel;
    Vec2 YStartVel;
    Vec2 YEndtVel;
    Color mColorStart{1.0f, 1.0f, 1.0f, 1.0f};
    Color mColorEnd{1.0f, 1.0f, 1.0f, 1.0f};
    Vec2 mScaleStart;
    Vec2 mScaleEnd{30.0f, 30.0f};
    Color mParticleColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::int32_t mShape = SHAPE_POINT;
    float mRadius = 0.0f;
    Vec2 mFrame;
    bool mFillShape = false;
    Vec2 mPosition;
    Vec2 mDestination;
    // Live go-to target set by gameplay; must outlive the particles flying to it.
    const Vec2* mDestinationTarget = nullptr;
    float mDistorsionRate = 0.2f;
    bool mbRenderAlphaBlendend = false;
    float mHelixAngle = 0.0f;
    bool mUseEmitterDepth = false;
    bool mbCopyDepthOnInit = false;
    float mDepthOffset = 0.0f;
    TResource<Texture>* mParticleTexture = nullptr;
    std::int32_t maxParticles = 1024;
    std::int32_t mRequestedMaxParticles = 1024;
};

// Emits, moves and queues for drawing the particles around its owner; NextPartSystem chains further
// systems that share the first link's owner and are owned by the link before them.
class ParticleSystem : public TComp<ParticleSystem, renderable>, public ParticleSettings
{
public:
    // The instance buffer's capacity bounds every system's slot count.
    static constexpr std::int32_t kMaxCapacity = 262144;
    static constexpr const char* kDefaultTexture = GameNames::kParticleTexture;

    ParticleSystem();
    // Settings only: the copy holds no particles and no chain until it is initialised or linked.
    ParticleSystem(const ParticleSystem& other);
    ParticleSystem& operator=(const ParticleSystem&) = delete;
    // Releases a chain that Shutdown did not, as when a record fails after its next link was made.
    ~ParticleSystem() override;

    void Initialize() override;
    void Shutdown() override;
    bool Edit() override;
    IComp* Clone() override;
    // Every setting and the chain; a copy's links are its own and initialised.
    const IFieldTable* GetFieldTable() const override;
    // Queues this link and the rest of its chain for ParticleManager::Draw.
    void Draw() override;

    void UpdateParticles(double dt);
    // Uploads and draws the live particles; the particle program and blend function are already set.
    void DrawInstances();
    void ResetBuffers();
    void Reset();
    ParticleSystem* FindByName(const std::string& name);

    // The component name from the name buffer (up to its first zero).
    void NameFromBuffer();
    // Sets the name buffer from text, cut to 29 characters and a terminator.
    void SetNameBuffer(const std::string& text);
    // Exchanges settings, particles and names with another link; the chain pointers stay.
    void ExchangeWith(ParticleSystem& other);
    // Appends a default link named "New System" whose name buffer holds savedName.
    ParticleSystem* AddLink(const std::string& savedName);
    // Unlinks and deletes a link of a chain; deleting the first link hands its place to the next one.
    static void DeleteLink(ParticleSystem* link);
    // The first link of this system's chain.
    ParticleSystem* FirstLink();
    // The chain's steps of the field table: this system's links become initialised copies of source's; a
    // record's "NextPartSystem" becomes the next link.
    void CopyChainFrom(const ParticleSystem& source);
    void ReadChain(const nlohmann::json& record);

    // Chain links, read-only for the rest of the engine.
    ParticleSystem* NextPartSystem = nullptr;
    ParticleSystem* mPrevPartSystem = nullptr;

    std::int32_t mAliveCount = 0;
    std::int32_t mEmittedCount = 0;
    std::int32_t mLiveCount = 0;
    std::vector<ParticleInstance> mInstances;
    ParticleArrays mParticles;

private:
    bool EditLink(ParticleSystem* link, int index, bool& chainChanged);
    // Starts a new particle in the slot (its record as the emitter shape and the settings make it).
    void Spawn(std::int32_t slot);
    // Ages and moves the live particles; writes the slots whose life ended to mDead, ascending, and
    // returns how many.
    std::size_t AgeAndMove(float dt);
    // Slots that died this update and each live particle's share of its life; sized with the arrays so
    // updates never allocate.
    std::vector<std::int32_t> mDead;
    std::vector<float> mLifeShare;
    bool mbRegistered = false;
};

// r01 and the random sign, from the standard generator.
float ParticleRandom01();
float ParticleRandomSign();
