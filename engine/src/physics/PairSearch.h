#pragma once

// The pair search of the collision pass: which colliders of a space's lists may touch a given one, so that
// the exact tests run only on those while the pass still visits them in list order. Each collider is kept
// as a box and a circle around its centre, both padded for rounding, so the search never drops a pair that
// an exact test accepts; the boxes of dynamic colliders follow their owners as the pass moves them. The
// buffers live from frame to frame, so a pass allocates nothing once warm.

#include "physics/CollisionShape.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

class BoxCollider;
class GameObject;
class IComp;

// Open addressing from an object to the first of a list's colliders it owns. Emptied by a new stamp rather
// than by clearing, so a frame's reset costs nothing.
class ObjectTable
{
public:
    void Reset(std::size_t count);
    // The object's slot, created with first index -1.
    int Insert(const GameObject* object);
    int FirstAt(int slot) const { return mSlots[static_cast<std::size_t>(slot)].mFirst; }
    void SetFirstAt(int slot, int first) { mSlots[static_cast<std::size_t>(slot)].mFirst = first; }
    // The first index filed under the object, or -1.
    int First(const GameObject* object) const;

private:
    struct Slot
    {
        const GameObject* mKey = nullptr;
        unsigned mStamp = 0;
        int mFirst = -1;
    };
    std::size_t Find(const GameObject* object) const;
    bool Used(const Slot& slot) const { return slot.mStamp == mStamp; }

    std::vector<Slot> mSlots;
    std::size_t mMask = 0;
    unsigned mStamp = 0;
};

// The boxes of one list, filed by centre in a uniform grid about four colliders wide, the cells' boxes side
// by side in cell order so a query scans one stretch of memory per row. A collider too large for the grid,
// whose numbers are not finite, or that has moved to another cell since the build, sits in a short list
// that every query scans; one whose shape the pass never tests (a code outside 1..4) is left out.
class ColliderGrid
{
public:
    // A grid of colliders that move (Move) lets them wander a little from their cells before they go to
    // the loose list, and its queries reach that much further.
    void Build(const std::vector<BoxCollider*>& colliders, bool moving);
    // For colliders that do not move. Builds only when a collider, or what its box is made of, differs from
    // the last build (static colliders seldom change from frame to frame), and then also keeps each
    // collider's shape for the tests.
    void Refresh(const std::vector<BoxCollider*>& colliders);
    // The same, the caller having compared the colliders already; same: none differs from the last build.
    void Refresh(const std::vector<BoxCollider*>& colliders, bool same);
    // Counts the builds, so that what was found in one build can be told from what another would find.
    unsigned Generation() const { return mGeneration; }
    // Whether the collider at index is the one of the last build, unchanged.
    bool SameAsBuilt(std::size_t index, const BoxCollider& collider) const;

    // What a collider's box is made of, as read at the last build, bit for bit: a NaN that stays a NaN
    // needs no rebuild, and a changed sign of zero does.
    struct Source
    {
        const BoxCollider* mCollider;
        const GameObject* mOwner;
        std::uint64_t mPosition;
        std::uint32_t mRotation;
        std::uint64_t mOffset, mSize;
        int mShape;
        bool mbGhost;
    };
    static bool Unchanged(const BoxCollider& collider, const Source& source);
    bool HasSources() const { return mbSourcesValid; }
    const Source* Sources() const { return mSources.data(); }
    std::size_t SourceCount() const { return mbSourcesValid ? mSources.size() : 0; }
    // The collider's centre changed: its box follows.
    void Move(int index, float x, float y);
    // Writes the indices above after, other than self, whose boxes may overlap the box (x, y, hx, hy) of
    // half sizes hx and hy, in no particular order, to out, which holds QueryCapacity() values; returns
    // how many.
    int Query(float x, float y, float hx, float hy, int after, int self, int* out) const;
    std::size_t QueryCapacity() const { return 2 * mX.size() + 4; }

    // Whether the entry may touch a collider of the box (x, y, hx, hy) and circumscribed radius r. NaN in
    // either keeps them a candidate pair.
    bool MayTouch(int index, float x, float y, float hx, float hy, float r) const
    {
        const float dx = mX[index] - x;
        const float dy = mY[index] - y;
        const float reach = mRadius[index] + r;
        return (static_cast<int>(!(std::fabs(dx) > mHalfX[index] + hx)) &
                static_cast<int>(!(std::fabs(dy) > mHalfY[index] + hy)) &
                static_cast<int>(!(dx * dx + dy * dy > reach * reach))) != 0;
    }

