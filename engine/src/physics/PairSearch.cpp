#include "physics/PairSearch.h"

#include "GameObject.h"
#include "physics/BoxCollider.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Rounding in the exact tests stays far below these; touching shapes count as a hit in some of them.
constexpr float kPadScale = 1.0001f;
constexpr float kPadAdd = 0.001f;

bool Finite(float v)
{
    return std::fabs(v) <= std::numeric_limits<float>::max();
}

float Pad(float extent)
{
    return extent * kPadScale + kPadAdd;
}

struct Box
{
    float mX, mY, mHalfX, mHalfY, mRadius;
};

// The collider's box and circumscribed circle as the shape tests see it. False for a shape code the pass
// never tests. Sizes the tests do not treat as plain extents (negative, infinite, NaN) give infinite ones.
bool BoxOf(const BoxCollider& collider, Box& box)
{
    if (!IsValidShape(collider.mCollisionShape))
        return false;
    const GameObject* owner = collider.mOwner;
    // As BoxCollider::GetCentre computes it.
    const Vec2 centre = owner != nullptr ? owner->mPosition + collider.mOffset : collider.mOffset;
    box.mX = centre.x;
    box.mY = centre.y;
    const float w = collider.mCollSize.x;
    const float h = collider.mCollSize.y;
    if (!(w >= 0.0f && h >= 0.0f && Finite(w) && Finite(h)))
    {
        box.mHalfX = box.mHalfY = box.mRadius = kInfinity;
        return true;
    }
    float hx = w * 0.5f;
    float hy = h * 0.5f;
    float r = 0.0f;
    switch (static_cast<CollisionShape>(collider.mCollisionShape))
    {
    case CollisionShape::CIRCLE:
        hy = r = hx;
        break;
    case CollisionShape::ELLIPSE:
        r = std::max(hx, hy);
        break;
    default:
        // A turned box lies within its circumscribed circle; an AABB is turned when it meets an OBB.
        r = std::sqrt(hx * hx + hy * hy);
        if (owner != nullptr && owner->mRotation != 0.0f)
            hx = hy = r;
        break;
    }
    box.mHalfX = Pad(hx);
    box.mHalfY = Pad(hy);
    box.mRadius = Pad(r);
    return true;
}

void InsertionSort(int* values, int count)
{
    for (int i = 1; i < count; ++i)
    {
        const int v = values[i];
        int j = i;
        for (; j > 0 && values[j - 1] > v; --j)
            values[j] = values[j - 1];
        values[j] = v;
    }
}

std::size_t Hash(const GameObject* object)
{
    const auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object));
    return static_cast<std::size_t>((v * 0x9E3779B97F4A7C15ull) >> 29);
}

// The cell column (or row) of an offset from the grid's origin, clamped to the grid: colliders beyond the
// edge share its border cells, and a query that reaches past the edge visits them.
int Clamped(float offset, float invCell, int count)
{
    const float f = offset * invCell;
    if (!(f > 0.0f))
        return 0;
    if (f >= static_cast<float>(count))
        return count - 1;
    return std::min(static_cast<int>(f), count - 1);
}

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int __attribute__((vector_size(16)));

Float4 Load4(const float* p)
{
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

Float4 Abs4(Float4 v)
{
    return reinterpret_cast<Float4>(reinterpret_cast<Int4>(v) & 0x7fffffff);
}

// One bit per lane that is set.
unsigned Mask4(Int4 v)
{
#if defined(__SSE__)
    return static_cast<unsigned>(__builtin_ia32_movmskps(reinterpret_cast<Float4>(v)));
#else
    return (v[0] != 0 ? 1u : 0u) | (v[1] != 0 ? 2u : 0u) | (v[2] != 0 ? 4u : 0u) | (v[3] != 0 ? 8u : 0u);
#endif
}
} // namespace

// ---------------------------------------------------------------------------------------------------------
// ObjectTable

