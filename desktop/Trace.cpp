/*
 * Formats each trace line into a local buffer and prints it under a mutex, so lines from different
 * threads do not mix.
 */
#include "Trace.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace desktop {

namespace {
std::mutex s_mutex;
std::atomic<double> s_clock{0};
std::atomic<bool> s_quiet{false};
} // namespace

void Trace::setClock(double seconds) { s_clock = seconds; }

void Trace::setQuiet(bool quiet) { s_quiet = quiet; }

void Trace::line(const char* kind, const char* format, ...) {
    if (s_quiet) return;
    // Longer text is cut at 2047 characters; vsnprintf keeps the terminator.
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(s_mutex);
    std::printf("[%8.3f] %-7s %s\n", s_clock.load(), kind, text);
    std::fflush(stdout);
}

} // namespace desktop
