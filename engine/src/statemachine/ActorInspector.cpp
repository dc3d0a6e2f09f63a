// The Actor's inspector: where designers build state machines. Each machine has a rename field, a "+" that
// opens the state picker for it, the choice of its initial state (what the level stores as
// "CurrentStateName"), its states with their own rows and a "Remove" each, and an "x" that removes it. A
// machine's last state and an Actor's last machine stay.
#include "statemachine/Actor.h"

#include "serializer/FieldTable.h"
#include "statemachine/State.h"
#include "statemachine/StateMachine.h"
#include "statemachine/StateManager.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <imgui.h>
#include <string>
#include <unordered_map>

namespace
{
// The picker's target, shared by every Actor inspector: the Actor whose "+" was pressed and its machine.
// Both are checked against the Actor drawing the popup before a state is added, so a machine removed (or an
// object deleted) meanwhile is never touched.
const Actor* gTargetActor = nullptr;
const StateMachine* gTargetMachine = nullptr;
bool gOpenRequest = false;
ImGuiTextFilter gFilter;

// Rename fields by machine, kept while the inspector shows them: one not drawn in the previous frame
// starts again from the machine's name.
struct RenameField
{
    std::array<char, 20> mText{};
    int mLastFrame = -2;
};
std::unordered_map<const StateMachine*, RenameField> gRenameFields;

RenameField& RenameFieldOf(const StateMachine* machine)
{
    RenameField& field = gRenameFields[machine];
    const int frame = ImGui::GetFrameCount();
    if (field.mLastFrame < frame - 1)
    {
        const size_t length = std::min(machine->mName.size(), field.mText.size() - 1);
        std::memcpy(field.mText.data(), machine->mName.data(), length);
        field.mText[length] = '\0';
    }
    field.mLastFrame = frame;
    return field;
}

void ForgetMachine(const StateMachine* machine)
{
    gRenameFields.erase(machine);
    if (gTargetMachine == machine)
    {
        gTargetMachine = nullptr;
        gTargetActor = nullptr;
    }
}

// The states' rows and steps go to the editor's log keyed by machine and state.
bool EditState(State& state, std::size_t machineIndex)
{
    FieldEditLog* log = IComp::sEditLog;
    const std::size_t first = log != nullptr ? log->mSteps.size() : 0;
    const bool changed = state.Edit();
    if (log != nullptr)
        for (std::size_t s = first; s < log->mSteps.size(); ++s)
            log->mSteps[s].mKey =
                std::to_string(machineIndex) + "/" + state.mName + "/" + log->mSteps[s].mKey;
    return changed;
}
} // namespace

bool Actor::Edit()
{
    bool changed = false;
    const HeaderState header = BeginEditHeader("Actor");
    if (header == HeaderState::RemoveRequested)
        changed = true;
    if (header == HeaderState::Open)
    {
        std::size_t remove = mStateMachines.size();
        for (std::size_t i = 0; i < mStateMachines.size(); ++i)
        {
            StateMachine* machine = mStateMachines[i];
            ImGui::PushID(("State Machine " + std::to_string(i)).c_str());
            RenameField& field = RenameFieldOf(machine);
            ImGui::SetNextItemWidth(140.0f);
            ImGui::InputText("##rename", field.mText.data(), field.mText.size());
            ImGui::SameLine();
            if (ImGui::Button("Change Name") && machine->mName != field.mText.data())
            {
                machine->mName = field.mText.data();
                changed = true;
            }
            bool removeMachine = false;
            if (ImGui::CollapsingHeader(machine->mName.c_str()))
                changed |= EditStateMachine(i, removeMachine);
            if (removeMachine)
                remove = i;
            ImGui::PopID();
        }
        // Taken out once the list is drawn.
        if (remove < mStateMachines.size())
            changed |= RemoveStateMachine(remove);
        if (ImGui::Button("Add State Machine"))
        {
            AddStateMachine();
            changed = true;
        }
        EndEditHeader();
    }
    // Drawn whether the header is open or not, so the popup outlives a header closed meanwhile.
    changed |= NewStatePopup();
    return changed;
}