void ObjectTable::Reset(std::size_t count)
{
    // At most half full.
    std::size_t capacity = 16;
    while (capacity < 2 * count)
        capacity *= 2;
    ++mStamp;
    if (mSlots.size() != capacity || mStamp == 0)
    {
        mSlots.assign(capacity, Slot{});
        mStamp = 1;
    }
    mMask = capacity - 1;
}

std::size_t ObjectTable::Find(const GameObject* object) const
{
    std::size_t i = Hash(object) & mMask;
    while (Used(mSlots[i]) && mSlots[i].mKey != object)
        i = (i + 1) & mMask;
    return i;
}

int ObjectTable::Insert(const GameObject* object)
{
    const std::size_t i = Find(object);
    Slot& slot = mSlots[i];
    if (!Used(slot))
        slot = {object, mStamp, -1};
    return static_cast<int>(i);
}

int ObjectTable::First(const GameObject* object) const
{
    if (mSlots.empty() || object == nullptr)
        return -1;
    const Slot& slot = mSlots[Find(object)];
    return Used(slot) ? slot.mFirst : -1;
}

// ---------------------------------------------------------------------------------------------------------
// ColliderGrid

namespace
{
std::uint64_t Bits(const Vec2& v)
{
    static_assert(sizeof(Vec2) == sizeof(std::uint64_t), "a Vec2 is two floats");
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}
} // namespace

ColliderGrid::Source ColliderGrid::SourceOf(const BoxCollider& collider)
{
    const GameObject* owner = collider.mOwner;
    return {&collider,
            owner,
            owner != nullptr ? Bits(owner->mPosition) : 0,
            owner != nullptr ? std::bit_cast<std::uint32_t>(owner->mRotation) : 0,
            Bits(collider.mOffset),
            Bits(collider.mCollSize),
            collider.mCollisionShape,
            collider.ghost};
}

inline bool ColliderGrid::Unchanged(const BoxCollider& collider, const Source& source)
{
    const GameObject* owner = collider.mOwner;
    if (&collider != source.mCollider || owner != source.mOwner)
        return false;
    std::uint64_t differ = (Bits(collider.mOffset) ^ source.mOffset) |
                           (Bits(collider.mCollSize) ^ source.mSize) |
                           static_cast<std::uint32_t>(collider.mCollisionShape ^ source.mShape) |
                           static_cast<std::uint64_t>(collider.ghost != source.mbGhost);
    if (owner != nullptr)
        differ |= (Bits(owner->mPosition) ^ source.mPosition) |
                  (std::bit_cast<std::uint32_t>(owner->mRotation) ^ source.mRotation);
    return differ == 0;
}

bool ColliderGrid::SameAsBuilt(std::size_t index, const BoxCollider& collider) const
{
    return mbSourcesValid && index < mSources.size() && Unchanged(collider, mSources[index]);
}

void ColliderGrid::Refresh(const std::vector<BoxCollider*>& colliders)
{
    const size_t n = colliders.size();
    bool same = mbSourcesValid && mSources.size() == n;
    for (size_t i = 0; same && i < n; ++i)
    {
        // The colliders and their objects are scattered: ask for them a few steps ahead.
        if (i + 8 < n)
            __builtin_prefetch(colliders[i + 8]);
        if (i + 4 < n && colliders[i + 4]->mOwner != nullptr)
            __builtin_prefetch(&colliders[i + 4]->mOwner->mPosition);
        same = Unchanged(*colliders[i], mSources[i]);
    }
    Refresh(colliders, same);
}

void ColliderGrid::Refresh(const std::vector<BoxCollider*>& colliders, bool same)
{
    const size_t n = colliders.size();
    if (same && mbSourcesValid && mSources.size() == n)
        return;
    Build(colliders, false);
    mSources.resize(n);
    mShapes.resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        mSources[i] = SourceOf(*colliders[i]);
        mShapes[i] = colliders[i]->GetShape();
    }
    mbSourcesValid = true;
}

