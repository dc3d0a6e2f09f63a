#pragma once

#include <nlohmann/json_fwd.hpp>

// Lenient number reads shared by every file reader: integers, floats and booleans convert; anything else,
// a missing member included (read as null), raises the library's "type must be number, but is ..." error.
float ReadFloat(const nlohmann::json& object, const char* key);
int ReadInt(const nlohmann::json& object, const char* key);
bool ReadBool(const nlohmann::json& object, const char* key);
// The member, or a shared null value when it is absent (never inserts into a const object).
const nlohmann::json& Member(const nlohmann::json& object, const char* key);

#include <functional>
#include <string>

// Runs one record's read; a JSON error (wrong type, missing member) is written to the error stream with the
// file's path and the library's message, and false tells the caller to skip that record.
bool ReadRecord(const std::string& path, const std::function<void()>& read);
