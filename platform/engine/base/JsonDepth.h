#pragma once
// Nesting bound for JSON from outside (packages, server replies, the host). The parsers and
// everything that walks a parsed tree (writers, copies, dumps) recurse once per level, so a
// deep enough document runs the stack out; such text is refused before it is parsed.
#include <cstddef>
#include <string>
#include <nlohmann/json_fwd.hpp>

namespace engine {

// Far above any file or reply the app reads (a layout of 200 node levels nests about 400).
constexpr int kMaxJsonDepth = 512;

// Whether arrays and objects nest no deeper than maxDepth. Brackets inside strings do not
// count; the text is not otherwise checked.
bool jsonDepthWithin(const char* text, std::size_t length, int maxDepth = kMaxJsonDepth);
inline bool jsonDepthWithin(const std::string& text, int maxDepth = kMaxJsonDepth) {
    return jsonDepthWithin(text.data(), text.size(), maxDepth);
}

// The same bound on a parsed value (the parse itself does not recurse), measured without
// recursion.
bool jsonValueDepthWithin(const nlohmann::json& value, int maxDepth = kMaxJsonDepth);

} // namespace engine