void ColliderGrid::Build(const std::vector<BoxCollider*>& colliders, bool moving)
{
    mbSourcesValid = false;
    ++mGeneration;
    const size_t n = colliders.size();
    mX.resize(n);
    mY.resize(n);
    mHalfX.resize(n);
    mHalfY.resize(n);
    mRadius.resize(n);
    mCell.resize(n);
    mColumn.resize(n);
    mRow.resize(n);
    mSlot.resize(n);
    mLoose.clear();

    float minX = kInfinity, minY = kInfinity, maxX = -kInfinity, maxY = -kInfinity;
    float extent = 0.0f;
    int filed = 0;
    for (size_t i = 0; i < n; ++i)
    {
        PairSearch::Prefetch(colliders, i + 2);
        Box box;
        if (!BoxOf(*colliders[i], box))
        {
            mCell[i] = kLeftOut;
            continue;
        }
        mX[i] = box.mX;
        mY[i] = box.mY;
        if (!(Finite(box.mX) && Finite(box.mY) && Finite(box.mHalfX) && Finite(box.mHalfY)))
        {
            // Wild numbers: a candidate of every query, which NaN sizes make it.
            mHalfX[i] = mHalfY[i] = mRadius[i] = kNaN;
            mCell[i] = kLoose;
            continue;
        }
        mHalfX[i] = box.mHalfX;
        mHalfY[i] = box.mHalfY;
        mRadius[i] = box.mRadius;
        mCell[i] = 0;
        minX = std::min(minX, box.mX);
        maxX = std::max(maxX, box.mX);
        minY = std::min(minY, box.mY);
        maxY = std::max(maxY, box.mY);
        extent += std::max(box.mHalfX, box.mHalfY);
        ++filed;
    }

    mColumns = mRows = 0;
    mStick = 0.0f;
    float cell = 0.0f;
    if (filed > 0)
    {
        const float width = maxX - minX;
        const float height = maxY - minY;
        // About four colliders wide, and no more than a few cells per collider.
        const float limit = 2.0f * static_cast<float>(filed) + 16.0f;
        cell = std::max({4.0f * extent / static_cast<float>(filed), width / limit, height / limit,
                         std::sqrt(width / limit * height)});
        if (Finite(width) && Finite(height) && Finite(cell) && cell > 0.0f)
        {
            mColumns = static_cast<int>(width / cell) + 1;
            mRows = static_cast<int>(height / cell) + 1;
            mOriginX = minX;
            mOriginY = minY;
            mInvCell = 1.0f / cell;
            mStick = moving ? std::min(0.5f * cell, 0.3f * extent / static_cast<float>(filed)) : 0.0f;
        }
    }

    // Count the colliders of each cell, then lay the cells' stretches out one after the other.
    const size_t cells = static_cast<size_t>(mColumns) * static_cast<size_t>(mRows);
    mCellStart.assign(cells + 1, 0);
    mReachX = mReachY = 0.0f;
    // A collider keeps its slot while its centre stays within most of mStick around its cell; the rest of
    // mStick, by which queries reach further, covers the rounding of these bounds. Border cells hold
    // everything beyond the grid's edge.
    const float stay = 0.9f * mStick;
    const auto bounds = [&](std::vector<float>& lo, std::vector<float>& hi, int count, float origin)
    {
        lo.resize(static_cast<size_t>(count));
        hi.resize(static_cast<size_t>(count));
        for (int k = 0; k < count; ++k)
        {
            lo[static_cast<size_t>(k)] = k == 0 ? -kInfinity : origin + static_cast<float>(k) * cell - stay;
            hi[static_cast<size_t>(k)] =
                k == count - 1 ? kInfinity : origin + static_cast<float>(k + 1) * cell + stay;
        }
    };
    bounds(mColumnLo, mColumnHi, mColumns, mOriginX);
    bounds(mRowLo, mRowHi, mRows, mOriginY);
    for (size_t i = 0; i < n; ++i)
    {
        if (mCell[i] == kLeftOut)
            continue;
        if (mCell[i] == kLoose || mColumns == 0 || std::max(mHalfX[i], mHalfY[i]) > cell)
        {
            mCell[i] = kLoose;
            mLoose.push_back(static_cast<int>(i));
            continue;
        }
        const int column = Clamped(mX[i] - mOriginX, mInvCell, mColumns);
        const int row = Clamped(mY[i] - mOriginY, mInvCell, mRows);
        mColumn[i] = column;
        mRow[i] = row;
        mCell[i] = row * mColumns + column;
        ++mCellStart[static_cast<size_t>(mCell[i]) + 1];
        mReachX = std::max(mReachX, mHalfX[i]);
        mReachY = std::max(mReachY, mHalfY[i]);
    }
    for (size_t c = 0; c < cells; ++c)
        mCellStart[c + 1] += mCellStart[c];
    const size_t slots = cells > 0 ? static_cast<size_t>(mCellStart[cells]) : 0;
    // Queries read four slots at a time, up to three past the last: those match nothing.
    mSlotIndex.assign(slots + 3, 0);
    mSlotX.assign(slots + 3, kInfinity);
    mSlotY.assign(slots + 3, kInfinity);
    mSlotHalfX.assign(slots + 3, 0.0f);
    mSlotHalfY.assign(slots + 3, 0.0f);
    // The starts serve as cursors while filling and are restored after.
    for (size_t i = 0; i < n; ++i)
    {
        if (mCell[i] < 0)
            continue;
        const int slot = mCellStart[static_cast<size_t>(mCell[i])]++;
        mSlot[i] = slot;
        mSlotIndex[static_cast<size_t>(slot)] = static_cast<int>(i);
        mSlotX[static_cast<size_t>(slot)] = mX[i];
        mSlotY[static_cast<size_t>(slot)] = mY[i];
        mSlotHalfX[static_cast<size_t>(slot)] = mHalfX[i];
        mSlotHalfY[static_cast<size_t>(slot)] = mHalfY[i];
    }
    for (size_t c = cells; c > 0; --c)
        mCellStart[c] = mCellStart[c - 1];
    if (cells > 0)
        mCellStart[0] = 0;

    mOwners.Reset(n);
    mNextOfOwner.resize(n);
    mOwnerSlot.resize(n);
    mOwnerOf.resize(n);
    for (size_t i = n; i-- > 0;)
    {
        const GameObject* owner = colliders[i]->mOwner;
        mOwnerOf[i] = owner;
        mNextOfOwner[i] = -1;
        mOwnerSlot[i] = -1;
        if (owner == nullptr)
            continue;
        const int slot = mOwners.Insert(owner);
        mOwnerSlot[i] = slot;
        mNextOfOwner[i] = mOwners.FirstAt(slot);
        mOwners.SetFirstAt(slot, static_cast<int>(i));
    }
}

