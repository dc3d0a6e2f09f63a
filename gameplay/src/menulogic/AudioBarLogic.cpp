/*
 * Ties the x position of a knob to the volume of one channel. VolumeAt and PositionOf convert
 * between the two, and UpdateKnob places the knob from the volume the MenuManager holds. The
 * manager keeps a pointer to the bar from Initialize on, so the bar is taken out again at shutdown
 * and destruction.
 */
#include "menulogic/AudioBarLogic.h"

#include "GameObject.h"
#include "menulogic/MenuCursorLogic.h"
#include "menulogic/MenuFields.h"
#include "menulogic/MenuManager.h"
#include "menulogic/MenuObjects.h"
#include "serializer/FieldTable.h"

#include <algorithm>
#include <imgui.h>
#include <nlohmann/json.hpp>

AudioBarLogic::~AudioBarLogic()
{
    // Covers a bar destroyed without Shutdown, which would leave the manager a dangling pointer.
    // The manager itself may be gone by then.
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
    // A range of zero or less has no slide to measure and would divide by zero.
    if (span <= 0.0)
        return 0.0f;
    // With mRange 100 and mXOffset 0 the span is 180: x = -95 gives 0, x = 85 gives 1, and the
    // last stretch up to HighEnd at 95 is clamped to 1.
    const double volume = (0.95 * mRange + x - mXOffset) / span;
    return static_cast<float>(std::clamp(volume, 0.0, 1.0));
}

float AudioBarLogic::PositionOf(float volume) const
{
    const double v = std::clamp(static_cast<double>(volume), 0.0, 1.0);
    // Inverse of VolumeAt for volumes within 0 and 1: with the same numbers, 0.5 gives -5 and 1
    // gives 85.
    return static_cast<float>(2.0 * 0.9 * mRange * v - 0.95 * mRange + mXOffset);
}

void AudioBarLogic::UpdateKnob()
{
    if (mOwner == nullptr)
        return;
    const float v = (*MenuManager::GetInstance())->ChannelVolume(mMusicType);
    MenuObjects::MoveTo(mOwner, Vec2(PositionOf(v), mOwner->mPosition.y));
}

const IFieldTable* AudioBarLogic::GetFieldTable() const
{
    using F = Field<AudioBarLogic>;
    using B = AudioBarLogic;
    static const FieldTable<AudioBarLogic> table{
        F("mXOffset", &B::mXOffset).Label("X value in 50%").Drag(1.0f),
        F("mRange", &B::mRange).Label("Range").Drag(1.0f),
        F("mMusicType", &B::mMusicType)
            .EditWith([](B& b)
                      { return ImGui::Combo("Music Type", &b.mMusicType, "Global\0Background\0SFX\0"); }),
        F("mUp", &MenuBoxLogic::mUp)
            .Label("Up Box")
            .ReadWith([](B& b, const nlohmann::json& r) { b.mUp = MenuFields::ReadName(r, "mUp"); }),
        F("mDown", &MenuBoxLogic::mDown)
            .Label("Down Box")
            .ReadWith([](B& b, const nlohmann::json& r) { b.mDown = MenuFields::ReadName(r, "mDown"); }),
    };
    return &table;
}

bool AudioBarLogic::Edit()
{
    return EditFields("AudioBar");
}
