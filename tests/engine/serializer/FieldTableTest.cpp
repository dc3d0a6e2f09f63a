/*
 * Declares a component with a field of each kind and drives everything that works from its field
 * table: reading and writing JSON, copying, comparing, access by key, and editing in ImGui with
 * undo steps. The table is the single description of the fields, and flags on an entry take it out
 * of one of these uses without touching the rest. A subclass puts its own entries behind those of
 * its base. The last test applies the same comparing and copying to Shadow and Sprite.
 */
#include "serializer/FieldTable.h"

#include "GameObject.h"
#include "common/ImGuiHarness.h"
#include "graphics/Shadow.h"
#include "graphics/Sprite.h"

#include <gtest/gtest.h>
#include <memory>

using nlohmann::json;

// Outside the anonymous namespace, so that the registered names are plain.
// One field of each kind, with the exceptions a declaration can carry.
class Gauge : public TComp<Gauge, IComp>
{
public:
    const IFieldTable* GetFieldTable() const override;

    bool mbOn = false;
    int mCount = 0;
    float mRate = 1.0f;
    std::string mTitle;
    Vec2 mAt;
    Color mTint{1.0f, 1.0f, 1.0f, 1.0f};
    TResource<Texture>* mPicture = nullptr;
    // Stays out of the JSON in both directions but is still copied.
    int mSerial = 0;   // not saved
    int mRunCount = 0; // saved, not copied
    float mNoise = 0;  // not compared
    int mPair = 0;     // written as its own record by hooks
};

namespace
{
// The record is tested before it is indexed, so a missing or malformed "pair" gives -1 instead of
// an exception; -1 also differs from the initial 0.
void ReadPair(Gauge& gauge, const json& record)
{
    gauge.mPair = Member(record, "pair").is_object() ? ReadInt(record["pair"], "n") : -1;
}

void WritePair(const Gauge& gauge, json& record)
{
    // Indexing creates the inner object when the record does not have one yet.
    record["pair"]["n"] = gauge.mPair;
}
} // namespace

const IFieldTable* Gauge::GetFieldTable() const
{
    using F = Field<Gauge>;
    // Built on the first call and shared by all Gauges: it holds pointers to members, not values.
    // The order of entries is also the order of the keys and of the editor rows. Optional with a
    // value sets that value when the key is missing, while Optional without one leaves the field
    // as it is. The custom entry has no member to point at, so it brings its own functions for
    // reading, writing, copying and comparing.
    static const FieldTable<Gauge> table{
        F("mbOn", &Gauge::mbOn).Optional(true),
        F("mCount", &Gauge::mCount),
        F("mRate", &Gauge::mRate).Optional(),
        F("mTitle", &Gauge::mTitle),
        F("mAt", &Gauge::mAt),
        F("mTint", &Gauge::mTint),
        F("mPicture", &Gauge::mPicture).Optional(std::string()),
        F("mSerial", &Gauge::mSerial).NotSaved(),
        F("mRunCount", &Gauge::mRunCount).NotCopied(),
        F("mNoise", &Gauge::mNoise).NotCompared(),
        F::Custom(
            "pair", &ReadPair, &WritePair, [](Gauge& to, const Gauge& from) { to.mPair = from.mPair; },
            [](const Gauge& a, const Gauge& b) { return a.mPair == b.mPair; }),
    };
    return &table;
}

// A game-side subclass adds its own fields after its base's.
class BigGauge : public TComp<BigGauge, Gauge>
{
public:
    const IFieldTable* GetFieldTable() const override
    {
        // The qualified call picks the base's table. An unqualified one would call this override
        // again while its static table is still being built.
        static const FieldTable<BigGauge> table{Gauge::GetFieldTable(),
                                                {Field<BigGauge>("mSize", &BigGauge::mSize).Optional(3)}};
        return &table;
    }
    // Starts at 0, unlike the default of 3 in the table, so a 3 after reading shows that the
    // default was applied.
    int mSize = 0;
};

namespace
{
json FullRecord()
{
    // The fractions are sums of powers of two and survive the way through float unchanged; 0.1
    // would come back as a slightly different double and break the comparison. mSerial is absent
    // because it is not saved.
    return {{"mbOn", false},
            {"mCount", 4},
            {"mRate", 0.5},
            {"mTitle", "gate"},
            {"mAt", {{"x", 1.0}, {"y", -2.0}}},
            {"mTint", {{"r", 0.5}, {"g", 0.25}, {"b", 1.0}, {"a", 1.0}}},
            {"mPicture", "..//Resources//Textures//gauge.png"},
            {"mRunCount", 9},
            {"mNoise", 0.75},
            {"pair", {{"n", 6}}}};
}
} // namespace

