// The particles of a system: their arrays, how one starts (emitter shapes) and how they age, move and
// leave their slots. The update runs field by field over the live range; the settings every particle of
// the system reads alike are looked at once per update, not once per particle.

#include "GameClass.h"
#include "GameObject.h"
#include "graphics/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
// Looks are indexed by 16 bits.
constexpr std::size_t kMaxLooks = 65535;

// GetInstance yields the address of the game pointer, which may itself be null; that counts as not
// being in the editor.
bool EditorModeOn()
{
    GameClass* game = *GameClass::GetInstance();
    return game != nullptr && game->mbEditorMode;
}

template <typename T> void Fill(std::vector<T>& v, std::size_t n, const T& value)
{
    v.assign(n, value);
}

// Swapping with an empty temporary gives the memory back; clear would keep the capacity.
template <typename T> void Drop(std::vector<T>& v)
{
    std::vector<T>().swap(v);
}
} // namespace

// Each value is kept as its start and its difference to the end, so an update needs only start +
// share * difference. A red going from 0.2 to 1.0 is stored as 0.2 and 0.8 and reads 0.6 at half
// life.
ParticleLook::ParticleLook(const Color& colourStart, const Color& colourEnd, const Vec2& scaleStart,
                           const Vec2& scaleEnd, float depthOffset)
    : mR(colourStart.r), mDR(colourEnd.r - colourStart.r), mG(colourStart.g),
      mDG(colourEnd.g - colourStart.g), mB(colourStart.b), mDB(colourEnd.b - colourStart.b),
      mA(colourStart.a), mDA(colourEnd.a - colourStart.a), mSX(scaleStart.x), mDSX(scaleEnd.x - scaleStart.x),
      mSY(scaleStart.y), mDSY(scaleEnd.y - scaleStart.y), mDepthOffset(depthOffset)
{
}

// Compares bytes, not numbers: 0.0 and -0.0 count as different, which merely adds a table entry,
// and equal NaN patterns match. It relies on the struct having no padding, whose bytes would be
// arbitrary.
bool ParticleLook::SameAs(const ParticleLook& other) const
{
    return std::memcmp(this, &other, sizeof(ParticleLook)) == 0;
}

// ---------------------------------------------------------------------------------------------------------
// The arrays

#define TARKEL_PARTICLE_FIELDS(X)                                                                            \
    X(mLife)                                                                                                 \
    X(mAge)                                                                                                  \
    X(mVelXStart) X(mVelXEnd) X(mVelYStart) X(mVelYEnd) X(mDisplacementX) X(mDisplacementY) X(mOffsetX)      \
        X(mOffsetY) X(mSpawnX) X(mSpawnY) X(mAngle) X(mRadius) X(mExplosionBoundX) X(mExplosionBoundY)       \
            X(mExplosionVelStartX) X(mExplosionVelStartY) X(mExplosionVelEndX) X(mExplosionVelEndY)          \
                X(mFlags) X(mLook) X(mDestination) X(mPerpendicularX) X(mPerpendicularY) X(mDistortion)      \
                    X(mDepthSource)

// Discards all particles: each array is refilled with zero values. The field list drives Resize,
// Release, Copy and Swap alike, so a new array has to be added to it, or its contents would stay
// behind when a particle changes slots.
void ParticleArrays::Resize(std::size_t slots)
{
    // Padded to whole fours: the update works four particles at a time.
#define TARKEL_FILL(field) Fill(field, slots + kPadding, {});
    // With five live particles the second group of four touches slots 4 to 7, so at least three
    // slots beyond the last one must exist in each array.
    TARKEL_PARTICLE_FIELDS(TARKEL_FILL)
#undef TARKEL_FILL
    // Filled by the spawns; only slots below the live count are ever read.
    mLooks.clear();
    mAnyFlags = 0;
}

void ParticleArrays::Release()
{
#define TARKEL_DROP(field) Drop(field);
    TARKEL_PARTICLE_FIELDS(TARKEL_DROP)
#undef TARKEL_DROP
    Drop(mLooks);
    mAnyFlags = 0;
}

// The look index may be copied as it is, because both slots belong to the same system and share
// one look table.
void ParticleArrays::Copy(std::size_t from, std::size_t to)
{
#define TARKEL_COPY(field) field[to] = field[from];
    TARKEL_PARTICLE_FIELDS(TARKEL_COPY)
#undef TARKEL_COPY
}

// The looks and the combined flags have to travel with the arrays: mLook holds indices into
// mLooks, and mAnyFlags must cover the flags of each live particle.
void ParticleArrays::Swap(ParticleArrays& other)
{
#define TARKEL_SWAP(field) field.swap(other.field);
    TARKEL_PARTICLE_FIELDS(TARKEL_SWAP)
#undef TARKEL_SWAP
    mLooks.swap(other.mLooks);
    std::swap(mAnyFlags, other.mAnyFlags);
}

