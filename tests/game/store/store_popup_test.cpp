// The skin pop-up over a room widget against a real server: putting an owned skin on by a tap
// or a drag, buying one with enough and too few coins, failed and empty swaps, and closing.
#include "StoreTest.h"

#include "Game/Data/PuzzleGameEventObserver.h"
#include "Game/Puzzle/PuzzleGameWidget.h"
#include "Game/Store/ReplacedWidget.h"
#include "Game/Store/SelectReplaceWidgetLayer.h"
#include "Game/Store/WidgetBuyLayer.h"
#include "Game/Store/WidgetReplaceContainer.h"
#include "Game/Store/WidgetReplacePopupLayer.h"
#include "Game/Store/WidgetReplaceableItem.h"
#include "Game/Store/WidgetReplaceableItemDragging.h"
#include "Game/View/NewHandGuidanceLayer.h"
#include "effects/ParticleSystem.h"
#include "ui/ListView.h"

using namespace storetest;
using zuvo::GameWidgetControl;
using zuvo::PuzzleGameWidget;
using zuvo::WidgetReplacePopupLayer;

namespace {

// Puts one real room widget, skin 1011 at (375, 500), into the scene and records the replaced and
// mascot events. The recorders are attached before any pop-up opens, so they hear its very first
// event.
class StorePopupTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_TRUE(openRoom());
        roomWidget = PuzzleGameWidget::create(1011, 1, false);
        ASSERT_NE(roomWidget, nullptr);
        // Only the widget's node goes into the scene, not the widget object itself. This reference
        // keeps the object alive for the whole test, and TearDown gives it back.
        roomWidget->retain();
        roomNode()->setPosition(engine::Vec2(375, 500));
        scene()->addChild(roomNode());
        record(zuvo::kGameNotifyWidgetReplaced, &replaced);
        record("kZuvoNPCAniPlayEvent", &mascot, 'i');
    }
    void TearDown() override {
        engine::safeRelease(roomWidget);
        StoreTest::TearDown();
    }
    engine::Node* roomNode() { return roomWidget->getWidgetNode(); }

    // Resets the close counter, so closed counts only for the pop-up opened last. The layer is
    // then looked up in the scene instead of being taken from present, and null means that present
    // refused.
    WidgetReplacePopupLayer* open() {
        closed = 0;
        if (!WidgetReplacePopupLayer::present(scene(), roomWidget, [this](WidgetReplacePopupLayer*) { ++closed; }))
            return nullptr;
        frames(1);
        return popup();
    }
    // Looked up afresh on each call, so it doubles as the test for whether the store is still
    // open. The helpers for cells, the large widget and sparkles use the result unchecked and need
    // an open pop-up.
    WidgetReplacePopupLayer* popup() { return scene()->getChildByName<WidgetReplacePopupLayer*>(WidgetReplacePopupLayer::kName); }
    zuvo::WidgetReplaceableItem* cell(unsigned id) { return popup()->getSkinList()->getItemByWidgetId(id); }
    engine::Node* large() { return popup()->getReplacedWidget()->getWidgetNode(); }
    // Touches are given in world coordinates, so the middle of the 170-point cell is converted.
    // The result holds only while the list stands still, hence a new call for each gesture.
    engine::Vec2 cellCentre(unsigned id) {
        engine::Node* bg = node(cell(id), "bg");
        return bg->convertToWorldSpace(engine::Vec2(85, 85));
    }
    // Counts direct children of the pop-up only; a particle system inside a cell, such as the one
    // on a skin for sale, does not disturb the number.
    int sparkles() {
        int n = 0;
        for (engine::Node* child : popup()->getChildren())
            if (dynamic_cast<engine::ParticleSystem*>(child)) ++n;
        return n;
    }

    PuzzleGameWidget* roomWidget = nullptr;
    Events replaced, mascot;
    int closed = 0;
};

