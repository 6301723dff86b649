#pragma once
// Tolerant reading of server replies: a key is taken only when present and of the expected
// kind, otherwise the field keeps its value. Numbers may arrive as integer, unsigned or
// floating JSON numbers and are clamped into the field's range (NaN reads as 0), since a
// plain conversion of an out-of-range double is undefined.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zuvo {
namespace jsonread {

int toInt(const nlohmann::json& number);
unsigned toUnsigned(const nlohmann::json& number);
long long toInt64(const nlohmann::json& number);

// Each returns whether the key was present with the right kind (and the field written).
bool read(const nlohmann::json& object, const char* key, int& field);
bool read(const nlohmann::json& object, const char* key, unsigned& field);
bool read(const nlohmann::json& object, const char* key, long long& field);
bool read(const nlohmann::json& object, const char* key, float& field);
bool read(const nlohmann::json& object, const char* key, std::string& field);
// An array of strings; a non-string element throws, as the typed get does.
bool read(const nlohmann::json& object, const char* key, std::vector<std::string>& field);
bool read(const nlohmann::json& object, const char* key, std::vector<unsigned>& field);

// The member when the object holds it, else null.
const nlohmann::json* find(const nlohmann::json& object, const char* key);

// "message: <text>\nexception id: <id>" of a reading error.
std::string describe(const nlohmann::json::exception& e);

} // namespace jsonread
} // namespace zuvo