void ColliderGrid::Loosen(int index)
{
    // An infinitely far slot matches no query of finite numbers; a query of wild ones takes every collider.
    mSlotX[static_cast<size_t>(mSlot[index])] = kInfinity;
    mCell[index] = kLoose;
    mLoose.push_back(index);
}

void ColliderGrid::Move(int index, float x, float y)
{
    mX[index] = x;
    mY[index] = y;
    const int cell = mCell[index];
    if (cell < 0)
    {
        // A loose collider is read where it is; one whose numbers went wild is a candidate of every query.
        if (cell == kLoose && !(Finite(x) && Finite(y)))
            mHalfX[index] = mHalfY[index] = mRadius[index] = kNaN;
        return;
    }
    const size_t column = static_cast<size_t>(mColumn[index]);
    const size_t row = static_cast<size_t>(mRow[index]);
    if (!(x >= mColumnLo[column] && x < mColumnHi[column] && y >= mRowLo[row] && y < mRowHi[row] &&
          Finite(x) && Finite(y)))
    {
        Loosen(index);
        if (!(Finite(x) && Finite(y)))
            mHalfX[index] = mHalfY[index] = mRadius[index] = kNaN;
        return;
    }
    mSlotX[static_cast<size_t>(mSlot[index])] = x;
    mSlotY[static_cast<size_t>(mSlot[index])] = y;
}