// Returns the table index of the look, adding it if needed. Only the newest entry is compared, so
// a run of spawns under unchanged settings shares one entry, while switching from look A to B and
// back to A makes three.
std::uint16_t ParticleArrays::LookIndex(const ParticleLook& look, std::size_t live)
{
    if (!mLooks.empty() && mLooks.back().SameAs(look))
        return static_cast<std::uint16_t>(mLooks.size() - 1);
    if (mLooks.size() >= kMaxLooks)
    {
        // Keep the looks still in use, in their order, and renumber the particles.
        std::vector<std::uint16_t> renumber(mLooks.size(), 0);
        std::vector<char> used(mLooks.size(), 0);
        // Slots whose particle died this update still lie below the live count, so their looks are
        // counted as used too; that only keeps an entry a little longer.
        for (std::size_t i = 0; i < live; ++i)
            used[mLook[i]] = 1;
        std::size_t kept = 0;
        for (std::size_t k = 0; k < mLooks.size(); ++k)
            if (used[k] != 0)
            {
                renumber[k] = static_cast<std::uint16_t>(kept);
                // kept never runs ahead of k, so packing the table in place overwrites no entry
                // that is still to be read.
                mLooks[kept++] = mLooks[k];
            }
        mLooks.resize(kept);
        for (std::size_t i = 0; i < live; ++i)
            mLook[i] = renumber[mLook[i]];
        // Dropping unused entries can bring an older, equal look to the end of the table, so the
        // comparison is worth repeating.
        if (!mLooks.empty() && mLooks.back().SameAs(look))
            return static_cast<std::uint16_t>(mLooks.size() - 1);
    }
    mLooks.push_back(look);
    return static_cast<std::uint16_t>(mLooks.size() - 1);
}

#undef TARKEL_PARTICLE_FIELDS

// ---------------------------------------------------------------------------------------------------------
// One particle starts

