// Day stamps, clock text, tree walks, random points, masks and the reminder text.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "App/GameUtils.h"
#include "App/VisibleRect.h"
#include "files/UserDefault.h"
#include "jni/HostCalls.h"
#include "jni/JavaClassPaths.h"
#include "jni/JniHelper.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "support/EngineTest.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/timeline/Timeline.h"
#include "visual/Label.h"
#include "AppTestUtil.h"

using namespace zuvo;
using engine::Node;
using engine::Vec2;

namespace {

// Whole days since the epoch in UTC: the integer division drops the time of day. The day stamp
// tests compare stored values with this number.
int today() { return static_cast<int>(std::time(nullptr) / 86400); }

// Installs a recording host in place of the Java side, so that each test chooses which user id
// GameUtils gets to see.
class GameUtilsTest : public EngineTest {
protected:
    // The base set-up runs first, then the host is installed before any GameUtils call can ask it
    // for the user id.
    void SetUp() override {
        EngineTest::SetUp();
        engine::JniHelper::setHost(&host);
        setUser("1001");
    }
    // The host is a member of the fixture and dies with it, so the global pointer is cleared here.
    // Left in place, it would dangle into the next test.
    void TearDown() override {
        engine::JniHelper::setHost(nullptr);
        EngineTest::TearDown();
    }
    // Sets the answer for later questions. The day stamps append this id to their key, so
    // "signDay" for user "1001" is stored as "signDay1001".
    void setUser(const std::string& id) { host.answer(javaclass::kMedalActivity, "getUserIdString", id); }
    engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

