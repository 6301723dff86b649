/*
 * Implements the actions that last for some time (moves, scales, rotations, fades, jumps, beziers,
 * tints, blinking) and the containers that combine other actions. ActionInterval::step turns dt
 * into a progress t and hands it to update, where a node action sets the node's state for that t
 * and a container works out a local t for its children. Start values are read in startWithTarget,
 * so an action must be started before it is updated and may be started again later. Containers
 * retain their children and use _generation to notice that a child's update has stopped or
 * restarted them.
 */
#include "actions/ActionInterval.h"

#include <algorithm>
#include <cmath>
#include <new>
#include "scene/Node.h"

namespace engine {

namespace {

// Steps of a 60 Hz clock in float do not sum exactly; this much short of the end counts as the end.
constexpr double kTimeEpsilon = 1e-5;

// T is a Maker struct whose init fills the protected fields of the action it derives from. When
// init returns false the object is deleted and create gives null, so callers must check. A
// successful result is autoreleased: whoever keeps it has to retain it, as the containers do.
template <typename T, typename... Args>
T* make(Args&&... args) {
    T* p = new (std::nothrow) T();
    if (p && p->init(std::forward<Args>(args)...)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }

// Cubic Bezier in Bernstein form: a and d are the end points, b and c the control points. At t = 0
// only a is left, at t = 1 only d.
float bezierAt(float a, float b, float c, float d, float t) {
    const float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

// Whatever else moved the node since the last update is kept: relative moves add up.
void placeRelative(Node* target, Vec2& start, Vec2& previous, const Vec2& offset) {
    // Shifts the origin by whatever moved the node in between. With start 0 and offset 10 the node
    // is put at 10; if something else moves it to 13, the next offset of 20 gives start 3 and
    // position 23, not 20.
    start += target->getPosition() - previous;
    previous = start + offset;
    target->setPosition(previous);
}

// Clamps before converting, since eases can push a channel out of range: 270 would wrap to 14 as a
// byte, here it becomes 255.
uint8_t clampByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 255.f))); }

} // namespace

// ---------------------------------------------------------------- ActionInterval

bool ActionInterval::initWithDuration(float d) {
    // A negative, NaN or infinite duration becomes 0, which makes the action finish on its first
    // step.
    _duration = std::isfinite(d) ? std::max(d, 0.f) : 0.f;
    _elapsed = 0;
    _firstTick = true;
    return true;
}

// Without the _firstTick test an action of duration 0 would count as done before its first step
// had applied it.
bool ActionInterval::isDone() const { return !_firstTick && _elapsed >= _duration - kTimeEpsilon; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
    // Starting and stopping both change the number, so a copy taken before a child's update no
    // longer matches if that update stopped or restarted this action.
    ++_generation;
}

void ActionInterval::stop() {
    ++_generation;
    FiniteTimeAction::stop();
}

void ActionInterval::step(float dt) {
    _firstTick = false;
    // A NaN, infinite or negative dt does not move the clock, but update still runs with the
    // unchanged progress.
    if (std::isfinite(dt) && dt > 0) _elapsed += dt;
    float t = 1;
    // Otherwise t stays exactly 1, both for duration 0, which must not be divided by, and within
    // the tolerance: with duration 1, an elapsed time of 0.999995 gives 1. The same tolerance in
    // isDone means the step that ends the action is one that sent t == 1, the value MoveTo and
    // ScaleTo test for.
    if (_duration > 0 && _elapsed < _duration - kTimeEpsilon)
        t = static_cast<float>(std::clamp(_elapsed / _duration, 0.0, 1.0));
    update(t);
}


// ---------------------------------------------------------------- MoveBy / MoveTo

