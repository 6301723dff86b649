/*
 * Turns the command line into an Options value in one pass from left to right, checking each value
 * as it is read. A flag sets its field, and an option with a value also consumes the next
 * argument. The first bad option ends parsing through usageError(), whose result is returned
 * directly as the status. Fields set before that point keep their new values, so `options` should
 * be used only when the result is 0.
 */
#include "Options.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "Scenario.h"

namespace desktop {

namespace {

// Printed ahead of kScenarioHelp and kExit, so the "see below" at --scenario points to the text
// that follows.
const char* const kUsage =
    "usage: zuvo-desktop [options]\n"
    "\n"
    "Plays a sample picture book as the host app and a child would, without a device: starts a\n"
    "sample back-end on 127.0.0.1, shows the book list, taps a book, downloads and unpacks it,\n"
    "reads it page by page (the narration turning the pages), answers the quiz once its\n"
    "pictures are shown, and ends when the end screen has its recommendations. Prints a trace\n"
    "of scenes, screens, pages, requests, host calls and sounds.\n"
    "\n"
    "options:\n"
    "  --server HOST:PORT     use this book back-end instead of the embedded one (also\n"
    "                         http://HOST:PORT, the form of the host's server address)\n"
    "  --book ID              the book to tap (default: the first of the list)\n"
    "  --scenario FILE        run the steps of FILE and check its expectations (see below)\n"
    "  --mode book|game|coin|album\n"
    "                         the mode the host asks for (default book); game plays the\n"
    "                         collecting game's start-up to its map, album the medal\n"
    "                         album to a medal's showcase and back\n"
    "  --tablet               the tablet design size and flags, as the host's entries set them\n"
    "  --vip                  the host answers that the user is a member\n"
    "  --read ID[,ID...]      the host answers that these books were read\n"
    "  --collected ID[,ID...] the host answers that these books are in the user's collection\n"
    "  --real-time            step frames at the wall clock's pace (default: as fast as possible\n"
    "                         while no download or reply is on its way)\n"
    "  --seconds N            give up after N seconds of run time (default 300)\n"
    "  --samples DIR          folder of the sample back-end's data (default: the source samples/)\n"
    "  --verbose              also show the engine's own log lines\n"
    "  --quiet                print only the final result (the request client still writes its\n"
    "                         \"response string = ...\" lines to standard output)\n"
    "  --help                 show this text\n"
    "\n";

const char* const kExit =
    "\n"
    "Exit status: 0 when the book was read to its end and every expectation was met, 1 when\n"
    "something failed (the message says what), 2 for a bad option or scenario file.\n";

// Reads ids such as "12,7" into the set, where repeats merge. An empty part as in "12,,7" is
// refused, but a comma at the very end adds no part and passes. Ids ahead of a bad part have
// already been inserted when it returns false.
bool ids(const std::string& text, std::set<int>& out) {
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        // Nine digits at most, so the largest value, 999999999, fits a 32-bit int and atoi cannot
        // overflow.
        if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos) return false;
        out.insert(std::atoi(part.c_str()));
    }
    return !out.empty();
}

// HOST:PORT, or http://HOST:PORT with an optional "/" after it.
bool hostPort(std::string v, std::string& out) {
    const std::string scheme = "http://";
    if (v.rfind(scheme, 0) == 0) {
        v = v.substr(scheme.size());
        if (!v.empty() && v.back() == '/') v.pop_back();
    }
    // Any slash left over means a path, which is refused; without the scheme even a closing slash
    // is.
    if (v.find('/') != std::string::npos) return false;
    // The last colon splits off the port, which must be one to five digits. That keeps atoi in
    // range, and a number such as 70000 then fails the range check below.
    auto colon = v.rfind(':');
    bool portOk = colon != std::string::npos && colon + 1 < v.size() && v.size() - colon - 1 <= 5 &&
                  v.find_first_not_of("0123456789", colon + 1) == std::string::npos;
    // A colon in first place would mean an empty host.
    if (colon == 0 || !portOk) return false;
    int port = std::atoi(v.c_str() + colon + 1);
    if (port < 1 || port > 65535) return false;
    out = v;
    return true;
}

} // namespace

int usageError(const std::string& message) {
    std::fprintf(stderr, "zuvo-desktop: %s\nTry 'zuvo-desktop --help'.\n", message.c_str());
    return 2;
}

int parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument whatever it looks like and moves `i` past it, so "--scenario
        // --vip" names a file called --vip. At the end of the line it returns false and leaves
        // `out` alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        // Help ends parsing at once; arguments after it are not looked at, but a bad one before it
        // has already been reported.
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs(kScenarioHelp, stdout);
            std::fputs(kExit, stdout);
            return 1;
        } else if (a == "--server") {
            if (!value(v)) return usageError("--server needs HOST:PORT");
            if (!hostPort(v, o.server)) return usageError("--server needs HOST:PORT or http://HOST:PORT, got '" + v + "'");
        } else if (a == "--book") {
            if (!value(v) || v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos)
                return usageError("--book needs a book id (digits)");
            // An id of 0 has the same effect as leaving the option out.
            o.bookId = std::atoi(v.c_str());
        } else if (a == "--scenario") {
            if (!value(v) || v.empty()) return usageError("--scenario needs a file");
            o.scenario = v;
        } else if (a == "--mode") {
            if (!value(v) || (v != "book" && v != "game" && v != "coin" && v != "album"))
                return usageError("--mode needs book, game, coin or album");
            o.mode = v;
        } else if (a == "--tablet") {
            o.tablet = true;
        } else if (a == "--vip") {
            o.member = true;
        } else if (a == "--read" || a == "--collected") {
            // Given twice, the option adds to the same set instead of replacing it.
            if (!value(v) || !ids(v, a == "--read" ? o.read : o.collected))
                return usageError(a + " needs book ids separated by commas");
        } else if (a == "--seconds") {
            char* end = nullptr;
            // The comma expression stores the number first and then tests that strtod used up the
            // whole text, so "30s" fails. An empty value parses as 0 and is caught by the second
            // test, which is written as a negation so that NaN is refused too.
            if (!value(v) || (o.seconds = std::strtod(v.c_str(), &end), *end != '\0') || !(o.seconds > 0))
                return usageError("--seconds needs a positive number");
        } else if (a == "--samples") {
            if (!value(v)) return usageError("--samples needs a folder");
            o.samples = v;
        } else if (a == "--real-time") {
            o.realTime = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else {
            return usageError("unknown option '" + a + "'");
        }
    }
    return 0;
}

} // namespace desktop
