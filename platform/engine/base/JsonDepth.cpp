/*
 * Measures JSON nesting without recursion, on raw text by counting brackets and on a parsed value
 * with an explicit stack, so the check itself cannot exhaust the call stack.
 */
#include "base/JsonDepth.h"

#include <utility>
#include <vector>
#include <nlohmann/json.hpp>

namespace engine {

bool jsonDepthWithin(const char* text, std::size_t length, int maxDepth) {
    if (!text) return true;
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
        }
    }
    return true;
}

bool jsonValueDepthWithin(const nlohmann::json& value, int maxDepth) {
    // The root counts as level 1 and scalars add none: [[1]] passes with maxDepth 2 and fails with
    // 1.
    std::vector<std::pair<const nlohmann::json*, int>> open{{&value, 1}};
    while (!open.empty()) {
        const auto [v, depth] = open.back();
        open.pop_back();
        if (!v->is_structured()) continue;
        if (depth > maxDepth) return false;
        for (const auto& child : *v) open.emplace_back(&child, depth + 1);
    }
    return true;
}

} // namespace engine
