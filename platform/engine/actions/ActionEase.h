/*
 * Declares interval actions that wrap another interval action and run its time through a curve.
 * ActionEase holds the inner action and leaves ease() to its subclasses; two intermediate bases
 * add a rate or a period, and macros stamp out the concrete classes. The curves are plain
 * functions in the easing namespace and take everything they need as arguments. Time comes in
 * through update(t), and the concrete classes differ in their curve and in what create takes.
 */
#pragma once
// Eases: wrap an interval action and bend its time with the usual easing curves.
#include "actions/ActionInterval.h"

namespace engine {

// The curves, t in [0, 1]; f(0) = 0 and f(1) = 1.
namespace easing {
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float quadraticIn(float t);
float quadraticOut(float t);
float quadraticInOut(float t);
} // namespace easing

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    bool initWithAction(ActionInterval* action);
    ActionInterval* getInnerAction() const { return _inner; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Still abstract, but with the return type narrowed, so a copy or reverse made through this
    // base needs no cast to ActionEase.
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;

protected:
    // Maps linear progress to bent progress. The result may lie outside [0, 1] between the two
    // ends, so inner actions must cope with it: MoveTo runs past its end point and FadeTo clamps.
    virtual float ease(float t) const = 0;
    // Null until an action is set, and getInnerAction returns it as it is.
    ActionInterval* _inner = nullptr;
};

// Base of the eases that take a rate. setRate keeps the value as given, so its range is up to the
// caller.
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return _rate; }
    void setRate(float rate) { _rate = rate; }

protected:
    float _rate = 2;
};

class EaseElastic : public ActionEase {
public:
    float getPeriod() const { return _period; }
    void setPeriod(float period) { _period = period; }

protected:
    float _period = 0.3f;
};

// Expands to a whole class declaration with its closing semicolon, so uses take none. reverse
// returns ActionEase* rather than Name*, which leaves room for an ease of another class.
#define ENGINE_EASE_RATE(Name)                                           \
    class Name : public EaseRateAction {                                 \
    public:                                                              \
        static Name* create(ActionInterval* action, float rate);         \
        Name* clone() const override;                                    \
        ActionEase* reverse() const override;                            \
    protected:                                                           \
        float ease(float t) const override;                              \
    };

#define ENGINE_EASE_PLAIN(Name)                                          \
    class Name : public ActionEase {                                     \
    public:                                                              \
        static Name* create(ActionInterval* action);                     \
        Name* clone() const override;                                    \
        ActionEase* reverse() const override;                            \
    protected:                                                           \
        float ease(float t) const override;                              \
    };

// The default period belongs to create, not to the field: EaseElasticInOut asks for 0.45 while
// _period starts at 0.3.
#define ENGINE_EASE_ELASTIC(Name, defaultPeriod)                         \
    class Name : public EaseElastic {                                    \
    public:                                                              \
        static Name* create(ActionInterval* action, float period = defaultPeriod); \
        Name* clone() const override;                                    \
        ActionEase* reverse() const override;                            \
    protected:                                                           \
        float ease(float t) const override;                              \
    };

// A new ease needs a line here and its own create, clone, reverse and ease definitions.
ENGINE_EASE_RATE(EaseIn)
ENGINE_EASE_RATE(EaseOut)
ENGINE_EASE_RATE(EaseInOut)
ENGINE_EASE_PLAIN(EaseSineIn)
ENGINE_EASE_PLAIN(EaseSineOut)
ENGINE_EASE_PLAIN(EaseSineInOut)
ENGINE_EASE_PLAIN(EaseExponentialIn)
ENGINE_EASE_PLAIN(EaseExponentialOut)
ENGINE_EASE_PLAIN(EaseExponentialInOut)
ENGINE_EASE_PLAIN(EaseBackIn)
ENGINE_EASE_PLAIN(EaseBackOut)
ENGINE_EASE_PLAIN(EaseBackInOut)
ENGINE_EASE_PLAIN(EaseBounceIn)
ENGINE_EASE_PLAIN(EaseBounceOut)
ENGINE_EASE_PLAIN(EaseBounceInOut)
ENGINE_EASE_ELASTIC(EaseElasticIn, 0.3f)
ENGINE_EASE_ELASTIC(EaseElasticOut, 0.3f)
ENGINE_EASE_ELASTIC(EaseElasticInOut, 0.45f)
ENGINE_EASE_PLAIN(EaseQuadraticActionIn)
ENGINE_EASE_PLAIN(EaseQuadraticActionOut)
ENGINE_EASE_PLAIN(EaseQuadraticActionInOut)

#undef ENGINE_EASE_RATE
#undef ENGINE_EASE_PLAIN
#undef ENGINE_EASE_ELASTIC

} // namespace engine
