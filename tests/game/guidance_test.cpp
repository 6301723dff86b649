// New-player guidance: the overlay over its target, its hands, the drag hint, the step rules
// and the overlay helpers the screens share.
#include "MascotTest.h"

#include "Game/View/NewHandGuidance.h"
#include "Game/View/NewHandGuidanceLayer.h"
#include "Game/View/PieceDragGuide.h"
#include "ui/Button.h"
#include "visual/Sprite.h"

using namespace gametest;
using namespace zuvo;

namespace {

// Every target made here shares one tap counter, so a tap that reaches the wrong button also shows
// up in targetTaps. The grandchild pointer is overwritten by each addTarget call, so deepest()
// answers for the newest target only.
class GuidanceTest : public MascotTest {
protected:
    // A button the overlay can lift, with a child and a grandchild.
    engine::ui::Button* addTarget(const engine::Vec2& at) {
        auto* button = engine::ui::Button::create();
        // Without this the button would take its size from its picture and not the 100 x 80 set
        // next.
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(engine::Size(100, 80));
        button->setPosition(at);
        auto* child = engine::Node::create();
        grandchild = engine::Node::create();
        child->addChild(grandchild);
        button->addChild(child);
        button->addClickEventListener([this](engine::Ref*) { ++targetTaps; });
        scene()->addChild(button);
        return button;
    }
    // Reads the order two levels below the button, which tells whether a lift or a restore went
    // through the whole subtree.
    float deepest() const { return grandchild->getGlobalZOrder(); }
    int targetTaps = 0;
    engine::Node* grandchild = nullptr;  // of the last target
};

} // namespace

TEST_F(GuidanceTest, TheTargetIsLiftedOnlyWhileTheOverlayExists) {
    auto* target = addTarget({200, 300});
    // An order other than the default 0, so that putting back the old value can be told from a
    // plain reset. Only the button is given 7 here, yet its grandchild is expected at 7 too once
    // the overlay is gone.
    target->setGlobalZOrder(7);
    frames(1);
    // Counted after a frame, when the temporary reference from create() has been dropped. Taken
    // earlier, the number would be one too high for the comparison at the end.
    const unsigned refs = target->getReferenceCount();
    NewHandGuidanceLayer* overlay = guidance::showOverlay(scene(), target, kGuidanceTapHand, kHandRightBelow, 180);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getName(), "NewHandGuidanceLayer");
    EXPECT_EQ(overlay->getLocalZOrder(), 3000);
    EXPECT_EQ(target->getGlobalZOrder(), 3000);
    EXPECT_EQ(deepest(), 3000);
    EXPECT_GT(target->getReferenceCount(), refs) << "the overlay holds its target";
    EXPECT_NE(overlay->getChildByName("mask"), nullptr) << "a mask value dims the screen";
    frames(1);

    guidance::removeOverlay(scene());
    frames(1);
    EXPECT_EQ(guidance::findOverlay(scene()), nullptr);
    EXPECT_EQ(target->getGlobalZOrder(), 7);
    EXPECT_EQ(deepest(), 7);
    EXPECT_EQ(target->getReferenceCount(), refs);
}

TEST_F(GuidanceTest, TheOverlayLetsGoOfATargetThatLeaves) {
    auto* target = addTarget({200, 300});
    target->retain();  // watched by the test after it leaves
    frames(1);
    // Two holds are counted here: the scene's and the test's own. The overlay adds one below, and
    // when the target leaves both the scene's and the overlay's must go, which leaves refs - 1.
    const unsigned refs = target->getReferenceCount();
    NewHandGuidanceLayer* overlay = guidance::showOverlay(scene(), target, kGuidanceNoHand, kHandRightBelow, 0);
    EXPECT_EQ(overlay->getChildByName("mask"), nullptr);
    frames(1);
    // The target leaves while the overlay stays, so the overlay has to notice by itself.
    // Afterwards it must report no target, and the lifted order must be back at the default 0.
    target->removeFromParent();
    frames(1);
    EXPECT_EQ(overlay->getTarget(), nullptr);
    EXPECT_EQ(target->getReferenceCount(), refs - 1) << "only the test's own hold is left";
    EXPECT_EQ(target->getGlobalZOrder(), 0);
    // This gives up the last reference, so it has to follow every read of the target.
    target->release();
    guidance::removeOverlay(scene());
    frames(1);
}

TEST_F(GuidanceTest, OnlyTheTargetTakesTouchesThroughTheOverlay) {
    auto* target = addTarget({200, 300});
    // Lies well outside the first target's 100 x 80 area. Both buttons feed the same counter, so a
    // count of 0 after tapping this one proves that the overlay stopped the touch.
    auto* under = addTarget({500, 800});
    guidance::showOverlay(scene(), target, kGuidanceTapHand, kHandRightBelow, 1);
    frames(1);
    tapOn(under);
    EXPECT_EQ(targetTaps, 0) << "the overlay swallows the rest of the screen";
    tapOn(target);
    EXPECT_EQ(targetTaps, 1);

    int backKeys = 0;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](engine::EventKeyboard::KeyCode, engine::Event*) { ++backKeys; };
    // Listeners with a fixed priority above 0 run after those tied to scene nodes. This one
    // therefore counts only the keys that the overlay has let pass, here Enter but neither of the
    // back keys.
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
    keyPress(engine::EventKeyboard::KeyCode::KEY_BACK);
    keyPress(engine::EventKeyboard::KeyCode::KEY_BACKSPACE);
    EXPECT_EQ(backKeys, 0) << "back keys are swallowed while the overlay shows";
    keyPress(engine::EventKeyboard::KeyCode::KEY_ENTER);
    EXPECT_EQ(backKeys, 1);
}

