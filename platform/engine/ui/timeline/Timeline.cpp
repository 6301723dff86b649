/*
 * Plays key-frame tracks on a node tree: startWithTarget resolves each track to a node, and step
 * turns elapsed time into whole frames, applying a frame's values before running its callbacks.
 * _bound runs parallel to _data->tracks, so one index serves both. The key-frame data is shared
 * and read-only, while duration, speed and animations are held per timeline and can differ between
 * timelines on the same data. Calls that start, pause, resume or jump the play raise _generation;
 * dispatchFrame and step compare it with an earlier reading to notice that a callback changed the
 * play.
 */
#include "ui/timeline/Timeline.h"
#include <algorithm>
#include <cmath>
#include <deque>
#include <new>
#include "base/Log.h"
#include "scene/Node.h"
#include "ui/ImageView.h"
#include "visual/Sprite.h"

namespace engine {

namespace {
const char* kTag = "Timeline";

float lerp(float a, float b, float t) { return a + (b - a) * t; }
// Clamps before the cast, so 300 gives 255 rather than wrapping round; 127.5 rounds to 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::min(std::max(v, 0.f), 255.f))); }

bool isDiscrete(TimelineProperty p) {
    return p == TimelineProperty::VISIBLE || p == TimelineProperty::TEXTURE || p == TimelineProperty::EVENT;
}
} // namespace

Timeline::Timeline() = default;

Timeline::~Timeline() { unbind(); }

Timeline* Timeline::create() { return create(std::make_shared<TimelineData>()); }

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data) {
    auto* t = new (std::nothrow) Timeline();
    if (!t) return nullptr;
    // Null data becomes an empty set, so the other methods can use _data without a check.
    t->_data = data ? std::move(data) : std::make_shared<TimelineData>();
    t->_duration = t->_data->duration;
    t->_speed = t->_data->speed;
    for (const AnimationInfo& info : t->_data->animations) t->addAnimationInfo(info);
    t->autorelease();
    return t;
}

Timeline* Timeline::clone() const {
    Timeline* t = create(_data);
    if (!t) return nullptr;
    t->_duration = _duration;
    t->_speed = _speed;
    // create() filled the map from the shared data; the entries this timeline holds now replace
    // it, since animations may have been added or removed since.
    t->_animations.clear();
    for (const auto& [name, info] : _animations) t->_animations[name] = AnimationInfo(name, info.startIndex, info.endIndex);
    return t;
}

// --- playing ---

void Timeline::gotoFrameAndPlay(int startIndex) { gotoFrameAndPlay(startIndex, true); }
void Timeline::gotoFrameAndPlay(int startIndex, bool loop) { gotoFrameAndPlay(startIndex, _duration, loop); }

void Timeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    // With a duration of 60, a request for 50..90 plays 50..60, while one for 70..90 is refused
    // and leaves the current play as it was. Equal start and end are allowed and give a play of
    // one frame.
    endIndex = std::min(endIndex, _duration);
    if (startIndex < 0 || startIndex > endIndex) {
        logPrint(LOG_WARN, kTag, "cannot play frames %d..%d of a timeline of %d frames", startIndex, endIndex, _duration);
        return;
    }
    beginPlay(startIndex, endIndex, loop);
}

void Timeline::beginPlay(int start, int end, bool loop) {
    ++_generation;
    _start = start;
    _end = end;
    _loop = loop;
    _current = start;
    _clock = 0;
    _playing = true;
    // Dispatching the start frame waits for the next step, so a play begun inside a callback does
    // not run further callbacks from within it.
    _startPending = true;
    // Before the timeline runs, _bound is empty and applyFrame changes nothing; this flag makes
    // startWithTarget apply the frame once the nodes are bound.
    _framePicked = true;
    applyFrame(start);
}

void Timeline::gotoFrameAndPause(int startIndex) {
    ++_generation;
    _playing = false;
    _startPending = false;
    // Out-of-range frames are clamped here, whereas setCurrentFrame ignores them. The play's range
    // and loop flag stay, so resume can carry on towards the same end.
    _current = std::min(std::max(startIndex, 0), _duration);
    _clock = 0;
    _framePicked = true;
    applyFrame(_current);
}

void Timeline::play(const std::string& name, bool loop) {
    auto it = _animations.find(name);
    if (it == _animations.end()) {
        logPrint(LOG_WARN, kTag, "no animation named %s", name.c_str());
        return;
    }
    gotoFrameAndPlay(it->second.startIndex, it->second.endIndex, loop);
}

// Keeps _clock and _startPending, so resume continues part-way through a frame and still
// dispatches a start frame that has not yet run.
void Timeline::pause() {
    if (_playing) ++_generation;
    _playing = false;
}

void Timeline::resume() {
    // A finished non-looping play has nothing left to play.
    if (_playing || (!_loop && _current >= _end && !_startPending)) return;
    ++_generation;
    _playing = true;
}

