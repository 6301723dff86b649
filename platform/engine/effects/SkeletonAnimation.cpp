/*
 * Plays named animations on numbered tracks by time alone, reporting starts, events, completions
 * and ends to listeners. Loading reduces the JSON to a duration and sorted events per animation.
 * Each track owns one reference to its current entry and one to each queued entry. update scales
 * the frame time and calls advance per track, which starts and switches entries and has pass fire
 * what lies in the time covered. Listeners may change tracks in the middle of a frame, so the code
 * checks that an entry is still current after calling them.
 */
#include "effects/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <nlohmann/json.hpp>

#include "base/JsonDepth.h"
#include "base/Log.h"
#include "files/FileUtils.h"

namespace engine {

namespace {

using json = nlohmann::json;
constexpr const char* kTag = "engine";
// A frame longer than this many loops of a very short animation fires the first ones only.
constexpr int kMaxLoopsPerFrame = 1000;
// Queued entries that may begin within one frame.
constexpr int kMaxSwitchesPerFrame = 64;

// The latest "time" key anywhere under an animation.
float latestTime(const json& j) {
    float latest = 0;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // A numeric "time" is taken as it is; anything else is searched deeper, and other
            // plain values count as 0.
            if (it.key() == "time" && it->is_number()) latest = std::max(latest, it->get<float>());
            else latest = std::max(latest, latestTime(*it));
        }
    } else if (j.is_array()) {
        for (const json& e : j) latest = std::max(latest, latestTime(e));
    }
    return latest;
}