namespace {
struct MoveByMaker : MoveBy {
    bool init(float d, const Vec2& delta) { _delta = delta; return initWithDuration(d); }
};
struct MoveToMaker : MoveTo {
    bool init(float d, const Vec2& p) { _end = p; return initWithDuration(d); }
};
} // namespace

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return make<MoveByMaker>(duration, delta); }
MoveBy* MoveBy::clone() const { return create(_duration, _delta); }
MoveBy* MoveBy::reverse() const { return create(_duration, -_delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // placeRelative needs both equal at the start, so that the first update sees no outside
    // movement.
    _start = _previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (_target) placeRelative(_target, _start, _previous, _delta * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) { return make<MoveToMaker>(duration, position); }
MoveTo* MoveTo::clone() const { return create(_duration, _end); }
// An absolute move does not know where it will start from, so it has no reverse. A Sequence or
// Spawn holding one returns null from its own reverse.
MoveTo* MoveTo::reverse() const { return nullptr; }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveTo::update(float t) {
    // Exactly at the end on the last step; eases may overshoot past 1 before it.
    if (_target) _target->setPosition(t == 1 ? _end : lerp(_start, _end, t));
}

// ---------------------------------------------------------------- ScaleTo / ScaleBy

namespace {
struct ScaleToMaker : ScaleTo {
    bool init(float d, float sx, float sy) { return initScale(d, sx, sy); }
};
struct ScaleByMaker : ScaleBy {
    bool init(float d, float sx, float sy) { return initScale(d, sx, sy); }
};
} // namespace

bool ScaleTo::initScale(float duration, float sx, float sy) {
    // The arguments are kept apart from the end values because ScaleBy overwrites _endX and _endY
    // at each start. clone reads the arguments, so a copy of a started ScaleBy still has the
    // original factors.
    _argX = _endX = sx;
    _argY = _endY = sy;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::create(float duration, float s) { return make<ScaleToMaker>(duration, s, s); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return make<ScaleToMaker>(duration, sx, sy); }
ScaleTo* ScaleTo::clone() const { return create(_duration, _argX, _argY); }
ScaleTo* ScaleTo::reverse() const { return nullptr; }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
    _endX = _argX;
    _endY = _argY;
}

void ScaleTo::update(float t) {
    if (!_target) return;
    _target->setScaleX(t == 1 ? _endX : _startX + (_endX - _startX) * t);
    _target->setScaleY(t == 1 ? _endY : _startY + (_endY - _startY) * t);
}

ScaleBy* ScaleBy::create(float duration, float s) { return make<ScaleByMaker>(duration, s, s); }
ScaleBy* ScaleBy::create(float duration, float sx, float sy) { return make<ScaleByMaker>(duration, sx, sy); }
ScaleBy* ScaleBy::clone() const { return create(_duration, _argX, _argY); }
// Factors multiply, so the way back is the inverse: a factor of 2 reverses to 0.5.
ScaleBy* ScaleBy::reverse() const { return create(_duration, 1 / _argX, 1 / _argY); }

void ScaleBy::startWithTarget(Node* target) {
    // The base call comes first: it reads the current scale and resets the end values, which are
    // then replaced by products. A node at scale 2 with factor 3 ends at 6.
    ScaleTo::startWithTarget(target);
    _endX = _startX * _argX;
    _endY = _startY * _argY;
}

// ---------------------------------------------------------------- RotateTo / RotateBy

namespace {
struct RotateToMaker : RotateTo {
    bool init(float d, float deg) { _to = deg; return initWithDuration(d); }
};
struct RotateByMaker : RotateBy {
    bool init(float d, float deg) { _angle = deg; return initWithDuration(d); }
};
} // namespace

RotateTo* RotateTo::create(float duration, float degrees) { return make<RotateToMaker>(duration, degrees); }
RotateTo* RotateTo::clone() const { return create(_duration, _to); }
RotateTo* RotateTo::reverse() const { return nullptr; }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Turn the short way round.
    _start = std::fmod(target->getRotation(), 360.f);
    // From 350 to 10 the difference is -340, which becomes +20, so the node turns on to 370
    // instead of back through 180. The final rotation can therefore differ from _to by whole
    // turns.
    _diff = std::fmod(_to - _start, 360.f);
    if (_diff > 180) _diff -= 360;
    if (_diff < -180) _diff += 360;
}

void RotateTo::update(float t) {
    if (_target) _target->setRotation(_start + _diff * t);
}

RotateBy* RotateBy::create(float duration, float degrees) { return make<RotateByMaker>(duration, degrees); }
RotateBy* RotateBy::clone() const { return create(_duration, _angle); }
RotateBy* RotateBy::reverse() const { return create(_duration, -_angle); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _lastT = 0;
}

// With an angle of 90, going from t = 0.25 to 0.5 adds 22.5 degrees. When t falls, under an ease
// or ReverseTime, the share is negative and turns the node back.
void RotateBy::update(float t) {
    if (!_target) return;
    // Adds only this update's share so that other rotations are kept.
    _target->setRotation(_target->getRotation() + _angle * (t - _lastT));
    _lastT = t;
}

// ---------------------------------------------------------------- Fades

namespace {
struct FadeToMaker : FadeTo {
    bool init(float d, uint8_t o) { return initFade(d, o); }
};
struct FadeInMaker : FadeIn {
    bool init(float d) { return initFade(d, 255); }
};
struct FadeOutMaker : FadeOut {
    bool init(float d) { return initFade(d, 0); }
};
} // namespace

bool FadeTo::initFade(float duration, uint8_t opacity) {
    _to = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return make<FadeToMaker>(duration, opacity); }
FadeTo* FadeTo::clone() const { return create(_duration, _to); }
FadeTo* FadeTo::reverse() const { return nullptr; }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The fade begins at the opacity the node has when the action starts, whatever that is.
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target) _target->setOpacity(clampByte(_from + (static_cast<float>(_to) - _from) * t));
}