void Timeline::setCurrentFrame(int frameIndex) {
    if (frameIndex < 0 || frameIndex > _duration) return;
    ++_generation;
    _current = frameIndex;
    // A start frame still waiting is dropped. After a jump to 10 in a play that ends later, the
    // next frame dispatched is 11.
    _startPending = false;
    _clock = 0;
    _framePicked = true;
    applyFrame(frameIndex);
}

// --- animations ---

void Timeline::addAnimationInfo(const AnimationInfo& info) {
    _animations[info.name] = info;
    if (info.clipEndCallBack) addFrameEndCallFunc(info.endIndex, info.name, info.clipEndCallBack);
}

void Timeline::removeAnimationInfo(const std::string& name) {
    auto it = _animations.find(name);
    if (it == _animations.end()) return;
    // Must come before the erase, because the callback is found through the end frame stored in
    // the entry.
    removeFrameEndCallFunc(it->second.endIndex, name);
    _animations.erase(it);
}

bool Timeline::IsAnimationInfoExists(const std::string& name) const { return _animations.count(name) != 0; }

AnimationInfo Timeline::getAnimationInfo(const std::string& name) const {
    auto it = _animations.find(name);
    return it == _animations.end() ? AnimationInfo() : it->second;
}

void Timeline::setAnimationEndCallFunc(const std::string& name, const std::function<void()>& callback) {
    auto it = _animations.find(name);
    if (it == _animations.end()) return;
    it->second.clipEndCallBack = callback;
    if (callback) addFrameEndCallFunc(it->second.endIndex, name, callback);
    else removeFrameEndCallFunc(it->second.endIndex, name);
}

// --- frame-end callbacks ---

void Timeline::addFrameEndCallFunc(int frameIndex, const std::string& key, const std::function<void()>& callback) {
    // Empty functions are never stored, so dispatchFrame can call each entry without testing it.
    if (!callback) return;
    // The same frame and key replace the earlier callback; different keys at one frame run in key
    // order.
    _frameEndCallbacks[frameIndex][key] = callback;
}

void Timeline::removeFrameEndCallFunc(int frameIndex, const std::string& key) {
    auto it = _frameEndCallbacks.find(frameIndex);
    if (it == _frameEndCallbacks.end()) return;
    it->second.erase(key);
    if (it->second.empty()) _frameEndCallbacks.erase(it);
}

void Timeline::removeFrameEndCallFuncs(const std::string& key) {
    for (auto it = _frameEndCallbacks.begin(); it != _frameEndCallbacks.end();) {
        it->second.erase(key);
        it = it->second.empty() ? _frameEndCallbacks.erase(it) : std::next(it);
    }
}

void Timeline::clearFrameEndCallFuncs() { _frameEndCallbacks.clear(); }

// --- binding ---

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bind(target);
    // Only a frame chosen before the run is shown; an idle timeline leaves the nodes alone.
    if (_framePicked) applyFrame(_current);
}

void Timeline::stop() {
    unbind();
    Action::stop();
}

void Timeline::bind(Node* target) {
    // Without this, a second run would append after the old entries and break the match between
    // _bound and the tracks.
    unbind();
    std::map<int, Node*> byTag;
    // Breadth first: nodes nearer the target win over those of nested files deeper down.
    std::deque<Node*> queue{target};
    while (!queue.empty()) {
        Node* n = queue.front();
        queue.pop_front();
        // emplace keeps the first node found for a tag, which is what gives the nearer node
        // priority.
        if (n->getActionTag() != 0) byTag.emplace(n->getActionTag(), n);
        for (Node* c : n->getChildren()) queue.push_back(c);
    }
    for (const TimelineTrack& track : _data->tracks) {
        Node* node = nullptr;
        if (track.actionTag == 0) node = target;
        else if (auto it = byTag.find(track.actionTag); it != byTag.end()) node = it->second;
        // The reference keeps the node valid until unbind, even if it leaves the tree while the
        // timeline runs.
        if (node) node->retain();
        // Null is stored too, to keep the index equal to the track's.
        _bound.push_back(node);
    }
}

void Timeline::unbind() {
    for (Node* n : _bound) if (n) n->release();
    _bound.clear();
}

Node* Timeline::getBoundNode(int actionTag) const {
    for (std::size_t i = 0; i < _bound.size(); ++i)
        if (_data->tracks[i].actionTag == actionTag && _bound[i]) return _bound[i];
    return nullptr;
}

// --- applying frames ---

void Timeline::applyFrame(int frame) {
    for (std::size_t i = 0; i < _bound.size(); ++i)
        if (_bound[i]) applyTrack(_data->tracks[i], _bound[i], frame);
}

