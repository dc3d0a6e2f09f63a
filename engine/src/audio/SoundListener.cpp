/*
 * Enters each default-constructed listener in the audio manager's list and takes it out again on
 * destruction, and supplies the inspector with editors that hold the inner limit below the outer
 * one. The rate has its own editor, which derives the slope from the two limits.
 */
#include "audio/SoundListener.h"

#include "GameObject.h"
#include "audio/AudioManager.h"
#include "graphics/RenderManager.h"
#include "serializer/FieldTable.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

SoundListener::SoundListener()
{
    (*AudioManager::GetInstance())->mListeners.push_back(this);
}

SoundListener::SoundListener(const SoundListener& other)
    : TComp<SoundListener, IComp>(), maxVolLimit(other.maxVolLimit), minVolLimit(other.minVolLimit),
      rate(other.rate)
{
}

SoundListener::~SoundListener()
{
    // The manager can already be gone at this point. A clone was never listed, so for it the
    // removal finds nothing.
    if (AudioManager* manager = AudioManager::Existing())
        manager->mListeners.remove(this);
}

IComp* SoundListener::Clone()
{
    return new SoundListener(*this);
}

void SoundListener::DebugDraw()
{
    if (mOwner == nullptr)
        return;
    RenderManager& render = **RenderManager::GetInstance();
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    // The limits are radii and DrawCircle takes a diameter: the default inner limit of 100 gives a
    // circle 200 across.
    render.DrawCircle(mOwner->mPosition, 2.0f * minVolLimit, 100, white, 1.0f);
    render.DrawCircle(mOwner->mPosition, 2.0f * maxVolLimit, 100, white, 1.0f);
}

namespace
{
bool EditInnerLimit(SoundListener& listener)
{
    if (!ImGui::DragFloat(" Min Limit", &listener.minVolLimit, 1.0f, 0.0f, 0.0f, "%.3f"))
        return false;
    // A minimum dragged to 620 under a maximum of 500 becomes 499.99. Equal limits would make the
    // rate zero, and the fall-off divides by it.
    if (listener.maxVolLimit <= listener.minVolLimit)
        listener.minVolLimit = listener.maxVolLimit - 0.01f;
    return true;
}

bool EditOuterLimit(SoundListener& listener)
{
    if (!ImGui::DragFloat(" Max Limit", &listener.maxVolLimit, 1.0f, 0.0f, 0.0f, "%.3f"))
        return false;
    // The dragged value gives way here too, and the other limit stays put.
    if (listener.maxVolLimit <= listener.minVolLimit)
        listener.maxVolLimit = listener.minVolLimit + 0.01f;
    return true;
}

// An edited listener always falls linearly from the inner limit to the outer one; the rate has no row.
bool FollowLimits(SoundListener& listener)
{
    listener.rate = listener.maxVolLimit - listener.minVolLimit;
    return false;
}
} // namespace

const IFieldTable* SoundListener::GetFieldTable() const
{
    using F = Field<SoundListener>;
    static const FieldTable<SoundListener> table{
        F("minVolLimit", &SoundListener::minVolLimit).EditWith(&EditInnerLimit),
        F("maxVolLimit", &SoundListener::maxVolLimit).EditWith(&EditOuterLimit),
        F("rate", &SoundListener::rate).EditWith(&FollowLimits),
    };
    return &table;
}