int ColliderGrid::Query(float x, float y, float hx, float hy, int after, int self, int* out) const
{
    const int n = static_cast<int>(mX.size());
    int count = 0;
    if (!(Finite(x) && Finite(y) && Finite(hx) && Finite(hy)))
    {
        // Nothing can be ruled out for a box of wild numbers: the plain loop.
        for (int e = after + 1; e < n; ++e)
            if (e != self && mCell[e] != kLeftOut)
                out[count++] = e;
        return count;
    }
    for (int e : mLoose)
        if (e > after && e != self && !(std::fabs(mX[e] - x) > mHalfX[e] + hx) &&
            !(std::fabs(mY[e] - y) > mHalfY[e] + hy))
            out[count++] = e;
    if (mColumns == 0)
        return count;
    // Widened past the rounding of the sums below, so a collider on a cell border is not missed.
    const float reachX = (hx + mReachX) * kPadScale + mStick + 1e-5f * (std::fabs(x) + std::fabs(mOriginX));
    const float reachY = (hy + mReachY) * kPadScale + mStick + 1e-5f * (std::fabs(y) + std::fabs(mOriginY));
    const int c0 = Clamped(x - reachX - mOriginX, mInvCell, mColumns);
    const int c1 = Clamped(x + reachX - mOriginX, mInvCell, mColumns);
    const int r0 = Clamped(y - reachY - mOriginY, mInvCell, mRows);
    const int r1 = Clamped(y + reachY - mOriginY, mInvCell, mRows);
    const float* xs = mSlotX.data();
    const float* ys = mSlotY.data();
    const float* hxs = mSlotHalfX.data();
    const float* hys = mSlotHalfY.data();
    const int* indices = mSlotIndex.data();
    // Four slots at a time. A stretch may run past its row's end into slots a later row would scan:
    // each row starts where the last one stopped, so no slot is scanned twice. A slot outside the range
    // that passes is a true candidate all the same.
    int scanned = 0;
    for (int r = r0; r <= r1; ++r)
    {
        const int end = mCellStart[static_cast<size_t>(r * mColumns + c1 + 1)];
        int slot = std::max(scanned, mCellStart[static_cast<size_t>(r * mColumns + c0)]);
        for (; slot < end; slot += 4)
        {
            const Float4 dx = Abs4(Load4(xs + slot) - x) - Load4(hxs + slot);
            const Float4 dy = Abs4(Load4(ys + slot) - y) - Load4(hys + slot);
            for (unsigned pass = Mask4((dx <= hx) & (dy <= hy)); pass != 0; pass &= pass - 1)
            {
                const int e = indices[slot + std::countr_zero(pass)];
                out[count] = e;
                count += (e > after) & (e != self);
            }
        }
        scanned = std::max(scanned, slot);
    }
    return count;
}

// ---------------------------------------------------------------------------------------------------------
// PairSearch

bool PairSearch::SameSequence(const std::vector<std::vector<IComp*>*>& cells) const
{
    if (!mbSequenceValid || cells.size() != mSequenceSizes.size())
        return false;
    size_t at = 0;
    for (size_t c = 0; c < cells.size(); ++c)
    {
        const std::vector<IComp*>& cell = *cells[c];
        if (cell.size() != mSequenceSizes[c] ||
            (!cell.empty() &&
             std::memcmp(cell.data(), mSequence.data() + at, cell.size() * sizeof(IComp*)) != 0))
            return false;
        at += cell.size();
    }
    return true;
}

