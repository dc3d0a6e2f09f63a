#pragma once

#include <cstddef>
#include <cstring>
#include <string>

// ImGui's text fields edit fixed char arrays. These keep such a buffer terminated whatever it is given: a
// text longer than the buffer is cut at the last whole UTF-8 character that fits.
template <std::size_t N> void FillBuffer(char (&buffer)[N], const std::string& text)
{
    static_assert(N > 0);
    std::size_t length = text.size() < N - 1 ? text.size() : N - 1;
    // Back off continuation bytes so a cut never splits a character.
    if (length < text.size())
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

// The buffer's text up to its terminator, or all of it when a writer left none.
template <std::size_t N> std::string BufferText(const char (&buffer)[N])
{
    const void* end = std::memchr(buffer, '\0', N);
    return std::string(buffer, end != nullptr ? static_cast<const char*>(end) - buffer : N);
}