FadeIn* FadeIn::create(float duration) { return make<FadeInMaker>(duration); }
FadeIn* FadeIn::clone() const { return create(_duration); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

FadeOut* FadeOut::create(float duration) { return make<FadeOutMaker>(duration); }
FadeOut* FadeOut::clone() const { return create(_duration); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

// ---------------------------------------------------------------- Jumps

namespace {
struct JumpByMaker : JumpBy {
    bool init(float d, const Vec2& delta, float h, int j) { return initJump(d, delta, h, j); }
};
struct JumpToMaker : JumpTo {
    // The delta passed here is a placeholder that JumpTo::startWithTarget replaces once the start
    // point is known. clone uses _end, so it does not depend on that.
    bool init(float d, const Vec2& p, float h, int j) { _end = p; return initJump(d, p, h, j); }
};
} // namespace

bool JumpBy::initJump(float duration, const Vec2& delta, float height, int jumps) {
    // A negative count makes create return null. Zero is accepted and gives a straight move
    // without hops.
    if (jumps < 0) return false;
    _delta = delta;
    _height = height;
    _jumps = jumps;
    return initWithDuration(duration);
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return make<JumpByMaker>(duration, delta, height, jumps);
}
JumpBy* JumpBy::clone() const { return create(_duration, _delta, _height, _jumps); }
JumpBy* JumpBy::reverse() const { return create(_duration, -_delta, _height, _jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void JumpBy::update(float t) {
    if (!_target) return;
    // Progress within the current hop. With 2 jumps, t = 0.25 gives 0.5, where 4 * 0.5 * 0.5 = 1
    // and the node is at full height; t = 0.5 gives 0, back on the line between the end points.
    float frac = std::fmod(t * _jumps, 1.f);
    // Keeps the node from starting another hop when an ease overshoots past 1.
    if (t >= 1) frac = 0;
    const float y = _height * 4 * frac * (1 - frac) + _delta.y * t;
    placeRelative(_target, _start, _previous, Vec2(_delta.x * t, y));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return make<JumpToMaker>(duration, position, height, jumps);
}
JumpTo* JumpTo::clone() const { return create(_duration, _end, _height, _jumps); }
JumpTo* JumpTo::reverse() const { return nullptr; }

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Must follow the base start, which sets _start.
    _delta = _end - _start;
}

// ---------------------------------------------------------------- Beziers

namespace {
struct BezierByMaker : BezierBy {
    bool init(float d, const BezierConfig& c) { return initBezier(d, c); }
};
struct BezierToMaker : BezierTo {
    bool init(float d, const BezierConfig& c) { _absolute = c; return initBezier(d, c); }
};
} // namespace

bool BezierBy::initBezier(float duration, const BezierConfig& config) {
    _config = config;
    return initWithDuration(duration);
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) { return make<BezierByMaker>(duration, config); }
BezierBy* BezierBy::clone() const { return create(_duration, _config); }

// Runs the same curve from its end: the control points swap places and all points are measured
// from the old end. On one axis, controls 1 and 3 with end 4 become controls -1 and -3 with end
// -4.
BezierBy* BezierBy::reverse() const {
    BezierConfig r;
    r.endPosition = -_config.endPosition;
    r.controlPoint_1 = _config.controlPoint_2 - _config.endPosition;
    r.controlPoint_2 = _config.controlPoint_1 - _config.endPosition;
    return create(_duration, r);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void BezierBy::update(float t) {
    if (!_target) return;
    const BezierConfig& c = _config;
    placeRelative(_target, _start, _previous,
                  Vec2(bezierAt(0, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t),
                       bezierAt(0, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t)));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) { return make<BezierToMaker>(duration, config); }
BezierTo* BezierTo::clone() const { return create(_duration, _absolute); }
BezierTo* BezierTo::reverse() const { return nullptr; }

// The base works with offsets, so the absolute points are made relative to the start. _absolute
// stays unchanged, which lets a restart from another position, or a clone, still reach the same
// end point.
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    _config.endPosition = _absolute.endPosition - _start;
    _config.controlPoint_1 = _absolute.controlPoint_1 - _start;
    _config.controlPoint_2 = _absolute.controlPoint_2 - _start;
}

// ---------------------------------------------------------------- DelayTime

namespace {
struct DelayTimeMaker : DelayTime {
    bool init(float d) { return initWithDuration(d); }
};
} // namespace

DelayTime* DelayTime::create(float duration) { return make<DelayTimeMaker>(duration); }
DelayTime* DelayTime::clone() const { return create(_duration); }
DelayTime* DelayTime::reverse() const { return create(_duration); }

// ---------------------------------------------------------------- Sequence

namespace {
struct SequenceMaker : Sequence {
    bool init(const std::vector<FiniteTimeAction*>& a) { return initWithActions(a); }
};
struct SpawnMaker : Spawn {
    bool init(const std::vector<FiniteTimeAction*>& a) { return initWithActions(a); }
};

// Null entries are dropped here, so the containers' loops can use each child without a test.
std::vector<FiniteTimeAction*> nonNull(const std::vector<FiniteTimeAction*>& in) {
    std::vector<FiniteTimeAction*> out;
    for (FiniteTimeAction* a : in)
        if (a) out.push_back(a);
    return out;
}

// Children of a container get clones or reverses; null if any child has none.
template <typename F>
bool mapChildren(const std::vector<FiniteTimeAction*>& in, std::vector<FiniteTimeAction*>& out, F f) {
    for (FiniteTimeAction* a : in) {
        FiniteTimeAction* m = f(a);
        if (!m) return false;
        out.push_back(m);
    }
    return true;
}
} // namespace

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) { return make<SequenceMaker>(actions); }

Sequence::~Sequence() {
    for (FiniteTimeAction* a : _actions) a->release();
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    _actions = nonNull(actions);
    double total = 0;
    for (FiniteTimeAction* a : _actions) {
        a->retain();
        // _ends holds the running total, the time at which each child is over. Durations 1, 0 and
        // 2 give 1, 1 and 3; a child of no length shares its end with the one before it.
        total += std::max(a->getDuration(), 0.f);
        _ends.push_back(total);
    }
    return initWithDuration(static_cast<float>(total));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> c;
    mapChildren(_actions, c, [](FiniteTimeAction* a) { return a->clone(); });
    return create(c);
}

// Both the order and the children are reversed. A single child without a reverse makes the whole
// result null.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> r;
    std::vector<FiniteTimeAction*> backwards(_actions.rbegin(), _actions.rend());
    if (!mapChildren(backwards, r, [](FiniteTimeAction* a) { return a->reverse(); })) return nullptr;
    return create(r);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // -1 means that no child has been started; the first update starts the first one. A value of n
    // means that all are over and none is running.
    _index = -1;
}

void Sequence::stop() {
    const int n = static_cast<int>(_actions.size());
    // Only the child at _index is running; those before it were stopped as they finished. Setting
    // _index to n afterwards keeps a second stop from stopping that child again.
    if (_index >= 0 && _index < n) _actions[static_cast<std::size_t>(_index)]->stop();
    _index = n;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const int n = static_cast<int>(_actions.size());
    if (!_target || n == 0) return;
    // A child may run code, such as a CallFunc or RemoveSelf, that stops or restarts this
    // sequence. After each such update the copy is checked before _index or the children are used
    // again.
    const unsigned gen = _generation;
    const double e = static_cast<double>(t) * _duration;
    // k: the child that holds time e; n when every child is over.
    int k = n;
    // With ends 1 and 3, t = 0.5 gives e = 1.5 and k = 1. An end equal to e counts as passed, so a
    // child of no length at the very start is run by the first update. For t of 1 or more k stays
    // n, so rounding cannot leave the last child unfinished.
    if (t < 1) {
        k = 0;
        while (k < n && _ends[static_cast<std::size_t>(k)] <= e) ++k;
    }
    auto at = [this](int i) { return _actions[static_cast<std::size_t>(i)]; };

    if (_index < 0) {
        _index = 0;
        at(0)->startWithTarget(_target);
    }
    // Reversed time: rewind the children passed on the way back.
    while (_index > k) {
        // At n nothing is running, so there is no child to rewind; the loop only starts the last
        // one again.
        if (_index < n) {
            at(_index)->update(0);
            if (!stillRunning(gen)) return;
            at(_index)->stop();
        }
        --_index;
        at(_index)->startWithTarget(_target);
    }
    // Children that end before e finish now, each exactly once, whatever the size of the step.
    while (_index < k) {
        // A child gets its final update before it is stopped, and the next one starts only after
        // that, so it reads the position or scale its predecessor left behind.
        at(_index)->update(1);
        if (!stillRunning(gen)) return;
        at(_index)->stop();
        if (++_index < n) at(_index)->startWithTarget(_target);
    }
    if (k < n) {
        // The child's own progress: with ends 1 and 3 and e = 1.5, the second child gets (1.5 - 1)
        // / 2 = 0.25.
        const double begin = k == 0 ? 0 : _ends[static_cast<std::size_t>(k - 1)];
        const double d = _ends[static_cast<std::size_t>(k)] - begin;
        at(k)->update(d > 0 ? static_cast<float>(std::clamp((e - begin) / d, 0.0, 1.0)) : 1.f);
    }
}

// ---------------------------------------------------------------- Spawn

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return make<SpawnMaker>(actions); }