TEST(FieldTable, RecordsRoundTripWithTheDeclaredExceptions)
{
    Gauge gauge;
    gauge.mSerial = 5;
    gauge.FromJson(FullRecord());
    EXPECT_EQ(gauge.mCount, 4);
    EXPECT_EQ(gauge.mAt, Vec2(1.0f, -2.0f));
    EXPECT_EQ(gauge.mPicture->mName, "..//Resources//Textures//gauge.png");
    EXPECT_EQ(gauge.mPair, 6);
    EXPECT_EQ(gauge.mSerial, 5) << "a field that is not saved is not read either";

    json written;
    gauge.ToJson(written);
    json expected = FullRecord();
    // Writing adds the type name, which the input does not need.
    expected["_type"] = "Gauge";
    EXPECT_EQ(written, expected);

    // Optional keys take their declared default, or keep the value without one; required keys must be there.
    json sparse = FullRecord();
    sparse.erase("mbOn");
    sparse.erase("mRate");
    sparse.erase("mPicture");
    // Set against the declared default, so the true below can only come from the missing key.
    // mRate has no declared default and keeps the 0.5 of the first read.
    gauge.mbOn = false;
    gauge.FromJson(sparse);
    EXPECT_TRUE(gauge.mbOn);
    EXPECT_EQ(gauge.mRate, 0.5f);
    EXPECT_EQ(gauge.mPicture, nullptr);
    for (const char* required : {"mCount", "mTitle", "mAt", "mTint"})
    {
        json missing = FullRecord();
        missing.erase(required);
        // A new Gauge for each key, since a read that throws may have set some fields already.
        Gauge fresh;
        EXPECT_THROW(fresh.FromJson(missing), json::type_error) << required;
    }
}

TEST(FieldTable, CopyAndEqualsFollowTheFlags)
{
    Gauge source;
    source.FromJson(FullRecord());
    // Set by hand because the record does not carry it; the copy then proves that saving and
    // copying are separate flags.
    source.mSerial = 3;
    Gauge copy;
    copy.CopyFrom(&source);
    EXPECT_EQ(copy.mRunCount, 0) << "not copied";
    EXPECT_EQ(copy.mSerial, 3) << "not saved, still copied";
    EXPECT_EQ(copy.mPair, 6);
    EXPECT_FALSE(copy.Equals(&source)) << "the run count is compared although copying skips it";
    // With the run count made equal nothing differs any more, so it alone caused the inequality
    // above.
    copy.mRunCount = source.mRunCount;
    EXPECT_TRUE(copy.Equals(&source));

    struct Case
    {
        const char* name;
        void (*change)(Gauge&);
        bool equal;
    };
    // Every row changes one field of b, so a field that Equals forgets shows up under its own
    // name. Lambdas without captures convert to the plain function pointer.
    const Case cases[] = {
        {"bool", [](Gauge& g) { g.mbOn = !g.mbOn; }, false},
        {"int", [](Gauge& g) { ++g.mCount; }, false},
        {"float", [](Gauge& g) { g.mRate += 1.0f; }, false},
        {"string", [](Gauge& g) { g.mTitle += "x"; }, false},
        {"Vec2", [](Gauge& g) { g.mAt.y += 1.0f; }, false},
        {"Color", [](Gauge& g) { g.mTint.a = 0.0f; }, false},
        {"texture", [](Gauge& g) { g.mPicture = nullptr; }, false},
        {"custom", [](Gauge& g) { ++g.mPair; }, false},
        {"not compared", [](Gauge& g) { g.mNoise += 1.0f; }, true},
    };
    for (const Case& c : cases)
    {
        Gauge a;
        a.FromJson(FullRecord());
        Gauge b;
        b.FromJson(FullRecord());
        c.change(b);
        EXPECT_EQ(a.Equals(&b), c.equal) << c.name;
    }
}

TEST(FieldTable, ASubclassExtendsItsBaseTableAndClonesEverything)
{
    BigGauge big;
    json record = FullRecord();
    big.FromJson(record);
    EXPECT_EQ(big.mCount, 4);
    // The record has no mSize, so this is the subclass's default, read after the fields of the
    // base.
    EXPECT_EQ(big.mSize, 3);
    json written;
    big.ToJson(written);
    EXPECT_EQ(written["_type"], "BigGauge");
    EXPECT_EQ(written["mSize"], 3);
    EXPECT_EQ(written["mTitle"], "gate");

    GameObject object;
    object.AttachComponent(&big);
    EXPECT_EQ(object.GetComponent<Gauge>(), &big) << "found through its base";
    // big is a local variable, so it leaves the list before the object is destroyed.
    object.mComponents.clear();

    // Clone is called through the component's base type and the caller owns the result.
    std::unique_ptr<IComp> clone(big.Clone());
    EXPECT_TRUE(clone->Equals(&big));
    const std::vector<std::string> keys = big.GetFieldTable()->Keys();
    EXPECT_EQ(keys.front(), "mbOn");
    EXPECT_EQ(keys.back(), "mSize");
}

