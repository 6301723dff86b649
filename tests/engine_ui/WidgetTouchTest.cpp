/*
 * Sends touches to widgets on the running scene and checks which listeners fire, in what order and
 * with what effect on the widget. A small recorder turns touch and click callbacks into a list of
 * words that tests compare whole, so an extra or misplaced event fails as well. The first fixture
 * has one button in a panel and lets tests add further widgets to it; the second loads a scroll
 * view from a layout file, where a drag that starts on a child has to become a scroll.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiTest.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Layout.h"
#include "ui/ScrollView.h"
#include "ui/Slider.h"
#include "ui/TextField.h"
#include "visual/Sprite.h"

using namespace engine;
using namespace engine::ui;
using TE = Widget::TouchEventType;

namespace {
// Records a widget's touch events and clicks in order.
struct Recorder {
    std::vector<std::string> seen;
    // The listeners keep a pointer to this recorder, so it must outlive the touches on the widget
    // and must not be copied or moved after attaching. The names are indexed by the enum value, so
    // their order has to match TouchEventType.
    void attach(Widget* w) {
        w->addTouchEventListener([this](Ref*, TE t) {
            const char* n[] = {"began", "moved", "ended", "cancelled"};
            seen.push_back(n[static_cast<int>(t)]);
        });
        w->addClickEventListener([this](Ref*) { seen.push_back("click"); });
    }
};
} // namespace

class WidgetTouchTest : public UiTest {
protected:
    // A 100x40 button centred at (200, 200) inside a panel at the origin.
    void SetUp() override {
        // The base set-up must run first, since scene() and the picture paths come from it. The
        // button covers x 150 to 250 and y 180 to 220, which the touch points in the tests rely
        // on.
        UiTest::SetUp();
        panel = Layout::create();
        panel->setContentSize(Size(400, 400));
        scene()->addChild(panel);
        button = Button::create("pics/button.png");
        button->setPosition(Vec2(200, 200));
        panel->addChild(button);
        rec.attach(button);
    }
    Layout* panel = nullptr;
    Button* button = nullptr;
    Recorder rec;
};

TEST_F(WidgetTouchTest, ATapInsideClicksAfterTheEndedEvent) {
    tap(Vec2(249, 219)); // inside, near the corner
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"began", "ended", "click"}));
}

// In all but the first case the point lies on the button, so only the prepared state can keep the
// touch away. The first is one unit past the right edge at 250.
TEST_F(WidgetTouchTest, NoTouchWhenTheWidgetCannotTakeIt) {
    struct Case {
        const char* what;
        void (*prepare)(Layout*, Button*);
        Vec2 at;
    } cases[] = {
        {"outside", [](Layout*, Button*) {}, Vec2(251, 200)},
        {"hidden ancestor", [](Layout* p, Button*) { p->setVisible(false); }, Vec2(200, 200)},
        {"hidden", [](Layout*, Button* b) { b->setVisible(false); }, Vec2(200, 200)},
        {"disabled", [](Layout*, Button* b) { b->setEnabled(false); }, Vec2(200, 200)},
        {"touch off", [](Layout*, Button* b) { b->setTouchEnabled(false); }, Vec2(200, 200)},
        {"clipped by its panel", [](Layout* p, Button* b) { p->setClippingEnabled(true); b->setPosition(Vec2(400, 200)); }, Vec2(420, 200)},
    };
    for (const Case& c : cases) {
        // The cases share one panel and one button, so everything a case may have changed is put
        // back first. A new case that changes something else needs its reset here.
        panel->setVisible(true);
        panel->setClippingEnabled(false);
        button->setVisible(true);
        button->setEnabled(true);
        button->setTouchEnabled(true);
        button->setPosition(Vec2(200, 200));
        rec.seen.clear();
        // In the clipping case the button spans x 350 to 450 and the touch at 420 hits it, but the
        // panel ends at 400.
        c.prepare(panel, button);
        tap(c.at);
        EXPECT_TRUE(rec.seen.empty()) << c.what;
    }
}

// The highlight follows the finger and goes off as soon as it leaves the button. Where the finger
// lifts decides between ended with a click and cancelled.
TEST_F(WidgetTouchTest, LiftingOutsideCancelsTheClick) {
    touchBegan(Vec2(200, 200));
    EXPECT_TRUE(button->isHighlighted());
    touchMoved(Vec2(300, 200));
    EXPECT_FALSE(button->isHighlighted());
    touchEnded(Vec2(300, 200));
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"began", "moved", "cancelled"}));
}

TEST_F(WidgetTouchTest, TheTopWidgetSwallowsUnlessToldOtherwise) {
    Button* top = Button::create("pics/button.png");
    top->setPosition(Vec2(200, 200));
    // Added after the first button at the same place, so it is on top and gets the touch first.
    panel->addChild(top);
    Recorder topRec;
    topRec.attach(top);
    tap(Vec2(200, 200));
    EXPECT_EQ(topRec.seen.back(), "click");
    EXPECT_TRUE(rec.seen.empty());

    // The lower button has seen nothing so far, so its list must hold exactly this one tap.
    top->setSwallowTouches(false);
    tap(Vec2(200, 200));
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"began", "ended", "click"}));
}

TEST_F(WidgetTouchTest, ACheckBoxClickListenerRunsBeforeTheToggle) {
    CheckBox* box = CheckBox::create("pics/box.png", "pics/cross.png");
    box->setPosition(Vec2(100, 100));
    panel->addChild(box);
    std::vector<std::string> seen;
    // Reads the state from inside the listener: the first tap still sees it off and the second
    // still sees it on.
    box->addClickEventListener([&](Ref*) { seen.push_back(box->isSelected() ? "click(on)" : "click(off)"); });
    box->addEventListener([&](Ref*, CheckBox::EventType t) {
        seen.push_back(t == CheckBox::EventType::SELECTED ? "selected" : "unselected");
    });
    tap(Vec2(100, 100));
    tap(Vec2(100, 100));
    EXPECT_EQ(seen, (std::vector<std::string>{"click(off)", "selected", "click(on)", "unselected"}));
    EXPECT_FALSE(box->getRendererFrontCross()->isVisible());
    box->setSelected(true); // no event
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_TRUE(box->getRendererFrontCross()->isVisible());
}

// The percent is the finger's place on the 200 wide bar: (250 - 100) / 200 = 75 and (120 - 100) /
// 200 = 10.
TEST_F(WidgetTouchTest, ASliderFollowsTheFingerAndReportsItsBall) {
    Slider* slider = Slider::create("pics/bar.png", "pics/ball.png");
    slider->setPosition(Vec2(200, 300)); // bar from x 100 to 300
    panel->addChild(slider);
    std::vector<std::string> seen;
    slider->addEventListener([&](Ref*, Slider::EventType t) {
        // Indexed by the enum value, so the order must match Slider::EventType.
        const char* n[] = {"percent", "down", "up", "cancel"};
        seen.push_back(std::string(n[static_cast<int>(t)]) + ":" + std::to_string(slider->getPercent()));
    });
    // The down event comes before the ball moves, so it still reports 0, and the move to 75
    // follows as an event of its own.
    touchBegan(Vec2(250, 300));
    touchMoved(Vec2(250.2f, 300)); // the same whole percent: nothing
    touchMoved(Vec2(120, 300));
    touchEnded(Vec2(120, 300));
    EXPECT_EQ(seen, (std::vector<std::string>{"down:0", "percent:75", "percent:10", "up:10"}));
    EXPECT_FLOAT_EQ(slider->getSlidBallNode()->getPositionX(), 20);

    seen.clear();
    touchBegan(Vec2(300, 300));
    // A cancelled touch does not take the ball back: the percent stays at 100.
    touchCancelled(Vec2(300, 300));
    EXPECT_EQ(seen, (std::vector<std::string>{"down:10", "percent:100", "cancel:100"}));
    // Values above the maximum are cut to it.
    slider->setPercent(150);
    EXPECT_EQ(slider->getPercent(), 100);
}

TEST_F(WidgetTouchTest, ATextFieldAttachesOnTapAndTakesInput) {
    TextField* field = TextField::create("name", "Arial", 20);
    field->setPosition(Vec2(100, 350));
    panel->addChild(field);
    field->setMaxLengthEnabled(true);
    field->setMaxLength(3);
    std::vector<TextField::EventType> events;
    field->addEventListener([&](Ref*, TextField::EventType t) { events.push_back(t); });
    // Ignored text must not raise an event either, as the list at the end shows.
    field->insertText("x"); // not attached: ignored
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(field->getLabelRenderer()->getString(), "name");
    tap(Vec2(100, 350));
    EXPECT_TRUE(field->isAttached());
    // The limit counts characters, not bytes: the accented letter takes two bytes but is one of
    // the three kept.
    field->insertText("a\xC3\xA9zz"); // four characters, cut to three
    EXPECT_EQ(field->getString(), "a\xC3\xA9z");
    // Two deletions remove the "z" and then both bytes of the accented letter, leaving "a".
    field->deleteBackward();
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "a");
    using T = TextField::EventType;
    EXPECT_EQ(events, (std::vector<T>{T::ATTACH_WITH_IME, T::INSERT_TEXT, T::DELETE_BACKWARD, T::DELETE_BACKWARD}));
}

TEST_F(WidgetTouchTest, ACloneIsDeepAndKeepsListeners) {
    panel->setName("panel");
    button->setName("btn");
    button->setTitleText("Go");
    Widget* copy = panel->clone();
    ASSERT_NE(copy, nullptr);
    auto* copiedButton = dynamic_cast<Button*>(copy->getChildByName("btn"));
    ASSERT_NE(copiedButton, nullptr);
    EXPECT_NE(copiedButton, button);
    EXPECT_EQ(copiedButton->getTitleText(), "Go");
    EXPECT_EQ(copiedButton->getPosition(), Vec2(200, 200));
    EXPECT_EQ(copiedButton->getContentSize(), Size(100, 40));
    // The original is hidden, so only the copy can answer the tap. Its listener still points to
    // the same recorder, which is why the events turn up in rec.
    panel->setVisible(false);
    copy->setPosition(Vec2(0, 0));
    scene()->addChild(copy);
    tap(Vec2(200, 200));
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"began", "ended", "click"})); // the copied listener
}

// The scroll view of scroll.csb: the view spans (100..300, 100..400), its inner container
// starts at the top, and "row_button" (100x40) is centred at (200, 250) on screen.
class ScrollDragTest : public UiTest {
protected:
    // Both widgets are looked up by name in the loaded tree, and ASSERT stops the set-up before a
    // null pointer gets a listener.
    void SetUp() override {
        UiTest::SetUp();
        Node* root = loadOnStage("scroll.csb");
        ASSERT_NE(root, nullptr);
        scroll = find<ScrollView>(root, "scroll");
        row = find<Button>(root, "row_button");
        ASSERT_NE(scroll, nullptr);
        ASSERT_NE(row, nullptr);
        rec.attach(row);
        scroll->addEventListener([this](Ref*, ScrollView::EventType t) { events.push_back(t); });
    }
    bool saw(ScrollView::EventType t) const { return std::find(events.begin(), events.end(), t) != events.end(); }
    ScrollView* scroll = nullptr;
    Button* row = nullptr;
    Recorder rec;
    std::vector<ScrollView::EventType> events;
};

TEST_F(ScrollDragTest, ATapOnAChildClicksIt) {
    tap(Vec2(200, 250));
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"began", "ended", "click"}));
    EXPECT_EQ(scroll->getInnerContainerPosition(), Vec2(0, -600));
}

// A move of 6 is still a tap: the child keeps its touch and the container does not move.
TEST_F(ScrollDragTest, AJitterBelowTheThresholdStillClicks) {
    touchBegan(Vec2(200, 250));
    touchMoved(Vec2(200, 256));
    touchEnded(Vec2(200, 256));
    EXPECT_EQ(rec.seen.back(), "click");
    EXPECT_EQ(scroll->getInnerContainerPosition(), Vec2(0, -600));
}

TEST_F(ScrollDragTest, ADragFromAChildCancelsItsClickAndScrolls) {
    touchBegan(Vec2(200, 250));
    // Ten moves of 10 units with a frame between them. The total is 100, of which 90 scroll the
    // container, from -600 to -510.
    for (int y = 260; y <= 350; y += 10) {
        frames(1);
        touchMoved(Vec2(200, static_cast<float>(y)));
    }
    touchEnded(Vec2(200, 350));
    EXPECT_EQ(rec.seen.front(), "began");
    // The child had already begun its touch, so it must get a cancelled event when the scroll
    // takes over, or it would stay pressed.
    EXPECT_EQ(rec.seen.back(), "cancelled");
    EXPECT_EQ(std::count(rec.seen.begin(), rec.seen.end(), "click"), 0);
    // It scrolls from the move that passed the threshold (260 -> 270 and on); the first 10 are lost.
    EXPECT_FLOAT_EQ(scroll->getInnerContainerPosition().y, -600 + 90);
    EXPECT_TRUE(saw(ScrollView::EventType::SCROLLING_BEGAN));
    EXPECT_TRUE(saw(ScrollView::EventType::CONTAINER_MOVED));
    EXPECT_TRUE(saw(ScrollView::EventType::SCROLLING_ENDED));
    // One second is enough for the scrolling that goes on after the release to come to an end.
    step(1.0f);
    EXPECT_TRUE(saw(ScrollView::EventType::AUTOSCROLL_ENDED));
    EXPECT_FALSE(scroll->isAutoScrolling());
}

// With no child under the finger the view takes the touch itself, so the button's recorder stays
// empty.
TEST_F(ScrollDragTest, ADragOnTheViewItselfScrollsWithinBounds) {
    touchBegan(Vec2(150, 150)); // below the button, on the view
    touchMoved(Vec2(150, 120));
    touchEnded(Vec2(150, 120));
    // Pulling down at the top: without bounce the container stays at the top edge.
    EXPECT_EQ(scroll->getInnerContainerPosition(), Vec2(0, -600));
    EXPECT_TRUE(rec.seen.empty());
}
