#pragma once
// The Android log stand-in: priority, tag and text, written to stderr.
// Tests can capture lines instead.
#include <functional>
#include <string>

namespace engine {

enum LogPriority { LOG_VERBOSE = 2, LOG_DEBUG = 3, LOG_INFO = 4, LOG_WARN = 5, LOG_ERROR = 6 };

void logPrint(int priority, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));
void logWrite(int priority, const char* tag, const std::string& text);
// While set, lines go to the capture instead of stderr. Pass an empty function to reset.
void setLogCapture(std::function<void(int priority, const std::string& tag, const std::string& text)> capture);
// Lines below this priority are dropped (default LOG_DEBUG; ENGINE_LOG_QUIET=1 raises it to warnings).
void setLogLevel(int minimumPriority);

} // namespace engine
