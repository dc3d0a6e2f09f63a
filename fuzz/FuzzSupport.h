#pragma once

// Shared by the fuzz targets: a scratch tree laid out like the game's (a run folder beside Resources/), made
// once per process, and a way to hand the fuzzer's bytes to readers that only take a path.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz
{
// Makes "<tmp>/run" and "<tmp>/Resources" and changes into run, so "../Resources/..." lands in the scratch
// tree. Idempotent.
void EnterScratchTree();
// Writes the bytes to a path relative to the run folder, making its folders.
void WriteFile(const std::string& path, const uint8_t* data, size_t size);
inline std::string_view Text(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}
} // namespace fuzz
