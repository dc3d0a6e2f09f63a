/*
 * Counts frame time and requests the next level once the time is exceeded or a skip key or button
 * is triggered. The functions in the unnamed namespace load, save, copy, compare and edit the time
 * and the level name as one unit, and GetFieldTable hands them to the serializer as a single
 * field.
 */
#include "logiccomponents/TransitionLevel.h"

#include "GameLookup.h"
#include "InputHandler.h"
#include "level/GameStateManager.h"
#include "serializer/FieldTable.h"

#include <imgui.h>

namespace
{
constexpr int kButtonA = 0;
constexpr int kButtonStart = 6;

void ReadTransition(TransitionLevel& c, const nlohmann::json& record)
{
    const nlohmann::json& time = Member(record, "mTotalTime");
    // Without a time the component keeps both of its values. With one, at() throws if the level
    // name is absent.
    if (time.is_null())
        return;
    c.mTotalTime = time.get<float>();
    c.mNextLevel = record.at("mNextLevel").get<std::string>();
}

void WriteTransition(const TransitionLevel& c, nlohmann::json& record)
{
    record["mTotalTime"] = c.mTotalTime;
    record["mNextLevel"] = c.mNextLevel;
}

void CopyTransition(TransitionLevel& to, const TransitionLevel& from)
{
    to.mTotalTime = from.mTotalTime;
    to.mNextLevel = from.mNextLevel;
}

bool SameTransition(const TransitionLevel& a, const TransitionLevel& b)
{
    return a.mTotalTime == b.mTotalTime && a.mNextLevel == b.mNextLevel;
}

bool EditTransition(TransitionLevel& c)
{
    bool changed = ImGui::DragFloat("Time", &c.mTotalTime, 1.0f, 0.0f, 0.0f, "%.3f");
    char buffer[100] = {};
    // std::string::copy adds no terminator, so the buffer is zeroed and its last byte held back. A
    // name longer than 99 characters is shown cut, and is stored cut only if the user edits it.
    c.mNextLevel.copy(buffer, sizeof(buffer) - 1);
    if (ImGui::InputText("Next Level", buffer, sizeof(buffer)))
    {
        c.mNextLevel = buffer;
        changed = true;
    }
    return changed;
}
} // namespace

const IFieldTable* TransitionLevel::GetFieldTable() const
{
    using F = Field<TransitionLevel>;
    static const FieldTable<TransitionLevel> table{
        F::Custom("mTotalTime", &ReadTransition, &WriteTransition, &CopyTransition, &SameTransition,
                  &EditTransition),
    };
    return &table;
}

void TransitionLevel::Initialize()
{
    mTimer = 0.0f;
}

void TransitionLevel::Update()
{
    // Added before the comparison, which is strict: with mTotalTime 0 the first frame that takes
    // any time requests the level.
    mTimer += FrameTime();
    static const int escape = InputHandler::KeySlot(SDLK_ESCAPE);
    static const int enter = InputHandler::KeySlot(SDLK_RETURN);
    static const int space = InputHandler::KeySlot(SDLK_SPACE);
    InputHandler& input = **InputHandler::GetInstance();
    if (input.IsKeyTriggered(escape) || input.IsKeyTriggered(enter) || input.IsKeyTriggered(space) ||
        input.IsButtonTriggered(kButtonA) || input.IsButtonTriggered(kButtonStart) || mTimer > mTotalTime)
        (*GameStateManager::GetInstance())->RequestLevel(mNextLevel);
}

bool TransitionLevel::Edit()
{
    return EditFields("TransitionLevel");
}
