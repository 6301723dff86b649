#pragma once
// The player's readable trace: one line per event, stamped with the stepped clock.
// Lines come from the GL thread and from the sample back-end's threads.
#include <cstdarg>
#include <string>

namespace desktop {

class Trace {
public:
    // Virtual seconds since start, shown on every line.
    static void setClock(double seconds);
    // kind: a short word in a fixed column ("scene", "host", "server", "sound", ...).
    static void line(const char* kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void setQuiet(bool quiet);
};

} // namespace desktop
