/*
 * Turns a scenario file into the steps and expectations of a Scenario. loadScenario reads the file
 * line by line, drops blank and comment lines, splits the rest into words and hands them to
 * parseLine, which checks the words and appends one Step or one Expectation. Nothing is run here:
 * steps keep file order for whoever plays them, and expectations go to a separate list. The first
 * bad line ends the load with a message naming file and line.
 */
#include "Scenario.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace desktop {

// One string made of adjacent literals, so each line of help carries its own newline. The extern
// declaration in Scenario.h gives this const pointer external linkage; without it the name would
// be private to this file. The forms listed here are the ones parseLine accepts, so a change to
// either belongs in both.
const char* const kScenarioHelp =
    "scenario steps (one a line, run in order; '#' starts a comment line):\n"
    "  wait SECONDS          let that much time pass (stepped time; wall time in the background)\n"
    "  wait screen NAME      until that screen or scene is shown (BookPlayLayer, BookEndScene, ...)\n"
    "  wait book ID          until that book is the one being read\n"
    "  wait page N           until the reading screen is on page N (from 1)\n"
    "  wait event NAME       until that custom event has been posted (kDownLoadResAndPatchError, ...)\n"
    "  tap NAME              tap the middle of the visible node of that name, once there is one\n"
    "  swipe left|right      swipe across the page (left: next page, right: previous)\n"
    "  slider PERCENT        drag the page slider to PERCENT and let go\n"
    "  rotate [1|2]          turn the device (1 portrait, 2 landscape; no value: the other way)\n"
    "  background            the app goes to the background (reading aloud goes on)\n"
    "  foreground            the app comes back\n"
    "  lockscreen next|pre|pause|play   a lock-screen control\n"
    "  host pause|resume     the host app pauses or resumes the book\n"
    "  server fail-next PATH [N]   the sample back-end answers the next N requests for PATH with 503\n"
    "  server slow PATH SECONDS    from now on it answers PATH only after SECONDS (wall clock, up to 30)\n"
    "expectations, checked when the run ends (any unmet one makes the exit status 1):\n"
    "  expect pages N [BOOK] N distinct pages of the book were shown (default: the first book)\n"
    "  expect screen NAME    that screen or scene was shown\n"
    "  expect sound FILE     a sound of that file name was played\n"
    "  expect no-sound FILE  it never was\n"
    "  expect request PATH [N]   the back-end answered PATH at least N times (default 1)\n"
    "  expect book ID        that book was read\n"
    "A run with a scenario taps the book and answers the quiz by itself, but taps play on the\n"
    "prepare screen only when the scenario says so; it ends once every step has run and the end\n"
    "screen has its recommendations (or their failure).\n";

namespace {

// Accepts plain digits only, so "-1", "+5" and "1.5" fail. The limit of 9 digits keeps the largest
// value, 999999999, inside a 32-bit int, so atoi cannot overflow. On failure `out` keeps its old
// value.
bool integer(const std::string& s, int& out) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 9) return false;
    out = std::atoi(s.c_str());
    return true;
}

// strtod stops at the first character it cannot use, so the end pointer must sit on the
// terminator: "2.5" passes, "2.5s" does not. The range test also turns away negative numbers,
// infinity and NaN, since every comparison with NaN is false. Unlike integer(), it may have
// written `out` even when it returns false.
bool decimal(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return *end == '\0' && out >= 0 && out < 1e6;
}

