#pragma once

#include <nlohmann/json.hpp>
#include <vector>

// The JSON library converts a float to int with a plain cast, which is undefined for a value outside int's
// range (1e300, a hand-typed exponent): such a value raises the library's out_of_range error instead, so
// readers report and skip it like any other bad value. Works for json and ordered_json.
template <typename Json> int ToInt(const Json& value)
{
    if (value.is_number_float())
    {
        const double number = value.template get<double>();
        // Written so that NaN fails too.
        if (!(number > -2147483649.0 && number < 2147483648.0))
            throw Json::out_of_range::create(406, "number " + value.dump() + " does not fit an integer",
                                             &value);
    }
    return value.template get<int>();
}

// A float beyond float's range would read as infinity and then be saved as null, which the next load
// refuses: the value is refused at once instead, so a file that loads also saves in a form that loads.
template <typename Json> float ToFloat(const Json& value)
{
    if (value.is_number_float())
    {
        const double number = value.template get<double>();
        if (!(number >= -3.4028234663852886e38 && number <= 3.4028234663852886e38))
            throw Json::out_of_range::create(406, "number " + value.dump() + " does not fit a float", &value);
    }
    return value.template get<float>();
}

template <typename Json> std::vector<int> ToInts(const Json& array)
{
    if (!array.is_array())
        return array.template get<std::vector<int>>(); // the library's type error
    std::vector<int> out;
    out.reserve(array.size());
    for (const Json& element : array)
        out.push_back(ToInt(element));
    return out;
}
