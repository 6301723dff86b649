#pragma once
// The new-player guide overlay: it swallows touches, lifts its target above itself (global
// z 3000) and points at a place with a tapping, holding or dragging hand. Screens find it by
// its name "NewHandGuidanceLayer" and add it at z 3000.
#include "Game/View/GameBaseLayer.h"

namespace engine {
class EventListenerKeyboard;
class Sprite;
} // namespace engine

namespace zuvo {

enum GuidanceType {
    kGuidanceNoHand = 0,
    kGuidanceTapHand = 1,
    kGuidanceHoldHand = 2,
};

// Where the hand sits around the point it shows.
enum HandPosDirection {
    kHandRightBelow = 0,  // (45, -15)
    kHandLeftBelow = 1,   // (-45, -15), mirrored
    kHandRightAbove = 2,  // (45, 15), turned 270 degrees
    kHandLeftAbove = 3,   // (-45, 15), turned 90 degrees and mirrored
};

class NewHandGuidanceLayer : public GameBaseLayer {
public:
    static constexpr const char* kName = "NewHandGuidanceLayer";
    static constexpr int kZOrder = 3000;

    // target may be null; a mask of 1 or more dims the screen.
    static NewHandGuidanceLayer* create(engine::Node* target, GuidanceType type, HandPosDirection direction, int mask);
    ~NewHandGuidanceLayer() override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Types 1 and 2 show the hand on the point; type 0 shows nothing.
    void displayHand(const engine::Vec2& point);
    // A hand dragging from one point to the other, for ever.
    void displayHand(const engine::Vec2& from, const engine::Vec2& to);
    // The target's centre on the screen (the overlay fills the screen from its origin).
    engine::Vec2 getTargetCenter() const;

    engine::Node* getTarget() const { return target; }
    engine::Sprite* getHand() const { return hand; }
    engine::Sprite* getCircle() const { return outerCircle; }
    const engine::Vec2& getHandOffset() const { return handOffset; }

protected:
    bool initWithTarget(engine::Node* target, GuidanceType type, HandPosDirection direction, int mask);
    // Gives the target its z order back and lets it go.
    void releaseTarget();
    void showAt(const engine::Vec2& point);
    void runTapHand();
    void runHoldHand();

    GuidanceType guidanceType = kGuidanceNoHand;
    engine::Node* target = nullptr;  // retained while highlighted
    engine::Sprite* hand = nullptr;
    engine::Sprite* outerCircle = nullptr;
    engine::Sprite* innerCircle = nullptr;
    engine::Vec2 handOffset;
    float targetZOrder = 0;

private:
    engine::EventListenerKeyboard* keyListener = nullptr;
};

} // namespace zuvo