void ParticleSystem::Spawn(std::int32_t slot)
{
    ParticleArrays& p = mParticles;
    const size_t i = static_cast<size_t>(slot);
    ParticleInstance& instance = mInstances[i];
    GameObject* owner = GetOwner();
    const Vec2 ownerPos = owner != nullptr ? owner->mPosition : Vec2{};
    const float ownerY = ownerPos.y;

    instance.z = ownerY + SortingPos + mDepthOffset;
    // No x or y is written here, so the record may still hold the place of the slot's previous
    // particle. The zero size hides it until the next AgeAndMove writes place and size.
    instance.sx = 0.0f;
    instance.sy = 0.0f;
    instance.mColor = mParticleColor;

    // The look carries the same depth sum as the line for z above, so a particle with live depth
    // starts and continues at the same height over its owner.
    const ParticleLook look(mColorStart, mColorEnd, mScaleStart, mScaleEnd, mDepthOffset + SortingPos);
    p.mLook[i] = p.LookIndex(look, static_cast<size_t>(mLiveCount));
    // Points into the owner itself and is read on later updates, so the owner must outlive the
    // particles that follow its height.
    p.mDepthSource[i] = owner != nullptr ? &owner->mPosition.y : nullptr;

    const Vec2 c = CenterOffset;
    const float w = mFrame.x;
    const float h = mFrame.y;
    Vec2 o;
    switch (mShape)
    {
    case SHAPE_POINT:
        o = c;
        break;
    case SHAPE_LINE:
    {
        const float r = ParticleRandom01();
        o = mLineStart + r * (mLineEnd - mLineStart);
        break;
    }
    case SHAPE_HELIX:
    {
        // The sign places the particle on one of two opposite arms of the helix.
        const float sign = ParticleRandomSign();
        // The angle belongs to the system and advances with each spawn, not with time: about 1047
        // particles make one full turn, after which it restarts at zero.
        mHelixAngle += 0.006f;
        const float a = mHelixAngle;
        if (mHelixAngle > kTwoPi)
            mHelixAngle = 0.0f;
        float R = mRadius * sign;
        if (mFillShape)
            R = ParticleRandom01() * R;
        p.mAngle[i] = a;
        p.mRadius[i] = R;
        o = Vec2{std::cos(a) * R * w, std::sin(a) * R * h} + c;
        break;
    }
    case SHAPE_RECTANGLE:
        if (mFillShape)
        {
            o.y = c.y - h / 2 + ParticleRandom01() * h;
            o.x = c.x - w / 2 + ParticleRandom01() * w;
        }
        else
        {
            // One draw picks the side, a quarter of the range each, whatever the side's length:
            // 0.6 gives the side at c.x + w/2, 0.3 the one at c.y + h/2. On a 200 by 50 outline
            // the short sides are thus four times as dense as the long ones.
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
        // A negative radius is the same as turning by half a circle. It is stored with its sign,
        // because rotation later rebuilds the place from mAngle and mRadius.
        float R = mRadius * ParticleRandomSign();
        // The factor is uniform along the radius and not over the area, so filled shapes are
        // denser towards the centre.
        if (mFillShape)
            R = ParticleRandom01() * R;
        p.mAngle[i] = a;
        p.mRadius[i] = R;
        if (mShape == SHAPE_CIRCLE)
            o = Vec2{std::cos(a) * R, std::sin(a) * R} + c;
        else
            o = Vec2{std::cos(a) * R * w, std::sin(a) * R * h} + c;
        break;
    }
    case SHAPE_EXPLOSION:
    {
        const float a = ParticleRandom01() * kTwoPi - kPi;
        float e = mRadius * ParticleRandomSign();
        if (mFillShape)
            e = ParticleRandom01() * e;
        // The particle starts in the inner fifth and its bound lies a full radius further out.
        // With radius 100, a positive sign and a draw of 0.5, f is 10 and the bound is 110 along
        // the angle, scaled by the frame.
        const float f = ParticleRandom01() * e / 5.0f;
        p.mRadius[i] = f + e;
        p.mAngle[i] = a;
        const float u = std::cos(a) * (f + e);
        const float v = std::sin(a) * (f + e);
        // The speed grows with the distance to the bound: with a frame of 1, a reach of 110 and a
        // factor of 0.02 give 2.2 per update. explosion_speed.x is the factor at birth and .y the
        // one at the end of life; a frame side of zero leaves no burst along that axis.
        p.mExplosionVelStartX[i] = w * u * explosion_speed.x;
        p.mExplosionVelStartY[i] = h * v * explosion_speed.x;
        p.mExplosionVelEndX[i] = w * u * explosion_speed.y;
        p.mExplosionVelEndY[i] = h * v * explosion_speed.y;
        p.mExplosionBoundX[i] = w * u;
        p.mExplosionBoundY[i] = h * v;
        o = Vec2{std::cos(a) * f, std::sin(a) * f} + c;
        break;
    }
    default:
        o = Vec2{};
        break;
    }

    p.mOffsetX[i] = o.x;
    p.mOffsetY[i] = o.y;
    p.mDisplacementX[i] = 0.0f;
    p.mDisplacementY[i] = 0.0f;
    const Vec2 spawn = ownerPos + o;
    p.mSpawnX[i] = spawn.x;
    p.mSpawnY[i] = spawn.y;

    // The flags are fixed at birth, so changing these settings affects only later particles.
    // Shape, rotation and frame are read from the system at each update and act on the live ones
    // as well.
    std::uint8_t flags = 0;
    if (mbFollowParent)
        flags |= ParticleArrays::kFollowParent;
    if (mUseEmitterDepth && !mbCopyDepthOnInit)
        flags |= ParticleArrays::kLiveDepth;
    // The address is kept, not the value, so a moving target is followed in flight. Without a
    // target it is this system's own mDestination, and editing that redirects particles already
    // under way.
    const Vec2* destination = mDestinationTarget != nullptr ? mDestinationTarget : &mDestination;
    p.mDestination[i] = destination;
    if (mbGoToDestination)
    {
        flags |= ParticleArrays::kGoToDestination;
        // The spawn-to-target vector turned by 90 degrees. It keeps that vector's length, so the
        // distortion is a fraction of the distance: at 0.2, a flight of 100 bends at most 20 to
        // either side.
        p.mPerpendicularX[i] = -(destination->y - spawn.y);
        p.mPerpendicularY[i] = destination->x - spawn.x;
        p.mDistortion[i] = ParticleRandom01() * 2.0f * mDistorsionRate - mDistorsionRate;
    }

    p.mAge[i] = 0.0f;
    // Runs linearly from minLife to maxLife, so the two may also stand in reverse order. With a
    // life of zero the particle dies at its first ageing.
    p.mLife[i] = minLife + ParticleRandom01() * (maxLife - minLife);
    if (Slow_Down)
        flags |= ParticleArrays::kSlowDown;
    p.mFlags[i] = flags;
    // Bits are only added here and are cleared by Resize and Release, so mAnyFlags may name a flag
    // that no live particle has any more. That costs time but changes no result.
    p.mAnyFlags |= flags;

    // One draw for each of the four velocities, so a particle's start and end speeds are
    // independent of each other.
    p.mVelXStart[i] = XStartVel.x + ParticleRandom01() * (XStartVel.y - XStartVel.x);
    p.mVelXEnd[i] = XEndtVel.x + ParticleRandom01() * (XEndtVel.y - XEndtVel.x);
    p.mVelYStart[i] = YStartVel.x + ParticleRandom01() * (YStartVel.y - YStartVel.x);
    p.mVelYEnd[i] = YEndtVel.x + ParticleRandom01() * (YEndtVel.y - YEndtVel.x);
}

// ---------------------------------------------------------------------------------------------------------
// Ageing and motion

