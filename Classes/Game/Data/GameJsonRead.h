#pragma once
// What the game's reply readers need beyond the shared tolerant reader.
#include <nlohmann/json.hpp>

#include "App/JsonRead.h"

namespace zuvo {
namespace jsonread {

// True exactly when the value is the number 1.
bool readFlag(const nlohmann::json& object, const char* key, bool& field);
// The member when present and of the kind asked for; null otherwise.
const nlohmann::json* findArray(const nlohmann::json& object, const char* key);
const nlohmann::json* findObject(const nlohmann::json& object, const char* key);

} // namespace jsonread
} // namespace zuvo