Spawn::~Spawn() {
    for (FiniteTimeAction* a : _actions) a->release();
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    _actions = nonNull(actions);
    float longest = 0;
    for (FiniteTimeAction* a : _actions) {
        a->retain();
        longest = std::max(longest, a->getDuration());
    }
    _finished.assign(_actions.size(), false);
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> c;
    mapChildren(_actions, c, [](FiniteTimeAction* a) { return a->clone(); });
    return create(c);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> r;
    if (!mapChildren(_actions, r, [](FiniteTimeAction* a) { return a->reverse(); })) return nullptr;
    return create(r);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const unsigned gen = _generation;
    // Cleared on each start so that a repeated Spawn runs its children again.
    _finished.assign(_actions.size(), false);
    for (FiniteTimeAction* a : _actions) {
        a->startWithTarget(target);
        if (!stillRunning(gen)) return;
    }
}

void Spawn::stop() {
    for (FiniteTimeAction* a : _actions) a->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!_target) return;
    const unsigned gen = _generation;
    const double e = static_cast<double>(t) * _duration;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) continue;
        const double d = _actions[i]->getDuration();
        // Children share one clock, and shorter ones finish early. With durations 1 and 2, t = 0.5
        // gives e = 1, so the first child gets 1 and the second 0.5. The d <= 0 test also avoids a
        // division by zero.
        const float local = (t >= 1 || d <= 0 || e >= d) ? 1.f : static_cast<float>(e / d);
        _actions[i]->update(local);
        if (!stillRunning(gen)) return;
        // A finished child gets no more updates until the next start; otherwise a CallFunc would
        // be called again on every later step.
        if (local >= 1) _finished[i] = true;
    }
}