bool Actor::EditStateMachine(std::size_t index, bool& removeMachine)
{
    StateMachine* machine = mStateMachines[index];
    bool changed = false;
    if (ImGui::SmallButton("+"))
    {
        gTargetActor = this;
        gTargetMachine = machine;
        gOpenRequest = true;
    }
    ImGui::SameLine();
    // Its own id: the collapsing header above carries the machine's name as its label too.
    if (ImGui::TreeNode("states", "%s", machine->mName.c_str()))
    {
        if (!machine->mStates.empty())
        {
            int current = 0;
            for (std::size_t s = 0; s < machine->mStates.size(); ++s)
                if (machine->mStates[s] == machine->mInitial)
                    current = static_cast<int>(s);
            if (ImGui::BeginCombo("Initial State",
                                  machine->mStates[static_cast<std::size_t>(current)]->mName.c_str()))
            {
                for (std::size_t s = 0; s < machine->mStates.size(); ++s)
                {
                    ImGui::PushID(static_cast<int>(s));
                    if (ImGui::Selectable(machine->mStates[s]->mName.c_str(),
                                          static_cast<int>(s) == current) &&
                        machine->mInitial != machine->mStates[s])
                    {
                        machine->mInitial = machine->FindState(machine->mStates[s]->mName.c_str());
                        changed = true;
                    }
                    ImGui::PopID();
                }
                ImGui::EndCombo();
            }
            // A single state is the initial one.
            if (machine->mStates.size() == 1 && machine->mInitial != machine->mStates.front())
            {
                machine->mInitial = machine->mStates.front();
                changed = true;
            }
        }
        ImGui::TextUnformatted("States");
        ImGui::SameLine();
        ImGui::Separator();
        changed |= EditStates(index);
        ImGui::TreePop();
    }
    if (ImGui::SmallButton("x"))
        removeMachine = true;
    ImGui::SameLine();
    ImGui::TextUnformatted("Remove State Machine");
    return changed;
}

bool Actor::EditStates(std::size_t index)
{
    StateMachine* machine = mStateMachines[index];
    bool changed = false;
    State* removed = nullptr;
    for (State* state : machine->mStates)
    {
        ImGui::PushID(state->mName.c_str());
        ImGui::TextUnformatted(state->mName.c_str());
        ImGui::SameLine();
        if (ImGui::Button("Remove") && machine->mStates.size() > 1 && removed == nullptr)
            removed = state;
        else
        {
            changed |= EditState(*state, index);
            state->DebugDraw();
        }
        ImGui::PopID();
    }
    if (removed != nullptr)
        changed |= RemoveState(*machine, removed);
    return changed;
}

bool Actor::RemoveStateMachine(std::size_t index)
{
    if (index >= mStateMachines.size() || mStateMachines.size() < 2)
        return false;
    StateMachine* machine = mStateMachines[index];
    ForgetMachine(machine);
    mStateMachines.erase(mStateMachines.begin() + static_cast<std::ptrdiff_t>(index));
    delete machine;
    return true;
}

bool Actor::RemoveState(StateMachine& machine, State* state)
{
    auto it = std::find(machine.mStates.begin(), machine.mStates.end(), state);
    if (it == machine.mStates.end() || machine.mStates.size() < 2)
        return false;
    machine.mStates.erase(it);
    for (State** pointer : {&machine.mCurrent, &machine.mNext, &machine.mInitial})
        if (*pointer == state)
            *pointer = nullptr;
    delete state;
    return true;
}

bool Actor::AddStateTo(StateMachine& machine, const std::string& name)
{
    if (machine.FindState(name.c_str()) != nullptr)
        return false;
    State* state = StateManager::CreateState(name, name);
    if (machine.AddState(state))
        return true;
    delete state;
    return false;
}

bool Actor::NewStatePopup()
{
    if (gTargetActor != this)
        return false;
    if (gOpenRequest)
    {
        ImGui::OpenPopup("New State Popup");
        gOpenRequest = false;
    }
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
    if (!ImGui::BeginPopupModal("New State Popup", nullptr, ImGuiWindowFlags_AlwaysAutoResize))
        return false;
    bool changed = false;
    gFilter.Draw("Filter (inc,-exc)");
    std::string chosen;
    StateManager* manager = StateManager::Existing();
    if (manager != nullptr)
        for (const std::string& name : manager->mStateNames)
            if (gFilter.PassFilter(name.c_str()) && ImGui::Selectable(name.c_str()) && chosen.empty())
                chosen = name;
    const bool cancel = ImGui::Button("Cancel");
    auto it = std::find(mStateMachines.begin(), mStateMachines.end(), gTargetMachine);
    if (!chosen.empty() && it != mStateMachines.end())
    {
        changed = AddStateTo(**it, chosen);
    }
    if (!chosen.empty() || cancel || it == mStateMachines.end())
    {
        ImGui::CloseCurrentPopup();
        gTargetActor = nullptr;
        gTargetMachine = nullptr;
    }
    ImGui::EndPopup();
    return changed;
}
