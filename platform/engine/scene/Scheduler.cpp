/*
 * Runs keyed timers and per-frame updates for opaque targets, and holds a queue of functions for
 * the main thread. Two flat lists own the timers and updates and fix their running order, while a
 * map entry per target points into them and holds the pause state. Removal takes two steps: kill()
 * marks an item and detaches it from its target, and purgeDead() deletes it once no update() is on
 * the stack. Only the function queue is guarded by the mutex; the schedules themselves are not
 * locked.
 */
#include "scene/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Float frame times summed in double still land a hair short of round intervals.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

// `entry` is null once the timer is dead, so test `dead` before following it. `elapsed` carries
// the time left over from one firing to the next, and `executed` is counted only for timers with a
// limited repeat.
struct Scheduler::Timer {
    TargetEntry* entry = nullptr;
    void* target = nullptr;
    std::string key;
    SchedulerFunc fn;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned int repeat = 0;
    unsigned int executed = 0;
    bool forever = false;
    bool useDelay = false;
    bool dead = false;
};

struct Scheduler::UpdateEntry {
    TargetEntry* entry = nullptr;
    void* target = nullptr;
    int priority = 0;
    SchedulerFunc fn;
    bool dead = false;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    for (Timer* t : _timers) delete t;
    for (UpdateEntry* u : _updates) delete u;
}

// `paused` is used only when the entry is new; an existing target keeps its state. Timers and
// updates may hold pointers to entries because unordered_map does not move its elements when it
// rehashes.
Scheduler::TargetEntry& Scheduler::entryFor(void* target, bool paused) {
    auto it = _targets.find(target);
    if (it != _targets.end()) return it->second;
    TargetEntry& e = _targets[target];
    e.target = target;
    e.paused = paused;
    return e;
}

Scheduler::TargetEntry* Scheduler::findEntry(const void* target) {
    auto it = _targets.find(target);
    return it == _targets.end() ? nullptr : &it->second;
}

const Scheduler::TargetEntry* Scheduler::findEntry(const void* target) const {
    auto it = _targets.find(target);
    return it == _targets.end() ? nullptr : &it->second;
}

// May free `entry`, and the target's pause state with it, so callers must not touch the entry
// afterwards.
void Scheduler::eraseEntryIfEmpty(TargetEntry* entry) {
    if (entry->timers.empty() && !entry->update) _targets.erase(entry->target);
}

// Leaves the timer allocated and still listed in _timers, because update() or the timer's own
// callback may be using it.
void Scheduler::kill(Timer* timer) {
    if (timer->dead) return;
    timer->dead = true;
    ++_deadCount;
    TargetEntry* e = timer->entry;
    timer->entry = nullptr;
    e->timers.erase(std::find(e->timers.begin(), e->timers.end(), timer));
    eraseEntryIfEmpty(e);
}

void Scheduler::kill(UpdateEntry* update) {
    if (update->dead) return;
    update->dead = true;
    ++_deadCount;
    TargetEntry* e = update->entry;
    update->entry = nullptr;
    e->update = nullptr;
    eraseEntryIfEmpty(e);
}

void Scheduler::schedule(const SchedulerFunc& fn, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    if (!fn || !target) return;
    TargetEntry& e = entryFor(target, paused);
    // A pending key restarts: the old timer dies (safe even from inside its own callback).
    for (Timer* t : e.timers) {
        if (t->key == key) {
            // Stop here: kill() has changed the list being walked and may have erased `e`. One
            // match is enough, since a key is unique within its target.
            kill(t);
            break;
        }
    }
    TargetEntry& entry = entryFor(target, paused); // kill() may have dropped the entry
    auto* t = new Timer;
    t->entry = &entry;
    t->target = target;
    t->key = key;
    t->fn = fn;
    // Negative values become 0, which means every frame for the interval and no separate delay for
    // the delay.
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->repeat = repeat;
    t->forever = repeat == REPEAT_FOREVER;
    t->useDelay = t->delay > 0;
    entry.timers.push_back(t);
    _timers.push_back(t);
    // Inside update() the purge has to wait, as it would shift the indices that loop is using.
    if (_updateDepth == 0) purgeDead();
}

void Scheduler::schedule(const SchedulerFunc& fn, void* target, float interval, bool paused, const std::string& key) {
    schedule(fn, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TargetEntry* e = findEntry(target);
    if (!e) return;
    for (Timer* t : e->timers) {
        if (t->key == key) {
            kill(t);
            break;
        }
    }
    if (_updateDepth == 0) purgeDead();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    TargetEntry* e = findEntry(target);
    if (!e) return;
    // kill() erases the entry once it is empty, so take the list first.
    std::vector<Timer*> timers = e->timers;
    UpdateEntry* update = e->update;
    for (Timer* t : timers) kill(t);
    if (update) kill(update);
    if (_updateDepth == 0) purgeDead();
}

void Scheduler::unscheduleAll() {
    // kill() does not alter _timers or _updates, so both can be walked directly.
    for (Timer* t : _timers) kill(t);
    for (UpdateEntry* u : _updates)
        if (u->priority != PRIORITY_SYSTEM) kill(u);
    if (_updateDepth == 0) purgeDead();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    const TargetEntry* e = findEntry(target);
    if (!e) return false;
    for (const Timer* t : e->timers)
        if (t->key == key) return true;
    return false;
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, const SchedulerFunc& update) {
    if (!target || !update) return;
    TargetEntry* existing = findEntry(target);
    // If the old update was the target's last schedule its entry is gone too, so it is looked up
    // or created again below.
    if (existing && existing->update) kill(existing->update);
    TargetEntry& e = entryFor(target, paused);
    auto* u = new UpdateEntry;
    u->entry = &e;
    u->target = target;
    u->priority = priority;
    u->fn = update;
    e.update = u;
    // After every live entry of the same priority: equal priorities run in order of arrival.
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                [](int p, const UpdateEntry* x) { return p < x->priority; });
    // With priorities -1, 0, 0, 5 a new 0 goes just before the 5.
    _updates.insert(pos, u);
    if (_updateDepth == 0) purgeDead();
}

