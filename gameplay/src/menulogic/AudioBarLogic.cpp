#include "menulogic/AudioBarLogic.h"

#include "GameObject.h"
#include "menulogic/MenuCursorLogic.h"
#include "menulogic/MenuManager.h"
#include "menulogic/MenuObjects.h"
#include "serializer/JsonRead.h"

#include <algorithm>
#include <imgui.h>
#include <nlohmann/json.hpp>

namespace
{
std::string ReadName(const nlohmann::json& record, const char* key)
{
    std::string name = Member(record, key).get<std::string>();
    return name.empty() ? std::string("None") : name;
}
} // namespace

AudioBarLogic::~AudioBarLogic()
{
    if (MenuManager* menus = *MenuManager::GetInstance())
        menus->RemoveAudioBar(this);
}

void AudioBarLogic::Initialize()
{
    UpdateKnob();
    (*MenuManager::GetInstance())->AddAudioBar(this);
}

void AudioBarLogic::Shutdown()
{
    if (MenuManager* menus = *MenuManager::GetInstance())
        menus->RemoveAudioBar(this);
}

void AudioBarLogic::OnSelect()
{
    GameObject* cursorObject = MenuObjects::Find("Cursor");
    MenuCursorLogic* cursor =
        cursorObject != nullptr ? cursorObject->GetComponent<MenuCursorLogic>() : nullptr;
    if (cursor != nullptr)
        cursor->EnterKnobMode(this);
}

void AudioBarLogic::LinkUpDown()
{
    mUpBox = FindBox(mUp, "mUp != nullptr");
    mDownBox = FindBox(mDown, "mDown != nullptr");
}

float AudioBarLogic::VolumeAt(float x) const
{
    const double span = 2.0 * 0.9 * mRange;
    if (span <= 0.0)
        return 0.0f;
    const double volume = (0.95 * mRange + x - mXOffset) / span;
    return static_cast<float>(std::clamp(volume, 0.0, 1.0));
}

float AudioBarLogic::PositionOf(float volume) const
{
    const double v = std::clamp(static_cast<double>(volume), 0.0, 1.0);
    return static_cast<float>(2.0 * 0.9 * mRange * v - 0.95 * mRange + mXOffset);
}

void AudioBarLogic::UpdateKnob()
{
    if (mOwner == nullptr)
        return;
    const float v = (*MenuManager::GetInstance())->ChannelVolume(mMusicType);
    MenuObjects::MoveTo(mOwner, Vec2(PositionOf(v), mOwner->mPosition.y));
}

void AudioBarLogic::FromJson(const nlohmann::json& record)
{
    mMusicType = ReadInt(record, "mMusicType");
    mRange = ReadFloat(record, "mRange");
    mXOffset = ReadFloat(record, "mXOffset");
    mDown = ReadName(record, "mDown");
    mUp = ReadName(record, "mUp");
}

void AudioBarLogic::ToJson(nlohmann::json& record)
{
    WriteTypeTag(record);
    record["mMusicType"] = mMusicType;
    record["mRange"] = mRange;
    record["mXOffset"] = mXOffset;
    record["mDown"] = mDown;
    record["mUp"] = mUp;
}

void AudioBarLogic::CopyFrom(IComp* other)
{
    auto* source = dynamic_cast<AudioBarLogic*>(other);
    if (source == nullptr)
        return;
    mMusicType = source->mMusicType;
    mRange = source->mRange;
    mXOffset = source->mXOffset;
    mUp = source->mUp;
    mDown = source->mDown;
}

bool AudioBarLogic::Equals(IComp* other)
{
    auto* o = dynamic_cast<AudioBarLogic*>(other);
    return o != nullptr && o->mMusicType == mMusicType && o->mRange == mRange && o->mXOffset == mXOffset &&
           o->mUp == mUp && o->mDown == mDown;
}

bool AudioBarLogic::Edit()
{
    const HeaderState header = BeginEditHeader("AudioBar");
    if (header != HeaderState::Open)
        return header == HeaderState::Removed;
    bool changed = ImGui::DragFloat("X value in 50%", &mXOffset, 1.0f, 0.0f, 0.0f, "%.3f");
    changed |= ImGui::DragFloat("Range", &mRange, 1.0f, 0.0f, 0.0f, "%.3f");
    changed |= ImGui::Combo("Music Type", &mMusicType, "Global\0Background\0SFX\0");
    changed |= EditNeighbourFields(false);
    EndEditHeader();
    return changed;
}
