// Touch routing: the rectangle hit test, the moved-upwards rule, the carriers and the hand-over
// of a running touch to another node.
#include <gtest/gtest.h>

#include "Game/Puzzle/NodeTouchListener.h"
#include "Game/Puzzle/PuzzleGamePieceDragging.h"
#include "Game/Puzzle/RedirectEventTouch.h"
#include "Game/Puzzle/SpriteView.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "support/EngineTest.h"
#include "visual/SpriteFrame.h"
#include "visual/SpriteFrameCache.h"
#include "visual/TextureCache.h"

namespace {

using engine::Vec2;

const std::string kPicture = std::string(ZUVO_RESOURCES_DIR) + "/game/game_general/image/jzq.png";

// Counts what a carrier reports.
struct Calls {
    int began = 0, ended = 0, cancelled = 0, moved = 0;
    // The lambdas keep the address of this object, so it must stay in place for as long as the
    // listener can call them. Tests reset the counters by assigning a fresh Calls over the old
    // one, which leaves the captured address valid.
    void wire(zuvo::NodeTouchListener* l) {
        l->setTouchBeginEventCallback([this](engine::Ref*) { ++began; });
        l->setTouchEndEventCallback([this](engine::Ref*) { ++ended; });
        l->setTouchCancelEventCallback([this](engine::Ref*) { ++cancelled; });
        l->setTouchMovedCallback([this](engine::Ref*, engine::Event*) { ++moved; });
    }
};

class TouchTest : public EngineTest {
protected:
    // A 100 x 50 node at (200, 200), bottom-left anchored, with a carrier registered on it.
    zuvo::NodeAttached* carrierOn(engine::Node** out = nullptr, Calls* into = nullptr) {
        engine::Node* node = engine::Node::create();
        node->setContentSize(engine::Size(100, 50));
        node->setPosition(200, 200);
        scene()->addChild(node);
        zuvo::NodeAttached* carrier = zuvo::NodeAttached::attach(node);
        // The extra reference keeps the carrier usable for the whole test. Carriers land in kept
        // in creation order, and the hand-over test relies on that when it takes kept[0] as the
        // first one.
        carrier->retain();
        kept.push_back(carrier);
        carrier->setupTouchListener();
        (into ? into : &calls)->wire(carrier);
        if (out) *out = node;
        return carrier;
    }
    void TearDown() override {
        // Gives back the references taken in the tests before the base class tears down its part.
        for (auto* k : kept) k->release();
        kept.clear();
        EngineTest::TearDown();
    }
    engine::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    Calls calls;
    std::vector<engine::Ref*> kept;
};

TEST_F(TouchTest, ClaimsTouchesOnTheRectangleEdgesIncluded) {
    carrierOn();
    struct Case {
        Vec2 at;
        bool claimed;
    };
    // The box spans 200 to 300 across and 200 to 250 up. Two opposite corners and the centre are
    // claimed, while half a point beyond the right, top or left edge is not.
    const Case cases[] = {{{200, 200}, true},   {{300, 250}, true},  {{250, 225}, true},
                          {{300.5f, 250}, false}, {{250, 250.5f}, false}, {{199.5f, 220}, false}};
    int id = 0;
    for (const Case& c : cases) {
        calls = Calls{};
        // A new id per case makes each press a separate finger, so no case inherits the claim of
        // the one before.
        touchBegan(c.at, ++id);
        touchEnded(c.at, id);
        EXPECT_EQ(calls.began, c.claimed ? 1 : 0) << c.at.x << "," << c.at.y;
        EXPECT_EQ(calls.ended, c.claimed ? 1 : 0) << "a touch never claimed ends without a callback";
    }
}

TEST_F(TouchTest, HitTestHonoursScaleAndRotation) {
    engine::Node* node = nullptr;
    zuvo::NodeAttached* carrier = carrierOn(&node);
    // Scaling about the bottom-left corner stretches the box to 200..400 by 200..300, so (390,
    // 290) is a hit that the unscaled box would miss.
    node->setScale(2);
    engine::Touch t;
    t.setTouchInfo(0, Vec2(390, 290));
    EXPECT_TRUE(carrier->touchHits(&t));
    node->setRotation(90); // clockwise about the corner: the box now hangs below it
    EXPECT_FALSE(carrier->touchHits(&t));
    // After the turn, the node's width runs downwards and its height to the right, so the box
    // covers 200..300 across and 0..200 up. The point (250, 100) maps back to (50, 25) inside the
    // node.
    t.setTouchInfo(0, Vec2(250, 100));
    EXPECT_TRUE(carrier->touchHits(&t));
}

TEST_F(TouchTest, OnlyMovesAboveTheThresholdCountAndEachOneAgain) {
    carrierOn();
    EXPECT_FLOAT_EQ(zuvo::NodeTouchListener::moveThreshold(), 5.0f) << "2.5 / 667 of a 1334-pixel frame";
    // The start height of 210 is the reference for all the moves below, so with a threshold of 5 a
    // move has to end above 215 to count.
    touchBegan(Vec2(250, 210));
    touchMoved(Vec2(250, 150)); // down
    touchMoved(Vec2(290, 210)); // sideways
    touchMoved(Vec2(250, 215)); // exactly the threshold
    EXPECT_EQ(calls.moved, 0);
    touchMoved(Vec2(250, 215.1f));
    EXPECT_EQ(calls.moved, 1);
    // The height is compared with the start of the touch and not with the previous move. Going
    // from 400 down to 300 therefore still counts, being 90 above the start, while 212 further on
    // is only 2 above and does not.
    touchMoved(Vec2(260, 400));
    touchMoved(Vec2(270, 300));
    EXPECT_EQ(calls.moved, 3) << "every move above the line, also outside the node";
    touchMoved(Vec2(270, 212));
    EXPECT_EQ(calls.moved, 3);
    touchEnded(Vec2(270, 212));
    EXPECT_EQ(calls.ended, 1);
}

TEST_F(TouchTest, NoTouchableNodeRegistersNothing) {
    // Attaching to no node still yields a carrier; it is the setup call that declines to register,
    // which the unchanged listener count confirms.
    zuvo::NodeAttached* carrier = zuvo::NodeAttached::attach(nullptr);
    const std::size_t before = dispatcher()->getListenerCount();
    carrier->setupTouchListener();
    EXPECT_FALSE(carrier->hasTouchListener());
    EXPECT_EQ(dispatcher()->getListenerCount(), before);
}

TEST_F(TouchTest, CancelRemovesEveryListenerOfTheNode) {
    engine::Node* node = nullptr;
    zuvo::NodeAttached* carrier = carrierOn(&node);
    int other = 0;
    auto* second = engine::EventListenerTouchOneByOne::create();
    // The comma expression counts the call and then returns true, so this listener would claim the
    // touch if it were still registered.
    second->onTouchBegan = [&other](engine::Touch*, engine::Event*) { return ++other, true; };
    dispatcher()->addEventListenerWithSceneGraphPriority(second, node);
    carrier->cancelTouchListener();
    EXPECT_FALSE(carrier->hasTouchListener());
    tap(Vec2(250, 220));
    // The sum is zero only if neither the carrier's own listener nor the foreign one on the same
    // node was called, so cancelling works per node and not per carrier.
    EXPECT_EQ(calls.began + other, 0);
}

TEST_F(TouchTest, SpriteViewPrefersACachedFrameOverAFile) {
    EXPECT_EQ(zuvo::SpriteView::create(""), nullptr);
    EXPECT_EQ(zuvo::SpriteView::create("no/such.png"), nullptr);
    zuvo::SpriteView* fromFile = zuvo::SpriteView::create(kPicture);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getResourceType(), engine::Sprite::ResourceType::FILE);
    EXPECT_FALSE(fromFile->hasTouchListener()) << "owners register themselves";

    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(kPicture);
    // The frame is registered under the very path of the file, so one name now fits both sources.
    // Its 10 by 12 cut lets the size show which of them was used.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 10, 12)), kPicture);
    zuvo::SpriteView* fromFrame = zuvo::SpriteView::create(kPicture);
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_EQ(fromFrame->getResourceType(), engine::Sprite::ResourceType::SPRITE_FRAME);
    EXPECT_EQ(fromFrame->getContentSize(), engine::Size(10, 12));
    // The frame cache is a shared singleton, and a frame left behind would change what a later
    // create with this path returns.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName(kPicture);
}