    engine::RecordingHost host;
};

TEST(GameUtilsText, TimeToStringByType) {
    // 3725 seconds are 1 h 2 min 5 s. Type 4 shows hours and minutes, type 3 all three fields,
    // type 2 total minutes with seconds (62:05), type 1 bare seconds. Types 0 and 5 lie outside
    // that range and give an empty text. Fields are padded to two digits but not cut: 360000
    // seconds are 100 hours and show as "100".
    struct { unsigned seconds; int type; char sep; const char* text; } cases[] = {
        {3725, 4, ':', "01:02"},
        {3725, 3, ':', "01:02:05"},
        {3725, 2, ':', "62:05"},
        {3725, 1, ':', "3725"},
        {3725, 0, ':', ""},
        {3725, 5, ':', ""},
        {5, 1, ':', "05"},
        {0, 3, ':', "00:00:00"},
        {59, 2, '.', "00.59"},
        {360000, 3, '-', "100-00-00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameUtils::TimeToString(c.seconds, static_cast<TimeType>(c.type), c.sep), c.text)
            << c.seconds << " type " << c.type;
}

TEST(GameUtilsText, StringToTimeAndSpilt) {
    // Each further part multiplies the sum so far by 60, whatever the number of parts:
    // "1:00:00:00" is 1*60*60*60 = 216000, so a fourth part does not mean days. Empty parts count
    // as 0, and "1a" is read up to the letter, giving 1*60 + 2 = 62.
    struct { const char* text; unsigned seconds; } times[] = {
        {"01:02:03", 3723}, {"05:30", 330}, {"45", 45}, {"", 0}, {"1a:2", 62}, {"::5", 5}, {"1:00:00:00", 216000},
    };
    for (const auto& c : times) EXPECT_EQ(GameUtils::StringToTime(c.text, ':'), c.seconds) << c.text;

    using V = std::vector<std::string>;
    // Empty pieces are dropped at the start, in the middle and at the end, so a caller can't rely
    // on a piece's index to tell its original column.
    EXPECT_EQ(GameUtils::Spilt("a,b,", ','), (V{"a", "b"}));
    EXPECT_EQ(GameUtils::Spilt(",,a,,b", ','), (V{"a", "b"}));
    EXPECT_EQ(GameUtils::Spilt("", ','), V{});
    EXPECT_EQ(GameUtils::Spilt(",", ','), V{});
    EXPECT_EQ(GameUtils::Spilt("one", ','), V{"one"});
}

TEST_F(GameUtilsTest, DayStampsArePerUserAndPerDay) {
    // No stamp exists yet for this key, which has to read as "not today" rather than as a match.
    EXPECT_FALSE(GameUtils::IfCurDayForKeyExisted("signDay"));
    GameUtils::SetCurDayForKey("signDay");
    EXPECT_TRUE(GameUtils::IfCurDayForKeyExisted("signDay"));
    // Reads the store directly to pin down the key format and the value. The default of -1 can't
    // equal a day number, so a missing key fails here.
    EXPECT_EQ(settings()->getIntegerForKey("signDay1001", -1), today());
    EXPECT_FALSE(GameUtils::IfCurDayForKeyExisted("otherKey"));

    setUser("2002");
    // The same key under another user finds nothing, because the id is part of the stored key.
    EXPECT_FALSE(GameUtils::IfCurDayForKeyExisted("signDay"));
    // A stamp of yesterday is not today.
    settings()->setIntegerForKey("signDay2002", today() - 1);
    EXPECT_FALSE(GameUtils::IfCurDayForKeyExisted("signDay"));

    setUser("1001");
    // Back to the first user: neither the switch nor the second user's older stamp touched
    // "signDay1001".
    EXPECT_TRUE(GameUtils::IfCurDayForKeyExisted("signDay"));
    // The stamp was flushed: a fresh store reads it back.
    engine::UserDefault::destroyInstance();
    // With the instance destroyed, the values in memory are gone, so this answer can only come
    // from the saved data.
    EXPECT_TRUE(GameUtils::IfCurDayForKeyExisted("signDay"));
}

TEST_F(GameUtilsTest, TreeWalkIsPreOrderAndStopsAtOnce) {
    Node* root = Node::create();
    root->setName("root");
    // Attaches each new node at once, so the order of the calls below is the order of the children
    // that the walk is expected to follow.
    auto add = [](Node* parent, const std::string& name) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n);
        return n;
    };
    Node* a = add(root, "a");
    add(a, "a1");
    add(a, "a2");
    Node* b = add(root, "b");
    add(b, "b1");
    scene()->addChild(root);

    std::vector<std::string> seen;
    // The result is true only when the visitor never asked to stop. A parent comes before its
    // children, and a whole branch is finished before the next sibling starts.
    EXPECT_TRUE(GameUtils::TraversalNodeTree(root, [&](Node* n) {
        seen.push_back(n->getName());
        return true;
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"root", "a", "a1", "a2", "b", "b1"}));

    struct { const char* stopAt; std::vector<std::string> visited; } stops[] = {
        {"root", {"root"}},
        {"a1", {"root", "a", "a1"}},
        {"b1", {"root", "a", "a1", "a2", "b", "b1"}},
    };
    // A false from the visitor ends the whole walk, not just the current branch: stopping at "a1"
    // leaves its sibling "a2" and the later branch "b" unvisited. Even a stop at the very last
    // node, "b1", must be reported as false.
    for (const auto& s : stops) {
        seen.clear();
        EXPECT_FALSE(GameUtils::TraversalNodeTree(root, [&](Node* n) {
            seen.push_back(n->getName());
            return n->getName() != s.stopAt;
        }));
        EXPECT_EQ(seen, s.visited) << s.stopAt;
    }

    // A visitor that removes the next sibling: the walk still reaches it safely.
    seen.clear();
    // This case comes last because it changes the tree. "b" is detached while the walk is still at
    // "a", before its turn, and yet "b" and its child "b1" are expected in the list.
    EXPECT_TRUE(GameUtils::TraversalNodeTree(root, [&](Node* n) {
        seen.push_back(n->getName());
        if (n == a) b->removeFromParent();
        return true;
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"root", "a", "a1", "a2", "b", "b1"}));
    // Shows that the removal really took place during the walk: of the two children only "a" is
    // left.
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST_F(GameUtilsTest, RandomPointsStayInsideTheMargins) {
    Node* n = Node::create();
    // With a zero anchor the position is the node's lower left corner, so the ranges in the parent
    // are simply the own ranges moved by (100, 200).
    n->setAnchorPoint(Vec2::ZERO);
    n->setPosition(Vec2(100, 200));
    n->setContentSize(engine::Size(50, 80));
    const engine::Size margin(5, 10);
    bool lowX = false, highX = false;
    // The margin is taken off both sides: x runs from 5 to 50 - 5 = 45 and y from 10 to 80 - 10 =
    // 70. In the parent's space this becomes 105 to 145 and 210 to 270. The points are random, so
    // many draws are needed to make a breach of the limits or a poor spread show up.
    for (int i = 0; i < 400; ++i) {
        const Vec2 own = GameUtils::RandPosInNode(n, kRandPosInSelf, margin);
        EXPECT_GE(own.x, 5);
        EXPECT_LE(own.x, 45);
        EXPECT_GE(own.y, 10);
        EXPECT_LE(own.y, 70);
        const Vec2 inParent = GameUtils::RandPosInNode(n, kRandPosInParent, margin);
        EXPECT_GE(inParent.x, 105);
        EXPECT_LE(inParent.x, 145);
        EXPECT_GE(inParent.y, 210);
        EXPECT_LE(inParent.y, 270);
        // Below 15 is the lowest quarter of the 5 to 45 range and above 35 the highest; both must
        // be hit at least once in the 400 rounds.
        lowX = lowX || own.x < 15;
        highX = highX || own.x > 35;
    }
    // Spread over the range, not a constant.
    EXPECT_TRUE(lowX && highX);
}

TEST_F(GameUtilsTest, NodeWithTimelinePlaysFromTheStartFrame) {
    // The track finds its node through the shared action tag 5, not by name. The x value runs from
    // 0 to 300 over 30 frames, 10 per frame, which makes the expected values below easy to work
    // out.
    apptest::writeFile(writablePath() + "anim/star.csb", R"({
      "root": { "type": "Node", "name": "star_root", "children": [
        { "type": "Node", "name": "star", "actionTag": 5, "position": [0, 0] } ] },
      "timeline": { "duration": 30, "tracks": [
        { "actionTag": 5, "property": "position",
          "frames": [ { "frame": 0, "value": [0, 0] }, { "frame": 30, "value": [300, 0] } ] } ] }
    })");
    Node* holder = Node::create();
    scene()->addChild(holder);

    Node* looped = GameUtils::CreateNodeWithTimeline(writablePath() + "anim/star.csb", holder, Vec2(40, 50), true, 15, 77);
    ASSERT_NE(looped, nullptr);
    EXPECT_EQ(looped->getName(), "star_root");
    EXPECT_EQ(looped->getParent(), holder);
    EXPECT_EQ(looped->getPosition(), Vec2(40, 50));
    // The timeline runs as an action on the created root, so the tag passed in (77) is the handle
    // by which a caller gets at it later.
    auto* timeline = dynamic_cast<engine::Timeline*>(looped->getActionByTag(77));
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_TRUE(timeline->isLoop());
    EXPECT_EQ(timeline->getStartFrame(), 15);
    // The start frame's values are on the bound node at once.
    Node* star = looped->getChildByName("star");
    ASSERT_NE(star, nullptr);
    // Frame 15 of 30 is halfway, so x is 150. No frame has been run yet: the value has to be
    // applied during creation, or the node would first show at its file position.
    EXPECT_NEAR(star->getPosition().x, 150, 1e-3);
    frames(30);
    EXPECT_TRUE(timeline->isPlaying());  // looping: back to frame 15, not stopped

    Node* once = GameUtils::CreateNodeWithTimeline(writablePath() + "anim/star.csb", holder, Vec2::ZERO, false, 0, 78);
    ASSERT_NE(once, nullptr);
    auto* onceTimeline = dynamic_cast<engine::Timeline*>(once->getActionByTag(78));
    ASSERT_NE(onceTimeline, nullptr);
    EXPECT_FALSE(onceTimeline->isLoop());
    frames(40);
    EXPECT_FALSE(onceTimeline->isPlaying());
    // A timeline that has run out leaves the node at its last frame's value and does not reset it.
    EXPECT_NEAR(once->getChildByName("star")->getPosition().x, 300, 1e-3);

    const std::size_t children = holder->getChildrenCount();
    // A file that can't be found gives null and must not leave a half-built node under the holder.
    EXPECT_EQ(GameUtils::CreateNodeWithTimeline(writablePath() + "anim/missing.csb", holder, Vec2::ZERO, true), nullptr);
    EXPECT_EQ(holder->getChildrenCount(), children);
}

TEST_F(GameUtilsTest, MaskCoversTheScreenAndSwallowsTouches) {
    int clicks = 0;
    auto* button = engine::ui::Button::create();
    // Has to be off before the size is set, otherwise the button would take its size from its
    // content and the tap could miss it.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(engine::Size(200, 200));
    button->setPosition(VisibleRect::center());
    button->addClickEventListener([&](engine::Ref*) { ++clicks; });
    scene()->addChild(button);
    tap(VisibleRect::center());
    // Proves that the button gets this tap while nothing covers it. Without this, the unchanged
    // count under the mask would say nothing.
    ASSERT_EQ(clicks, 1);

    // With no parent given, the mask goes to the running scene. Being added after the button, it
    // lies on top and gets the touch first.
    engine::ui::ImageView* mask = GameUtils::CreateMask(nullptr, false);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getParent(), scene());
    EXPECT_EQ(mask->getContentSize(), VisibleRect::getVisibleRect().size);
    EXPECT_EQ(mask->getPosition(), VisibleRect::center());
    EXPECT_TRUE(mask->isTouchEnabled());
    // Both cascades are needed for a fade or tint on the mask to reach whatever is added to it.
    EXPECT_TRUE(mask->isCascadeColorEnabled());
    EXPECT_TRUE(mask->isCascadeOpacityEnabled());
    EXPECT_EQ(mask->getRenderFile(), "");
    tap(VisibleRect::center());
    EXPECT_EQ(clicks, 1);