TEST_F(StorePopupTest, TheWidgetFliesFromTheRoomToTheMiddleAboveItsSkins) {
    EXPECT_FALSE(WidgetReplacePopupLayer::present(scene(), zuvo::GameWidgetControl::getInstance(), nullptr))
        << "only a puzzle widget can be restyled";
    WidgetReplacePopupLayer* store = open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getLocalZOrder(), 115);
    // The mascot gets 12 when the store opens and 1 when it closes, as the closing test shows.
    // Exactly one entry here means that opening announces itself once.
    EXPECT_EQ(mascot.values, std::vector<int>{12});
    EXPECT_TRUE(isPlaying("SOUND_WELCOME"));
    EXPECT_TRUE(large()->isVisible());
    // One frame of the flight has already run, so 20 points of slack are left around the start
    // height of 500. World positions are compared because the two widgets have different parents.
    EXPECT_NEAR(large()->getParent()->convertToWorldSpace(large()->getPosition()).y, 500.0f, 20.0f)
        << "it starts over the room widget";
    step(0.55f);
    const engine::Vec2 at = large()->getParent()->convertToWorldSpace(large()->getPosition());
    EXPECT_NEAR(at.x, 375.0f, 0.5f);
    EXPECT_NEAR(at.y, 775.0f, 0.5f);
    EXPECT_NEAR(large()->getScale(), 0.9f * 0.7f, 1e-4);
    EXPECT_EQ(store->getSkinList()->getListView()->getItems().size(), 3u);
}

TEST_F(StorePopupTest, ATapOnAnOwnedSkinPutsItOnInTheRoomToo) {
    open();
    // Lets the opening flight finish before the tap; the first test shows the widget in place
    // after 0.55 s.
    step(0.6f);
    answerSwaps(1, 1012, 1011);
    tapOn(node(cell(1012), "bg"));
    ASSERT_TRUE(waitUntil([this] { return replaced.count > 0; }));
    EXPECT_EQ(roomWidget->getWidgetId(), 1012u) << "the room's widget wears the new skin";
    EXPECT_EQ(popup()->getReplacedWidget()->getWidgetId(), 1011u) << "the large copy keeps its id, only its look";
    EXPECT_TRUE(isPlaying("SOUND_REPLACE_SUCCESS"));
    EXPECT_TRUE(isPlaying("EFFECT_8"));
    EXPECT_EQ(sparkles(), 2);
    EXPECT_TRUE(cell(1012)->getModel().isUsing) << "the list follows the server";
    // The two particle systems have to end and leave the pop-up without any further input; time
    // alone must clear them.
    step(3.0f);
    EXPECT_EQ(sparkles(), 0) << "the sparkles remove themselves";
}

TEST_F(StorePopupTest, APurchaseWithEnoughCoinsPutsTheSkinOnAtOnce) {
    open();
    step(0.6f);
    // The skin costs 80, so 100 coins are enough and 20 remain. The server's answer below carries
    // the same 20 as the new balance.
    game()->userInfo.coin = 100;
    server.json("/game/widget/gain.json", 200, {{"widgetId", 1013}, {"coin", 20}});
    // One press on the confirm button leads to two requests, first the purchase and then the swap.
    // Both answers must be in place before the tap, or the chain would stop halfway.
    answerSwaps(1, 1013, 1011);
    tapOn(node(cell(1013), "panel"));
    auto* dialog = popup()->getChildByName<zuvo::WidgetBuyLayer*>(zuvo::WidgetBuyLayer::kName);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(large()->isVisible()) << "the dialog hides the large widget";
    tapOn(node(dialog, "confirm_btn"));
    // The replaced event comes at the end of the chain, so once it is counted, the coins, the
    // sounds and the closed dialog can be checked without further waiting.
    ASSERT_TRUE(waitUntil([this] { return replaced.count > 0; }));
    EXPECT_FALSE(popup()->getChildByName(zuvo::WidgetBuyLayer::kName));
    EXPECT_TRUE(large()->isVisible());
    EXPECT_TRUE(isPlaying("SOUND_BUY_SUCCESS"));
    EXPECT_FALSE(isPlaying("SOUND_REPLACE_SUCCESS")) << "a purchase has its own sound";
    EXPECT_EQ(roomWidget->getWidgetId(), 1013u);
    EXPECT_EQ(game()->userInfo.coin, 20u);
    EXPECT_EQ(requestsTo("/game/widget/gain.json"), 1u);
    EXPECT_EQ(requestsTo("/game/widget/use.json"), 1u);
    EXPECT_EQ(tracked().front(), "lv_store_buy_1013");
}

TEST_F(StorePopupTest, APurchaseWithTooFewCoinsSendsNothing) {
    open();
    // One coin below the price of 80, the closest balance that must still be turned down. The
    // check happens on the device, since no purchase request may go out.
    game()->userInfo.coin = 79;
    tapOn(node(cell(1013), "panel"));
    tapOn(node(popup()->getChildByName(zuvo::WidgetBuyLayer::kName), "confirm_btn"));
    // The message box is a child of the scene and not of the pop-up, so it has to be searched for
    // there.
    EXPECT_TRUE(scene()->getChildByName("MessageBoxLayer"));
    settle(1, 0.2);
    EXPECT_EQ(requestsTo("/game/widget/gain.json"), 0u);
    EXPECT_EQ(roomWidget->getWidgetId(), 1011u);
}