// Holds a reference across listener calls that may drop the track's own.
class Keep {
public:
    // The object must not be null. Copying is disabled because two holders would release a single
    // retain twice.
    explicit Keep(Ref* r) : _r(r) { _r->retain(); }
    ~Keep() { _r->release(); }
    Keep(const Keep&) = delete;
    Keep& operator=(const Keep&) = delete;

private:
    Ref* _r;
};

} // namespace

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& skeletonJson, const std::string& atlasFile,
                                                         float scale) {
    (void)scale; // bones are not modelled: the scale changes nothing that is kept
    auto* s = new (std::nothrow) SkeletonAnimation();
    if (s && s->init() && s->initWithFiles(skeletonJson, atlasFile)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

// Gives back the references of all tracks without calling the end listener.
SkeletonAnimation::~SkeletonAnimation() {
    for (auto& [index, track] : _tracks) {
        (void)index;
        for (TrackEntry* e : track.queue) e->release();
        safeRelease(track.current);
    }
}

bool SkeletonAnimation::initWithFiles(const std::string& skeletonJson, const std::string& atlasFile) {
    FileUtils* files = FileUtils::getInstance();
    // Both files must exist, though only the skeleton is read here.
    for (const std::string* f : {&skeletonJson, &atlasFile}) {
        if (f->empty() || !files->isFileExist(*f)) {
            logPrint(LOG_WARN, kTag, "skeleton file not found: %s", f->c_str());
            return false;
        }
    }
    const Data data = files->getDataFromFile(skeletonJson);
    // Unreadable data becomes empty text, which does not parse to an object and so is refused by
    // the validity check below.
    const std::string text = data.isNull() ? std::string() : data.toString();
    // Durations are found by walking the whole tree, a call per level: too deep a file is refused.
    const json doc = jsonDepthWithin(text) ? json::parse(text, nullptr, false) : json();
    const auto animations = doc.is_object() ? doc.find("animations") : doc.end();
    if (!doc.is_object() || (animations != doc.end() && !animations->is_object())) {
        logPrint(LOG_WARN, kTag, "skeleton file is not valid: %s", skeletonJson.c_str());
        return false;
    }
    _file = skeletonJson;
    // A skeleton without animations is valid; requests to play one then fail by name.
    if (animations == doc.end()) return true;
    for (auto it = animations->begin(); it != animations->end(); ++it) {
        AnimationData& a = _animations[it.key()];
        // The search covers the event list too, so no event lies after the duration.
        a.duration = latestTime(*it);
        const auto events = it->is_object() ? it->find("events") : it->end();
        if (events == it->end() || !events->is_array()) continue;
        for (const json& key : *events) {
            if (!key.is_object() || !key.contains("name") || !key["name"].is_string()) continue;
            SkeletonEvent ev;
            ev.name = key["name"].get<std::string>();
            if (key.contains("time") && key["time"].is_number()) ev.time = key["time"].get<float>();
            a.events.push_back(ev);
        }
        // pass fires events in list order, so they must be sorted by time; the stable sort keeps
        // the file's order for events at the same time.
        std::stable_sort(a.events.begin(), a.events.end(),
                         [](const SkeletonEvent& x, const SkeletonEvent& y) { return x.time < y.time; });
    }
    return true;
}

float SkeletonAnimation::getAnimationDuration(const std::string& name) const {
    auto it = _animations.find(name);
    // -1 means an unknown name, while 0 is a known animation without length.
    return it == _animations.end() ? -1 : it->second.duration;
}

std::vector<std::string> SkeletonAnimation::getAnimationNames() const {
    std::vector<std::string> names;
    for (const auto& kv : _animations) names.push_back(kv.first);
    return names;
}

// Only builds the entry: the track is untouched, so callers that get null leave the playing
// animation as it was.
TrackEntry* SkeletonAnimation::makeEntry(int track, const std::string& name, bool loop) {
    auto it = _animations.find(name);
    if (it == _animations.end()) {
        logPrint(LOG_WARN, kTag, "skeleton %s has no animation \"%s\"", _file.c_str(), name.c_str());
        return nullptr;
    }
    auto* e = new (std::nothrow) TrackEntry();
    if (!e) return nullptr;
    // The caller's pointer stays good to the frame's end, even if a listener ends the entry.
    e->autorelease();
    e->_animation = name;
    e->_duration = it->second.duration;
    e->_loop = loop;
    e->_track = track;
    return e;
}

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    TrackEntry* entry = makeEntry(trackIndex, name, loop);
    if (!entry) return nullptr;
    Track& t = _tracks[trackIndex];
    // The queue is emptied before the end listener runs, so that listener already sees the old
    // entries gone.
    for (TrackEntry* e : t.queue) e->release();
    t.queue.clear();
    endCurrent(t);
    safeRelease(t.current); // an entry set by the end listener gives way too
    entry->retain();
    t.current = entry;
    // The entry is made current first, so a start listener can query, replace or clear it.
    begin(t, entry);
    return entry;
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    TrackEntry* entry = makeEntry(trackIndex, name, loop);
    if (!entry) return nullptr;
    Track& t = _tracks[trackIndex];
    TrackEntry* last = !t.queue.empty() ? t.queue.back() : t.current;
    entry->retain();
    // On an empty track the entry becomes current at once, and advance counts its delay down
    // before starting it.
    if (!last) {
        entry->_delay = std::max(delay, 0.0f);
        t.current = entry;
        if (entry->_delay <= 0) begin(t, entry);
    } else {
        // The delay is measured from the start of the entry before it. Above zero it is used as
        // given; otherwise it counts back from the end of that entry's first loop. After a
        // 2-second animation, 0 gives 2 and -0.5 gives 1.5.
        entry->_delay = delay > 0 ? delay : std::max(0.0f, last->_duration + delay);
        t.queue.push_back(entry);
    }
    return entry;
}

TrackEntry* SkeletonAnimation::getCurrent(int trackIndex) const {
    auto it = _tracks.find(trackIndex);
    return it == _tracks.end() ? nullptr : it->second.current;
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    auto it = _tracks.find(trackIndex);
    if (it == _tracks.end()) return;
    Track& t = it->second;
    for (TrackEntry* e : t.queue) e->release();
    t.queue.clear();
    // The emptied track stays in the map, and an animation set by the end listener stays on it.
    endCurrent(t);
}

void SkeletonAnimation::clearTracks() {
    // The indices are copied first, since end listeners may add tracks while the loop runs.
    std::vector<int> indices;
    for (const auto& kv : _tracks) indices.push_back(kv.first);
    for (int i : indices) clearTrack(i);
}

void SkeletonAnimation::setTrackCompleteListener(TrackEntry* entry, const EntryListener& fn) {
    if (entry) entry->_completeListener = fn;
}

bool SkeletonAnimation::isCurrent(int trackIndex, const TrackEntry* entry) const {
    auto it = _tracks.find(trackIndex);
    return it != _tracks.end() && it->second.current == entry;
}

void SkeletonAnimation::begin(Track& track, TrackEntry* entry) {
    (void)track;
    // Marked before the listener is called: if that listener replaces the entry, endCurrent then
    // reports its end as well.
    entry->_started = true;
    if (_onStart) _onStart(entry);
}

void SkeletonAnimation::endCurrent(Track& track) {
    TrackEntry* old = track.current;
    if (!old) return;
    // Detached before the listener runs, so a listener that sets or clears this track cannot end
    // the same entry twice. An entry still waiting for its delay goes without an end call.
    track.current = nullptr;
    if (old->_started && _onEnd) {
        Keep keep(old);
        _onEnd(old);
    }
    old->release();
}

// Fires what lies after from and up to and including to, so a moment on a frame border fires in
// one frame only; a negative from also lets events at time 0 fire. Returns false as soon as a
// listener has made another entry current, and the caller must then stop using this one.
bool SkeletonAnimation::pass(int trackIndex, TrackEntry* e, float from, float to) {
    Keep keep(e);
    const std::vector<SkeletonEvent> events = _animations[e->_animation].events;
    auto fire = [&](const SkeletonEvent& ev) {
        if (_onEvent) _onEvent(e, ev);
        return isCurrent(trackIndex, e);
    };
    auto complete = [&] {
        e->_completedOnce = true;
        if (e->_completeListener) {
            // Called through a copy, because the listener may replace itself on the entry while it
            // is running.
            const EntryListener fn = e->_completeListener;
            fn(e);
        }
        if (_onComplete) _onComplete(e);
        return isCurrent(trackIndex, e);
    };
    const float d = e->_duration;
    if (d <= 0) {
        // An animation without length ends as it begins: once, or every frame when looping.
        if (!e->_loop && e->_completedOnce) return true;
        for (const SkeletonEvent& ev : events)
            if (!fire(ev)) return false;
        return complete();
    }
    // Loops touched by the span. With a duration of 1, looping from 0.9 to 2.1 visits loops 0 to
    // 2: it completes at 1, fires an event of time 0.5 at 1.5, and completes at 2.
    const long first = from < 0 ? 0 : static_cast<long>(std::floor(from / d));
    // A single play has only loop 0. Once its time is past the end, first exceeds last and nothing
    // fires again.
    long last = e->_loop ? static_cast<long>(std::floor(to / d)) : 0;
    last = std::min(last, first + kMaxLoopsPerFrame);
    for (long k = first; k <= last; ++k) {
        const float start = static_cast<float>(k) * d;
        for (const SkeletonEvent& ev : events) {
            const float at = start + ev.time;
            if (at > from && at <= to && !fire(ev)) return false;
        }
        // Checked after the loop's events, so an event at the very end comes before the
        // completion, and one at time 0 of the next loop after it.
        const float end = start + d;
        if (end > from && end <= to && !complete()) return false;
    }
    return true;
}

void SkeletonAnimation::advance(int trackIndex, float dt) {
    Track& t = _tracks[trackIndex];
    // Each turn handles one entry and passes the unused time on. The limit ends chains that use no
    // time, such as start listeners that keep queueing animations without length.
    for (int i = 0; i < kMaxSwitchesPerFrame && t.current; ++i) {
        TrackEntry* e = t.current;
        Keep keep(e);
        if (!e->_started) {
            if (e->_delay > dt) {
                e->_delay -= dt;
                return;
            }
            // Only the rest of the frame is played: a delay of 0.3 in a frame of 0.5 leaves 0.2.
            dt -= e->_delay;
            e->_delay = 0;
            begin(t, e);
            if (!isCurrent(trackIndex, e)) return;
        }
        const float from = e->_time;
        const float to = std::max(from, 0.0f) + dt;
        TrackEntry* next = t.queue.empty() ? nullptr : t.queue.front();
        // The next entry's delay is compared with this entry's own time. From 1.4 with 0.3 to go,
        // a delay of 1.5 switches at 1.5 and leaves 0.2 for the next entry; a delay already passed
        // switches at once.
        if (!next || next->_delay > to) {
            e->_time = to;
            pass(trackIndex, e, from, to);
            return;
        }
        // The next entry begins within this frame: this one plays up to that moment.
        const float at = std::max(next->_delay, std::max(from, 0.0f));
        e->_time = at;
        dt = to - at;
        if (!pass(trackIndex, e, from, at)) return;
        // A listener changed the queue, so the choice is made again with the time left.
        if (t.queue.empty() || t.queue.front() != next) continue;
        // Taken off the queue before the end listener runs, so a listener that clears the track
        // does not release this entry; its reference is held here meanwhile.
        t.queue.pop_front();
        endCurrent(t);
        if (t.current) { // the end listener set another animation
            next->release();
            return;
        }
        t.current = next; // the queue's reference moves here
        next->_delay = 0;
        begin(t, next);
        if (!isCurrent(trackIndex, next)) return;
    }
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void SkeletonAnimation::update(float dt) {
    Node::update(dt);
    dt *= _timeScale;
    // Written this way to reject NaN as well as zero and negative time, so tracks never run
    // backwards.
    if (!(dt > 0)) return;
    // Listeners may add tracks during the walk, so it uses a copy of the indices; a track added
    // now first advances in the next update.
    std::vector<int> indices;
    for (const auto& kv : _tracks) indices.push_back(kv.first);
    for (int i : indices) advance(i, dt);
}

std::string SkeletonAnimation::getDescription() const { return "SkeletonAnimation " + _file; }

} // namespace engine