namespace
{
// Four particles at a time through the compiler's vector extension; each lane does exactly the scalar
// arithmetic of one particle.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int __attribute__((vector_size(16)));

// Float alignment is enough, as the arrays are plain vectors with no promise of 16-byte alignment.
Float4 Load4(const float* p)
{
    return *reinterpret_cast<const float __attribute__((vector_size(16), aligned(4)))*>(p);
}

Float4 Splat(float v)
{
    return Float4{v, v, v, v};
}

// An unaligned four-float store through the element type, so that the compiler sees a float store.
using Float4Unaligned = float __attribute__((vector_size(16), aligned(4)));

void Store4(float* p, Float4 v)
{
    *reinterpret_cast<Float4Unaligned*>(p) = v;
}

// Lanes where the mask is set take a, the others b.
Float4 Pick(Int4 mask, Float4 a, Float4 b)
{
    // Works bit by bit, so a mask lane must be all ones or all zeros, as vector comparisons give
    // it.
    return reinterpret_cast<Float4>((mask & reinterpret_cast<Int4>(a)) | (~mask & reinterpret_cast<Int4>(b)));
}

// Bit k of the result stands for lane k. The SSE form looks only at each lane's top bit, so v has
// to be a comparison mask and not just any non-zero number.
unsigned Mask4(Int4 v)
{
#if defined(__SSE__)
    return static_cast<unsigned>(__builtin_ia32_movmskps(reinterpret_cast<Float4>(v)));
#else
    return (v[0] != 0 ? 1u : 0u) | (v[1] != 0 ? 2u : 0u) | (v[2] != 0 ? 4u : 0u) | (v[3] != 0 ? 8u : 0u);
#endif
}

// Gives a full lane mask where the flag bit is set. It reads four bytes at a time, so the flags
// need the same padding as the float arrays.
Int4 Flags4(const std::uint8_t* f, std::uint8_t bit)
{
    const Int4 v{f[0], f[1], f[2], f[3]};
    return (v & bit) != 0;
}

// Writes the first count GPU records from lanes: the place only where moves is set, colour and size
// everywhere; the depth is left as it is.
__attribute__((noinline)) void WriteRecordsOneByOne(ParticleInstance* records, int count, const Int4& moves,
                                                    const Float4& x, const Float4& y, const Float4& sx,
                                                    const Float4& sy, const Float4& r, const Float4& g,
                                                    const Float4& b, const Float4& a)
{
    for (int k = 0; k < count; ++k)
    {
        ParticleInstance& record = records[k];
        // Lanes that do not move are either dead or flying to a destination; AgeAndMove writes the
        // place of the latter afterwards.
        if (moves[k] != 0)
        {
            record.x = x[k];
            record.y = y[k];
        }
        record.sx = sx[k];
        record.sy = sy[k];
        record.mColor = {r[k], g[k], b[k], a[k]};
    }
}

// The same for four records that all move, transposed so that each takes three stores: place, size with
// red and green, blue and alpha.
inline __attribute__((always_inline)) void WriteFourRecords(ParticleInstance* records, Float4 x, Float4 y,
                                                            Float4 sx, Float4 sy, Float4 r, Float4 g,
                                                            Float4 b, Float4 a)
{
    // Interleaves pairs: place01 holds x0, y0, x1, y1 and place23 the same for records 2 and 3.
    const Float4 place01 = __builtin_shufflevector(x, y, 0, 4, 1, 5);
    const Float4 place23 = __builtin_shufflevector(x, y, 2, 6, 3, 7);
    const Float4 size01 = __builtin_shufflevector(sx, sy, 0, 4, 1, 5);
    const Float4 size23 = __builtin_shufflevector(sx, sy, 2, 6, 3, 7);
    const Float4 rg01 = __builtin_shufflevector(r, g, 0, 4, 1, 5);
    const Float4 rg23 = __builtin_shufflevector(r, g, 2, 6, 3, 7);
    const Float4 ba01 = __builtin_shufflevector(b, a, 0, 4, 1, 5);
    const Float4 ba23 = __builtin_shufflevector(b, a, 2, 6, 3, 7);
    float* f = &records[0].x;
    // With the 36-byte record this gives a stride of 9 floats, size at 3 and blue at 7. Float 2,
    // the depth, is skipped on purpose: it is set by Spawn or by the live-depth pass.
    constexpr std::size_t kRecord = sizeof(ParticleInstance) / sizeof(float);
    constexpr std::size_t kSize = offsetof(ParticleInstance, sx) / sizeof(float);
    constexpr std::size_t kTail = offsetof(ParticleInstance, mColor) / sizeof(float) + 2;
    const Float4 middle[4] = {
        __builtin_shufflevector(size01, rg01, 0, 1, 4, 5), __builtin_shufflevector(size01, rg01, 2, 3, 6, 7),
        __builtin_shufflevector(size23, rg23, 0, 1, 4, 5), __builtin_shufflevector(size23, rg23, 2, 3, 6, 7)};
    const Float4 places[2] = {place01, place23};
    const Float4 tails[2] = {ba01, ba23};
    for (std::size_t k = 0; k < 4; ++k)
    {
        float* record = f + k * kRecord;
        record[0] = places[k / 2][2 * (k % 2)];
        record[1] = places[k / 2][2 * (k % 2) + 1];
        // Covers sx, sy, red and green in one store, which works only while mColor directly
        // follows sy in the record.
        Store4(record + kSize, middle[k]);
        record[kTail] = tails[k / 2][2 * (k % 2)];
        record[kTail + 1] = tails[k / 2][2 * (k % 2) + 1];
    }
}

// Cosine and sine of four angles, to a couple of units in the last place: the reduction by quarter turns
// in three parts and the two short polynomials of the classic single-precision library. Lanes beyond
// 8192 radians, where that reduction loses precision, and lanes that are not finite take the standard
// functions.
void CosSin4(Float4 x, Float4& cosine, Float4& sine)
{
    const Int4 signBit = reinterpret_cast<Int4>(x) & static_cast<int>(0x80000000u);
    // Clearing the sign bit gives the absolute value; the sign is put back onto the sine at the
    // end, and the cosine does not need it.
    const Float4 a = reinterpret_cast<Float4>(reinterpret_cast<Int4>(x) & 0x7fffffff);
    Int4 j = __builtin_convertvector(a * 1.27323954473516f, Int4);
    // Rounds the count of eighth turns up to an even number, which leaves a remainder between
    // -pi/4 and pi/4, where the polynomials hold. For an angle of 2.0 the product is 2.55, j
    // becomes 2 and the remainder is 2.0 - pi/2 = 0.429.
    j = (j + 1) & ~1;
    const Float4 y = __builtin_convertvector(j, Float4);
    // The three constants add up to pi/4. Subtracting the coarse part first keeps digits that a
    // single rounded product would lose.
    const Float4 r = ((a - y * 0.78515625f) - y * 2.4187564849853515625e-4f) - y * 3.77489497744594108e-8f;
    const Float4 z = r * r;
    const Float4 ps = ((-1.9515295891e-4f * z + 8.3321608736e-3f) * z - 1.6666654611e-1f) * z * r + r;
    const Float4 pc =
        ((2.443315711809948e-5f * z - 1.388731625493765e-3f) * z + 4.166664568298827e-2f) * z * z - 0.5f * z +
        1.0f;
    const Int4 octant = j & 7;
    // After an odd number of quarter turns sine and cosine trade places. The angle 2.0 is in
    // octant 2: its sine is cos(0.429) = 0.909 and its cosine is -sin(0.429) = -0.416.
    const Int4 swap = (octant == 2) | (octant == 6);
    Float4 s = Pick(swap, pc, ps);
    Float4 c = Pick(swap, ps, pc);
    // Sine is negative in octants 4 and 6, cosine in 2 and 4; an odd function takes the angle's sign.
    const Int4 sineNegative = ((octant == 4) | (octant == 6)) & static_cast<int>(0x80000000u);
    const Int4 cosineNegative = ((octant == 2) | (octant == 4)) & static_cast<int>(0x80000000u);
    s = reinterpret_cast<Float4>(reinterpret_cast<Int4>(s) ^ sineNegative ^ signBit);
    c = reinterpret_cast<Float4>(reinterpret_cast<Int4>(c) ^ cosineNegative);
    // Written as the negation of <= so that NaN, for which each ordered comparison is false, also
    // takes the slow path. The integer conversion above has no meaning for such lanes, and their
    // results are replaced here.
    const unsigned far = Mask4(~(a <= 8192.0f));
    if (far != 0)
        for (int k = 0; k < 4; ++k)
            if ((far >> k) & 1u)
            {
                c[k] = std::cos(x[k]);
                s[k] = std::sin(x[k]);
            }
    cosine = c;
    sine = s;
}

// What one update reads and writes, as plain pointers into the arrays.
struct Streams
{
    // The order of the members matters: AgeAndMove fills the struct by position, and two exchanged
    // float pointers would still compile.
    std::size_t mCount;
    float mStep;
    float* mAge;
    const float* mLife;
    float* mLifeShare;
    std::int32_t* mDead;
    const std::uint8_t* mFlags;
    const std::uint16_t* mLook;
    const ParticleLook* mLooks;
    float *mVelXStart, *mVelYStart;
    const float *mVelXEnd, *mVelYEnd;
    float *mDispX, *mDispY;
    const float *mOffX, *mOffY, *mSpawnX, *mSpawnY;
    float* mAngle;
    const float* mRadius;
    float *mExpStartX, *mExpStartY;
    const float *mExpEndX, *mExpEndY, *mBoundX, *mBoundY;
    ParticleInstance* mInstances;
    // The system's settings that every particle reads alike.
    bool mEllipse;
    float mFrameX, mFrameY, mTurn;
    bool mHasOwner;
    float mOwnerX, mOwnerY;
};

// The live range, stretch by stretch. First the particles' own arrays, four at a time: age, share of
// life, motion; a particle whose life ended this update, or that flies to a destination, keeps its motion
// as it was (each store picks the old value for it), so no lane branches. Lanes past the live count are
// worked but change nothing; the arrays are padded for them. Then the GPU records, one particle at a time:
// colour and size from the share of life, the place from the motion. Explosion and rotation are the
// system's, the same for all; Flags says whether any particle carries a choice of its own (follow, slow
// down, destination); OneLook whether they all spawned under the same colours and sizes.
template <bool Explosion, bool Rotate, bool Flags, bool OneLook> std::size_t Run(const Streams& s)
{
    // __restrict promises that none of these ranges overlap, which holds because each points into
    // a vector of its own. Passing the same array twice would break the promise.
    float* __restrict age = s.mAge;
    const float* __restrict lifeOf = s.mLife;
    float* __restrict share = s.mLifeShare;
    float* __restrict velXStart = s.mVelXStart;
    float* __restrict velYStart = s.mVelYStart;
    const float* __restrict velXEnd = s.mVelXEnd;
    const float* __restrict velYEnd = s.mVelYEnd;
    float* __restrict dispX = s.mDispX;
    float* __restrict dispY = s.mDispY;
    const float* __restrict spawnX = s.mSpawnX;
    const float* __restrict spawnY = s.mSpawnY;
    const float* __restrict offX = s.mOffX;
    const float* __restrict offY = s.mOffY;
    float* __restrict angle = s.mAngle;
    const float* __restrict radius = s.mRadius;
    float* __restrict expStartX = s.mExpStartX;
    float* __restrict expStartY = s.mExpStartY;
    const float* __restrict expEndX = s.mExpEndX;
    const float* __restrict expEndY = s.mExpEndY;
    const float* __restrict boundX = s.mBoundX;
    const float* __restrict boundY = s.mBoundY;
    const std::uint8_t* __restrict flags = s.mFlags;
    const std::uint16_t* __restrict look = s.mLook;
    std::int32_t* __restrict dead = s.mDead;
    ParticleInstance* __restrict instances = s.mInstances;
    const float step = s.mStep;
    const bool ellipse = s.mEllipse;
    const float frameX = s.mFrameX;
    const float frameY = s.mFrameY;
    const float turn = s.mTurn;
    // Without an owner, particles marked to follow stay based on their spawn place.
    const bool follows = Flags && s.mHasOwner;
    const float ownerX = s.mOwnerX;
    const float ownerY = s.mOwnerY;
    // Reads entry 0 without a check; AgeAndMove picks a OneLook variant only when the table has
    // exactly one entry.
    const ParticleLook only = OneLook ? s.mLooks[0] : ParticleLook{};
    const Float4 oneR = Splat(only.mR), oneDR = Splat(only.mDR), oneG = Splat(only.mG),
                 oneDG = Splat(only.mDG);
    const Float4 oneB = Splat(only.mB), oneDB = Splat(only.mDB), oneA = Splat(only.mA),
                 oneDA = Splat(only.mDA);
    const Float4 oneSX = Splat(only.mSX), oneDSX = Splat(only.mDSX), oneSY = Splat(only.mSY);
    const Float4 oneDSY = Splat(only.mDSY);
    const ParticleLook* __restrict looks = s.mLooks;
    const Int4 lanes{0, 1, 2, 3};

    std::size_t deadCount = 0;
    const std::size_t end = s.mCount;
    {
        for (std::size_t i = 0; i < end; i += 4)
        {
            // Lanes past the end are worked but change nothing.
            const Int4 inRange = lanes < static_cast<int>(end - i);
            const Float4 life = Load4(lifeOf + i);
            const Float4 older = Load4(age + i) + step;
            // Stored for all four lanes, even past the live count; that is harmless because Spawn
            // sets the age back to zero when it takes such a slot.
            Store4(age + i, older);
            const Float4 t = older / life;
            Store4(share + i, t);
            // A life of zero makes the division above infinite or NaN, but the comparison is then
            // false and the particle counts as dead.
            const Int4 alive = older < life;
            // Takes the set bits from lowest to highest, which keeps mDead in ascending order.
            // With i = 8 and lanes 1 and 3 dead, the mask is 10 and the loop writes 9 and then 11.
            for (unsigned died = Mask4(~alive & inRange); died != 0; died &= died - 1)
                dead[deadCount++] = static_cast<std::int32_t>(i) + __builtin_ctz(died);

            Int4 moves = alive & inRange;
            if (Flags)
                moves &= ~Flags4(flags + i, ParticleArrays::kGoToDestination);
            const Float4 vxs = Load4(velXStart + i);
            const Float4 vys = Load4(velYStart + i);
            // The velocity runs from start to end with the share of life.
            Float4 vx = vxs + t * (Load4(velXEnd + i) - vxs);
            Float4 vy = vys + t * (Load4(velYEnd + i) - vys);
            if (Flags)
            {
                // Slowing down makes the current velocity the new start, so the approach to the
                // end compounds: from 10 to 0, shares of 0.1 and 0.2 give 9 and 7.2 instead of 9
                // and 8.
                const Int4 slow = moves & Flags4(flags + i, ParticleArrays::kSlowDown);
                Store4(velXStart + i, Pick(slow, vx, vxs));
                Store4(velYStart + i, Pick(slow, vy, vys));
            }
            const Float4 dx0 = Load4(dispX + i);
            const Float4 dy0 = Load4(dispY + i);
            if (Explosion)
            {
                const Float4 exs = Load4(expStartX + i);
                const Float4 eys = Load4(expStartY + i);
                const Float4 ex = exs + t * (Load4(expEndX + i) - exs);
                const Float4 ey = eys + t * (Load4(expEndY + i) - eys);
                vx += ex;
                vy += ey;
                const Float4 bx = Load4(boundX + i);
                const Float4 by = Load4(boundY + i);
                // True once the displacement, measured along the direction of the bound, has
                // passed it. With a bound of (3, 4) and a displacement of (3, 5) the sum is 4, so
                // the particle is beyond. From then on the burst speed compounds towards its end
                // value, as with slowing down.
                const Int4 beyond = moves & ((dx0 - bx) * bx + (dy0 - by) * by > 0.0f);
                Store4(expStartX + i, Pick(beyond, ex, exs));
                Store4(expStartY + i, Pick(beyond, ey, eys));
            }
            // Velocities are distances per update; the time step enters only through the age and
            // so through t.
            const Float4 dx = dx0 + vx;
            const Float4 dy = dy0 + vy;
            Store4(dispX + i, Pick(moves, dx, dx0));
            Store4(dispY + i, Pick(moves, dy, dy0));
            Float4 baseX = Load4(spawnX + i);
            Float4 baseY = Load4(spawnY + i);
            if (follows)
            {
                const Int4 follow = Flags4(flags + i, ParticleArrays::kFollowParent);
                // The spawn place has the owner's old position built in, so a follower is rebuilt
                // from the owner's present position and its own offset.
                baseX = Pick(follow, ownerX + Load4(offX + i), baseX);
                baseY = Pick(follow, ownerY + Load4(offY + i), baseY);
            }
            Float4 x = dx + baseX;
            Float4 y = dy + baseY;
            if (Rotate)
            {
                const Float4 a = Load4(angle + i);
                const Float4 r = Load4(radius + i);
                Float4 cosine;
                Float4 sine;
                CosSin4(a, cosine, sine);
                Float4 qx = cosine * r;
                Float4 qy = sine * r;
                if (ellipse)
                {
                    qx = qx * frameX;
                    qy = qy * frameY;
                }
                // The place uses the angle from before the turn, so the first update shows the
                // particle at its spawn angle. The angle is never wrapped, which is why CosSin4
                // has to cope with large values.
                Store4(angle + i, Pick(moves, a + turn, a));
                // The base place already contains the spawn offset, so that is taken out again as
                // the point on the orbit is put in.
                x += qx - Load4(offX + i);
                y += qy - Load4(offY + i);
            }
            // Colour and size follow the share of life.
            Float4 R = oneR, DR = oneDR, G = oneG, DG = oneDG, B = oneB, DB = oneDB, A = oneA, DA = oneDA;
            Float4 SX = oneSX, DSX = oneDSX, SY = oneSY, DSY = oneDSY;
            if (!OneLook)
                for (int k = 0; k < 4; ++k)
                {
                    // Padding lanes read look 0 of a slot that is not live: any look will do.
                    const ParticleLook& l = looks[look[i + static_cast<std::size_t>(k)]];
                    R[k] = l.mR, DR[k] = l.mDR, G[k] = l.mG, DG[k] = l.mDG, B[k] = l.mB, DB[k] = l.mDB;
                    A[k] = l.mA, DA[k] = l.mDA, SX[k] = l.mSX, DSX[k] = l.mDSX, SY[k] = l.mSY,
                    DSY[k] = l.mDSY;
                }
            const Float4 sx = SX + t * DSX, sy = SY + t * DSY;
            const Float4 r = R + t * DR, g = G + t * DG, b = B + t * DB, a = A + t * DA;
            // The quick path writes all four places without asking, so it is taken only when each
            // lane is live and moves.
            if (i + 4 <= end && Mask4(moves) == 0xfu)
                WriteFourRecords(instances + i, x, y, sx, sy, r, g, b, a);
            else
                WriteRecordsOneByOne(instances + i, static_cast<int>(std::min<std::size_t>(4, end - i)),
                                     moves, x, y, sx, sy, r, g, b, a);
        }
    }
    return deadCount;
}

using Runner = std::size_t (*)(const Streams&);
// Indexed by explosion * 8 + rotate * 4 + flags * 2 + one look.
constexpr Runner kRunners[16] = {
    Run<false, false, false, false>, Run<false, false, false, true>, Run<false, false, true, false>,
    Run<false, false, true, true>,   Run<false, true, false, false>, Run<false, true, false, true>,
    Run<false, true, true, false>,   Run<false, true, true, true>,   Run<true, false, false, false>,
    Run<true, false, false, true>,   Run<true, false, true, false>,  Run<true, false, true, true>,
    Run<true, true, false, false>,   Run<true, true, false, true>,   Run<true, true, true, false>,
    Run<true, true, true, true>};
} // namespace