TEST_F(StorePopupTest, AFailedOrEmptySwapChangesNothingOnScreen) {
    open();
    step(0.6f);
    Heard errors, swapped;
    // Both listeners are attached before the first tap, because an answer heard by nobody could
    // not be waited for later.
    errorCodes(&errors);
    listen(GameWidgetControl::kReplaceWidgetTag, &swapped);
    server.json("/game/widget/use.json", 403, nullptr);
    tapOn(node(cell(1012), "bg"));
    ASSERT_TRUE(heard(errors));
    // Comparing the whole list also proves that the failure is reported once and not repeated.
    EXPECT_EQ(errors.ints, std::vector<int>{403});

    // The server answers with every skin put away: none is in use.
    server.json("/game/widget/use.json", 200, {{"level", 1}, {"widgetList", {{{"widgetId", 1011}, {"status", 2}}}}});
    // The same cell again: hearing an answer to this tap shows that the failed swap left nothing
    // pending that would block the next one. This answer succeeds but gives no widget status 1, so
    // there is no skin to put on.
    tapOn(node(cell(1012), "bg"));
    ASSERT_TRUE(heard(swapped));
    // The swap event itself has arrived by now. The extra frames give a late reaction the chance
    // to show up before the counts are compared with zero.
    frames(2);
    EXPECT_EQ(replaced.count, 0);
    EXPECT_EQ(roomWidget->getWidgetId(), 1011u);
    EXPECT_FALSE(isPlaying("SOUND_REPLACE_SUCCESS"));
    EXPECT_EQ(sparkles(), 0);
    EXPECT_TRUE(popup()) << "the pop-up stays open";
}

TEST_F(StorePopupTest, ASkinDroppedBesideTheWidgetFliesBackAndSendsNothing) {
    open();
    step(0.6f);
    const engine::Vec2 start = cellCentre(1012);
    touchBegan(start);
    // Thirty points straight up is enough to pull the skin out of the list. A sideways move of the
    // same length scrolls instead, as the skin list test shows.
    touchMoved(start + engine::Vec2(0, 30));
    zuvo::WidgetReplaceableItemDragging* dragged = popup()->getDraggedSkin();
    ASSERT_NE(dragged, nullptr) << "pulling an owned skin upwards drags it";
    frames(1);
    EXPECT_TRUE(dragged->isVisible());
    EXPECT_TRUE(dragged->isDragging()) << "the copy took the finger over";
    // Far to the left and low, well away from the large widget at (375, 775), so letting go here
    // is a miss.
    touchMoved(start + engine::Vec2(-200, 80));
    touchEnded(start + engine::Vec2(-200, 90));
    EXPECT_TRUE(popup()->getDraggedSkin()) << "it flies back first";
    step(0.55f);
    EXPECT_FALSE(popup()->getDraggedSkin());
    settle(1, 0.2);
    EXPECT_EQ(requestsTo("/game/widget/use.json"), 0u);

    // The same gesture on the worn skin 1011, so that the only difference from the first half is
    // the state of the cell.
    touchBegan(cellCentre(1011));
    touchMoved(cellCentre(1011) + engine::Vec2(0, 30));
    EXPECT_FALSE(popup()->getDraggedSkin()) << "the worn skin does not come out";
    // Ends the gesture even though nothing was dragged, so no open touch is carried into the
    // teardown.
    touchEnded(cellCentre(1011) + engine::Vec2(0, 30));
}

