// Menu boxes and volume knobs as level data: reading, writing, copying, start-up and the inspectors.

#include "MenuFixture.h"
#include "common/ImGuiHarness.h"

namespace
{
// Checks menu boxes and volume knobs as components, from their JSON records through copying and
// start-up to shutdown. Records, copies and inspectors are tried mainly on components declared in
// the test itself, while start-up is tried on objects that the fixture builds into a level. Those
// built boxes share the list in Menus(), so its size shows which of them registered, and the
// editor flag has to be set before a box is built to affect it.
class MenuBoxTest : public MenuFixture
{
};

// The two optional keys carry values that differ from what their absence gives (mOnOff true,
// mOuter "E"), so losing either one in reading or writing shows up in a comparison.
nlohmann::json FullBoxRecord()
{
    return {
        {"_type", "MenuBoxLogic"}, {"mLeft", "A"},      {"mRight", "B"},   {"mUp", "C"},    {"mDown", "D"},
        {"mOuter", "E"},           {"mFunctionNum", 6}, {"mActive", true}, {"mOnOff", true}};
}

TEST_F(MenuBoxTest, RecordsReadAndWriteEveryKey)
{
    MenuBoxLogic box;
    box.FromJson(FullBoxRecord());
    nlohmann::json written;
    box.ToJson(written);
    // Whole objects are compared, so an extra key fails as surely as a lost one; key order does
    // not matter.
    EXPECT_EQ(written, FullBoxRecord());

    // Empty names read as "None"; the outline and the ON/OFF flag may be left out.
    MenuBoxLogic sparse;
    sparse.FromJson({{"mLeft", ""},
                     {"mRight", "None"},
                     {"mUp", ""},
                     {"mDown", "X"},
                     {"mFunctionNum", 0},
                     {"mActive", false}});
    EXPECT_EQ(sparse.mLeft, "None");
    EXPECT_EQ(sparse.mUp, "None");
    EXPECT_FALSE(sparse.mOnOff);
    EXPECT_TRUE(MenuBoxLogic::IsNone(sparse.mOuter));

    // The four neighbours, the number and the starting flag are required.
    for (const char* key : {"mLeft", "mRight", "mUp", "mDown", "mFunctionNum", "mActive"})
    {
        // A fresh record each pass leaves exactly one key missing, so a throw can only be due to
        // the key named in the message.
        nlohmann::json record = FullBoxRecord();
        record.erase(key);
        MenuBoxLogic missing;
        EXPECT_THROW(missing.FromJson(record), nlohmann::json::type_error) << key;
    }

    AudioBarLogic bar;
    // 250.0 and 400.0 are exact in binary, so the equality below holds even after a trip through
    // float.
    const nlohmann::json barRecord = {{"_type", "AudioBarLogic"}, {"mMusicType", 1}, {"mRange", 250.0},
                                      {"mXOffset", 400.0},        {"mDown", "Sfx"},  {"mUp", "Music"}};
    bar.FromJson(barRecord);
    nlohmann::json barWritten;
    bar.ToJson(barWritten);
    EXPECT_EQ(barWritten, barRecord);
    for (const char* key : {"mMusicType", "mRange", "mXOffset", "mDown", "mUp"})
    {
        nlohmann::json record = barRecord;
        record.erase(key);
        AudioBarLogic missing;
        EXPECT_THROW(missing.FromJson(record), nlohmann::json::type_error) << key;
    }
}

TEST_F(MenuBoxTest, CopiesKeepEverySettingAndNoLinks)
{
    BoxSpec spec;
    spec.mDown = "Below";
    spec.mOnOff = true;
    spec.mFunction = kMenuOnOff;
    Box("Music", {0, 0}, spec);
    Box("Below", {0, -100}, BoxSpec{});
    Menus().LinkBoxes();
    MenuBoxLogic& source = *BoxOf("Music");
    // Without an outline on the source, the null check on the copy would prove nothing.
    ASSERT_NE(source.Outline(), nullptr);

    std::unique_ptr<IComp> clone(source.Clone());
    auto& copy = static_cast<MenuBoxLogic&>(*clone);
    EXPECT_TRUE(copy.Equals(&source));
    EXPECT_EQ(copy.mOuter, "OutMusic");
    // mSavedText is not part of the JSON record, so a clone carries run-time state as well as the
    // saved settings.
    EXPECT_EQ(copy.mSavedText, "Music");
    EXPECT_EQ(copy.Outline(), nullptr) << "a copy links nothing before it initialises";
    EXPECT_EQ(copy.Down(), nullptr);
    EXPECT_EQ(Menus().mBoxes.size(), 2u);

    MenuBoxLogic other;
    other.CopyFrom(&source);
    EXPECT_TRUE(other.Equals(&source));
    other.mOuter = "Elsewhere";
    EXPECT_FALSE(other.Equals(&source));

    AudioBarLogic bar;
    bar.FromJson({{"mMusicType", 2}, {"mRange", 80.0}, {"mXOffset", -10.0}, {"mDown", "D"}, {"mUp", "U"}});
    AudioBarLogic barCopy;
    barCopy.CopyFrom(&bar);
    EXPECT_TRUE(barCopy.Equals(&bar));
    // Checked apart from Equals, which would still pass if it ignored the neighbour names.
    EXPECT_EQ(barCopy.mUp, "U");
    EXPECT_EQ(barCopy.mDown, "D");
    std::unique_ptr<IComp> barClone(bar.Clone());
    EXPECT_TRUE(barClone->Equals(&bar));
    EXPECT_FALSE(source.Equals(&bar)) << "a knob is no plain box";
}

TEST_F(MenuBoxTest, OnOffBoxesStartWithTheirStateAndGiveTheirTextBack)
{
    BoxSpec onOff;
    onOff.mOnOff = true;
    // A level saved while the game ran holds the suffix: it is shown once, not twice.
    BoxSpec saved = onOff;
    saved.mText = "Music ON";
    Box("Music", {0, 0}, saved);
    Box("Vsync", {0, -100}, onOff);
    // Same spec as "Vsync", yet it starts OFF: the starting state depends on which box it is, not
    // on the spec alone.
    Box("FullScreenBox", {0, -200}, onOff);
    BoxSpec active;
    active.mActive = true;
    Box("Start", {0, -300}, active);
    EXPECT_EQ(TextOf("Music")->mDisplayText, "Music ON");
    // The suffix is cut before the state is added: "Music ON" is kept as "Music", then shown as
    // "Music ON" rather than "Music ON ON".
    EXPECT_EQ(BoxOf("Music")->mSavedText, "Music");
    EXPECT_EQ(TextOf("Vsync")->mDisplayText, "Vsync ON");
    EXPECT_TRUE(BoxOf("Vsync")->mbOn);
    EXPECT_EQ(TextOf("FullScreenBox")->mDisplayText, "FullScreenBox OFF") << "the window is not full screen";
    EXPECT_FALSE(BoxOf("FullScreenBox")->mbOn);
    // mbOn is the current state and mOnOff the saved kind of box; being off must not clear the
    // latter.
    EXPECT_TRUE(BoxOf("FullScreenBox")->mOnOff) << "still an ON/OFF box when written";
    EXPECT_EQ(TextOf("Start")->mTextColor, MenuColors::kSelected);
    EXPECT_EQ(TextOf("Vsync")->mTextColor, MenuColors::kUnselected);

    // Shut down, the texts are as loaded (so a save writes them without the suffix).
    GameObject* music = Find("Music");
    music->GetComponent<MenuBoxLogic>()->Shutdown();
    EXPECT_EQ(TextOf("Music")->mDisplayText, "Music");

    // In the editor nothing is appended and boxes do not register.
    (*GameClass::GetInstance())->mbEditorMode = true;
    Box("EditorBox", {0, -400}, onOff);
    EXPECT_EQ(TextOf("EditorBox")->mDisplayText, "EditorBox");
    // Four boxes registered above, Music left the list at its shutdown, and EditorBox never
    // joined: 4 - 1 + 0 = 3.
    EXPECT_EQ(Menus().mBoxes.size(), 3u);
    (*GameClass::GetInstance())->mbEditorMode = false;
}

TEST_F(MenuBoxTest, ABoxNeedsAText)
{
    Add("Bare", {0, 0}, {1, 1}, nlohmann::json::array({BoxRecord(BoxSpec{})}));
    EXPECT_TRUE(Asserted("mText != nullptr"));
    // A knob needs none.
    sAsserts.clear();
    Knob("Knob", kVolumeMaster, 100, 0, "None", "None");
    EXPECT_TRUE(sAsserts.empty());
}

TEST_F(MenuBoxTest, InspectorsEditTheSavedFields)
{
    ImGuiHarness imgui;
    MenuBoxLogic box;
    box.FromJson(FullBoxRecord());
    AudioBarLogic bar;
    bar.FromJson({{"mMusicType", 1}, {"mRange", 80.0}, {"mXOffset", 0.0}, {"mDown", "D"}, {"mUp", "U"}});
    // Starts true so that the test fails if the frame never runs the lambda.
    bool changed = true;
    imgui.Frame(
        [&]
        {
            // Applies to the next item only, hence the repeat before the second Edit; a collapsed
            // header could hide the fields from the test.
            ImGui::SetNextItemOpen(true);
            changed = box.Edit();
            ImGui::SetNextItemOpen(true);
            changed |= bar.Edit();
        });
    EXPECT_FALSE(changed) << "drawing alone changes nothing";
    // The names lie end to end, each closed by a zero byte; skipping the first name and its
    // terminator lands on the second.
    EXPECT_STREQ(Menus().mFunctionNames + std::strlen(Menus().mFunctionNames) + 1, "ExitExit");
}
} // namespace
