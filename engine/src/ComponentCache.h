#pragma once

#include "GameObject.h"
#include "IComp.h"

#include <cstddef>
#include <typeinfo>

// The answer of GameObject::GetComponent<T> for a lookup made every frame, kept while the owner's component
// list holds the same components of the same classes, so the frame pays a few loads instead of a failed
// dynamic_cast per component. The list is compared pointer by pointer and class by class: a component
// removed, added, reordered, or deleted and replaced by another at the same address all make it look
// again, so the answer is always the one GetComponent would give. A copy starts empty.
template <typename T> class ComponentCache
{
public:
    ComponentCache() = default;
    ComponentCache(const ComponentCache&) {}
    ComponentCache& operator=(const ComponentCache&)
    {
        mOwner = nullptr;
        return *this;
    }

    T* Get(const GameObject* owner) const
    {
        if (owner == nullptr)
            return nullptr;
        const std::vector<IComp*>& list = owner->mComponents;
        if (owner == mOwner && list.size() == mCount && Same(list))
            return mFound;
        mFound = owner->GetComponent<T>();
        mOwner = nullptr;
        if (list.size() > kMax)
            return mFound;
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            mSeen[i] = list[i];
            mClasses[i] = list[i] != nullptr ? &typeid(*list[i]) : nullptr;
        }
        mCount = list.size();
        mOwner = owner;
        return mFound;
    }

private:
    static constexpr std::size_t kMax = 16;

    bool Same(const std::vector<IComp*>& list) const
    {
        for (std::size_t i = 0; i < mCount; ++i)
        {
            IComp* c = list[i];
            if (c != mSeen[i] || (c != nullptr ? &typeid(*c) : nullptr) != mClasses[i])
                return false;
        }
        return true;
    }

    mutable const GameObject* mOwner = nullptr;
    mutable T* mFound = nullptr;
    mutable std::size_t mCount = 0;
    mutable IComp* mSeen[kMax] = {};
    mutable const std::type_info* mClasses[kMax] = {};
};
