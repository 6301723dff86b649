#pragma once
// A skeletal animation player, modelled by its tracks and timing: bones are not modelled and
// nothing is drawn.
//
// Made from a skeleton JSON file and its atlas. From the JSON it reads the "animations"
// section: each animation's duration is its latest key time ("time" anywhere in its
// timelines), and its "events" keys give the named events and their times.
//
// Each track plays one entry at a time and may queue more (addAnimation). Time runs while the
// player is on stage, scaled by its time scale. Listeners, per player (and for complete also
// per entry, the entry's first): start when an entry begins playing; complete each time it
// reaches the end of its animation (every loop for a looping one; once, after which it holds
// its last pose, for one played once); an event at each key time it passes, in time order,
// with the events at the end of a loop before its complete; end when it stops being the
// track's entry (replaced, cleared, or followed by the next queued entry). A listener may set
// or clear animations; the track then goes on from there on the next frame.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "base/Ref.h"
#include "scene/Node.h"

namespace engine {

struct SkeletonEvent {
    std::string name;
    float time = 0; // seconds into its animation
};

class TrackEntry : public Ref {
public:
    const std::string& getAnimationName() const { return _animation; }
    // One play of the animation, in seconds.
    float getAnimationDuration() const { return _duration; }
    bool getLoop() const { return _loop; }
    int getTrackIndex() const { return _track; }
    // Seconds played since it began (0 while it waits for its turn).
    float getTrackTime() const { return _time < 0 ? 0 : _time; }
    bool hasStarted() const { return _started; }

private:
    friend class SkeletonAnimation;
    TrackEntry() = default;
    std::string _animation;
    float _duration = 0;
    bool _loop = false;
    int _track = 0;
    float _delay = 0;   // queued: seconds after the previous entry began; first on a track: wait
    float _time = -1;   // -1 until it begins, so that keys at 0 are passed
    bool _started = false;
    bool _completedOnce = false;
    std::function<void(TrackEntry*)> _completeListener;
};

class SkeletonAnimation : public Node {
public:
    using EntryListener = std::function<void(TrackEntry*)>;
    using EventListener = std::function<void(TrackEntry*, const SkeletonEvent&)>;

    // Null (with a log line) when either file is missing or the JSON does not read.
    static SkeletonAnimation* createWithJsonFile(const std::string& skeletonJson, const std::string& atlasFile,
                                                 float scale = 1);
    ~SkeletonAnimation() override;

    const std::string& getSkeletonFile() const { return _file; }
    bool hasAnimation(const std::string& name) const { return _animations.count(name) > 0; }
    // Seconds; -1 for an animation the skeleton does not have.
    float getAnimationDuration(const std::string& name) const;
    std::vector<std::string> getAnimationNames() const;

    // Replaces what the track plays (its queue too) and begins at once. Null, with a log line,
    // for an unknown animation. The entry is valid until it ends; retain it to keep it longer.
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    // Queues an animation after the track's last entry. It begins `delay` seconds after that
    // entry began; a delay of 0 or less counts from that entry's first end (its duration plus
    // the delay). On an empty track it is the track's entry and begins after `delay`.
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
    // The track's entry (playing, or waiting its delay), or null.
    TrackEntry* getCurrent(int trackIndex = 0) const;
    void clearTracks();
    void clearTrack(int trackIndex = 0);

    void setTimeScale(float scale) { _timeScale = scale > 0 ? scale : 0; }
    float getTimeScale() const { return _timeScale; }

    void setStartListener(const EntryListener& fn) { _onStart = fn; }
    void setEndListener(const EntryListener& fn) { _onEnd = fn; }
    void setCompleteListener(const EntryListener& fn) { _onComplete = fn; }
    void setEventListener(const EventListener& fn) { _onEvent = fn; }
    void setTrackCompleteListener(TrackEntry* entry, const EntryListener& fn);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    std::string getDescription() const override;

private:
    struct AnimationData {
        float duration = 0;
        std::vector<SkeletonEvent> events; // by time
    };
    struct Track {
        TrackEntry* current = nullptr;  // retained
        std::deque<TrackEntry*> queue;  // retained
    };
    SkeletonAnimation() = default;
    bool initWithFiles(const std::string& skeletonJson, const std::string& atlasFile);
    TrackEntry* makeEntry(int track, const std::string& name, bool loop);
    void begin(Track& track, TrackEntry* entry);
    void endCurrent(Track& track);
    // Fires the keys the entry passes from `from` (exclusive) to `to` (inclusive); false
    // when a listener took the entry off its track.
    bool pass(int trackIndex, TrackEntry* entry, float from, float to);
    void advance(int trackIndex, float dt);
    bool isCurrent(int trackIndex, const TrackEntry* entry) const;

    std::string _file;
    std::map<std::string, AnimationData> _animations;
    std::map<int, Track> _tracks;
    float _timeScale = 1;
    EntryListener _onStart, _onEnd, _onComplete;
    EventListener _onEvent;
};

} // namespace engine
