/*
 * Checks component basics: default state, cloning, property copying, type matching on attach and
 * lookup, the JSON type tag, and the inspector that Edit draws. The first tests use bare
 * components or a GameObject. The inspector tests run real ImGui frames without a renderer and
 * read the rectangle of the last drawn item to locate the remove button. They depend on the ImGui
 * context made in SetUp and on the static IComp::sEditLog, which must be set before a frame and
 * cleared before its log goes away.
 */
#include "GameObject.h"
#include "common/TestComponents.h"
#include "serializer/FieldTable.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace
{
// A component whose property is one of its members, as properties are.
class Tuned : public TComp<Tuned, IComp>
{
public:
    // Starts at 1.0 so that a copied 4.0 can be told apart from an untouched default.
    Tuned() { speed.value = 1.0f; }
    // The property enters its own address in the inherited mProperties, which exists by now
    // because base classes are constructed before members.
    Property<float> speed{"speed", &mProperties};
};
} // namespace

TEST(ComponentBase, NewComponentDefaultsAndCloneKeepsIdAndCopiesProperties)
{
    ValueComp a;
    ValueComp b;
    EXPECT_TRUE(a.mName.empty());
    EXPECT_EQ(a.mOwner, nullptr);
    EXPECT_TRUE(a.mbEnabled);
    EXPECT_TRUE(a.mProperties.empty());
    // Ids are consecutive, so this holds only while no other component is built between a and b.
    EXPECT_EQ(b.mId, a.mId + 1);

    // This property is a local registered in a, not a member of it, so Clone has to make a
    // separate object for the copy.
    Property<float> speed("speed", &a.mProperties);
    speed.value = 2.0f;
    a.mValue = 7;
    std::unique_ptr<IComp> copy(a.Clone());
    auto* clone = dynamic_cast<ValueComp*>(copy.get());
    ASSERT_NE(clone, nullptr);
    // The clone takes over the source's id and does not draw the next one.
    EXPECT_EQ(clone->mId, a.mId);
    EXPECT_EQ(clone->mValue, 7);
    ISerializable* cloned = clone->mProperties.at("speed");
    EXPECT_NE(cloned, &speed) << "a clone has its own copy of a property that lives outside the source";
    nlohmann::json value;
    cloned->ToJson(value);
    EXPECT_EQ(value["value"], 2.0);
    // Changing the source after cloning shows that the copy holds its own 2.0 and does not read
    // through to speed.
    speed.value = 3.0f;
    cloned->ToJson(value);
    EXPECT_EQ(value["value"], 2.0);

    Tuned tuned;
    tuned.speed.value = 4.0f;
    std::unique_ptr<IComp> tunedCopy(tuned.Clone());
    auto& own = static_cast<Tuned&>(*tunedCopy);
    EXPECT_EQ(own.mProperties.at("speed"), &own.speed) << "a member property is the copy's own member";
    EXPECT_EQ(own.speed.value, 4.0f);

    // Copying settings takes the values and never the source's property objects.
    Tuned target;
    // By now a holds 3.0 and tuned 4.0, so the second copy must overwrite the first, while the map
    // entry still points at target's own member.
    target.CopyPropertiesFrom(a);
    target.CopyPropertiesFrom(tuned);
    EXPECT_EQ(target.mProperties.at("speed"), &target.speed);
    EXPECT_EQ(target.speed.value, 4.0f);
}

// Attach order matters: a DerivedBox is refused where a BaseBox already sits, but a BaseBox is
// accepted after a DerivedBox.
TEST(ComponentProtocol, TypeTestIsOneSidedAcrossBaseAndDerived)
{
    GameObject holdsBase;
    holdsBase.AttachComponent(new BaseBox());
    EXPECT_EQ(holdsBase.AttachComponent(new DerivedBox()), nullptr);
    EXPECT_EQ(holdsBase.mComponents.size(), 1u);

    GameObject holdsDerived;
    auto* derived = holdsDerived.AttachComponent(new DerivedBox());
    EXPECT_NE(holdsDerived.AttachComponent(new BaseBox()), nullptr);
    // Lookup by the base type returns the derived box that was attached first.
    EXPECT_EQ(holdsDerived.GetComponent<BaseBox>(), derived);
    EXPECT_EQ(holdsDerived.GetComponent<ValueComp>(), nullptr);
}

TEST(ComponentProtocol, RecordsCarryTheRegisteredTypeName)
{
    OtherComp header;
    // The old tag must be overwritten, and comparing the whole record shows that nothing besides
    // the tag is written.
    nlohmann::json record = {{"_type", "Stale"}};
    header.ToJson(record);
    EXPECT_EQ(record, nlohmann::json({{"_type", "OtherComp"}}));

    // Reading the tag-only record back gives a component equal to a fresh one.
    OtherComp read;
    read.FromJson(record);
    OtherComp fresh;
    EXPECT_TRUE(read.Equals(&fresh));

    DerivedBox derived;
    nlohmann::json derivedRecord;
    derived.ToJson(derivedRecord);
    EXPECT_EQ(derivedRecord["_type"], "DerivedBox");
    // The registered parent is IComp, although a lookup by BaseBox finds a DerivedBox.
    EXPECT_EQ(derived.RegisterType()->mParent->mName, "IComp");
}

