/*
 * Reads single members out of parsed JSON, whatever their presence or type. The public readers
 * look the key up through member, check its kind and write the field only on success, so a
 * caller's default survives an unsuitable value; the returned bool tells whether the field was
 * written.
 */
#include "Game/Data/JsonRead.h"

#include <climits>
#include <cmath>

namespace zuvo {
namespace jsonread {

namespace {

const nlohmann::json* member(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    // Points into the parent value, so it holds only while that stays alive and unchanged.
    return it == object.end() ? nullptr : &*it;
}

// The value as a whole number when it is one and fits in [low, high].
bool wholeNumber(const nlohmann::json& value, long long low, long long high, long long& out) {
    // Tested first because is_number_integer is also true for unsigned values, and one above the
    // long long range would be misread there. The low bound needs no test, as callers pass 0 or
    // INT_MIN.
    if (value.is_number_unsigned()) {
        const auto v = value.get<unsigned long long>();
        if (v > static_cast<unsigned long long>(high)) return false;
        out = static_cast<long long>(v);
        return true;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<long long>();
        if (v < low || v > high) return false;
        out = v;
        return true;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Must precede the cast, which is undefined for values out of range: 3.0 is taken as 3,
        // while 3.5 and 1e300 are refused.
        if (!std::isfinite(d) || std::floor(d) != d || d < double(low) || d > double(high)) return false;
        out = static_cast<long long>(d);
        return true;
    }
    return false;
}

} // namespace

bool readUnsigned(const nlohmann::json& object, const char* key, unsigned& field) {
    const nlohmann::json* value = member(object, key);
    long long out = 0;
    if (!value || !wholeNumber(*value, 0, UINT_MAX, out)) return false;
    field = static_cast<unsigned>(out);
    return true;
}

bool readInt(const nlohmann::json& object, const char* key, int& field) {
    const nlohmann::json* value = member(object, key);
    long long out = 0;
    if (!value || !wholeNumber(*value, INT_MIN, INT_MAX, out)) return false;
    field = static_cast<int>(out);
    return true;
}

bool readText(const nlohmann::json& object, const char* key, std::string& field) {
    const nlohmann::json* value = member(object, key);
    if (!value || !value->is_string()) return false;
    field = value->get<std::string>();
    return true;
}

bool readFlag(const nlohmann::json& object, const char* key, bool& field) {
    const nlohmann::json* value = member(object, key);
    if (!value || !value->is_number()) return false;
    // Any other number writes false; a JSON true is not a number and leaves the field alone.
    field = value->get<double>() == 1.0;
    return true;
}

const nlohmann::json* findArray(const nlohmann::json& object, const char* key) {
    const nlohmann::json* value = member(object, key);
    return value && value->is_array() ? value : nullptr;
}

const nlohmann::json* findObject(const nlohmann::json& object, const char* key) {
    const nlohmann::json* value = member(object, key);
    return value && value->is_object() ? value : nullptr;
}

} // namespace jsonread
} // namespace zuvo
