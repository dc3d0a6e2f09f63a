#pragma once

#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Atlas.h"
#include "platform/skeleton/SkeletonData.h"
#include "resourcemanager/TResource.h"
#include "resourcemanager/Texture.h"

#include <cstdint>
#include <memory>

// The payload of a skeleton folder: atlas, skeleton data and the animation-state data over it. Members are
// declared in dependency order so they are destroyed state data first, atlas last.
struct SpineData
{
    SpineData() : mSerial(NextSerial()) {}
    SpineData(const SpineData&) = delete;
    SpineData& operator=(const SpineData&) = delete;

    std::unique_ptr<skel::Atlas> atlas;
    std::unique_ptr<skel::SkeletonData> skelData;
    std::unique_ptr<skel::AnimationStateData> stateData;
    // The texture of the atlas page loaded last.
    TResource<Texture>* pageTexture = nullptr;

    // Unique per record for the whole run: a component compares it with the record it built from, so a
    // reload is noticed even when the new record lands at the old address.
    const std::uint64_t mSerial;

private:
    static std::uint64_t NextSerial()
    {
        static std::uint64_t next = 0;
        return ++next;
    }
};
