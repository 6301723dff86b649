#pragma once
// Keyed one-shot and repeating schedules, per-frame updates and the main-thread queue.
// Targets are opaque pointers (nodes or any other object). Time advances only in update(dt).
//
// Each frame runs the per-frame updates (lower priority first), then the timers in the order
// they were scheduled. A schedule made during update() first counts time in the next frame.
// A target's pause state lives as long as it has any schedule. The scheduler does not retain
// targets; Node wraps its own callbacks so a node stays alive while its callback runs.
#include <climits>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>
#include "base/Ref.h"

namespace engine {

using SchedulerFunc = std::function<void(float)>;

class Scheduler : public Ref {
public:
    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;
    // Engine-internal per-frame updates (the action manager); kept by unscheduleAll().
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    Scheduler();
    ~Scheduler() override;

    // Runs `fn` every `interval` seconds (0: every frame), `repeat` + 1 times in all
    // (REPEAT_FOREVER: until unscheduled), the first time after `delay` (or after one
    // interval when delay is 0). A large dt fires a repeating timer as often as its interval
    // fits, bounded by the repeat count. `paused` only applies to a target with no schedules.
    // Scheduling a key that is already pending for the target restarts it with the new values.
    void schedule(const SchedulerFunc& fn, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const SchedulerFunc& fn, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    // Every timer and update except PRIORITY_SYSTEM updates.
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
    struct TargetEntry {
        void* target = nullptr;
        bool paused = false;
        std::vector<Timer*> timers;
        UpdateEntry* update = nullptr;
    };
    // Dead timers and updates are only marked during update() and deleted afterwards, so a
    // callback may unschedule anything, itself included.
    std::vector<Timer*> _timers;
    std::vector<UpdateEntry*> _updates;
    std::unordered_map<const void*, TargetEntry> _targets;
    std::size_t _deadCount = 0;
    int _updateDepth = 0;
    float _timeScale = 1.0f;
    std::mutex _mainThreadMutex;
    std::vector<std::function<void()>> _mainThreadFunctions;
    TargetEntry& entryFor(void* target, bool paused);
    TargetEntry* findEntry(const void* target);
    const TargetEntry* findEntry(const void* target) const;
    void eraseEntryIfEmpty(TargetEntry* entry);
    void kill(Timer* timer);
    void kill(UpdateEntry* entry);
    // Runs the timer's callback once; false when the timer is over (unscheduled or used up).
    bool fire(Timer* timer, double dt);
    void stepTimer(Timer* timer, double dt);
    void purgeDead();
};

} // namespace engine
