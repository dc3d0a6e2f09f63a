/*
 * Exercises how a property enters itself by name in a PropertyMap, how it writes its value with a
 * kind code to JSON, and how an integer property reads JSON back. The reading test passes no map,
 * so conversion is checked apart from registration. Refused input is checked twice: for the
 * exception, and for the old value being left in place.
 */
#include "Property.h"

#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

TEST(Property, FirstEntryOfANameStays)
{
    PropertyMap map;
    Property<float> first("destroy_time", &map);
    first.value = 1.0f;
    Property<float> second("destroy_time", &map);
    second.value = 3.0f;
    ASSERT_EQ(map.size(), 1u);
    // The map holds the address of the property, not a copy, and a duplicate name doesn't replace
    // it. The second property still keeps its own value.
    EXPECT_EQ(map.at("destroy_time"), &first);
    EXPECT_EQ(second.value, 3.0f);
}

TEST(Property, ToJsonWritesValueAndKindCode)
{
    PropertyMap map;
    Property<float> f("f", &map);
    f.value = 2.0f;
    Property<int> i("i", &map);
    i.value = 0;
    json fj, ij;
    f.ToJson(fj);
    i.ToJson(ij);
    EXPECT_TRUE(fj["value"].is_number_float());
    EXPECT_EQ(fj["value"].get<double>(), 2.0);
    EXPECT_EQ(fj["code"], 1);
    EXPECT_TRUE(ij["value"].is_number_integer());
    EXPECT_EQ(ij["value"], 0);
    EXPECT_EQ(ij["code"], 0);
}

TEST(Property, IntFromJsonConvertsNumbersAndRejectsOthers)
{
    struct Case
    {
        json in;
        int expected;
    };
    // Fractions are cut towards zero, so -2.9 gives -2 and not -3.
    const Case cases[] = {{2.9, 2}, {-2.9, -2}, {true, 1}, {7, 7}, {7u, 7}};
    for (const Case& c : cases)
    {
        Property<int> p("p", nullptr);
        // 99 is none of the expected results, so a read that changes nothing can't pass.
        p.value = 99;
        p.FromJson(c.in);
        EXPECT_EQ(p.value, c.expected) << c.in.dump();
    }

    Property<int> p("p", nullptr);
    p.value = 5;
    try
    {
        p.FromJson(json("3"));
        FAIL() << "a string must raise the type error";
    }
    catch (const json::type_error& e)
    {
        EXPECT_NE(std::string(e.what()).find("type must be number, but is string"), std::string::npos);
    }
    EXPECT_EQ(p.value, 5);

    // Floats beyond int's range (and NaN, which JSON cannot write but a caller can build) are refused, not
    // cast.
    for (const json& huge : {json(1e300), json(-3e9), json(2147483648.0), json(std::nan(""))})
    {
        p.value = 5;
        EXPECT_THROW(p.FromJson(huge), json::out_of_range) << huge.dump();
        EXPECT_EQ(p.value, 5);
    }
}
