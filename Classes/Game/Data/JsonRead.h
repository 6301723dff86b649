#pragma once
// Tolerant readers of server replies: a key is taken only when present and of the expected
// kind; otherwise the field keeps its value. They never throw.
#include <string>

#include <nlohmann/json.hpp>

namespace zuvo {
namespace jsonread {

// A whole number in 0 .. 2^32-1 (negative, fractional or larger numbers are not taken).
bool readUnsigned(const nlohmann::json& object, const char* key, unsigned& field);
// A whole number in the int range.
bool readInt(const nlohmann::json& object, const char* key, int& field);
bool readText(const nlohmann::json& object, const char* key, std::string& field);
// True exactly when the value is the number 1.
bool readFlag(const nlohmann::json& object, const char* key, bool& field);
// The member when present and of the kind asked for; null otherwise.
const nlohmann::json* findArray(const nlohmann::json& object, const char* key);
const nlohmann::json* findObject(const nlohmann::json& object, const char* key);

} // namespace jsonread
} // namespace zuvo
