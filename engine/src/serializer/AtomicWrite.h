#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

// Every file the program writes goes through here: the text is written to a temporary file beside the target
// and renamed over it, so a failed or interrupted write never leaves a truncated file. A target that exists
// but is write-protected is left alone. Failures are reported with the path on stderr; false then.
bool WriteFileAtomic(const std::string& path, const std::string& text);
// The JSON indented by four spaces (object keys in the library's sorted order).
bool WriteJsonAtomic(const std::string& path, const nlohmann::json& json);
// How many writes have failed so far in this run: a caller that writes a batch through code that does not
// return each result compares it before and after.
int AtomicWriteFailureCount();
// True for the temporary name a write uses before its rename ("x.json.tmp1234"), which a write cut short by
// a kill leaves behind.
bool IsAtomicWriteTemporary(const std::string& fileName);
