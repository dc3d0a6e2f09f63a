/*
 * Tests whether a name may become part of a path. The plain test starts from the safe one and
 * narrows it to a single component. The Check variants return their test's answer and print only
 * on refusal.
 */
#include "serializer/SafeName.h"

#include <iostream>

bool IsSafeName(const std::string& name)
{
    if (name.empty() || name.front() == '/')
        return false;
    // Unsigned, so UTF-8 bytes from 0x80 up do not turn negative and fail the control character
    // test.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '\\')
            return false;
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        // Whole components only: "a/../b" is refused at start 2, end 4, while "a..b" passes.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2)
            return false;
        start = end + 1;
    }
    return true;
}

namespace
{
void ReportRefused(const std::string& name, const char* what)
{
    std::cerr << "Refused " << what << " name: \"";
    // Control characters are shown as escapes, so the message itself stays one readable line.
    for (unsigned char c : name)
    {
        if (c < 0x20 || c == 0x7f)
        {
            const char* digits = "0123456789abcdef";
            std::cerr << "\\x" << digits[c >> 4] << digits[c & 15];
        }
        else
            std::cerr << static_cast<char>(c);
    }
    std::cerr << "\"" << std::endl;
}
} // namespace

bool CheckSafeName(const std::string& name, const char* what)
{
    if (IsSafeName(name))
        return true;
    ReportRefused(name, what);
    return false;
}

bool IsPlainName(const std::string& name)
{
    // "." passes IsSafeName, so it is excluded here; "a..b" is refused too.
    return IsSafeName(name) && name != "." && name.find_first_of("/:") == std::string::npos &&
           name.find("..") == std::string::npos;
}

bool CheckPlainName(const std::string& name, const char* what)
{
    if (IsPlainName(name))
        return true;
    ReportRefused(name, what);
    return false;
}
