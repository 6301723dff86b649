/*
 * Reshapes the progress of an inner interval action with an easing curve. The free functions in
 * `easing` hold the curves; the macros further down generate create, clone, reverse and ease for
 * each action class around them. On update, ActionEase sends t through the class's ease() and
 * passes the result to the inner action, which it retains and starts and stops together with
 * itself. Back and elastic curves leave [0, 1] on the way, so inner actions must cope with such
 * progress.
 */
#include "actions/ActionEase.h"

#include <cmath>
#include <new>

namespace engine {

namespace easing {

namespace {
constexpr float kPi = 3.14159265358979f;
// Sets how far the back curves swing past the end: about a tenth of the way.
constexpr float kOvershoot = 1.70158f;
} // namespace

// At rate 2, half time gives 0.25 here and about 0.71 in easeOut. The two undo each other for the
// same rate, which must not be 0 in easeOut.
float easeIn(float t, float rate) { return std::pow(t, rate); }
float easeOut(float t, float rate) { return std::pow(t, 1 / rate); }

// Each half covers half the way: at rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float easeInOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1 - 0.5f * std::pow(2 - t, rate);
}

// The end is pinned to 1, since the cosine of a rounded pi / 2 is not exactly 0.
float sineIn(float t) { return t >= 1 ? 1 : 1 - std::cos(t * kPi / 2); }
float sineOut(float t) { return std::sin(t * kPi / 2); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1); }

// The power never reaches 0: without the guard t = 0 would give 2^-10, about 0.001, and the action
// would start with a small jump. easeOut's counterpart below has the same gap at its end.
float exponentialIn(float t) { return t <= 0 ? 0 : t >= 1 ? 1 : std::pow(2.f, 10 * (t - 1)); }
float exponentialOut(float t) { return t >= 1 ? 1 : t <= 0 ? 0 : 1 - std::pow(2.f, -10 * t); }

float exponentialInOut(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    t *= 2;
    if (t < 1) return 0.5f * std::pow(2.f, 10 * (t - 1));
    // Mirrors the first half: t = 0.25 gives 0.015625 and t = 0.75 gives 0.984375.
    return 0.5f * (2 - std::pow(2.f, -10 * (t - 1)));
}

// Negative at first, so the action backs away before it moves: t = 0.5 gives about -0.088.
float backIn(float t) { return t >= 1 ? 1 : t * t * ((kOvershoot + 1) * t - kOvershoot); }

float backOut(float t) {
    if (t >= 1) return 1;
    // Measures from the end, which mirrors backIn: t = 0.5 gives about 1.088, past the target
    // before it settles.
    t -= 1;
    return t * t * ((kOvershoot + 1) * t + kOvershoot) + 1;
}

float backInOut(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // A larger overshoot, because each half is scaled down to half the way and its swing with it;
    // t = 0.25 gives about -0.1.
    const float s = kOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return t * t * ((s + 1) * t - s) / 2;
    t -= 2;
    return t * t * ((s + 1) * t + s) / 2 + 1;
}

// Four parabolas that meet at 1, the last three dipping to 0.75, 0.9375 and 0.984375. As 7.5625 is
// 2.75 squared, the first one reaches 1 exactly at t = 1 / 2.75. For t = 0.5 the second applies:
// the offset is -0.125 / 2.75, giving 0.015625 + 0.75 = 0.765625.
float bounceOut(float t) {
    if (t >= 1) return 1;
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// bounceOut turned around in time and value, so the small bounces come first.
float bounceIn(float t) { return 1 - bounceOut(1 - t); }

float bounceInOut(float t) {
    // For t = 0.25 this is (1 - 0.765625) / 2, about 0.117.
    if (t < 0.5f) return (1 - bounceOut(1 - t * 2)) * 0.5f;
    return bounceOut(t * 2 - 1) * 0.5f + 0.5f;
}

// A sine whose swing grows towards the end. The period is in units of progress and must not be 0,
// as it divides.
float elasticIn(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // A quarter period of shift puts the sine at -1 where the swing is full, so the curve arrives
    // at exactly 1 there.
    const float s = period / 4;
    t -= 1;
    return -std::pow(2.f, 10 * t) * std::sin((t - s) * kPi * 2 / period);
}

float elasticOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    const float s = period / 4;
    return std::pow(2.f, -10 * t) * std::sin((t - s) * kPi * 2 / period) + 1;
}

float elasticInOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    const float s = period / 4;
    // Maps t to [-1, 1); both branches give 0.5 at the middle, so the halves join without a jump.
    t = t * 2 - 1;
    if (t < 0) return -0.5f * std::pow(2.f, 10 * t) * std::sin((t - s) * kPi * 2 / period);
    return std::pow(2.f, -10 * t) * std::sin((t - s) * kPi * 2 / period) * 0.5f + 1;
}

float quadraticIn(float t) { return t * t; }
float quadraticOut(float t) { return -t * (t - 2); }

// t = 0.25 gives 0.125; t = 0.75 becomes 0.5 after both steps and gives 0.875.
float quadraticInOut(float t) {
    t *= 2;
    if (t < 1) return t * t / 2;
    t -= 1;
    return -0.5f * (t * (t - 2) - 1);
}

} // namespace easing

// Gives back the reference taken in initWithAction.
ActionEase::~ActionEase() { safeRelease(_inner); }

// Fails on null, before anything is retained. The duration is copied once, so a later change to
// the inner action's duration is not followed.
bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    _inner = action;
    _inner->retain();
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action needs the target too, as it is the one that changes it.
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // After stop() the target is gone and a late update does nothing.
    if (_target) _inner->update(ease(t));
}

namespace {

template <typename T>
T* makeEase(ActionInterval* action) {
    // A derived type can be built here even where T's own constructor is protected.
    struct Made : T {};
    Made* p = new (std::nothrow) Made();
    if (!p) return nullptr;
    if (!p->initWithAction(action)) {
        // Deleted directly, as it is not in the autorelease pool yet. On success it is, so a
        // caller who wants to keep the action must retain it.
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

// Clones and reverses wrap a clone or reverse of the inner action; null when it has none.
ActionInterval* cloned(const ActionInterval* a) { return a->clone(); }
ActionInterval* reversed(const ActionInterval* a) { return a->reverse(); }

} // namespace

// For curves with a rate. Formula and ReverseRate are pasted into member functions, so they may
// use `_rate`, and Formula also `t`. The rate is stored after makeEase, which knows nothing of it.
#define ENGINE_EASE_RATE_IMPL(Name, Reverse, Formula, ReverseRate)                      \
    Name* Name::create(ActionInterval* action, float rate) {                            \
        Name* p = makeEase<Name>(action);                                               \
        if (p) p->_rate = rate;                                                         \
        return p;                                                                       \
    }                                                                                   \
    Name* Name::clone() const {                                                         \
        ActionInterval* c = cloned(_inner);                                             \
        return c ? create(c, _rate) : nullptr;                                          \
    }                                                                                   \
    ActionEase* Name::reverse() const {                                                 \
        ActionInterval* r = reversed(_inner);                                           \
        return r ? Reverse::create(r, ReverseRate) : nullptr;                           \
    }                                                                                   \
    float Name::ease(float t) const { return Formula; }

#define ENGINE_EASE_PLAIN_IMPL(Name, Reverse, Formula)                                  \
    Name* Name::create(ActionInterval* action) { return makeEase<Name>(action); }       \
    Name* Name::clone() const {                                                         \
        ActionInterval* c = cloned(_inner);                                             \
        return c ? create(c) : nullptr;                                                 \
    }                                                                                   \
    ActionEase* Name::reverse() const {                                                 \
        ActionInterval* r = reversed(_inner);                                           \
        return r ? Reverse::create(r) : nullptr;                                        \
    }                                                                                   \
    float Name::ease(float t) const { return Formula; }

// As with the rate, the period goes along into clones and reverses unchanged.
#define ENGINE_EASE_ELASTIC_IMPL(Name, Reverse, Formula)                                \
    Name* Name::create(ActionInterval* action, float period) {                          \
        Name* p = makeEase<Name>(action);                                               \
        if (p) p->_period = period;                                                     \
        return p;                                                                       \
    }                                                                                   \
    Name* Name::clone() const {                                                         \
        ActionInterval* c = cloned(_inner);                                             \
        return c ? create(c, _period) : nullptr;                                        \
    }                                                                                   \
    ActionEase* Name::reverse() const {                                                 \
        ActionInterval* r = reversed(_inner);                                           \
        return r ? Reverse::create(r, _period) : nullptr;                               \
    }                                                                                   \
    float Name::ease(float t) const { return Formula; }

// The second name is the class that reverse() builds. In and Out classes mostly swap and InOut
// classes keep their own, but EaseIn and EaseOut stay what they are and invert the rate: an EaseIn
// of rate 2 reverses to an EaseIn of rate 0.5.
ENGINE_EASE_RATE_IMPL(EaseIn, EaseIn, easing::easeIn(t, _rate), 1 / _rate)
ENGINE_EASE_RATE_IMPL(EaseOut, EaseOut, easing::easeOut(t, _rate), 1 / _rate)
ENGINE_EASE_RATE_IMPL(EaseInOut, EaseInOut, easing::easeInOut(t, _rate), _rate)
ENGINE_EASE_PLAIN_IMPL(EaseSineIn, EaseSineOut, easing::sineIn(t))
ENGINE_EASE_PLAIN_IMPL(EaseSineOut, EaseSineIn, easing::sineOut(t))
ENGINE_EASE_PLAIN_IMPL(EaseSineInOut, EaseSineInOut, easing::sineInOut(t))
ENGINE_EASE_PLAIN_IMPL(EaseExponentialIn, EaseExponentialOut, easing::exponentialIn(t))
ENGINE_EASE_PLAIN_IMPL(EaseExponentialOut, EaseExponentialIn, easing::exponentialOut(t))
ENGINE_EASE_PLAIN_IMPL(EaseExponentialInOut, EaseExponentialInOut, easing::exponentialInOut(t))
ENGINE_EASE_PLAIN_IMPL(EaseBackIn, EaseBackOut, easing::backIn(t))
ENGINE_EASE_PLAIN_IMPL(EaseBackOut, EaseBackIn, easing::backOut(t))
ENGINE_EASE_PLAIN_IMPL(EaseBackInOut, EaseBackInOut, easing::backInOut(t))
ENGINE_EASE_PLAIN_IMPL(EaseBounceIn, EaseBounceOut, easing::bounceIn(t))
ENGINE_EASE_PLAIN_IMPL(EaseBounceOut, EaseBounceIn, easing::bounceOut(t))
ENGINE_EASE_PLAIN_IMPL(EaseBounceInOut, EaseBounceInOut, easing::bounceInOut(t))
ENGINE_EASE_ELASTIC_IMPL(EaseElasticIn, EaseElasticOut, easing::elasticIn(t, _period))
ENGINE_EASE_ELASTIC_IMPL(EaseElasticOut, EaseElasticIn, easing::elasticOut(t, _period))
ENGINE_EASE_ELASTIC_IMPL(EaseElasticInOut, EaseElasticInOut, easing::elasticInOut(t, _period))
ENGINE_EASE_PLAIN_IMPL(EaseQuadraticActionIn, EaseQuadraticActionOut, easing::quadraticIn(t))
ENGINE_EASE_PLAIN_IMPL(EaseQuadraticActionOut, EaseQuadraticActionIn, easing::quadraticOut(t))
ENGINE_EASE_PLAIN_IMPL(EaseQuadraticActionInOut, EaseQuadraticActionInOut, easing::quadraticInOut(t))

} // namespace engine
