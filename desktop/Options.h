#pragma once
// The desktop player's command line.
#include <set>
#include <string>

namespace desktop {

struct Options {
    std::string server;  // HOST:PORT of an outside back-end; empty: the embedded sample back-end
    int bookId = 0;      // 0: the first of the list
    bool realTime = false;
    double seconds = 300;
    std::string samples;
    std::string scenario;
    bool member = false;
    std::set<int> read;
    std::set<int> collected;
    bool verbose = false;
    bool quiet = false;
};

// 0 when parsed, 1 after --help, 2 for a bad option (already reported on stderr).
int parseOptions(int argc, char** argv, Options& options);

// Prints "zuvo-desktop: MESSAGE" and the hint to --help on stderr; returns 2.
int usageError(const std::string& message);

} // namespace desktop