// ---------------------------------------------------------------- Repeat

namespace {
struct RepeatMaker : Repeat {
    bool init(FiniteTimeAction* a, unsigned int times) {
        if (!a) return false;
        _inner = a;
        _inner->retain();
        _times = times;
        return initWithDuration(a->getDuration() * static_cast<float>(times));
    }
};
struct RepeatForeverMaker : RepeatForever {
    bool init(ActionInterval* a) {
        if (!a) return false;
        _inner = a;
        _inner->retain();
        // The length plays no part here: step passes dt to the inner action, which keeps its own
        // clock.
        return initWithDuration(0);
    }
};
struct ReverseTimeMaker : ReverseTime {
    bool init(FiniteTimeAction* a) {
        if (!a) return false;
        _inner = a;
        _inner->retain();
        return initWithDuration(a->getDuration());
    }
};
} // namespace

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) { return make<RepeatMaker>(action, times); }
Repeat::~Repeat() { safeRelease(_inner); }

Repeat* Repeat::clone() const {
    FiniteTimeAction* c = _inner->clone();
    return c ? create(c, _times) : nullptr;
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    return r ? create(r, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _total = 0;
    if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
    // _total counts finished rounds. While it is below _times the inner action is started and must
    // be stopped; after the last round update has already stopped it.
    if (_total < _times) _inner->stop();
    _total = _times;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!_target) return;
    const unsigned gen = _generation;
    // At the end the position is exactly _times, so the loop below closes the last round without
    // depending on rounding.
    const double pos = t >= 1 ? _times : static_cast<double>(t) * _times;
    // Rounds skipped by a large step are still played out one by one. With 3 rounds, t = 0.7 gives
    // 2.1: two rounds finish in turn and the third is updated with 0.1.
    while (_total < _times && pos >= _total + 1.0) {
        _inner->update(1);
        if (!stillRunning(gen)) return;
        _inner->stop();
        if (++_total < _times) _inner->startWithTarget(_target);
    }
    if (_total < _times) _inner->update(static_cast<float>(pos - _total));
}

