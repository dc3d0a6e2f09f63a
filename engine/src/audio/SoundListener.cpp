#include "audio/SoundListener.h"

#include "audio/AudioManager.h"
#include "serializer/JsonRead.h"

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
    if (AudioManager* manager = AudioManager::Existing())
        manager->mListeners.remove(this);
}

IComp* SoundListener::Clone()
{
    return new SoundListener(*this);
}

void SoundListener::FromJson(const nlohmann::json& record)
{
    maxVolLimit = ReadFloat(record, "maxVolLimit");
    minVolLimit = ReadFloat(record, "minVolLimit");
    rate = ReadFloat(record, "rate");
}

void SoundListener::ToJson(nlohmann::json& record)
{
    WriteTypeTag(record);
    record["maxVolLimit"] = maxVolLimit;
    record["minVolLimit"] = minVolLimit;
    record["rate"] = rate;
}

void SoundListener::CopyFrom(IComp* other)
{
    auto* source = dynamic_cast<SoundListener*>(other);
    if (source == nullptr)
        return;
    maxVolLimit = source->maxVolLimit;
    minVolLimit = source->minVolLimit;
    rate = source->rate;
}

bool SoundListener::Edit()
{
    const HeaderState header = BeginEditHeader("SoundListener");
    if (header != HeaderState::Open)
        return header == HeaderState::Removed;

    bool changed = false;
    if (ImGui::DragFloat(" Min Limit", &minVolLimit, 1.0f, 0.0f, 0.0f, "%.3f"))
    {
        if (maxVolLimit <= minVolLimit)
            minVolLimit = maxVolLimit - 0.01f;
        changed = true;
    }
    if (ImGui::DragFloat(" Max Limit", &maxVolLimit, 1.0f, 0.0f, 0.0f, "%.3f"))
    {
        if (maxVolLimit <= minVolLimit)
            maxVolLimit = minVolLimit + 0.01f;
        changed = true;
    }
    // An edited listener always falls linearly from the inner limit to the outer one.
    rate = maxVolLimit - minVolLimit;

    EndEditHeader();
    return changed;
}