void Scheduler::unscheduleUpdate(void* target) {
    TargetEntry* e = findEntry(target);
    if (!e || !e->update) return;
    kill(e->update);
    if (_updateDepth == 0) purgeDead();
}

void Scheduler::pauseTarget(void* target) {
    // Does nothing for a target without schedules; its first schedule then takes the state from
    // its own `paused` argument.
    if (TargetEntry* e = findEntry(target)) e->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (TargetEntry* e = findEntry(target)) e->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    const TargetEntry* e = findEntry(target);
    return e && e->paused;
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(_mainThreadMutex);
    _mainThreadFunctions.push_back(std::move(fn));
}

void Scheduler::removeAllFunctionsToBePerformedInMainThread() {
    std::lock_guard<std::mutex> lock(_mainThreadMutex);
    _mainThreadFunctions.clear();
}

void Scheduler::runFunctionsInMainThread() {
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_mainThreadMutex);
        // Swapping under the lock and calling outside it lets a queued function queue another
        // without deadlocking on the mutex.
        functions.swap(_mainThreadFunctions);
    }
    // Functions queued while these run wait for the next frame.
    for (auto& fn : functions) fn();
}

bool Scheduler::fire(Timer* t, double dt) {
    t->fn(static_cast<float>(dt));
    // The callback may have unscheduled this timer or restarted its key. The object still exists,
    // since deletion waits for the end of update().
    if (t->dead) return false;
    // With repeat 2 the count reaches 1, 2, then 3, which exceeds 2, so the third firing is the
    // last.
    if (!t->forever && ++t->executed > t->repeat) {
        kill(t);
        return false;
    }
    return true;
}

void Scheduler::stepTimer(Timer* t, double dt) {
    t->elapsed += dt;
    if (t->useDelay) {
        if (t->elapsed + kTimeEpsilon < t->delay) return;
        // Time beyond the delay counts towards the first interval: delay 1, interval 0.5 and 1.2
        // elapsed fire once and leave 0.2, so the next firing is 0.3 away.
        t->elapsed -= t->delay;
        t->useDelay = false;
        if (!fire(t, t->delay)) return;
        // An every-frame timer fires once per frame, the delay's frame included.
        if (t->interval <= 0) {
            t->elapsed = 0;
            return;
        }
    }
    if (t->interval <= 0) {
        const double frame = t->elapsed;
        t->elapsed = 0;
        fire(t, frame);
        return;
    }
    // Catch up: fire once per whole interval in the elapsed time.
    while (t->elapsed + kTimeEpsilon >= t->interval) {
        // Interval 0.5 with 1.6 elapsed fires three times, through 1.1 and 0.6, and keeps 0.1 for
        // the next frame. The time is taken off before the call, and a timer that ends in fire()
        // stops the loop.
        t->elapsed -= t->interval;
        if (!fire(t, t->interval)) return;
    }
}

void Scheduler::update(float dt) {
    const double scaled = static_cast<double>(dt) * _timeScale;
    // A depth rather than a flag, so an update() called from a callback leaves the purge to the
    // outermost one.
    ++_updateDepth;
    // Entries added by a callback wait for the next frame: walk a copy / the count at start.
    const std::vector<UpdateEntry*> updates = _updates;
    for (UpdateEntry* u : updates) {
        // `dead` comes first because a killed entry has a null `entry`. The copied pointers stay
        // valid because nothing is deleted during the walk.
        if (u->dead || u->entry->paused) continue;
        u->fn(static_cast<float>(scaled));
    }
    const std::size_t count = _timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Indexed access, since a callback that schedules may reallocate _timers.
        Timer* t = _timers[i];
        // A paused timer is not stepped, so it gathers no time and resumes where it stopped.
        if (t->dead || t->entry->paused) continue;
        stepTimer(t, scaled);
    }
    --_updateDepth;
    if (_updateDepth == 0) purgeDead();
}

void Scheduler::purgeDead() {
    if (_deadCount == 0) return;
    // Move the dead out before deleting: a callback's destructor may schedule again.
    std::vector<Timer*> deadTimers;
    std::vector<UpdateEntry*> deadUpdates;
    // The stable partition keeps the survivors in their running order.
    auto t = std::stable_partition(_timers.begin(), _timers.end(), [](const Timer* x) { return !x->dead; });
    deadTimers.assign(t, _timers.end());
    _timers.erase(t, _timers.end());
    auto u = std::stable_partition(_updates.begin(), _updates.end(), [](const UpdateEntry* x) { return !x->dead; });
    deadUpdates.assign(u, _updates.end());
    _updates.erase(u, _updates.end());
    // Cleared before the deletes, so a nested call from a destructor returns at once unless
    // something new has died.
    _deadCount = 0;
    for (Timer* x : deadTimers) delete x;
    for (UpdateEntry* x : deadUpdates) delete x;
}

} // namespace engine
