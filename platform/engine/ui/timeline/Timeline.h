#pragma once
// The timeline of a layout file: key frames per node (bound by action tag), named
// animations and frame events, played at 60 frames per second times the time speed.
//
// It is an action: run it on a node and it binds each track to the first node, in
// breadth-first order from that node (the node itself included), whose action tag matches;
// tracks with action tag 0 bind to that node itself. A track whose tag is not found does
// nothing. The node need not come from the timeline's own file.
//
// Playing. A play covers frames start..end. It begins at `start` (its values are applied
// at once); the first step then dispatches `start`, and every further 1/60 s (over the time
// speed) the play advances one frame and dispatches it. A looping play goes from `end` back
// to `start`. Dispatching frame f runs, in this order:
//   1. the frame-event callback for each event key frame at f (track order);
//   2. the frame-end callbacks added at f (over a copy: they may add or remove callbacks);
//   3. when f is the play's end frame: a non-looping play stops first (isPlaying() is
//      already false inside the callback), then the last-frame callback runs. A looping
//      play is still playing inside it.
// A callback that starts, pauses or jumps the timeline ends the step's dispatching: the new
// play is dispatched from the next step. gotoFrameAndPause and setCurrentFrame apply values
// only; they fire no events or callbacks.
//
// Animation-end callbacks (setAnimationEndCallFunc) are frame-end callbacks at the
// animation's end frame under the animation's name: they run whenever the playhead reaches
// that frame. removeAnimationInfo drops the animation and that callback.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "actions/Action.h"
#include "base/Types.h"

namespace engine {

class Node;

struct AnimationInfo {
    std::string name;
    int startIndex = 0;
    int endIndex = 0;
    std::function<void()> clipEndCallBack;
    AnimationInfo() = default;
    AnimationInfo(const std::string& n, int start, int end) : name(n), startIndex(start), endIndex(end) {}
};

// A frame event as handed to the frame-event callback.
class FrameEvent {
public:
    FrameEvent(std::string event, Node* node, int frameIndex, int actionTag)
        : _event(std::move(event)), _node(node), _frameIndex(frameIndex), _actionTag(actionTag) {}
    const std::string& getEvent() const { return _event; }
    // The bound node of the event's track (the timeline's node when the tag is not found).
    Node* getNode() const { return _node; }
    int getFrameIndex() const { return _frameIndex; }
    int getActionTag() const { return _actionTag; }

private:
    std::string _event;
    Node* _node;
    int _frameIndex;
    int _actionTag;
};

enum class TimelineProperty { POSITION, SCALE, ROTATION, VISIBLE, OPACITY, COLOR, TEXTURE, EVENT };

struct TimelineKeyFrame {
    int frame = 0;
    bool tween = true;
    // position (x, y), scale (x, y), rotation (x), opacity (x), colour (x, y, z), visible (flag).
    float x = 0, y = 0, z = 0;
    bool flag = false;
    // texture file or frame name, or event name.
    std::string text;
    bool spriteFrame = false;
};

struct TimelineTrack {
    int actionTag = 0;
    TimelineProperty property = TimelineProperty::POSITION;
    std::vector<TimelineKeyFrame> frames; // ascending by frame
};

struct TimelineData {
    int duration = 0;
    float speed = 1;
    std::vector<TimelineTrack> tracks;
    std::vector<AnimationInfo> animations;
};

class Timeline : public Action {
public:
    using FrameEventCallback = std::function<void(FrameEvent*)>;
    static constexpr int kFramesPerSecond = 60;

    static Timeline* create();
    static Timeline* create(std::shared_ptr<const TimelineData> data);
    ~Timeline() override;

    // --- playing ---
    void gotoFrameAndPlay(int startIndex);                     // loops
    void gotoFrameAndPlay(int startIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    void gotoFrameAndPause(int startIndex);
    // Plays the named animation; nothing (and a log line) when there is none.
    void play(const std::string& animationName, bool loop);
    void pause();
    void resume();
    bool isPlaying() const { return _playing; }
    bool isLoop() const { return _loop; }
    int getCurrentFrame() const { return _current; }
    // Jumps and applies the frame's values; the playing state stays.
    void setCurrentFrame(int frameIndex);
    int getStartFrame() const { return _start; }
    int getEndFrame() const { return _end; }
    int getDuration() const { return _duration; }
    void setDuration(int duration) { _duration = duration < 0 ? 0 : duration; }
    void setTimeSpeed(float speed) { _speed = speed < 0 ? 0 : speed; }
    float getTimeSpeed() const { return _speed; }

    // --- animations ---
    void addAnimationInfo(const AnimationInfo& info);
    void removeAnimationInfo(const std::string& name);
    bool IsAnimationInfoExists(const std::string& name) const;
    // An empty info (no name) when there is none.
    AnimationInfo getAnimationInfo(const std::string& name) const;
    void setAnimationEndCallFunc(const std::string& name, const std::function<void()>& callback);

    // --- callbacks ---
    void setLastFrameCallFunc(const std::function<void()>& callback) { _lastFrameCallback = callback; }
    void clearLastFrameCallFunc() { _lastFrameCallback = nullptr; }
    void addFrameEndCallFunc(int frameIndex, const std::string& key, const std::function<void()>& callback);
    void removeFrameEndCallFunc(int frameIndex, const std::string& key);
    void removeFrameEndCallFuncs(const std::string& key);
    void clearFrameEndCallFuncs();
    void setFrameEventCallFunc(const FrameEventCallback& callback) { _frameEventCallback = callback; }
    void clearFrameEventCallFunc() { _frameEventCallback = nullptr; }

    // --- action ---
    // A copy of the key frames, animations, duration and speed (no callbacks, not playing).
    Timeline* clone() const override;
    Timeline* reverse() const override { return nullptr; }
    // A timeline runs until it is stopped or its node goes away.
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    // The node a track of this action tag is bound to (null before running or when not found).
    Node* getBoundNode(int actionTag) const;

protected:
    Timeline();
    void bind(Node* target);
    void unbind();
    void applyFrame(int frame);
    void applyTrack(const TimelineTrack& track, Node* node, int frame);
    // Runs the callbacks of frame f; false when a callback changed the play.
    bool dispatchFrame(int frame);
    void beginPlay(int start, int end, bool loop);

    std::shared_ptr<const TimelineData> _data;
    int _duration = 0;
    float _speed = 1;
    bool _playing = false;
    bool _loop = false;
    int _start = 0, _end = 0, _current = 0;
    double _clock = 0;
    bool _startPending = false;
    bool _framePicked = false;
    unsigned _generation = 0;

    std::map<std::string, AnimationInfo> _animations;
    std::function<void()> _lastFrameCallback;
    std::map<int, std::map<std::string, std::function<void()>>> _frameEndCallbacks;
    FrameEventCallback _frameEventCallback;
    std::vector<Node*> _bound; // per track, retained (null when not found)
};

} // namespace engine