TEST_F(GuidanceTest, AStepsHandFollowsItsTarget) {
    auto* target = addTarget({200, 300});
    NewHandGuidanceLayer* overlay = guidance::showOverlay(scene(), target, kGuidanceTapHand, kHandRightBelow, 180);
    frames(1);
    EXPECT_EQ(overlay->getTargetCenter(), engine::Vec2(200, 300));
    // The target moves after the overlay was made, so the centre has to be worked out afresh on
    // each call and not remembered from creation.
    target->setPosition(engine::Vec2(420, 610));
    overlay->displayHand(overlay->getTargetCenter());
    EXPECT_EQ(overlay->getCircle()->getPosition(), engine::Vec2(420, 610));
    // The right-below offset is (45, -15): 420 + 45 = 465 and 610 - 15 = 595. The circle itself
    // sits on the centre without an offset.
    EXPECT_EQ(overlay->getHand()->getPosition(), engine::Vec2(465, 595));
    EXPECT_TRUE(overlay->getHand()->isVisible());
    // One above the 3000 of the lifted target, or the button would be drawn over the hand. The
    // circle's child needs the same order for itself.
    EXPECT_EQ(overlay->getHand()->getGlobalZOrder(), 3001);
    EXPECT_EQ(overlay->getCircle()->getChildren()[0]->getGlobalZOrder(), 3001);
    // The tap hand fades in, presses three times and rests, for ever.
    step(0.05f);
    EXPECT_GT(overlay->getHand()->getOpacity(), 0);
    step(0.2f);
    EXPECT_LT(overlay->getHand()->getScale(), 1.2f) << "pressing";
    // Far longer than one round of presses, so an action still running here means that the
    // animation loops.
    step(6.0f);
    EXPECT_GT(overlay->getHand()->getNumberOfRunningActions(), 0u);

    // The room's next step replaces the overlay on another target.
    auto* next = addTarget({600, 300});
    // No removeOverlay comes first: showing a second overlay must drop the first one and return
    // its target to order 0 before the new target counts as the lifted one.
    NewHandGuidanceLayer* second = guidance::showOverlay(scene(), next, kGuidanceHoldHand, kHandLeftAbove, 180);
    frames(1);
    EXPECT_EQ(guidance::findOverlay(scene()), second);
    EXPECT_EQ(target->getGlobalZOrder(), 0);
    EXPECT_EQ(next->getGlobalZOrder(), 3000);
    second->displayHand(second->getTargetCenter());
    // Left-above mirrors both signs of the offset: 600 - 45 = 555 and 300 + 15 = 315.
    EXPECT_EQ(second->getHand()->getPosition(), engine::Vec2(555, 315));
    step(0.5f);
    // A holding hand has settled at 1.2 by now, the size that the tapping hand above dips below
    // with each press.
    EXPECT_FLOAT_EQ(second->getHand()->getScale(), 1.2f);
    EXPECT_GT(second->getCircle()->getNumberOfRunningActions(), 0u) << "the circle pulses after the hold";
}

TEST_F(GuidanceTest, HandPlacementByDirection) {
    struct Case {
        HandPosDirection direction;
        engine::Vec2 offset;
        bool mirrored;
        float rotation;
    };
    // The side sets the sign of x and the mirroring, the height sets the sign of y and the turn.
    // The two upper cases turn by 270 and 90 degrees, opposite ways, because the left one is
    // mirrored.
    const Case cases[] = {{kHandRightBelow, {45, -15}, false, 0},
                          {kHandLeftBelow, {-45, -15}, true, 0},
                          {kHandRightAbove, {45, 15}, false, 270},
                          {kHandLeftAbove, {-45, 15}, true, 90}};
    for (const Case& c : cases) {
        // Neither a target nor a parent is needed: offset, mirroring and rotation are fixed at
        // creation, and the hand stays hidden until displayHand is called.
        NewHandGuidanceLayer* overlay = NewHandGuidanceLayer::create(nullptr, kGuidanceTapHand, c.direction, 0);
        EXPECT_EQ(overlay->getHandOffset(), c.offset) << c.direction;
        EXPECT_EQ(overlay->getHand()->isFlippedX(), c.mirrored) << c.direction;
        EXPECT_FLOAT_EQ(overlay->getHand()->getRotation(), c.rotation) << c.direction;
        EXPECT_FALSE(overlay->getHand()->isVisible());
    }
    NewHandGuidanceLayer* none = NewHandGuidanceLayer::create(nullptr, kGuidanceNoHand, kHandRightBelow, 0);
    none->displayHand(engine::Vec2(10, 10));
    EXPECT_FALSE(none->getHand()->isVisible()) << "type 0 shows no hand";

    NewHandGuidanceLayer* drag = NewHandGuidanceLayer::create(nullptr, kGuidanceTapHand, kHandRightBelow, 0);
    // Actions advance only for nodes in the running scene, so unlike the overlays above this one
    // has to be added.
    scene()->addChild(drag);
    drag->displayHand(engine::Vec2(100, 100), engine::Vec2(300, 500));
    step(0.95f);
    // With two points the hand travels from the first to the second, and the offset applies to the
    // end as well: 300 + 45 = 345 and 500 - 15 = 485. It has arrived within 0.95 s.
    EXPECT_EQ(drag->getHand()->getPosition(), engine::Vec2(345, 485));
}