namespace
{
// Drives Dear ImGui without a renderer: one fixed window, a mouse we move by hand.
struct InspectorTest : testing::Test
{
    void SetUp() override
    {
        ImGui::CreateContext();
        // With no platform backend, the test must supply the display size and a positive frame
        // time itself before NewFrame.
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(800, 600);
        io.DeltaTime = 1.0f / 60.0f;
        // Without an ini file no saved layout is loaded or written, so runs cannot influence each
        // other.
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Fetching the pixels builds the font atlas, which a renderer backend would normally
        // trigger; the pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    void TearDown() override { ImGui::DestroyContext(); }

    // Runs one frame; returns Edit's result and the rectangle of the last item it drew.
    bool Frame(IComp* component, bool mouseDown, ImVec2 mouse, ImVec2* lastMin = nullptr,
               ImVec2* lastMax = nullptr, bool open = false)
    {
        ImGuiIO& io = ImGui::GetIO();
        // Mouse state goes in before NewFrame, which derives hovering and clicks from it.
        io.MousePos = mouse;
        io.MouseDown[0] = mouseDown;
        ImGui::NewFrame();
        // The expected x coordinates in the tests rely on this origin and on the width of 400.
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 300));
        ImGui::Begin("Game Object", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
        // Applies to the next tree node or header only, so it must come directly before Edit.
        if (open)
            ImGui::SetNextItemOpen(true);
        const bool changed = component->Edit();
        // Must directly follow Edit, since ImGui remembers just the latest item; a caller passing
        // lastMin must pass lastMax too.
        if (lastMin != nullptr)
        {
            *lastMin = ImGui::GetItemRectMin();
            *lastMax = ImGui::GetItemRectMax();
        }
        ImGui::End();
        ImGui::Render();
        return changed;
    }
};
} // namespace

TEST_F(InspectorTest, RemoveButtonOfACollapsedHeaderRequestsTheRemoval)
{
    struct Case
    {
        const char* what;
        // A factory, because each run needs a new component for its own GameObject.
        IComp* (*make)();
    };
    const Case cases[] = {
        {"header-only", []() -> IComp* { return new OtherComp(); }},
        {"logic default", []() -> IComp* { return new SpeedLogic(); }},
    };
    for (const Case& c : cases)
        for (const bool withLog : {true, false})
        {
            SCOPED_TRACE(std::string(c.what) + (withLog ? " with a log" : " without a log"));
            GameObject object;
            IComp* component = object.AttachComponent(c.make());
            FieldEditLog log;
            IComp::sEditLog = withLog ? &log : nullptr;
            ImVec2 min, max;
            // The mouse is outside the window, so this frame only measures where the button is.
            EXPECT_FALSE(Frame(component, false, ImVec2(-1, -1), &min, &max));
            EXPECT_NEAR(max.x - min.x, 14.0f, 0.5f) << "the last item is the 14 x 14 button";
            // The button spans roughly x 365 to 379 in the 400 wide window.
            EXPECT_NEAR(min.x, 400.0f - 35.0f, 0.5f);
            const ImVec2 centre((min.x + max.x) / 2, (min.y + max.y) / 2);
            // A click needs two frames with the mouse over the button: press here, release in the
            // next one.
            Frame(component, true, centre);
            // Pressed on release: the component stays until the editor removes it after the frame.
            EXPECT_EQ(Frame(component, false, centre), withLog);
            // The log is a local of this iteration, so the static pointer must not outlast it.
            IComp::sEditLog = nullptr;
            EXPECT_EQ(object.mComponents, std::vector<IComp*>{component});
            // Without a log the click is dropped: no request is recorded and Edit reports no
            // change.
            EXPECT_EQ(log.mRemoveRequests, withLog ? std::vector<IComp*>{component} : std::vector<IComp*>{});
        }
}

TEST_F(InspectorTest, OpenHeaderShowsNoRemoveButton)
{
    GameObject object;
    IComp* component = object.AttachComponent(new SpeedLogic());
    ImVec2 min, max;
    // Forcing the node open changes which item is drawn last: a wide one starting at the left
    // instead of the 14 pixel button near x 365.
    EXPECT_FALSE(Frame(component, false, ImVec2(-1, -1), &min, &max, true));
    EXPECT_GT(max.x - min.x, 100.0f) << "the last item is the open tree node, not the button";
    EXPECT_LT(min.x, 100.0f);
    EXPECT_EQ(object.mComponents.size(), 1u);
}
