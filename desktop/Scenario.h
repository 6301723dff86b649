#pragma once
// A scenario file: what the child and the host do during a run, one step a line, and what the
// run must have shown by its end. Blank lines and lines starting with "#" are skipped.
#include <string>
#include <vector>

namespace desktop {

struct Step {
    enum class Kind {
        Wait,        // wait SECONDS
        WaitScreen,  // wait screen NAME (a screen or scene class, now on the stage)
        WaitBook,    // wait book ID (the book being read)
        WaitPage,    // wait page N (1-based page of the reading screen)
        WaitEvent,   // wait event NAME (a custom event posted since the run began)
        Tap,         // tap NAME (a visible node of that name)
        Swipe,       // swipe left|right
        Slider,      // slider PERCENT (drag the page slider there and let go)
        Rotate,      // rotate [1|2] (the device turns; no value: the other orientation)
        Background,  // background
        Foreground,  // foreground
        LockScreen,  // lockscreen next|pre|pause|play
        HostPause,   // host pause
        HostResume,  // host resume
        ServerFail,  // server fail-next PATH [N]
        ServerSlow,  // server slow PATH SECONDS
    };
    Kind kind = Kind::Wait;
    double seconds = 0;
    int number = 0;
    std::string text;
    int line = 0;
    // The step as written, for messages.
    std::string source;
};

struct Expectation {
    enum class Kind {
        Pages,    // expect pages N [BOOK]: distinct pages of the book shown (default: the first book)
        Screen,   // expect screen NAME: the screen or scene was shown at some point
        Sound,    // expect sound FILE: a sound of that file name was played
        NoSound,  // expect no-sound FILE: it never played
        Request,  // expect request PATH [N]: the back-end answered PATH at least N times (1)
        Book,     // expect book ID: that book was the one being read at some point
    };
    Kind kind = Kind::Screen;
    int number = 0;
    int book = 0;
    std::string text;
    std::string source;
};

struct Scenario {
    std::string file;
    std::vector<Step> steps;
    std::vector<Expectation> expectations;
};

// Reads the file; false with `error` ("FILE:LINE: what is wrong") when it cannot.
bool loadScenario(const std::string& path, Scenario& out, std::string& error);

// The part of --help that lists the steps and expectations.
extern const char* const kScenarioHelp;

} // namespace desktop
