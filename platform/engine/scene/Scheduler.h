#pragma once
// Keyed one-shot and repeating schedules, per-frame updates and the main-thread queue.
// Targets are opaque pointers (nodes or any other object). Time advances only in update(dt).
#include <climits>
#include <functional>
#include <mutex>
#include <string>
#include <vector>
#include "base/Ref.h"

namespace engine {

using SchedulerFunc = std::function<void(float)>;

class Scheduler : public Ref {
public:
    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;
    Scheduler();
    ~Scheduler() override;

    // Runs `fn` every `interval` seconds (0: every frame), `repeat` + 1 times in all
    // (REPEAT_FOREVER: until unscheduled), the first time after `delay`.
    // Scheduling a key that is already pending for the target restarts it with the new values.
    void schedule(const SchedulerFunc& fn, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const SchedulerFunc& fn, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-frame update, lower priority first.
    void scheduleUpdate(void* target, int priority, bool paused, const SchedulerFunc& update);
    void unscheduleUpdate(void* target);

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Thread-safe: queue a function to run on the thread that steps the frame loop.
    void performFunctionInMainThread(std::function<void()> fn);
    void removeAllFunctionsToBePerformedInMainThread();
    // Runs the queued functions; the director calls it once a frame.
    void runFunctionsInMainThread();

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // Advances every schedule by dt seconds (scaled). Safe against changes from callbacks.
    void update(float dt);

private:
    struct Timer;
    struct UpdateEntry;
    std::vector<Timer*> _timers;
    std::vector<UpdateEntry*> _updates;
    std::vector<void*> _pausedTargets;
    int _updateDepth = 0;
    float _timeScale = 1.0f;
    std::mutex _mainThreadMutex;
    std::vector<std::function<void()>> _mainThreadFunctions;
    void purgeDead();
};

} // namespace engine