// Requires mLifeShare to be padded like the particle arrays, since Run stores it in whole fours.
// mDead needs room for each live particle, as all of them may die in one update.
size_t ParticleSystem::AgeAndMove(float dt)
{
    ParticleArrays& p = mParticles;
    const size_t n = static_cast<size_t>(mLiveCount);
    const GameObject* owner = GetOwner();
    const Streams s{n,
                    dt,
                    p.mAge.data(),
                    p.mLife.data(),
                    mLifeShare.data(),
                    mDead.data(),
                    p.mFlags.data(),
                    p.mLook.data(),
                    p.mLooks.data(),
                    p.mVelXStart.data(),
                    p.mVelYStart.data(),
                    p.mVelXEnd.data(),
                    p.mVelYEnd.data(),
                    p.mDisplacementX.data(),
                    p.mDisplacementY.data(),
                    p.mOffsetX.data(),
                    p.mOffsetY.data(),
                    p.mSpawnX.data(),
                    p.mSpawnY.data(),
                    p.mAngle.data(),
                    p.mRadius.data(),
                    p.mExplosionVelStartX.data(),
                    p.mExplosionVelStartY.data(),
                    p.mExplosionVelEndX.data(),
                    p.mExplosionVelEndY.data(),
                    p.mExplosionBoundX.data(),
                    p.mExplosionBoundY.data(),
                    mInstances.data(),
                    mShape == SHAPE_ELLIPSE,
                    mFrame.x,
                    mFrame.y,
                    rotation_speed,
                    owner != nullptr,
                    owner != nullptr ? owner->mPosition.x : 0.0f,
                    owner != nullptr ? owner->mPosition.y : 0.0f};
    const std::uint8_t flags = p.mAnyFlags;
    // An exploding, rotating system without flags and with one look gives 8 + 4 + 0 + 1 = 13, the
    // variant <true, true, false, true>. The sum and the table's order must change together.
    const size_t deadCount = kRunners[(mShape == SHAPE_EXPLOSION ? 8 : 0) + (Rotate_particles ? 4 : 0) +
                                      (flags != 0 ? 2 : 0) + (p.mLooks.size() == 1 ? 1 : 0)](s);

    if ((flags & (ParticleArrays::kGoToDestination | ParticleArrays::kLiveDepth)) == 0)
        return deadCount;
    // The few that follow their owner's height or fly to a destination.
    const float* t = mLifeShare.data();
    for (size_t i = 0; i < n; ++i)
    {
        const std::uint8_t f = p.mFlags[i];
        // The same test as in Run, negated as a whole so that NaN counts as dead here too. Dead
        // slots are about to be refilled or closed up.
        if (!(p.mAge[i] < p.mLife[i]))
            continue;
        // Only z is set here, so a particle can both follow the owner's height and fly to a
        // destination.
        if ((f & ParticleArrays::kLiveDepth) != 0 && p.mDepthSource[i] != nullptr)
            mInstances[i].z = p.mLooks[p.mLook[i]].mDepthOffset + *p.mDepthSource[i];
        if ((f & ParticleArrays::kGoToDestination) != 0)
        {
            const float share = t[i];
            // A parabola that is 0 at birth and at the end of life and 1 halfway, for instance
            // 0.75 at a quarter. The path therefore bends sideways in between but still starts at
            // the spawn place and closes in on the target.
            const float bulge = 1.0f - (1.0f - 2.0f * share) * (1.0f - 2.0f * share);
            const Vec2 spawn{p.mSpawnX[i], p.mSpawnY[i]};
            const Vec2 perpendicular{p.mPerpendicularX[i], p.mPerpendicularY[i]};
            const Vec2 to =
                spawn + share * (*p.mDestination[i] - spawn) + perpendicular * (bulge * p.mDistortion[i]);
            mInstances[i].x = to.x;
            mInstances[i].y = to.y;
        }
    }
    return deadCount;
}

