#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

// Every file the program writes goes through here: the text is written to a temporary file beside the target
// and renamed over it, so a failed or interrupted write never leaves a truncated file. A target that exists
// but is write-protected is left alone. Failures are reported with the path on stderr; false then.
bool WriteFileAtomic(const std::string& path, const std::string& text);
// The JSON indented by four spaces (object keys in the library's sorted order).
bool WriteJsonAtomic(const std::string& path, const nlohmann::json& json);