void PairSearch::Split(const std::vector<std::vector<IComp*>*>& cells, std::vector<BoxCollider*>& dynamic,
                       std::vector<BoxCollider*>& statics)
{
    const bool listIsBuilt = mbListIsBuilt && &statics == mStaticList;
    mbListIsBuilt = false;
    const ColliderGrid::Source* sources = mStatic.Sources();
    const size_t sourceCount = mStatic.SourceCount();
    BoxCollider** dynamicOut = mSplitDynamic.data();
    BoxCollider** staticOut = mSplitStatic.data();
    size_t dynamicCount = mSequenceDynamic;
    size_t staticCount = mSequenceStatic;
    // The cells hold the colliders of the last split in the same order (most frames): while each keeps its
    // list kind, the lists are the last ones, and only the static colliders need comparing with the build.
    bool kept = SameSequence(cells);
    bool same = mStatic.HasSources() && staticCount == sourceCount;
    for (size_t k = 0; kept && k < dynamicCount; ++k)
        kept = dynamicOut[k]->mListKind != 1;
    for (size_t k = 0; kept && k < staticCount; ++k)
    {
        const BoxCollider* ahead = staticOut[std::min(k + 8, staticCount - 1)];
        __builtin_prefetch(&ahead->mCollSize);
        __builtin_prefetch(&ahead->mListKind);
        if (const GameObject* owner = staticOut[std::min(k + 4, staticCount - 1)]->mOwner)
        {
            __builtin_prefetch(&owner->mPosition);
            __builtin_prefetch(&owner->mRotation);
        }
        const BoxCollider* collider = staticOut[k];
        kept = collider->mListKind == 1;
        same = same && ColliderGrid::Unchanged(*collider, sources[k]);
    }
    if (!kept)
    {
        // The loop writes to buffers with room for every collider, which only grow.
        size_t total = 0;
        for (const std::vector<IComp*>* cell : cells)
            total += cell->size();
        if (mSplitDynamic.size() < total)
        {
            mSplitDynamic.resize(total);
            mSplitStatic.resize(total);
        }
        dynamicOut = mSplitDynamic.data();
        staticOut = mSplitStatic.data();
        dynamicCount = 0;
        staticCount = 0;
        // Compared with the last build while at hand; once one differs the rest need no comparing.
        same = mStatic.HasSources();
        mSequence.clear();
        mSequenceSizes.clear();
        for (const std::vector<IComp*>* cell : cells)
        {
            IComp* const* components = cell->data();
            const size_t count = cell->size();
            mSequence.insert(mSequence.end(), components, components + count);
            mSequenceSizes.push_back(count);
            for (size_t k = 0; k < count; ++k)
            {
                // The colliders and their objects are scattered: ask for them a few steps ahead. The owner,
                // size, offset, shape and list kind span two lines.
                const auto* ahead = static_cast<const BoxCollider*>(components[std::min(k + 8, count - 1)]);
                __builtin_prefetch(&ahead->mCollSize);
                __builtin_prefetch(&ahead->mListKind);
                if (const GameObject* owner = components[std::min(k + 4, count - 1)]->mOwner)
                {
                    __builtin_prefetch(&owner->mPosition);
                    __builtin_prefetch(&owner->mRotation);
                }
                auto* collider = static_cast<BoxCollider*>(components[k]);
                if (collider->mListKind == 1)
                {
                    same = same && staticCount < sourceCount &&
                           ColliderGrid::Unchanged(*collider, sources[staticCount]);
                    staticOut[staticCount++] = collider;
                }
                else
                    dynamicOut[dynamicCount++] = collider;
            }
        }
        mSequenceDynamic = dynamicCount;
        mSequenceStatic = staticCount;
        mbSequenceValid = true;
    }
    mbStaticsUnchanged = same && staticCount == sourceCount;
    dynamic.assign(dynamicOut, dynamicOut + dynamicCount);
    // A static list that still holds what the last build was made of stays as it is.
    if (!(mbStaticsUnchanged && listIsBuilt && statics.size() == staticCount))
        statics.assign(staticOut, staticOut + staticCount);
}