void Timeline::applyTrack(const TimelineTrack& track, Node* node, int frame) {
    if (track.property == TimelineProperty::EVENT || track.frames.empty()) return;
    // The last key frame at or before `frame`; before the first one the node is left alone.
    auto after = std::upper_bound(track.frames.begin(), track.frames.end(), frame,
                                  [](int f, const TimelineKeyFrame& k) { return f < k.frame; });
    if (after == track.frames.begin()) return;
    const TimelineKeyFrame& k = *(after - 1);
    float t = 0;
    const TimelineKeyFrame* next = nullptr;
    if (after != track.frames.end() && k.tween && !isDiscrete(track.property)) {
        next = &*after;
        // The next key lies after frame and k at or before it, so the divisor is at least 1. With
        // keys at 10 (x 0) and 20 (x 100), frame 15 gives t 0.5 and x 50; at frame 20 the second
        // key is itself k and its exact value is used. Past the last key, its value holds.
        t = static_cast<float>(frame - k.frame) / static_cast<float>(next->frame - k.frame);
    }
    auto mix = [&](float a, float b) { return next ? lerp(a, b, t) : a; };
    switch (track.property) {
    case TimelineProperty::POSITION: node->setPosition(mix(k.x, next ? next->x : 0), mix(k.y, next ? next->y : 0)); break;
    case TimelineProperty::SCALE:
        node->setScaleX(mix(k.x, next ? next->x : 0));
        node->setScaleY(mix(k.y, next ? next->y : 0));
        break;
    case TimelineProperty::ROTATION: node->setRotation(mix(k.x, next ? next->x : 0)); break;
    case TimelineProperty::OPACITY: node->setOpacity(toByte(mix(k.x, next ? next->x : 0))); break;
    case TimelineProperty::COLOR:
        node->setColor(Color3B(toByte(mix(k.x, next ? next->x : 0)), toByte(mix(k.y, next ? next->y : 0)),
                               toByte(mix(k.z, next ? next->z : 0))));
        break;
    case TimelineProperty::VISIBLE: node->setVisible(k.flag); break;
    case TimelineProperty::TEXTURE:
        if (auto* image = dynamic_cast<ui::ImageView*>(node)) {
            auto type = k.spriteFrame ? ui::Widget::TextureResType::PLIST : ui::Widget::TextureResType::LOCAL;
            // This runs on every applied frame, so the comparison avoids loading the same image
            // again each time.
            if (image->getRenderFile() != k.text) image->loadTexture(k.text, type);
        } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
            if (k.spriteFrame) sprite->setSpriteFrame(k.text);
            else if (sprite->getResourceName() != k.text) sprite->setTexture(k.text);
        }
        break;
    case TimelineProperty::EVENT: break;
    }
}

// --- stepping ---

bool Timeline::dispatchFrame(int frame) {
    const unsigned generation = _generation;
    // A callback may drop the last outside reference to this timeline; this one keeps the members
    // usable until the release below.
    retain();
    bool intact = true;
    auto changed = [&] { return _generation != generation || !_target; };
    if (_frameEventCallback) {
        for (std::size_t i = 0; i < _data->tracks.size() && intact; ++i) {
            const TimelineTrack& track = _data->tracks[i];
            if (track.property != TimelineProperty::EVENT) continue;
            for (const TimelineKeyFrame& k : track.frames) {
                if (k.frame != frame) continue;
                Node* node = i < _bound.size() && _bound[i] ? _bound[i] : _target;
                FrameEvent event(k.text, node, frame, track.actionTag);
                // Runs a copy, since the callback may replace or clear the member while it is
                // running; the test covers one cleared by an earlier event of this frame.
                auto cb = _frameEventCallback;
                if (cb) cb(&event);
                if (changed()) { intact = false; break; }
            }
        }
    }
    if (intact) {
        auto it = _frameEndCallbacks.find(frame);
        if (it != _frameEndCallbacks.end()) {
            auto callbacks = it->second; // callbacks may add or remove callbacks
            for (auto& [key, cb] : callbacks) {
                cb();
                if (changed()) { intact = false; break; }
            }
        }
    }
    if (intact && frame == _end && _playing) {
        // Leaves _generation alone, so ending by itself does not count as a change, while a new
        // play begun in the last-frame callback does.
        if (!_loop) _playing = false;
        if (_lastFrameCallback) {
            auto cb = _lastFrameCallback;
            cb();
            if (changed()) intact = false;
        }
        if (!_loop) intact = false;
    }
    release();
    return intact;
}

void Timeline::step(float dt) {
    if (!_playing || !_target) return;
    const unsigned generation = _generation;
    if (_startPending) {
        _startPending = false;
        if (!dispatchFrame(_current)) return;
    }
    // The clock counts frames: at speed 1 a dt of 0.05 s adds 3, and each is applied and
    // dispatched in turn, so a slow step skips no events. At speed 0.5, a dt of 1/60 s advances
    // one frame every second step.
    _clock += static_cast<double>(dt) * kFramesPerSecond * _speed;
    // A frame of 1/60 s is one whole frame despite float rounding.
    while (_clock >= 1.0 - 1e-4 && _playing && _generation == generation) {
        _clock -= 1.0;
        // A loop over 10..20 goes from 20 to 10 and so lasts 11 frames. A non-looping play that
        // was moved past its end returns to _end and finishes there.
        _current = _current >= _end ? (_loop ? _start : _end) : _current + 1;
        applyFrame(_current);
        // On false, return without touching members: the release in dispatchFrame may have
        // destroyed this timeline.
        if (!dispatchFrame(_current)) return;
    }
}

} // namespace engine