TEST(FieldTable, AFieldValueCanBeReadAndPutBackByKey)
{
    Gauge gauge;
    gauge.FromJson(FullRecord());
    const IFieldTable& table = *gauge.GetFieldTable();
    const json before = table.GetValue(gauge, "mAt");
    EXPECT_EQ(before, json({{"x", 1.0}, {"y", -2.0}}));
    gauge.mAt = {7.0f, 7.0f};
    EXPECT_TRUE(table.SetValue(gauge, "mAt", before));
    EXPECT_EQ(gauge.mAt, Vec2(1.0f, -2.0f));
    // For a custom entry the value is what its hook wrote under the key, without the outer record.
    EXPECT_EQ(table.GetValue(gauge, "pair"), json({{"n", 6}}));
    EXPECT_TRUE(table.GetValue(gauge, "nothing").is_null());
    // An unknown key is an answer, not an error: reading gives null and writing gives false.
    EXPECT_FALSE(table.SetValue(gauge, "nothing", 1));

    BigGauge big;
    EXPECT_TRUE(big.GetFieldTable()->SetValue(big, "mCount", 12)) << "keys of the base table too";
    EXPECT_EQ(big.mCount, 12);
}

TEST(FieldTable, OneDragIsOneUndoStepWithTheValuesAtItsEnds)
{
    ImGuiHarness imgui;
    Gauge gauge;
    gauge.mRate = 1.0f;
    FieldEditLog log;
    ImVec2 min, max;
    // Draws the editor for one frame with the given mouse position and button state, all frames
    // feeding the same log.
    auto frame = [&](ImVec2 mouse, bool down)
    { imgui.Frame([&] { gauge.GetFieldTable()->Edit(gauge, &log); }, mouse, down); };
    // The rows in order: bool, int, float. Measure the float row with a twin drawn alone.
    imgui.Frame(
        [&]
        {
            // The twin needs the same widgets in the same order, because the height of the rows
            // above decides where the float row lies.
            bool b = false;
            int i = 0;
            float f = 0.0f;
            ImGui::Checkbox(" On", &b);
            ImGui::DragInt(" Count", &i);
            ImGui::DragFloat(" Rate", &f);
            min = ImGui::GetItemRectMin();
            max = ImGui::GetItemRectMax();
        });
    const ImVec2 at((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    // The mouse rests on the row for a frame before the button goes down, so the press meets a row
    // already hovered.
    frame(at, false);
    frame(at, true);
    // Five moves of 10 pixels change the value over several frames, yet they may not become five
    // steps.
    for (int step = 1; step <= 5; ++step)
        frame(ImVec2(at.x + 10.0f * step, at.y), true);
    frame(ImVec2(at.x + 50.0f, at.y), false);
    // An idle frame after the release must not add a second step.
    frame(ImVec2(at.x + 50.0f, at.y), false);

    ASSERT_EQ(log.mSteps.size(), 1u);
    EXPECT_EQ(log.mSteps[0].mKey, "mRate");
    // The value from before the press, not that of the last frame but one, so a single undo brings
    // back 1.0.
    EXPECT_EQ(log.mSteps[0].mBefore, 1.0);
    EXPECT_GT(log.mSteps[0].mAfter.get<double>(), 1.0);
    EXPECT_EQ(log.mSteps[0].mAfter, static_cast<double>(gauge.mRate));
}

TEST(FieldTable, ShadowsCompareEveryFieldAndSpritesCopyTheirBlending)
{
    Shadow a;
    Shadow b;
    EXPECT_TRUE(a.Equals(&b));
    b.mOffset.x = 5.0f;
    EXPECT_FALSE(a.Equals(&b)) << "the offset counts, not only the texture";
    // Put back so that only the shadow flag differs in the next comparison.
    b.mOffset = a.mOffset;
    b.mbReceiveShadow = !a.mbReceiveShadow;
    EXPECT_FALSE(a.Equals(&b));

    Sprite source;
    source.mbBlendTextures = true;
    source.mBlendinFactor = 0.25f;
    source.SetTexture("..//Resources//Textures//blend.png");
    // Both pointers share one handle here; the copy must carry the pointer itself, which the check
    // below compares.
    source.mBlendingTexture = source.mTexture;
    Sprite copy;
    copy.CopyFrom(&source);
    EXPECT_TRUE(copy.mbBlendTextures);
    EXPECT_EQ(copy.mBlendinFactor, 0.25f);
    EXPECT_EQ(copy.mBlendingTexture, source.mTexture);
    EXPECT_TRUE(copy.Equals(&source));
}
