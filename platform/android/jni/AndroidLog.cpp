/*
 * Routes Android's two log functions into the engine's log, where a null tag or text becomes an
 * empty string.
 */
#include <android/log.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "base/Log.h"

extern "C" int __android_log_write(int prio, const char* tag, const char* text) {
    engine::logWrite(prio, tag ? tag : "", text ? text : "");
    return 1;
}

extern "C" int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    // Measuring the length uses up one argument list, so the second pass that writes the text
    // needs its own.
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(&text[0], text.size() + 1, fmt, ap);
    va_end(ap);
    engine::logWrite(prio, tag ? tag : "", text);
    return n;
}