    mask->removeFromParent();
    // Clicks arrive again once the mask is gone, so it was the mask alone that held them back.
    tap(VisibleRect::center());
    EXPECT_EQ(clicks, 2);

    Node* holder = Node::create();
    scene()->addChild(holder);
    engine::ui::ImageView* pictured = GameUtils::CreateMask(holder, true);
    ASSERT_NE(pictured, nullptr);
    EXPECT_EQ(pictured->getParent(), holder);
    EXPECT_EQ(pictured->getRenderFile(), "animation/mask.png");
    // The picture is stretched to the screen, whatever its own size.
    EXPECT_EQ(pictured->getContentSize(), VisibleRect::getVisibleRect().size);
}

TEST_F(GameUtilsTest, ReminderCoversTheSceneUntilClicked) {
    const std::size_t before = scene()->getChildrenCount();
    GameUtils::ShowRemind("Time to rest your eyes, little reader");
    ASSERT_EQ(scene()->getChildrenCount(), before + 1);
    // The reminder is expected as the scene's last child, which is also what places it above the
    // content already there.
    auto* layer = dynamic_cast<engine::ui::Layout*>(scene()->getChildren().back());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize(), VisibleRect::getVisibleRect().size);
    EXPECT_EQ(layer->getBackGroundColor(), engine::Color3B::BLACK);
    EXPECT_EQ(layer->getBackGroundColorOpacity(), 180);

    engine::Label* label = nullptr;
    // Finds the label by its type, as the layer gives no name or tag to look for; if there were
    // several, the last would be taken.
    for (Node* child : layer->getChildren())
        if (auto* l = dynamic_cast<engine::Label*>(child)) label = l;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Time to rest your eyes, little reader");
    EXPECT_TRUE(label->isBold());
    EXPECT_EQ(label->getTextColor(), engine::Color4B(255, 255, 0, 255));
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 80);
    EXPECT_LE(label->getContentSize().width, VisibleRect::getVisibleRect().size.width);
    EXPECT_GT(label->getStringNumLines(), 1);  // wrapped to the screen's width

    // A tap on the layer takes it away completely, so the scene is back to its earlier child
    // count.
    tap(VisibleRect::center());
    EXPECT_EQ(scene()->getChildrenCount(), before);
}

} // namespace