TEST_F(TouchTest, SpriteAttachedRegistersAtOnceAndTouchesItsSprite) {
    engine::Sprite* sprite = engine::Sprite::create(kPicture);
    // With the corner as anchor, the tap at (20, 20) falls 10 points inside the picture on both
    // axes.
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(10, 10);
    scene()->addChild(sprite);
    zuvo::SpriteAttached* carrier = zuvo::SpriteAttached::attach(sprite);
    // Unlike the carriers made by carrierOn, this one is registered without a separate setup call.
    ASSERT_TRUE(carrier->hasTouchListener());
    calls.wire(carrier);
    tap(Vec2(20, 20));
    EXPECT_EQ(calls.began, 1);
    carrier->detach();
    EXPECT_EQ(carrier->getTouchableNode(), nullptr);
    tap(Vec2(20, 20));
    EXPECT_EQ(calls.began, 1) << "without its node the carrier hits nothing";
}

// The first claimant hears a cancel; a began redirected to the second node on a later frame
// makes it the finger's owner, even where the first lies on top.
TEST_F(TouchTest, HandsARunningTouchToAnotherNode) {
    Calls firstCalls, secondCalls;
    engine::Node* first = nullptr;
    // Both nodes get the same size and position, so a touch hits either and only the drawing order
    // or a redirected event decides who receives it.
    carrierOn(&first, &firstCalls);
    engine::Node* second = nullptr;
    carrierOn(&second, &secondCalls);
    second->setLocalZOrder(-1); // drawn below the first, which would otherwise win the began

    // As an owner does from its moved callback: park a began for the second, cancel the first.
    zuvo::RedirectEventTouch* parked = nullptr;
    // The callback below holds a bare pointer to this node. TearDown releases the reference
    // together with those of the carriers.
    first->retain();
    kept.push_back(first);
    // This replaces the moved callback installed by Calls::wire, so it has to raise the counter
    // itself.
    static_cast<zuvo::NodeAttached*>(kept[0])->setTouchMovedCallback([&](engine::Ref*, engine::Event* e) {
        ++firstCalls.moved;
        auto* live = static_cast<engine::EventTouch*>(e);
        parked = zuvo::RedirectEventTouch::create(live, engine::EventTouch::EventCode::BEGAN, second);
        // The factory's reference does not outlast the frame that runs before the event is
        // dispatched, so the parked event needs one of its own.
        parked->retain();
        // The cancel goes out while the move is still being dispatched, so the first node has lost
        // the touch before the began reaches the second.
        dispatcher()->dispatchEvent(
            zuvo::RedirectEventTouch::create(live, engine::EventTouch::EventCode::CANCELLED, first));
    });
    touchBegan(Vec2(250, 210));
    EXPECT_EQ(firstCalls.began, 1);
    // Rising from 210 to 220 passes the threshold of 5 and fires the callback above.
    touchMoved(Vec2(250, 220));
    ASSERT_NE(parked, nullptr);
    EXPECT_EQ(firstCalls.cancelled, 1);
    EXPECT_EQ(secondCalls.began, 0);
    frames(1);
    dispatcher()->dispatchEvent(parked);
    parked->release();
    EXPECT_EQ(secondCalls.began, 1);
    // The height of 230 clears the threshold whether it is measured from the original 210 or from
    // the 220 at the hand-over, so the second node must report this move.
    touchMoved(Vec2(250, 230));
    touchEnded(Vec2(250, 230));
    EXPECT_EQ(secondCalls.moved, 1);
    EXPECT_EQ(secondCalls.ended, 1);
    EXPECT_EQ(firstCalls.moved, 1);
    EXPECT_EQ(firstCalls.ended, 0);
}

// A copy removed from the scene in its own cancel callback is freed only after its handler.
TEST_F(TouchTest, AnOwnerLettingGoOfItselfInItsCallbackLivesUntilItEnds) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(kPicture);
    auto* copy = zuvo::PuzzleGamePieceDragging::create(texture, Vec2(300, 300), engine::Size(60, 60), nullptr, true);
    scene()->addChild(copy);
    int cancelled = 0;
    copy->setTouchCancelEventCallback([&cancelled, copy](engine::Ref*) {
        ++cancelled;
        copy->removeFromParent(); // the scene held the only reference
    });
    // Until this frame ends, the autorelease pool also holds the copy, and removing it from the
    // scene would not drop the last reference.
    frames(1); // the factory's autorelease is over
    touchBegan(Vec2(300, 300));
    touchCancelled(Vec2(300, 300));
    EXPECT_EQ(cancelled, 1);
    // Runs one more frame with the copy out of the scene, so that anything still using it would
    // show up within this test.
    frames(1);
}

} // namespace
