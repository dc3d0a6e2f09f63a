/*
 * Saves the level when the hero presses the save key near the owner, and times the notice that
 * follows. Update measures the distance, Save writes the level, and mbNoticeActive and
 * mNoticeTimer carry the notice from the save to its end. During a save the menu texts are swapped
 * for their saved form and put back afterwards. The name goes through a custom field whose record
 * form is a fixed array of numbers.
 */
#include "logiccomponents/Checkpoint.h"

#include "GameCheck.h"
#include "GameClass.h"
#include "GameLookup.h"
#include "GameObject.h"
#include "InputHandler.h"
#include "graphics/RenderManager.h"
#include "graphics/particles/ParticleSystem.h"
#include "graphics/text/TextComp.h"
#include "level/GameStateManager.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "menulogic/MenuBoxLogic.h"
#include "serializer/FieldTable.h"
#include "serializer/Serializer.h"

#include <imgui.h>
#include <iostream>
#include <utility>
#include <vector>

namespace
{
constexpr int kSaveButton = 2;
const Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};

// The 30 bytes of a name buffer as signed values, zeros included.
nlohmann::json NameBytes(const std::string& name)
{
    // The name "Ana" gives 65, 110, 97 and then 27 zeros. A byte above 127 becomes negative, so
    // 0xC3 is stored as -61.
    nlohmann::json bytes = nlohmann::json::array();
    for (size_t i = 0; i < Checkpoint::kNameSize; ++i)
        bytes.push_back(i < name.size() ? static_cast<int>(static_cast<signed char>(name[i])) : 0);
    return bytes;
}

// Read back when present, so a saved name survives the next load.
void ReadName(Checkpoint& c, const nlohmann::json& record)
{
    // A null value leaves mName as it was.
    const nlohmann::json& bytes = Member(record, "mNmae");
    if (bytes.is_null())
        return;
    std::string name;
    // At most 29 numbers are taken, which leaves the 30th place for the terminating zero. A
    // shorter array just ends the loop early.
    for (size_t i = 0; i + 1 < Checkpoint::kNameSize && i < bytes.size(); ++i)
    {
        const int byte = bytes.at(i).get<int>();
        if (byte == 0)
            break;
        // The cast undoes the signed form: -61 becomes the byte 0xC3 again.
        name.push_back(static_cast<char>(byte));
    }
    c.mName = name;
}

void WriteName(const Checkpoint& c, nlohmann::json& record)
{
    record["mNmae"] = NameBytes(c.mName);
}

void CopyName(Checkpoint& to, const Checkpoint& from)
{
    to.mName = from.mName;
}

bool SameName(const Checkpoint& a, const Checkpoint& b)
{
    return a.mName == b.mName;
}

bool EditName(Checkpoint& c)
{
    // std::string::copy adds no terminator, so the zeroed buffer and the limit of 29 characters
    // are what keep the text terminated.
    char buffer[Checkpoint::kNameSize] = {};
    c.mName.copy(buffer, Checkpoint::kNameSize - 1);
    if (!ImGui::InputText("Name", buffer, sizeof(buffer)))
        return false;
    c.mName = buffer;
    return true;
}

// Every menu box's text goes back to its text without the suffix for the length of the save.
std::vector<std::pair<TextComp*, std::string>> StripBoxSuffixes(SpaceList& spaces)
{
    // Each pair holds the text that was on screen. The raw pointers are good only while no object
    // goes away, so the list must not be kept beyond the save.
    std::vector<std::pair<TextComp*, std::string>> stripped;
    for (Space* space : spaces.mSpaces)
        for (GameObject* object : space->mObjects)
            if (auto* box = object->GetComponent<MenuBoxLogic>(); box != nullptr && box->mOnOff)
                if (TextComp* text = box->Text())
                {
                    stripped.emplace_back(text, text->mDisplayText);
                    text->mDisplayText = box->mSavedText;
                }
    return stripped;
}
} // namespace

const IFieldTable* Checkpoint::GetFieldTable() const
{
    using F = Field<Checkpoint>;
    static const FieldTable<Checkpoint> table{
        F("mbUnlocked", &Checkpoint::mbUnlocked).Label("Unlocked"),
        F("mRange", &Checkpoint::mRange).Label("Range"),
        F::Custom("mNmae", &ReadName, &WriteName, &CopyName, &SameName, &EditName),
    };
    return &table;
}

