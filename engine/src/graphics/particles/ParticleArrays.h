#pragma once

// The particles of one system, laid out field by field: the update streams through the fields it needs
// and no others. Slot i of every array is particle i; its GPU record is ParticleSystem::mInstances[i].

#include "math/Color.h"
#include "math/Vec2.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// What a particle keeps of its system's settings at spawn: where its colour and size start and how far
// they change over its life (end minus start, as the lerp computes it), and its depth offset. Particles
// spawned under the same settings share one entry, so the update reads a small index instead of a dozen
// floats per particle.
struct ParticleLook
{
    ParticleLook() = default;
    ParticleLook(const Color& colourStart, const Color& colourEnd, const Vec2& scaleStart,
                 const Vec2& scaleEnd, float depthOffset);

    float mR = 1.0f, mDR = 0.0f, mG = 1.0f, mDG = 0.0f, mB = 1.0f, mDB = 0.0f, mA = 1.0f, mDA = 0.0f;
    float mSX = 0.0f, mDSX = 0.0f, mSY = 0.0f, mDSY = 0.0f;
    // The system's depth offset plus its sorting position, for a depth that follows the owner.
    float mDepthOffset = 0.0f;

    // Bit for bit, so settings that hold a NaN still find their entry.
    bool SameAs(const ParticleLook& other) const;
};

struct ParticleArrays
{
    // Per-particle choices taken from the system at spawn.
    enum Flag : std::uint8_t
    {
        kFollowParent = 1,
        kGoToDestination = 2,
        kSlowDown = 4,
        // The depth follows the owner's height every update.
        kLiveDepth = 8,
    };

    // Room past the last slot, which the update's last four-particle step may touch.
    static constexpr std::size_t kPadding = 3;

    // Every array holds slots default particles (and the padding); no look yet.
    void Resize(std::size_t slots);
    void Release();
    // Particle from becomes particle to as well.
    void Copy(std::size_t from, std::size_t to);
    void Swap(ParticleArrays& other);
    // The entry for a look, added when the last one differs; when the table is full, the looks no live
    // particle below live uses are dropped first.
    std::uint16_t LookIndex(const ParticleLook& look, std::size_t live);

    std::vector<float> mLife, mAge;
    std::vector<float> mVelXStart, mVelXEnd, mVelYStart, mVelYEnd;
    std::vector<float> mDisplacementX, mDisplacementY;
    std::vector<float> mOffsetX, mOffsetY;
    std::vector<float> mSpawnX, mSpawnY;
    std::vector<float> mAngle, mRadius;
    std::vector<float> mExplosionBoundX, mExplosionBoundY;
    std::vector<float> mExplosionVelStartX, mExplosionVelStartY;
    std::vector<float> mExplosionVelEndX, mExplosionVelEndY;
    std::vector<std::uint8_t> mFlags;
    std::vector<std::uint16_t> mLook;
    // Read only for the particles that go to a destination or follow their owner's height.
    std::vector<const Vec2*> mDestination;
    std::vector<float> mPerpendicularX, mPerpendicularY, mDistortion;
    std::vector<const float*> mDepthSource;

    std::vector<ParticleLook> mLooks;
    // Every flag any particle was given since the arrays were made: the update skips what none uses.
    std::uint8_t mAnyFlags = 0;
};
