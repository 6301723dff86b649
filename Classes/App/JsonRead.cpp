/*
 * Reads optional fields from parsed JSON without trusting their type or range. Each read looks the
 * key up through find, checks the kind of value and only then writes the field, so a missing or
 * mistyped entry returns false and leaves the caller's default in place. Numbers are clamped to
 * the target type instead of wrapping.
 */
#include "App/JsonRead.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace zuvo {
namespace jsonread {

namespace {

// The caller must have checked that the value is a number. For int, 3000000000 becomes 2147483647;
// for unsigned, -5 becomes 0.
template <typename T>
T clampNumber(const nlohmann::json& number) {
    // Tested first because nlohmann also reports unsigned values as integers, and one above the
    // signed 64-bit maximum would turn negative there.
    if (number.is_number_unsigned()) {
        const auto v = number.get<std::uint64_t>();
        return v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()) ? std::numeric_limits<T>::max()
                                                                              : static_cast<T>(v);
    }
    if (number.is_number_integer()) {
        const auto v = number.get<std::int64_t>();
        if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
        // Every field kind read here has a maximum that fits in 64 signed bits.
        if (v > static_cast<std::int64_t>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
        return static_cast<T>(v);
    }
    const double d = number.get<double>();
    if (std::isnan(d)) return 0;
    // Compared as long double: the largest 64-bit integers do not round-trip through double.
    if (static_cast<long double>(d) <= static_cast<long double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    // Equality is caught as well, so the cast below sees only values strictly inside the range.
    if (static_cast<long double>(d) >= static_cast<long double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    // Drops the fraction towards zero: 3.9 gives 3 and -3.9 gives -3.
    return static_cast<T>(d);
}

template <typename T>
bool readNumber(const nlohmann::json& object, const char* key, T& field) {
    const nlohmann::json* v = find(object, key);
    if (!v || !v->is_number()) return false;
    field = clampNumber<T>(*v);
    return true;
}

} // namespace

int toInt(const nlohmann::json& number) { return number.is_number() ? clampNumber<int>(number) : 0; }
unsigned toUnsigned(const nlohmann::json& number) { return number.is_number() ? clampNumber<unsigned>(number) : 0; }
long long toInt64(const nlohmann::json& number) { return number.is_number() ? clampNumber<long long>(number) : 0; }

// The pointer refers into object, so it is valid only while that object lives and the entry stays
// in it.
const nlohmann::json* find(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool read(const nlohmann::json& object, const char* key, int& field) { return readNumber(object, key, field); }
bool read(const nlohmann::json& object, const char* key, unsigned& field) { return readNumber(object, key, field); }
bool read(const nlohmann::json& object, const char* key, long long& field) { return readNumber(object, key, field); }

bool read(const nlohmann::json& object, const char* key, float& field) {
    const nlohmann::json* v = find(object, key);
    if (!v || !v->is_number()) return false;
    const double d = v->get<double>();
    // A double beyond float's range does not convert.
    const double limit = std::numeric_limits<float>::max();
    field = static_cast<float>(std::isnan(d) ? 0.0 : d > limit ? limit : d < -limit ? -limit : d);
    return true;
}

bool read(const nlohmann::json& object, const char* key, std::string& field) {
    const nlohmann::json* v = find(object, key);
    if (!v || !v->is_string()) return false;
    field = v->get<std::string>();
    return true;
}

bool read(const nlohmann::json& object, const char* key, std::vector<std::string>& field) {
    const nlohmann::json* v = find(object, key);
    if (!v || !v->is_array()) return false;
    // An element that is not a string makes nlohmann throw before the assignment, so field keeps
    // its old contents.
    field = v->get<std::vector<std::string>>();
    return true;
}

bool read(const nlohmann::json& object, const char* key, std::vector<unsigned>& field) {
    const nlohmann::json* v = find(object, key);
    if (!v || !v->is_array()) return false;
    // Collected aside, skipping anything that is not a number: [1, "x", -2, 3.7] gives 1, 0, 3. An
    // empty array empties the field.
    std::vector<unsigned> values;
    for (const auto& e : *v)
        if (e.is_number()) values.push_back(toUnsigned(e));
    field = std::move(values);
    return true;
}

std::string describe(const nlohmann::json::exception& e) {
    return std::string("message: ") + e.what() + "\nexception id: " + std::to_string(e.id);
}

} // namespace jsonread
} // namespace zuvo