void PairSearch::Begin(const std::vector<BoxCollider*>& dynamic, const std::vector<BoxCollider*>& statics,
                       bool split)
{
    mDynamicList = &dynamic;
    mStaticList = &statics;
    mDynamic.Build(dynamic, true);
    if (split)
        mStatic.Refresh(statics, mbStaticsUnchanged);
    else
        mStatic.Refresh(statics);
    mbListIsBuilt = true;

    // A static collider whose object the pass can move (it owns a dynamic collider or its body) changes
    // under the search.
    if (mbMovableStatic.size() != statics.size())
        mbMovableStatic.assign(statics.size(), 0);
    for (int s : mMovableStatics)
        if (static_cast<size_t>(s) < mbMovableStatic.size())
            mbMovableStatic[static_cast<size_t>(s)] = 0;
    mMovableStatics.clear();
    // Whether the object owns a static collider, marking those it owns.
    const auto markOwned = [&](const GameObject* object)
    {
        bool owns = false;
        for (int s = mStatic.FirstOf(object); s >= 0; s = mStatic.NextOf(s))
        {
            owns = true;
            if (!mbMovableStatic[static_cast<size_t>(s)])
            {
                mbMovableStatic[static_cast<size_t>(s)] = 1;
                mMovableStatics.push_back(s);
            }
        }
        return owns;
    };
    mOwnsNone.resize(dynamic.size());
    for (size_t k = 0; k < dynamic.size() && !statics.empty(); ++k)
    {
        const BoxCollider* collider = dynamic[k];
        const GameObject* owner = collider->mOwner;
        const GameObject* bodyOwner =
            collider->mRigidBody != nullptr ? collider->mRigidBody->mOwner : nullptr;
        // Objects found to own no static collider of this build need no second look.
        OwnsNone& known = mOwnsNone[k];
        if (known.mGeneration == mStatic.Generation() && known.mOwner == owner &&
            known.mBodyOwner == bodyOwner)
            continue;
        bool owns = false;
        if (owner != nullptr)
            owns = markOwned(owner);
        if (bodyOwner != owner && bodyOwner != nullptr)
            owns = markOwned(bodyOwner) || owns;
        known = {owner, bodyOwner, owns ? 0u : mStatic.Generation()};
    }
    std::sort(mMovableStatics.begin(), mMovableStatics.end());
    mBuffer.resize(std::max(mDynamic.QueryCapacity(), mStatic.QueryCapacity() + mMovableStatics.size()));
    mKept.resize(dynamic.size());
    mKeptBefore.swap(mKeptNow);
    mKeptNow.clear();
}

void PairSearch::Prefetch(const std::vector<BoxCollider*>& colliders, std::size_t index)
{
    if (index + 2 < colliders.size())
    {
        const BoxCollider* ahead = colliders[index + 2];
        __builtin_prefetch(&ahead->mCollSize);
        __builtin_prefetch(&ahead->mListKind);
    }
    if (index < colliders.size())
    {
        const BoxCollider* next = colliders[index];
        if (next->mOwner != nullptr)
        {
            __builtin_prefetch(&next->mOwner->mPosition);
            __builtin_prefetch(&next->mOwner->mRotation);
        }
        if (next->mRigidBody != nullptr)
            __builtin_prefetch(&next->mRigidBody->mVelocity);
    }
}

PairSearch::Origin PairSearch::OriginOf(int index, float share) const
{
    return {mDynamic.X(index), mDynamic.Y(index), share * (mDynamic.HalfX(index) + mDynamic.HalfY(index))};
}

