#pragma once
// Keeps a run's frames in step with the wall clock while it must (a reply or a download on its
// way, so network time-outs keep their meaning); otherwise the run goes as fast as it can.
#include <chrono>
#include <thread>

namespace desktop {

class WallClockPacer {
public:
    // `runSeconds` is the run's own time; `follow` whether this frame must wait for the wall clock.
    void pace(double runSeconds, bool follow) {
        if (!follow) {
            _paced = false;
            return;
        }
        const auto at = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(runSeconds));
        if (!_paced) {
            _paced = true;
            _anchor = Clock::now() - at;
        }
        std::this_thread::sleep_until(_anchor + at);
    }

private:
    using Clock = std::chrono::steady_clock;
    bool _paced = false;
    Clock::time_point _anchor;
};

} // namespace desktop
