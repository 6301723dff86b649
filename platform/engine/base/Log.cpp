/*
 * Formats log lines and sends each one to stderr or to an installed capture. logPrint builds the
 * text and hands it to logWrite, where the level check and the output happen under one mutex. The
 * setters take the same mutex, so a level or capture change never lands in the middle of a line.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine {

namespace {

std::mutex& logMutex() {
    static std::mutex m;
    return m;
}

std::function<void(int, const std::string&, const std::string&)>& capture() {
    static std::function<void(int, const std::string&, const std::string&)> c;
    return c;
}

// The desktop player and benchmarks ask for quiet output through the environment.
int initialLevel() {
    // Read once, when level() is first used; later changes to the variable have no effect.
    const char* quiet = std::getenv("ENGINE_LOG_QUIET");
    return (quiet && std::strcmp(quiet, "1") == 0) ? LOG_WARN : LOG_DEBUG;
}

int& level() {
    static int l = initialLevel();
    return l;
}

char priorityLetter(int priority) {
    switch (priority) {
    case LOG_VERBOSE: return 'V';
    case LOG_DEBUG: return 'D';
    case LOG_INFO: return 'I';
    case LOG_WARN: return 'W';
    case LOG_ERROR: return 'E';
    // Out-of-range priorities still get a letter: 7 gives F, 0 gives V.
    default: return priority > LOG_ERROR ? 'F' : 'V';
    }
}

} // namespace

void logWrite(int priority, const char* tag, const std::string& text) {
    std::lock_guard<std::mutex> lock(logMutex());
    if (priority < level()) return;
    const std::string tagText = tag ? tag : "";
    if (capture()) {
        // Runs with the log mutex held, so a capture must not log or call the setters itself.
        capture()(priority, tagText, text);
        return;
    }
    std::fprintf(stderr, "%c/%s: %s\n", priorityLetter(priority), tagText.c_str(), text.c_str());
}

void logPrint(int priority, const char* tag, const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass consumes its argument list, so it works on a copy and leaves args for the
    // real pass.
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // An empty result or a formatting error still logs a line, with empty text.
    if (needed > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<std::size_t>(needed));
    }
    va_end(args);
    logWrite(priority, tag, text);
}

void setLogCapture(std::function<void(int priority, const std::string& tag, const std::string& text)> c) {
    std::lock_guard<std::mutex> lock(logMutex());
    capture() = std::move(c);
}

void setLogLevel(int minimumPriority) {
    std::lock_guard<std::mutex> lock(logMutex());
    level() = minimumPriority;
}

} // namespace engine