TEST_F(StorePopupTest, ASkinDraggedOntoTheWidgetIsPutOnWithOneRequest) {
    open();
    step(0.6f);
    // The answer is held back for 300 ms so that the swap is still under way while the finger
    // keeps moving over the widget. An instant answer would leave no time in which a second
    // request could slip out.
    server.on("GET", "/game/widget/use.json",
              zuvo_test::TestHttpServer::Reply::text(
                  zuvo_test::TestHttpServer::envelope(
                      200, {{"level", 1}, {"widgetList", {{{"widgetId", 1011}, {"status", 2}}, {{"widgetId", 1012}, {"status", 1}}}}}))
                  .withDelay(300));
    const engine::Vec2 start = cellCentre(1012);
    touchBegan(start);
    touchMoved(start + engine::Vec2(0, 30));
    frames(1);
    ASSERT_TRUE(popup()->getDraggedSkin());
    // The copy floats 150 above the finger: the finger goes 150 below the widget's centre.
    const engine::Vec2 target(375, 775 - 150);
    // The finger's present place, from which the way to the target is split in two: one move to
    // the halfway point, one onto the target at (375, 625).
    const engine::Vec2 last = start + engine::Vec2(0, 30);
    touchMoved(last + (target - last) * 0.5f);
    touchMoved(target);
    // Two tiny moves while the copy is already over the widget. Each of them meets the condition
    // for a swap again, and only the pending state holds back another request.
    touchMoved(target + engine::Vec2(2, 2));
    touchMoved(target + engine::Vec2(0, 4));
    // True while the finger is still down: the swap starts as soon as the copy is over the widget,
    // not when it is released.
    EXPECT_TRUE(room()->isReplacePending());
    ASSERT_TRUE(waitUntil([this] { return replaced.count > 0; }));
    EXPECT_EQ(requestsTo("/game/widget/use.json"), 1u) << "no second request while one is on its way";
    EXPECT_FALSE(popup()->getDraggedSkin()) << "the copy goes once the skin is on";
    EXPECT_EQ(roomWidget->getWidgetId(), 1012u);
    // The finger lifts only after the copy has gone, so the end of the touch has to cope with
    // there being nothing left to drop.
    touchEnded(target);
}

TEST_F(StorePopupTest, ATapOnTheBackgroundFliesTheWidgetBackThenCloses) {
    open();
    step(0.6f);
    // Begins and ends on the background but travels 60 points, so it is not a tap and the store
    // must ignore it.
    touchBegan(engine::Vec2(100, 1200));
    touchMoved(engine::Vec2(160, 1200));
    touchEnded(engine::Vec2(160, 1200));
    frames(1);
    EXPECT_TRUE(popup()) << "a touch that moved does not close";

    tap(engine::Vec2(100, 1200));
    ASSERT_TRUE(popup());
    EXPECT_TRUE(popup()->getChildByName("mask")) << "input is blocked during the fly-back";
    // The key that closes the store in the next test, pressed while it is already closing.
    // Together with the second tap at 0.3 s it tries to start the close again, and the callback
    // must still run once.
    keyPress(static_cast<engine::EventKeyboard::KeyCode>(6));
    step(0.3f);
    tap(engine::Vec2(100, 1200));
    step(0.3f);
    EXPECT_FALSE(popup());
    EXPECT_EQ(closed, 1) << "closed once";
    EXPECT_FALSE(scene()->getChildByName("mask")) << "the mask went with the pop-up";
    EXPECT_EQ(mascot.values, (std::vector<int>{12, 1}));
}

TEST_F(StorePopupTest, TheBackKeyClosesTheStore) {
    open();
    // Pressed one frame after opening, while the widget is still flying in, so closing must work
    // before the opening movement has ended.
    keyPress(static_cast<engine::EventKeyboard::KeyCode>(6));
    step(0.6f);
    EXPECT_FALSE(popup());
    EXPECT_EQ(closed, 1);
}

} // namespace