    float X(int index) const { return mX[index]; }
    float Y(int index) const { return mY[index]; }
    float HalfX(int index) const { return mHalfX[index]; }
    float HalfY(int index) const { return mHalfY[index]; }
    float Radius(int index) const { return mRadius[index]; }
    // The shape and the ghost flag as of the last Refresh that built.
    const ColliderShape& Shape(int index) const { return mShapes[static_cast<std::size_t>(index)]; }
    bool Ghost(int index) const { return mSources[static_cast<std::size_t>(index)].mbGhost; }
    // The colliders of an object, first then next, -1 ending; hint is a collider that is likely the
    // object's, which saves the look-up when it is.
    int FirstOf(const GameObject* object) const { return mOwners.First(object); }
    int FirstOf(const GameObject* object, int hint) const
    {
        return mOwnerOf[static_cast<std::size_t>(hint)] == object
                   ? mOwners.FirstAt(mOwnerSlot[static_cast<std::size_t>(hint)])
                   : mOwners.First(object);
    }
    int NextOf(int index) const { return mNextOfOwner[static_cast<std::size_t>(index)]; }

private:
    static constexpr int kLeftOut = -1;
    static constexpr int kLoose = -2;

    // Takes a collider out of its cell's stretch into the loose list.
    void Loosen(int index);

    static Source SourceOf(const BoxCollider& collider);

    std::vector<Source> mSources;
    bool mbSourcesValid = false;
    unsigned mGeneration = 0;
    std::vector<ColliderShape> mShapes;
    // Per collider, in list order.
    std::vector<float> mX, mY, mHalfX, mHalfY, mRadius;
    // Per collider: its cell, or kLeftOut, or kLoose; the cell's column and row; its slot in the cells'
    // stretches.
    std::vector<int> mCell, mColumn, mRow, mSlot;
    // Per column and per row, where a centre may go while its collider keeps its slot there.
    std::vector<float> mColumnLo, mColumnHi, mRowLo, mRowHi;
    // Per cell, where its stretch of slots begins; one more at the end.
    std::vector<int> mCellStart;
    // Per slot, in cell order: the collider and a copy of its box.
    std::vector<int> mSlotIndex;
    std::vector<float> mSlotX, mSlotY, mSlotHalfX, mSlotHalfY;
    std::vector<int> mLoose;
    ObjectTable mOwners;
    std::vector<int> mNextOfOwner, mOwnerSlot;
    std::vector<const GameObject*> mOwnerOf;
    float mOriginX = 0.0f, mOriginY = 0.0f, mInvCell = 1.0f;
    int mColumns = 0, mRows = 0;
    // The largest half sizes among the colliders in cells: how far a query reaches into neighbour cells.
    float mReachX = 0.0f, mReachY = 0.0f;
    // How far a collider's centre may leave its cell before it is moved to the loose list; queries reach
    // that much further.
    float mStick = 0.0f;
};

// The search over a space's dynamic and static lists for one pass. A collider's candidates are searched
// with its box grown by a slack, so the pass may keep using them while the collider moves no further than
// that from where they were searched; each candidate is compared again before its exact test.
class PairSearch
{
public:
    struct Origin
    {
        float mX = 0.0f, mY = 0.0f, mSlack = 0.0f;
    };
    // Ascending indices, valid until the next search.
    struct Candidates
    {
        Origin mOrigin;
        const int* mIndices = nullptr;
        int mCount = 0;
    };