PairSearch::Candidates PairSearch::DynamicCandidates(int index, int after)
{
    // Separations move a collider by a fraction of its size; a small slack keeps the search tight.
    const Origin origin = OriginOf(index, 0.1f);
    int* out = mBuffer.data();
    const int count = mDynamic.Query(origin.mX, origin.mY, mDynamic.HalfX(index) + origin.mSlack,
                                     mDynamic.HalfY(index) + origin.mSlack, after, index, out);
    InsertionSort(out, count);
    return {origin, out, count};
}

PairSearch::Candidates PairSearch::StaticCandidates(int index, int after)
{
    // Kept by list index: whichever collider sits there now, when its box lies within the box searched then
    // and the static colliders are those of then, the candidates are the same.
    Kept& kept = mKept[static_cast<size_t>(index)];
    if (after < 0 && kept.mGeneration == mStatic.Generation() && mDynamic.HalfX(index) <= kept.mHalfX &&
        mDynamic.HalfY(index) <= kept.mHalfY && !Strayed(index, kept.mOrigin))
    {
        const int begin = static_cast<int>(mKeptNow.size());
        // A few indices: copied one by one, cheaper than a library copy's set-up.
        const int* from = mKeptBefore.data() + kept.mBegin;
        for (int k = 0; k < kept.mCount; ++k)
            mKeptNow.push_back(from[k]);
        kept.mBegin = begin;
        if (mMovableStatics.empty())
            return {kept.mOrigin, mKeptNow.data() + begin, kept.mCount};
        return WithMovableStatics(kept.mOrigin, mKeptNow.data() + begin, kept.mCount, after);
    }
    // A quarter of the size: push-outs move a collider by much less in a pass, and the candidates serve the
    // following frames as long as it stays within that.
    const Origin origin = OriginOf(index, 0.25f);
    int* out = mBuffer.data();
    const int count = mStatic.Query(origin.mX, origin.mY, mDynamic.HalfX(index) + origin.mSlack,
                                    mDynamic.HalfY(index) + origin.mSlack, after, -1, out);
    InsertionSort(out, count);
    if (after < 0)
    {
        kept = {mStatic.Generation(),
                origin,
                mDynamic.HalfX(index),
                mDynamic.HalfY(index),
                static_cast<int>(mKeptNow.size()),
                count};
        mKeptNow.insert(mKeptNow.end(), out, out + count);
    }
    return WithMovableStatics(origin, out, count, after);
}

PairSearch::Candidates PairSearch::WithMovableStatics(const Origin& origin, int* found, int count, int after)
{
    if (mMovableStatics.empty())
        return {origin, found, count};
    int* out = mBuffer.data();
    if (found != out)
        std::copy(found, found + count, out);
    for (int s : mMovableStatics)
        if (s > after)
            out[count++] = s;
    std::sort(out, out + count);
    count = static_cast<int>(std::unique(out, out + count) - out);
    return {origin, out, count};
}

bool PairSearch::Strayed(int index, const Origin& origin) const
{
    // NaN strays too: a box of wild numbers is searched against everything.
    return !(std::abs(mDynamic.X(index) - origin.mX) <= origin.mSlack &&
             std::abs(mDynamic.Y(index) - origin.mY) <= origin.mSlack);
}

bool PairSearch::MovableStaticGhost(int index) const
{
    return (*mStaticList)[static_cast<size_t>(index)]->ghost;
}

ColliderShape PairSearch::MovableStaticShape(int index) const
{
    return (*mStaticList)[static_cast<size_t>(index)]->GetShape();
}

bool PairSearch::Moved(const GameObject* object, int first, int second)
{
    if (object == nullptr)
        return false;
    bool others = false;
    for (int k = mDynamic.FirstOf(object, first); k >= 0; k = mDynamic.NextOf(k))
    {
        // As BoxCollider::GetCentre computes it, for a collider that has this owner.
        const Vec2 centre = object->mPosition + (*mDynamicList)[static_cast<size_t>(k)]->mOffset;
        mDynamic.Move(k, centre.x, centre.y);
        others |= k != first && k != second;
    }
    return others;
}