namespace {

// Runs the store with widget 1021 of level 2 in place of 1011. The rest of the base fixture,
// including the event recorders, is used as it is.
class StoreGuideTest : public StorePopupTest {
protected:
    void SetUp() override {
        StorePopupTest::SetUp();
        // The base SetUp has already created and retained widget 1011. That reference is given
        // back before the member is overwritten, since TearDown releases only the widget it points
        // to at the end.
        engine::safeRelease(roomWidget);
        scene()->removeAllChildren();
        roomWidget = PuzzleGameWidget::create(1021, 1, false);
        ASSERT_NE(roomWidget, nullptr);
        roomWidget->retain();
        roomNode()->setPosition(engine::Vec2(375, 500));
        scene()->addChild(roomNode());
        game()->currentLevel = 3;
        game()->userInfo.coin = 100;
    }
    // The stages of the guide share one name, so finding a guide does not tell which stage is
    // showing. The tests tell them apart by the target and the stored step.
    zuvo::NewHandGuidanceLayer* guide() {
        return scene()->getChildByName<zuvo::NewHandGuidanceLayer*>(zuvo::NewHandGuidanceLayer::kName);
    }
};

TEST_F(StoreGuideTest, TheFirstUseGuideWalksThroughOnePurchase) {
    // Must be set before the store opens, because the guide is expected right after open returns.
    // From here the step goes 14, 15, 16 and 17, one for each stage passed.
    game()->setGuidanceStep(13);
    server.json("/game/widget/gain.json", 200, {{"widgetId", 1022}, {"coin", 40}});
    answerSwaps(2, 1022, 1021);
    open();
    ASSERT_TRUE(guide()) << "a guide over the whole store first";
    EXPECT_EQ(guide()->getLocalZOrder(), 3000);
    // The opening guide gives way after about six seconds without a touch, and the next one points
    // at the cell for sale.
    step(6.1f);
    EXPECT_EQ(game()->getGuidanceStep(), 14);
    ASSERT_TRUE(guide());
    EXPECT_EQ(guide()->getTarget(), cell(1022)) << "then the skin to buy";

    tapOn(node(cell(1022), "panel"));
    frames(2);
    EXPECT_EQ(game()->getGuidanceStep(), 15);
    auto* dialog = popup()->getChildByName<zuvo::WidgetBuyLayer*>(zuvo::WidgetBuyLayer::kName);
    ASSERT_NE(dialog, nullptr);
    engine::Node* confirm = node(dialog, "confirm_btn");
    // 375 is the middle of the 750-point width: with the cancel button hidden, the confirm button
    // stands alone in the centre.
    EXPECT_EQ(confirm->getPosition(), engine::Vec2(375, 345));
    EXPECT_FALSE(node(dialog, "cancel_btn")->isVisible()) << "no way out of the purchase";
    ASSERT_TRUE(guide());
    EXPECT_EQ(guide()->getTarget(), confirm);

    tapOn(confirm);
    ASSERT_TRUE(waitUntil([this] { return replaced.count > 0; }));
    frames(1);
    EXPECT_EQ(game()->getGuidanceStep(), 16);
    EXPECT_EQ(roomWidget->getWidgetId(), 1022u);
    ASSERT_TRUE(guide()) << "a hand that shows where to tap to leave";
    // The point (600, 533.6), given as fractions of the 750 by 1334 screen. It is a place on the
    // background, so the tap closes the store and finishes the last step.
    tap(engine::Vec2(750 * 0.8f, 1334 * 0.4f));
    step(0.6f);
    EXPECT_FALSE(popup());
    EXPECT_EQ(game()->getGuidanceStep(), 17);
    EXPECT_FALSE(guide());
    const std::vector<std::string> names = tracked();
    // Checks only that each name was logged; their order and any other events do not matter here.
    for (const char* name : {"lv_guide2_zuvo store", "lv_guide2_succeed_buy", "lv_guide2_blank"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

} // namespace

namespace {

TEST_F(StorePopupTest, TheChooserNeedsATableRowForEveryWidgetAndCrownsAWidgetWithEverySkin) {
    PuzzleGameWidget* unknown = PuzzleGameWidget::attach(engine::Node::create(), 9999, 1, false);
    ASSERT_NE(unknown, nullptr);
    // One widget without a row is enough to refuse the whole chooser, even though roomWidget
    // beside it is valid.
    EXPECT_EQ(zuvo::SelectReplaceWidgetLayer::create(nullptr, {roomWidget, unknown}), nullptr);

    // Every skin of the widget owned: the marker shows its crown and stands still.
    for (unsigned id : {1012u, 1013u}) room()->updateBuyWidgetData(id);
    // Built after the purchases have been booked, since the marker is judged on the finished
    // chooser: with a skin still to buy, the crown would not be the thing to expect.
    zuvo::SelectReplaceWidgetLayer* chooser = zuvo::SelectReplaceWidgetLayer::create(nullptr, {roomWidget});
    ASSERT_NE(chooser, nullptr);
    scene()->addChild(chooser);
    frames(1);
    engine::Node* marker = chooser->getChildByName("levelup_arrow");
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->getChildByName("arrow")->isVisible());
    EXPECT_TRUE(marker->getChildByName("ultimate")->isVisible());
    EXPECT_EQ(marker->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(roomNode()->isVisible()) << "the picture stands in for the room's widget";
    EXPECT_TRUE(isPlaying("SOUND_REPLACE_TIP"));
    EXPECT_EQ(mascot.values, std::vector<int>{12});
    // A tap in the corner, away from the widget at (375, 500), leaves the chooser. The room's
    // widget must become visible again, or it would be missing from the room.
    tap(engine::Vec2(30, 30));
    frames(1);
    EXPECT_TRUE(roomNode()->isVisible());
    EXPECT_EQ(mascot.values, (std::vector<int>{12, 1}));
}

} // namespace
