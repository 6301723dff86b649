#pragma once
// The child's steps in a desktop run: each may act (a tap, a key) once the last step has settled,
// then waits until what it expects is reached.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "Trace.h"

namespace desktop {

struct ScriptStep {
    const char* what;
    std::function<bool()> act;  // false: not possible yet, tried again next frame
    std::function<bool()> reached;
    double retry = 0;  // seconds after which an act not yet answered is tried again (0: never)
};

class ScriptSteps {
public:
    ScriptSteps() = default;
    ScriptSteps(std::vector<ScriptStep> steps, double settle) : _steps(std::move(steps)), _settle(settle) {}

    bool done() const { return _next >= _steps.size(); }
    bool onLast() const { return _next + 1 == _steps.size(); }
    const char* current() const { return done() ? "" : _steps[_next].what; }

    // Takes every step that can be taken at run time `now`.
    void advance(double now) {
        while (!done()) {
            ScriptStep& step = _steps[_next];
            if (step.act && !_acted) {
                if (now < _since + _settle || !step.act()) return;
                _acted = true;
                _actedAt = now;
            }
            if (!step.reached()) {
                if (step.retry > 0 && now > _actedAt + step.retry) _acted = false;
                return;
            }
            Trace::line("script", "reached %s", step.what);
            ++_next;
            _acted = false;
            _since = now;
        }
    }

private:
    std::vector<ScriptStep> _steps;
    double _settle = 0;
    std::size_t _next = 0;
    bool _acted = false;
    double _actedAt = 0;
    double _since = 0;
};

} // namespace desktop