// Parses one line into a step or an expectation; "" when it is fine.
std::string parseLine(const std::vector<std::string>& w, Scenario& sc, int lineNo, const std::string& source) {
    using K = Step::Kind;
    // Filled in as the words are checked. Line number and source are set first, so every step kind
    // can be reported in messages.
    Step step;
    step.line = lineNo;
    step.source = source;
    // w[0] needs at least one word; loadScenario skips lines without any.
    const std::string& verb = w[0];
    // Gives an empty string for a missing word, so a bare "server" or "expect" can be compared
    // without reading past the end.
    auto arg = [&](std::size_t i) { return i < w.size() ? w[i] : std::string(); };
    // Stores a copy of `step`, so the text, number and seconds must be set before this is called.
    // It returns the empty string that means success, which lets a branch finish in one statement.
    auto take = [&](K kind) {
        step.kind = kind;
        sc.steps.push_back(step);
        return std::string();
    };
    if (verb == "wait") {
        // Two words can only be the timed form: "wait 1.5" gives 1.5 seconds, while "wait screen"
        // fails as a number and gets the general message.
        if (w.size() == 2) {
            if (!decimal(arg(1), step.seconds)) return "wait needs SECONDS, or screen/book/page/event and a value";
            return take(K::Wait);
        }
        if (w.size() != 3) return "wait needs SECONDS, or screen/book/page/event and a value";
        const std::string& what = w[1];
        // Set for all the three-word forms; book and page also need the value as a number.
        step.text = w[2];
        if (what == "screen") return take(K::WaitScreen);
        if (what == "event") return take(K::WaitEvent);
        if (what == "book" || what == "page") {
            if (!integer(w[2], step.number)) return what + " needs a number";
            return take(what == "book" ? K::WaitBook : K::WaitPage);
        }
        return "unknown wait '" + what + "'";
    }
    if (verb == "tap") {
        if (w.size() != 2) return "tap needs a node name";
        step.text = w[1];
        return take(K::Tap);
    }
    if (verb == "swipe") {
        if (w.size() != 2 || (w[1] != "left" && w[1] != "right")) return "swipe needs left or right";
        step.text = w[1];
        return take(K::Swipe);
    }
    if (verb == "slider") {
        // integer() already excludes negatives, so only the upper bound is left to test.
        if (w.size() != 2 || !integer(w[1], step.number) || step.number > 100) return "slider needs a percent, 0 to 100";
        return take(K::Slider);
    }
    if (verb == "rotate") {
        if (w.size() > 2 || (w.size() == 2 && w[1] != "1" && w[1] != "2")) return "rotate takes 1, 2 or nothing";
        // 0 stands for "no value given", which means turning to the other orientation; 1 and 2 are
        // the explicit ones.
        step.number = w.size() == 2 ? std::atoi(w[1].c_str()) : 0;
        return take(K::Rotate);
    }
    if (verb == "background" || verb == "foreground") {
        if (w.size() != 1) return verb + " takes no value";
        return take(verb == "background" ? K::Background : K::Foreground);
    }
    if (verb == "lockscreen") {
        if (w.size() != 2 || (w[1] != "next" && w[1] != "pre" && w[1] != "pause" && w[1] != "play"))
            return "lockscreen needs next, pre, pause or play";
        step.text = w[1];
        return take(K::LockScreen);
    }
    if (verb == "host") {
        if (w.size() != 2 || (w[1] != "pause" && w[1] != "resume")) return "host needs pause or resume";
        return take(w[1] == "pause" ? K::HostPause : K::HostResume);
    }
    // Has to come before the general server branch, which accepts nothing but fail-next and would
    // reject "slow".
    if (verb == "server" && arg(1) == "slow") {
        // The tests run left to right, so the size check protects the indexing after it. "server
        // slow /book_list.json 2.5" stores the path in `text` and 2.5 in `seconds`.
        if (w.size() != 4 || w[2].empty() || w[2][0] != '/' || !decimal(w[3], step.seconds) || step.seconds > 30)
            return "server slow needs a path from '/' and up to 30 seconds";
        step.text = w[2];
        return take(K::ServerSlow);
    }
    if (verb == "server") {
        if (w.size() < 3 || w.size() > 4 || w[1] != "fail-next" || w[2].empty() || w[2][0] != '/')
            return "server needs fail-next, a path from '/' and an optional count";
        step.text = w[2];
        // The default for a line without a count. With one, integer() overwrites it, and 0 is
        // refused.
        step.number = 1;
        if (w.size() == 4 && (!integer(w[3], step.number) || step.number < 1)) return "the count must be a number from 1";
        return take(K::ServerFail);
    }
    if (verb == "expect") {
        using E = Expectation::Kind;
        Expectation e;
        e.source = source;
        // A copy, because arg() returns a temporary. For a bare "expect" it is empty and falls
        // through to the unknown-expectation message.
        const std::string what = arg(1);
        if (what == "pages") {
            // Without a book id `e.book` stays 0, the mark for the default book. "expect pages 5
            // 12" gives number 5 and book 12.
            if (w.size() < 3 || w.size() > 4 || !integer(w[2], e.number) || (w.size() == 4 && !integer(w[3], e.book)))
                return "expect pages needs N and an optional book id";
            e.kind = E::Pages;
        } else if (what == "screen" || what == "sound" || what == "no-sound") {
            if (w.size() != 3) return "expect " + what + " needs a name";
            e.kind = what == "screen" ? E::Screen : what == "sound" ? E::Sound : E::NoSound;
            e.text = w[2];
        } else if (what == "request") {
            if (w.size() < 3 || w.size() > 4 || w[2].empty() || w[2][0] != '/') return "expect request needs a path from '/'";
            e.kind = E::Request;
            e.text = w[2];
            e.number = 1;
            if (w.size() == 4 && (!integer(w[3], e.number) || e.number < 1)) return "the count must be a number from 1";
        } else if (what == "book") {
            // The id goes into `number`; `book` is used by the pages form alone.
            if (w.size() != 3 || !integer(w[2], e.number)) return "expect book needs a book id";
            e.kind = E::Book;
        } else {
            return "unknown expectation '" + what + "'";
        }
        // Reached only by a branch that passed its checks, so a rejected line adds nothing.
        sc.expectations.push_back(e);
        return "";
    }
    return "unknown step '" + verb + "'";
}

} // namespace

// A file that cannot be opened leaves `out` untouched. After a bad line, `out` holds what was
// parsed before it, so callers should use it only when the result is true.
bool loadScenario(const std::string& path, Scenario& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // Clears the results of an earlier load, since parseLine only appends.
    out = Scenario();
    out.file = path;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in messages matches
        // what an editor shows.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        // Words read with >> are never empty, so w[0][0] exists. Only a leading '#' makes a
        // comment: in "tap play # now" the extra words count as arguments and the step is refused.
        if (w.empty() || w[0][0] == '#') continue;
        std::string source;
        // Rejoins the words with single spaces, so indentation and tabs do not show up in
        // messages.
        for (const auto& word : w) source += (source.empty() ? "" : " ") + word;
        std::string problem = parseLine(w, out, lineNo, source);
        if (!problem.empty()) {
            // For example "run.txt:3: tap needs a node name".
            error = path + ":" + std::to_string(lineNo) + ": " + problem;
            return false;
        }
    }
    return true;
}

} // namespace desktop