// Ages first, then emits into the freed slots, then closes the remaining holes. On return the live
// particles fill the slots from 0 to mLiveCount - 1 without gaps, which the next AgeAndMove relies
// on.
void ParticleSystem::UpdateParticles(double dt)
{
    if (mToggleAfterFrames != 0)
    {
        const std::int32_t c = mToggleFrameCounter;
        mToggleFrameCounter = c + 1;
        // Fires once, on the call that finds the counter equal to the limit: with a limit of 3 and
        // a counter starting at 0, that is the fourth call. A counter already past the limit does
        // not match.
        if (c == mToggleAfterFrames)
        {
            mToggleAfterFrames = 0;
            mbEditorActive = !mbEditorActive;
            mbPause = !mbPause;
        }
    }

    // Pausing stops only the emission; particles already alive go on ageing and moving.
    std::int32_t n = mbPause ? 0 : mEmitRate;
    // Inside the editor a system emits only while its preview is on; in the running game that flag
    // plays no part here.
    if (!mbEditorActive && EditorModeOn())
        n = 0;
    else if (mMaxEmittedCount != 0 && mEmittedCount >= mMaxEmittedCount)
        n = 0;
    else if (mMaxEmittedCount != 0 && mEmittedCount + n >= mMaxEmittedCount)
        n = mMaxEmittedCount - mEmittedCount;

    // The slot count can only differ from the arrays before Initialize (no arrays at all).
    const std::int32_t capacity = static_cast<std::int32_t>(mInstances.size());
    // Run before any spawn, so new particles keep age 0 until the next update and the dead list
    // names slots that can be reused at once.
    const size_t deadCount = AgeAndMove(static_cast<float>(dt));
    mAliveCount -= static_cast<std::int32_t>(deadCount);

    // Ageing ran in ascending slot order, so the dead list is already sorted.
    size_t lo = 0;
    size_t hi = deadCount;
    // Reusing dead slots first leaves the live range dense without any copying. mEmittedCount
    // still rises, as it counts every start and not the particles alive.
    while (n > 0 && lo < hi)
    {
        Spawn(mDead[lo++]);
        ++mAliveCount;
        ++mEmittedCount;
        --n;
    }
    // Extends the live range only when no hole is left. If the arrays are full, the rest of this
    // update's emission is dropped and not carried over.
    while (n > 0 && mLiveCount < capacity)
    {
        Spawn(mLiveCount++);
        ++mAliveCount;
        ++mEmittedCount;
        --n;
    }

    // Compaction: fill the holes from the end so the live range stays dense.
    while (lo < hi)
    {
        const std::int32_t d = mDead[lo];
        // Trimmed on each pass, since lowering the count can bring another dead slot to the end,
        // and that one must not be copied into a hole. With 10 live and 1 and 8 dead, slot 9 moves
        // to 1, then slot 8 is last and simply drops off, leaving 8.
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
            // Record and arrays have to move together, as they describe the same particle.
            // mLifeShare need not follow, because AgeAndMove rewrites it before reading it.
            mInstances[static_cast<size_t>(d)] = mInstances[static_cast<size_t>(last)];
            mParticles.Copy(static_cast<size_t>(last), static_cast<size_t>(d));
            --mLiveCount;
        }
        ++lo;
    }
}
