#pragma once
// A finished room widget come alive: its idle and touch animations (timeline, skeleton or
// hand-made effects), its touch sounds and the tour some widgets fly. Driven by the widget's
// row of "widget_property.xml" and, for the tour, of "widget_move_animation.xml".
#include <memory>
#include <string>

#include "Game/Data/GameProperties.h"
#include "base/Types.h"
#include "scene/Node.h"

namespace engine {
class FrameEvent;
class Timeline;
} // namespace engine

namespace zuvo {

class WidgetAnimationView : public engine::Node {
public:
    // Animation kinds of the property row.
    static constexpr unsigned kActionKind = 1;
    static constexpr unsigned kTimelineKind = 2;
    static constexpr unsigned kSkeletonKind = 3;
    // Bird copies in flight above which no new batch starts.
    static constexpr int kMaxBirds = 11;

    static WidgetAnimationView* create(unsigned widgetId);
    using engine::Node::init;
    virtual bool init(unsigned widgetId);
    void onEnter() override;
    void onExit() override;

    void showDefaultAni();
    void showTouchAni();
    void addTimelineAni(bool isDefault);
    void addSpineAni();
    void addActionAni();
    void addSprite();
    void showWidgetFlyMoveAni();
    void onFrameEvent(engine::FrameEvent* frame);

    unsigned getWidgetId() const { return widgetId; }
    bool isTouchPlaying() const { return touchPlaying; }
    int getSoundId() const { return soundId; }
    float getFanSpin() const { return fanSpin; }
    int getBirdCount() const { return birdCount; }
    engine::Node* getAnimationNode() const { return animationNode; }
    engine::Timeline* getTimeline() const { return timeline; }

private:
    // "game/game_room_R/image/widget_I/touch_ID.csb" ("_pad" for room 10 on a tablet).
    std::string layoutFile() const;
    // Loads the layout and its paused timeline once; false when the widget has none.
    bool loadLayout();
    // One sound of the row's list: the next in order or a random one.
    void playRowSound();
    // The named node of the timeline layout, or null (the layouts differ per widget).
    engine::Node* layoutNode(const char* name) const;
    engine::Vec2 pointInView(engine::Node* node) const;
    engine::Vec2 randomPointOf(engine::Node* node) const;
    void clearTouchPlayingAfter(float delay, const std::string& key);

    void raiseBubbles();
    void floatGhosts();
    void shakeFruitTree();
    void dropCandies();
    void blowLeaves();
    void flyBirds();
    void addParticle(const std::string& file, engine::Node* at, float rateFactor);
    void spinFan();
    void slowFan(float dt);

    unsigned widgetId = 0;
    std::shared_ptr<GameWidgetProperty> property;
    bool touchPlaying = false;
    // The timeline plays the idle, which a touch may interrupt.
    bool idlePlaying = false;
    int soundId = 0;
    int soundIndex = 0;
    int aniIndex = 0;
    int defaultAniIndex = 0;
    float fanSpin = 360.f;
    engine::Node* animationNode = nullptr;
    engine::Timeline* timeline = nullptr;
    int birdCount = 0;
};

} // namespace zuvo
