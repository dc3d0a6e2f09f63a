#pragma once

#include "resourcemanager/IResource.h"

// A handle to one payload (Texture, SpineData, Font, Sound); null until loaded. Components keep handles,
// since a reload or a background upload replaces the payload behind them.
template <typename T> class TResource : public IResource
{
public:
    explicit TResource(const std::string& name, T* payload = nullptr) : IResource(name), mPayload(payload) {}
    ~TResource() override
    {
        ReleaseIfRegistered();
        // What is left belongs to a handle that was never registered (the importer cleared a registered one).
        delete mPayload;
        mPayload = nullptr;
    }
    TResource(const TResource&) = delete;
    TResource& operator=(const TResource&) = delete;

    T* Get() const { return mPayload; }

    T* mPayload = nullptr;
};