TEST_F(GuidanceTest, TheDragHintRepeatsUntilTouched) {
    PieceDragGuide* hint = PieceDragGuide::create(engine::Vec2(100, 200), engine::Vec2(500, 900));
    ASSERT_NE(hint, nullptr);
    scene()->addChild(hint);
    engine::Node* hand = node(hint, "guide_hand");
    frames(1);
    EXPECT_FALSE(hand->isVisible());
    // One round, in running time: by 0.6 s the hand shows at the start, by 1.5 s it has reached
    // the end, and by 2.1 s it is hidden again for the next round.
    step(0.6f);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getPosition(), engine::Vec2(100, 200));
    step(0.9f);
    EXPECT_EQ(hand->getPosition(), engine::Vec2(500, 900));
    step(0.6f);
    EXPECT_FALSE(hand->isVisible()) << "the next round starts hidden at the start";
    // The touch is far from both ends of the path, so a touch anywhere ends the hint. The hint was
    // the scene's only child, hence the count of 0 a frame later.
    touchBegan(engine::Vec2(20, 20));
    touchEnded(engine::Vec2(20, 20));
    frames(1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);

    // Leaves only the test's own folder to search, so the layout can't be found. It comes last
    // because the hint above needs that layout.
    engine::FileUtils::getInstance()->setSearchPaths({folder});
    EXPECT_EQ(PieceDragGuide::create(engine::Vec2(), engine::Vec2()), nullptr)
        << "without its layout there is no hint and nothing that blocks touches";
}

TEST_F(GuidanceTest, StepRulesOfTheMapAndTheRoom) {
    struct MapCase {
        unsigned level;
        int step, result;
    };
    // On level 2, steps 5 and 8 jump to 17 while 9 stays, and level 1 keeps its step 8. Step 16
    // also becomes 17, as does 40, which is past the known steps.
    for (const MapCase c : {MapCase{1, 0, 0}, MapCase{1, 8, 8}, MapCase{2, 5, 17}, MapCase{2, 8, 17}, MapCase{2, 9, 9},
                            MapCase{3, 15, 15}, MapCase{3, 16, 17}, MapCase{3, 17, 17}, MapCase{1, 40, 17}}) {
        EXPECT_EQ(guidance::mapStep(c.level, c.step), c.result) << c.level << " " << c.step;
    }
    struct RoomCase {
        unsigned level;
        int step;
        bool owned;
        int result;
    };
    // Ownership matters at step 4, where an owned piece ends the guidance with 17, but not at step
    // 5. On level 2, steps 5 and 8 move up to 9, while levels 1 and 3 keep their steps 6 and 7.
    for (const RoomCase c : {RoomCase{1, 4, true, 17}, RoomCase{1, 4, false, 4}, RoomCase{1, 5, true, 5},
                             RoomCase{2, 5, false, 9}, RoomCase{2, 8, false, 9}, RoomCase{1, 6, false, 6},
                             RoomCase{3, 7, false, 7}, RoomCase{2, 9, false, 9}}) {
        EXPECT_EQ(guidance::roomStep(c.level, c.step, c.owned), c.result) << c.level << " " << c.step;
    }
    EXPECT_STREQ(guidance::stepInfo(0).reachedBy, "lv_first_level_page");
    // Numbers outside the table, below or above, give the entry of the finished guidance and not a
    // read past its ends.
    EXPECT_EQ(guidance::stepInfo(-1).step, guidance::kDone);
    EXPECT_EQ(guidance::stepInfo(99).step, guidance::kDone);
}

TEST_F(GuidanceTest, AdvanceMovesOnlyFromTheExpectedStep) {
    game()->setGuidanceStep(4);
    // The stored step is 4 and the caller expects 5, so the call must change nothing. This keeps a
    // late or repeated event from moving the guidance twice.
    EXPECT_FALSE(guidance::advance(5, 6, "lv_guide1_10101"));
    EXPECT_EQ(game()->getGuidanceStep(), 4);
    EXPECT_TRUE(guidance::advance(4, 5, "lv_guide1_seabed_1011"));
    EXPECT_EQ(stored("NewHandGuidanceStep"), 5);
    // Exactly one event in the list also proves that the refused call above tracked nothing.
    EXPECT_EQ(tracked(), std::vector<std::string>{"lv_guide1_seabed_1011"});
}