// ---------------------------------------------------------------- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) { return make<RepeatForeverMaker>(action); }
RepeatForever::~RepeatForever() { safeRelease(_inner); }

RepeatForever* RepeatForever::clone() const {
    ActionInterval* c = _inner->clone();
    return c ? create(c) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!_target) return;
    const unsigned gen = _generation;
    _firstTick = false;
    _inner->step(dt);
    if (!stillRunning(gen) || !_inner->isDone()) return;
    // Carry the time past the end into the next round.
    const double d = _inner->getDuration();
    // Has to be read before the restart, which sets the inner clock to 0. It can be slightly
    // negative when the round ended within the tolerance; then nothing is carried over.
    double over = d > 0 ? _inner->getElapsed() - d : 0;
    // Whole rounds beyond the next are dropped, not played: with d = 1 and 2.5 left over, only 0.5
    // is carried on.
    if (over > d) over = std::fmod(over, d);
    _inner->stop();
    _inner->startWithTarget(_target);
    if (over > 0) _inner->step(static_cast<float>(over));
}

// ---------------------------------------------------------------- ReverseTime

ReverseTime* ReverseTime::create(FiniteTimeAction* action) { return make<ReverseTimeMaker>(action); }
ReverseTime::~ReverseTime() { safeRelease(_inner); }

