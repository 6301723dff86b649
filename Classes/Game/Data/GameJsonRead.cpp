/*
 * Adds kind checks on top of the shared find, so a member of the wrong kind is treated like a
 * missing one.
 */
#include "Game/Data/GameJsonRead.h"

namespace zuvo {
namespace jsonread {

bool readFlag(const nlohmann::json& object, const char* key, bool& field) {
    const nlohmann::json* value = find(object, key);
    if (!value || !value->is_number()) return false;
    // Any other number still counts as read and gives false; a JSON true is no number and leaves
    // field untouched.
    field = value->get<double>() == 1.0;
    return true;
}

const nlohmann::json* findArray(const nlohmann::json& object, const char* key) {
    const nlohmann::json* value = find(object, key);
    return value && value->is_array() ? value : nullptr;
}

const nlohmann::json* findObject(const nlohmann::json& object, const char* key) {
    const nlohmann::json* value = find(object, key);
    return value && value->is_object() ? value : nullptr;
}

} // namespace jsonread
} // namespace zuvo