    // Fills the static list (list kind 1) and the dynamic one with the colliders of the cell vectors, in
    // order, comparing each static collider with the last build while it is at hand. A static list that
    // the last Begin took, untouched since, and that is what the cells hold now, is left as it is.
    void Split(const std::vector<std::vector<IComp*>*>& cells, std::vector<BoxCollider*>& dynamic,
               std::vector<BoxCollider*>& statics);
    // For the lists of the last Split, or for any lists when split is false.
    void Begin(const std::vector<BoxCollider*>& dynamic, const std::vector<BoxCollider*>& statics,
               bool split = false);
    // Asks for what the pass reads of the collider at index, and of the one two further on: their objects
    // are scattered in memory. Nothing past the end.
    static void Prefetch(const std::vector<BoxCollider*>& colliders, std::size_t index);
    // The dynamic colliders above after, other than index, that the dynamic collider index may touch
    // while it stays within the origin's slack.
    Candidates DynamicCandidates(int index, int after);
    // The same among the static colliders. The first search of a frame (after -1) may reuse the last
    // frame's, when the static colliders and the collider's box are what they were and it is still within
    // the slack.
    Candidates StaticCandidates(int index, int after);
    // The dynamic collider moved further than the slack since its candidates were searched.
    bool Strayed(int index, const Origin& origin) const;
    // Whether the dynamic collider may touch another dynamic or a static one where they are now.
    bool MayTouchDynamic(int index, int other) const
    {
        return mDynamic.MayTouch(other, mDynamic.X(index), mDynamic.Y(index), mDynamic.HalfX(index),
                                 mDynamic.HalfY(index), mDynamic.Radius(index));
    }
    bool MayTouchStatic(int index, int other) const
    {
        return mbMovableStatic[static_cast<std::size_t>(other)] != 0 ||
               mStatic.MayTouch(other, mDynamic.X(index), mDynamic.Y(index), mDynamic.HalfX(index),
                                mDynamic.HalfY(index), mDynamic.Radius(index));
    }
    // The static collider's shape for the tests and its ghost flag: kept from the search's build unless the
    // pass may move it.
    ColliderShape StaticShape(int index) const
    {
        return mbMovableStatic[static_cast<std::size_t>(index)] ? MovableStaticShape(index)
                                                                : mStatic.Shape(index);
    }
    bool StaticGhost(int index) const
    {
        return mbMovableStatic[static_cast<std::size_t>(index)] ? MovableStaticGhost(index)
                                                                : mStatic.Ghost(index);
    }
    // The object moved: the boxes of its dynamic colliders follow it. True when it owns one other than
    // the dynamic colliders first and second. The object is most often first's owner.
    bool Moved(const GameObject* object, int first, int second);

private:
    ColliderShape MovableStaticShape(int index) const;
    bool MovableStaticGhost(int index) const;
    // Where the collider is, and a slack of share times its size.
    Origin OriginOf(int index, float share) const;
    // Adds the movable static colliders above after to found candidates, in order.
    Candidates WithMovableStatics(const Origin& origin, int* found, int count, int after);

    const std::vector<BoxCollider*>* mDynamicList = nullptr;
    const std::vector<BoxCollider*>* mStaticList = nullptr;
    ColliderGrid mDynamic;
    ColliderGrid mStatic;
    // Static colliders of objects the pass may move, ascending: candidates of every query, read afresh.
    std::vector<int> mMovableStatics;
    std::vector<unsigned char> mbMovableStatic;
    // Per dynamic collider, by list index: its object and its body's, as last found to own no static
    // collider of the static build of that generation (0: not known).
    struct OwnsNone
    {
        const GameObject* mOwner = nullptr;
        const GameObject* mBodyOwner = nullptr;
        unsigned mGeneration = 0;
    };
    std::vector<OwnsNone> mOwnsNone;
    std::vector<int> mBuffer;
    // Whether the cell vectors hold what they held at the last split that read them, in order.
    bool SameSequence(const std::vector<std::vector<IComp*>*>& cells) const;

    // Split's output before the lists take it, kept for the next split: the first mSequenceDynamic and
    // mSequenceStatic entries are the lists of the cells' colliders mSequence, cell by cell as sized.
    std::vector<BoxCollider*> mSplitDynamic, mSplitStatic;
    std::vector<IComp*> mSequence;
    std::vector<std::size_t> mSequenceSizes;
    std::size_t mSequenceDynamic = 0, mSequenceStatic = 0;
    bool mbSequenceValid = false;
    bool mbStaticsUnchanged = false;
    // The static list of the last Begin holds the colliders of the static grid's build, in order.
    bool mbListIsBuilt = false;

    // Per dynamic collider, by list index: its static candidates of the last search from the start of its
    // list, kept across frames.
    struct Kept
    {
        unsigned mGeneration = 0;
        Origin mOrigin;
        float mHalfX = 0.0f, mHalfY = 0.0f;
        int mBegin = 0, mCount = 0;
    };
    std::vector<Kept> mKept;
    // The candidates kept: the last frame's and this frame's.
    std::vector<int> mKeptBefore, mKeptNow;
};