ReverseTime* ReverseTime::clone() const {
    FiniteTimeAction* c = _inner->clone();
    return c ? create(c) : nullptr;
}

// Undoing the reversal gives the inner action played forwards. An instant action is not an
// ActionInterval, so it is wrapped in a Sequence of one to fit the return type.
ActionInterval* ReverseTime::reverse() const {
    FiniteTimeAction* c = _inner->clone();
    if (auto* interval = dynamic_cast<ActionInterval*>(c)) return interval;
    return c ? Sequence::create({c}) : nullptr;
}

void ReverseTime::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ReverseTime::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ReverseTime::update(float t) {
    // The first update arrives with a value near 1. A Sequence inside therefore runs forwards to
    // that point at once and then walks its children back.
    if (_target) _inner->update(1 - t);
}

// ---------------------------------------------------------------- Tints

namespace {
struct TintToMaker : TintTo {
    bool init(float d, const Color3B& c) { _to = c; return initWithDuration(d); }
};
struct TintByMaker : TintBy {
    bool init(float d, int16_t r, int16_t g, int16_t b) {
        _dr = r;
        _dg = g;
        _db = b;
        return initWithDuration(d);
    }
};
} // namespace

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) { return make<TintToMaker>(duration, Color3B(r, g, b)); }
TintTo* TintTo::create(float duration, const Color3B& color) { return make<TintToMaker>(duration, color); }
TintTo* TintTo::clone() const { return create(_duration, _to); }
TintTo* TintTo::reverse() const { return nullptr; }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    auto mix = [t](uint8_t a, uint8_t b) { return clampByte(a + (static_cast<float>(b) - a) * t); };
    _target->setColor(Color3B(mix(_from.r, _to.r), mix(_from.g, _to.g), mix(_from.b, _to.b)));
}

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) { return make<TintByMaker>(duration, dr, dg, db); }
TintBy* TintBy::clone() const { return create(_duration, _dr, _dg, _db); }
TintBy* TintBy::reverse() const {
    // Negating an int16_t yields an int, hence the casts back.
    return create(_duration, static_cast<int16_t>(-_dr), static_cast<int16_t>(-_dg), static_cast<int16_t>(-_db));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const Color3B& c = target->getColor();
    _fromR = c.r;
    _fromG = c.g;
    _fromB = c.b;
}

void TintBy::update(float t) {
    if (!_target) return;
    _target->setColor(Color3B(clampByte(_fromR + _dr * t), clampByte(_fromG + _dg * t), clampByte(_fromB + _db * t)));
}

// ---------------------------------------------------------------- Blink

namespace {
struct BlinkMaker : Blink {
    bool init(float d, int times) {
        // Also keeps update from dividing by zero.
        if (times <= 0) return false;
        _times = times;
        return initWithDuration(d);
    }
};
} // namespace

Blink* Blink::create(float duration, int times) { return make<BlinkMaker>(duration, times); }
Blink* Blink::clone() const { return create(_duration, _times); }
Blink* Blink::reverse() const { return create(_duration, _times); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::stop() {
    // Blinking may end in a hidden phase, so the visibility seen at the start is put back, also
    // when the action is stopped early. This uses _target and comes before the base stop.
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!_target || t >= 1) return;
    const float slice = 1.f / _times;
    // Each slice is hidden in its first half and shown in its second. With 2 blinks a slice is 0.5
    // long: t = 0.1 hides the node and t = 0.3 shows it.
    _target->setVisible(std::fmod(t, slice) > slice / 2);
}

} // namespace engine
