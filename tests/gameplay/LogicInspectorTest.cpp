// The inspectors of logic components: a type with fields shows its rows under its own name, one without
// shows the bare logic header.
#include "ChangeBackMusicLogic.h"
#include "ILogic.h"
#include "common/ImGuiHarness.h"
#include "logiccomponents/DissapearOvertime.h"
#include "logiccomponents/ProjectileLogic.h"
#include "playerlogic/PlayerInfo.h"
#include "sorginalogic/ABSorginaLogic.h"
#include "sorginalogic/SorginaLogic.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A logic component with neither fields nor an inspector of its own.
class BareLogic : public ILogic
{
public:
    void Update() override {}
    IComp* Clone() override { return nullptr; }
    // The cast gives null for a null argument too, so null counts as a different type.
    bool IsSameType(IComp* other) override { return dynamic_cast<BareLogic*>(other) != nullptr; }
    // There are no fields to compare, so two objects of this type are always equal.
    bool Equals(IComp* other) override { return IsSameType(other); }
};

struct Case
{
    const char* name;
    std::function<std::unique_ptr<IComp>()> make;
    // Text that must appear in the drawn frame; the rows are searched for after its line.
    const char* header;
    std::vector<const char*> rows; // in drawing order
    // Texts that may appear nowhere in the frame, the header's line included.
    std::vector<const char*> absent;
};

// Returns a maker rather than a component, so each one is built when its case runs. The setup is
// captured by value because the maker outlives this call, and it is tested before use because
// calling an empty std::function throws.
template <typename T> std::function<std::unique_ptr<IComp>()> Make(std::function<void(T&)> setup = {})
{
    return [setup]
    {
        auto component = std::make_unique<T>();
        if (setup)
            setup(*component);
        return component;
    };
}

TEST(LogicInspector, EachTypeDrawsItsRowsUnderItsHeader)
{
    // The two fade cases differ in fade_after_time alone: the row " Time Before Fade" must be
    // missing while it is false and follow the checkbox's row once it is true.
    const Case cases[] = {
        {"fade",
         Make<DissapearOvertime>(),
         "DissapearOvertime",
         {" FadeOut Time", " Activate Sprite FadeOut", " Fade Out After Time"},
         {" Time Before Fade"}},
        {"fade after a wait",
         Make<DissapearOvertime>([](DissapearOvertime& d) { d.fade_after_time = true; }),
         "DissapearOvertime",
         {" Fade Out After Time", " Time Before Fade"},
         {}},
        {"projectile", Make<ProjectileLogic>(), "ProjectileLogic", {"Projectile type"}, {}},
        {"music change", Make<ChangeBackMusicLogic>(), "ChangeBackMusicLogic", {" Sound"}, {}},
        {"witch", Make<SorginaLogic>(), "SorginaLogic", {"SorginaID (1, 2, 3)"}, {}},
        {"boss-fight witch", Make<ABSorginaLogic>(), "ABSorginaLogic", {"SorginaID (1, 2, 3)"}, {}},
        {"player info", Make<PlayerInfo>(), "PlayerInfo", {}, {"Pickable_objects"}},
        {"bare", Make<BareLogic>(), "LogicComponent", {}, {}},
    };
    ImGuiHarness imgui;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<IComp> component = c.make();
        // Starts as true so that the check below also fails if the drawing callback never runs.
        bool changed = true;
        const std::string text = imgui.FrameText(
            [&]
            {
                // A closed header would hide its rows. The call affects just the next item, so it
                // has to come right before Edit.
                ImGui::SetNextItemOpen(true);
                changed = component->Edit();
            });
        EXPECT_FALSE(changed) << "drawing alone changes nothing";
        const size_t header = text.find(c.header);
        ASSERT_NE(header, std::string::npos) << text;
        // The header is the first line; the rows follow it.
        const size_t headerEnd = text.find('\n', header);
        // The search starts after the header's line, so the header cannot pass for a row. Each
        // match moves the start forward, and a row drawn before its predecessor is therefore not
        // found.
        size_t at = headerEnd;
        for (const char* row : c.rows)
        {
            at = text.find(row, at);
            ASSERT_NE(at, std::string::npos) << row << " missing or out of order in:\n" << text;
        }
        for (const char* row : c.absent)
            EXPECT_EQ(text.find(row), std::string::npos) << row << " in:\n" << text;
        if (c.rows.empty())
        {
            // Spaces and line breaks are allowed after the header. A header that ends the text
            // without a line break passes as well, since the search then starts past the end.
            EXPECT_EQ(text.find_first_not_of(" \n", headerEnd), std::string::npos) << "nothing inside:\n"
                                                                                   << text;
        }
    }
}
} // namespace