// Cancels a running notice and pauses the particles, so that they wait for a successful save.
void Checkpoint::Initialize()
{
    const GameObject* player = FindLevelObject("player");
    mPlayer = player != nullptr ? player->GetHandle() : ObjectHandle();
    mNoticeTimer = 0.0f;
    mbNoticeActive = false;
    PauseNotice(true);
}

void Checkpoint::PauseNotice(bool pause) const
{
    if (auto* particles = mOwner != nullptr ? mOwner->GetComponent<ParticleSystem>() : nullptr)
        particles->mbPause = pause;
}

bool Checkpoint::Save()
{
    GameClass& game = **GameClass::GetInstance();
    if (game.mSpaces == nullptr)
        return false;
    auto stripped = StripBoxSuffixes(*game.mSpaces);
    // The result is held back until the loop below has run: the shown texts must return whether
    // the save worked or not.
    const bool saved = (*Serializer::GetInstance())->SaveLevel(CurrentLevelName, game.mSpaces);
    for (auto& [text, shown] : stripped)
        text->mDisplayText = std::move(shown);
    if (!saved)
        std::cerr << "Checkpoint: the level \"" << CurrentLevelName << "\" could not be saved" << std::endl;
    return saved;
}

void Checkpoint::Update()
{
    if (mOwner == nullptr)
        return;
    const GameObject* player = mPlayer.Get();
    // The check fires once per component. Update goes on without the hero, so a running notice
    // still reaches its end.
    if (player == nullptr && !mbPlayerReported)
    {
        mbPlayerReported = true;
        GAME_CHECK(player != nullptr);
    }
    static const int space = InputHandler::KeySlot(SDLK_SPACE);
    InputHandler& input = **InputHandler::GetInstance();
    bool near = false;
    if (player != nullptr)
    {
        const Vec2 d = player->mPosition - mOwner->mPosition;
        // Compares squares and needs no root: with mRange 20, an offset of (12, 15) gives 144 +
        // 225 = 369, which is below 400 and so near. A distance of exactly 20 is not.
        near = d.x * d.x + d.y * d.y < mRange * mRange;
        // Once per press: a held key would save every frame.
        if (near && (input.IsKeyTriggered(space) || input.IsButtonTriggered(kSaveButton)))
        {
            const bool wasUnlocked = mbUnlocked;
            // Set before Save so that the written record already holds the unlocked state. A
            // failed save puts the earlier value back.
            mbUnlocked = true;
            if (Save())
            {
                mbNoticeActive = true;
                PauseNotice(false);
                // Saving again while the notice plays gives it its full time once more.
                mNoticeTimer = 0.0f;
            }
            else
                mbUnlocked = wasUnlocked;
        }
    }
    if (mbNoticeActive)
    {
        mNoticeTimer += FrameTime();
        if (mNoticeTimer >= mNoticeTime)
        {
            mbNoticeActive = false;
            mNoticeTimer = 0.0f;
            PauseNotice(true);
        }
    }
    // The owner's text (how to save) shows while the hero can use the checkpoint and while the notice plays.
    if (auto* text = mOwner->GetComponent<TextComp>())
        text->mbTextVisible = near || mbNoticeActive;
    static const int resetKey = InputHandler::KeySlot(SDLK_o);
    // Tests whether the key is down and not whether it was just pressed, so the request is raised
    // again in each update while it is held.
    if (input.mKeyCurrent[resetKey])
        (*GameClass::GetInstance())->mbResetRequested = true;
}

bool Checkpoint::Edit()
{
    // When the header is not open no field is drawn, and the result only tells whether removal was
    // requested.
    const HeaderState state = BeginEditHeader("Checkpoint");
    if (state != HeaderState::Open)
        return state == HeaderState::RemoveRequested;
    const bool changed = GetFieldTable()->Edit(*this, sEditLog);
    if (mOwner != nullptr)
        (*RenderManager::GetInstance())->DrawCircle(mOwner->mPosition, mRange, 50, kCyan, 1.0f);
    EndEditHeader();
    return changed;
}
