/*
 * Builds node trees and timelines from layout files with LayoutLoader and compares what the
 * resulting objects report with the keys in those files. Tests on the LayoutLoaderTest fixture
 * share one tree, loaded afresh before each test and found again by node name; tests on plain
 * UiTest load their own files, some of them first written to the writable path. A lookup is
 * checked for null with a fatal assertion before its result is used, so a missing node or a wrong
 * widget type ends that test instead of crashing it. Bad input is judged twice, by the node or
 * null that comes back and by the captured log lines.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiTest.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/ListView.h"
#include "ui/LoadingBar.h"
#include "ui/PageView.h"
#include "ui/PageViewIndicator.h"
#include "ui/ScrollView.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/TextAtlas.h"
#include "ui/TextBMFont.h"
#include "ui/TextField.h"
#include "ui/layout/PlaceholderNode.h"
#include "ui/timeline/Timeline.h"
#include "visual/Sprite.h"

using namespace engine;
using namespace engine::ui;

// Holds one reference to the tree of all_types.csb for the length of a test. Each test gets its
// own freshly loaded tree, so a test may change widgets, as the text and percent checks do,
// without affecting another.
class LayoutLoaderTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        root = LayoutLoader::createNode("all_types.csb");
        // A fatal failure in SetUp makes the framework skip the test body, so the bodies use root
        // without checking it again.
        ASSERT_NE(root, nullptr);
        // The tree is not added to the scene, so no parent keeps it alive. This reference does,
        // and TearDown gives it back.
        root->retain();
    }
    void TearDown() override {
        // The tree goes before the base fixture is torn down, the reverse of the order in SetUp.
        safeRelease(root);
        UiTest::TearDown();
    }
    Node* root = nullptr;
};

// Covers keys shared by plain nodes and widgets, such as position, scale, colour and order, on a
// panel, an image and a sprite. Most expected values differ from what an untouched node would
// report, so a key that is skipped shows up as a failure.
TEST_F(LayoutLoaderTest, CommonPropertiesOfNodesAndWidgets) {
    auto* panel = find<Layout>(root, "ui_panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTag(), 7);
    EXPECT_EQ(panel->getActionTag(), 101);
    EXPECT_EQ(panel->getContentSize(), Size(750, 1334));
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(panel->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(panel->getBackGroundColor(), Color3B(0x10, 0x20, 0x30));
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 128);
    EXPECT_TRUE(panel->isClippingEnabled());
    EXPECT_TRUE(panel->isTouchEnabled());
    // Touch is on while swallowing is off, so the two flags have to be read separately; one must
    // not imply the other.
    EXPECT_FALSE(panel->isSwallowTouches());

    auto* picture = find<ImageView>(root, "picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPosition(), Vec2(100, 100));
    EXPECT_EQ(picture->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(picture->getContentSize(), Size(64, 32)); // follows the picture
    // The two scales differ, so a loader that applied one value to both axes would fail. The
    // content size above stays 64 by 32 because scaling does not change it.
    EXPECT_FLOAT_EQ(picture->getScaleX(), 2);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(picture->getRotation(), 30);
    EXPECT_TRUE(picture->isFlippedX());
    EXPECT_EQ(picture->getOpacity(), 100);
    EXPECT_EQ(picture->getColor(), Color3B(255, 128, 0));
    EXPECT_FALSE(picture->isVisible());

    auto* bg = find<Sprite>(root, "bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getResourceName(), "pics/picture.png");
    EXPECT_EQ(bg->getContentSize(), Size(64, 32));
    EXPECT_EQ(bg->getLocalZOrder(), -1);
    EXPECT_TRUE(bg->isFlippedY());
    EXPECT_EQ(root->getChildren().front(), bg); // drawn first
}

// Checks that text and picture keys reach each widget and that sizes are worked out from them
// afterwards. The expected sizes depend on the pictures and fonts of the test resources, so
// changing those changes the numbers here.
TEST_F(LayoutLoaderTest, ButtonsAndTexts) {
    auto* back = find<Button>(root, "back_button");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getActionTag(), 102);
    EXPECT_EQ(back->getLocalZOrder(), 5);
    EXPECT_EQ(back->getContentSize(), Size(100, 40));
    EXPECT_EQ(back->getPressedFile(), "pics/button_pressed.png");
    EXPECT_EQ(back->getTitleText(), "Back");
    EXPECT_EQ(back->getTitleColor(), Color3B(10, 20, 30));
    EXPECT_FLOAT_EQ(back->getTitleFontSize(), 22);
    EXPECT_TRUE(back->isTouchEnabled());

    auto* wide = find<Button>(root, "wide_button");
    ASSERT_NE(wide, nullptr);
    EXPECT_TRUE(wide->isScale9Enabled());
    // On a picture of 100 by 40, the size back_button reports above, this rect leaves a border of
    // 10 on each side: 100 - 10 - 80 across and 40 - 10 - 20 down.
    EXPECT_TRUE(wide->getCapInsets().equals(Rect(10, 10, 80, 20)));
    EXPECT_EQ(wide->getContentSize(), Size(300, 60)); // a given size stops adaptation
    EXPECT_FALSE(wide->isEnabled());

    auto* page = find<Text>(root, "page_num_label");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getString(), "12/30");
    EXPECT_FLOAT_EQ(page->getFontSize(), 20);
    EXPECT_EQ(page->getTextColor(), Color4B(255, 255, 0, 255));
    EXPECT_EQ(page->getTextHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_TRUE(page->isOutlineEnabled());
    EXPECT_EQ(page->getContentSize(), Size(50, 24)); // five characters of half the size, 1.2 lines high

    auto* tips = find<Text>(root, "tips_label");
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->getContentSize().width, 60); // wrapped in its area
    // The line count comes from the inner label, which shows that the text was really broken at
    // the width of 60 and that the widget did not merely report the area it was given.
    EXPECT_EQ(tips->getLabelRenderer()->getStringNumLines(), 2);

    auto* atlas = find<TextAtlas>(root, "coin_num");
    ASSERT_NE(atlas, nullptr);
    // Characters have a fixed width of 18 here: 72 is four of them, and the two characters set
    // next give 36. The second check proves that the size is worked out again when the string
    // changes.
    EXPECT_EQ(atlas->getContentSize(), Size(72, 24));
    atlas->setString("12");
    EXPECT_EQ(atlas->getContentSize(), Size(36, 24));

    auto* level = find<TextBMFont>(root, "cur_level_label");
    ASSERT_NE(level, nullptr);
    // The sum is left unfolded to show that a bitmap font adds up unequal widths, here 44 in all,
    // where the atlas above multiplies one fixed width.
    EXPECT_EQ(level->getContentSize(), Size(12 + 20 + 12, 32));

    auto* input = find<TextField>(root, "input");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->getString(), "abc");
    EXPECT_EQ(input->getPlaceHolder(), "name");
    // The text of three characters is below the limit of five, so it has to come through whole.
    EXPECT_EQ(input->getMaxLength(), 5);
}

// Checks widgets whose look depends on a stored state: selected, percent and direction. Both the
// value and the geometry derived from it are compared, since either could be right alone.
TEST_F(LayoutLoaderTest, StateWidgets) {
    auto* box = find<CheckBox>(root, "pause_play_checkbox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(box->getContentSize(), Size(40, 40));

    auto* bar = find<LoadingBar>(root, "progress");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 40);
    EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::RIGHT);
    // At 40 percent a width of 80 means a full bar of 200.
    EXPECT_FLOAT_EQ(bar->getBarWidth(), 80);
    // Percents are held to 0..100. 150 is stored as 100, and -5 is seen through the width instead,
    // which has to be 0 and not negative.
    bar->setPercent(150);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
    bar->setPercent(-5);
    EXPECT_FLOAT_EQ(bar->getBarWidth(), 0);

    auto* slider = find<Slider>(root, "slider");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getPercent(), 25);
    EXPECT_TRUE(slider->isScale9Enabled());
    EXPECT_TRUE(slider->getCapInsetsBarRenderer().equals(Rect(1, 1, 2, 2)));
    // The ball is placed from the percent: 25 percent of a track 200 wide is 50. This fails if the
    // percent is stored but the ball is not moved, or if it is moved before the track has its
    // size.
    EXPECT_FLOAT_EQ(slider->getSlidBallNode()->getPositionX(), 50);
}

// Children of these containers need special handling: they must end up as content, items or pages
// and not as direct extras of the view. The counts are asserted before an item is fetched by
// index.
TEST_F(LayoutLoaderTest, ScrollingContainers) {
    auto* scroll = find<ScrollView>(root, "scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(200, 900));
    EXPECT_TRUE(scroll->isBounceEnabled());
    EXPECT_FALSE(scroll->isScrollBarEnabled());
    EXPECT_NE(scroll->getChildByName("in_scroll"), nullptr); // in the inner container
    EXPECT_FLOAT_EQ(scroll->getScrolledPercentVertical(), 0);  // starts at the top

    auto* list = find<ListView>(root, "list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItemsCount(), 2u);
    EXPECT_EQ(list->getItem(1)->getName(), "item_1");
    EXPECT_EQ(list->getGravity(), ListView::Gravity::LEFT);
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 10);
    // From the top of the 300 high container: 250, then 250 - 50 - 10.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(0, 250));
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(0, 190));

    auto* pages = find<PageView>(root, "pages");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->getPageCount(), 2u);
    EXPECT_EQ(pages->getItem(1)->getName(), "page_1");
    // The page has the size of a full page of the view. Turning pages moves by whole view widths,
    // so a page of another size would not line up.
    EXPECT_EQ(pages->getItem(1)->getContentSize(), Size(300, 200));
    PageViewIndicator* ind = pages->getIndicator();
    ASSERT_NE(ind, nullptr);
    // One index node per page, so the indicator has to be brought up to date after the pages have
    // been added.
    EXPECT_EQ(ind->getIndexNodesCount(), 2u);
    EXPECT_FLOAT_EQ(ind->getSpaceBetweenIndexNodes(), 12);
    EXPECT_FLOAT_EQ(ind->getIndexNodesScale(), 0.5f);
    EXPECT_EQ(ind->getSelectedIndexColor(), Color3B(255, 0, 0));
    EXPECT_EQ(ind->getIndexNodesOpacity(), 90);
    // In points, not as a share of the view: 150 is the middle of the 300 wide page, 10 above its
    // bottom edge.
    EXPECT_EQ(pages->getIndicatorPosition(), Vec2(150, 10));
}

// Three ways a described node can become something other than an ordinary built-in widget: a
// placeholder that keeps the description, the root of another file, and a node for a type nobody
// knows.
TEST_F(LayoutLoaderTest, PlaceholdersNestedFilesAndUnknownTypes) {
    auto* stars = find<PlaceholderNode>(root, "stars");
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->getKind(), "Particle");
    EXPECT_EQ(stars->getFile(), "particle/unlockprompt_10.plist");
    EXPECT_EQ(stars->getPosition(), Vec2(1, 2));
    auto* dragon = find<PlaceholderNode>(root, "dragon");
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->getKind(), "Skeleton");
    // The properties are JSON text, so they are parsed here and not compared as a string, which
    // would depend on key order and spacing. A missing key gives the fallback and fails the
    // comparison.
    EXPECT_EQ(nlohmann::json::parse(dragon->getProperties()).value("animation", ""), "idle");

    // The nested file's root takes the node's place, with the outer keys over its own.
    Node* npc = find(root, "zuvo_npc");
    ASSERT_NE(npc, nullptr);
    // No wrapper node stands between the two. Code that walks from the nested root to its parent
    // reaches the outer tree in one step.
    EXPECT_EQ(npc->getParent(), root);
    EXPECT_EQ(npc->getTag(), 42);
    EXPECT_EQ(npc->getPosition(), Vec2(600, 200));
    EXPECT_FLOAT_EQ(npc->getScale(), 0.5f);  // kept from the nested file
    EXPECT_EQ(npc->getActionTag(), 500);    // kept from the nested file
    EXPECT_NE(npc->getChildByName("touch_panel"), nullptr);

    // An unknown type does not fail the load. A node still appears under its name, and the log
    // names the type so that the gap can be noticed.
    Node* odd = find(root, "unknown_thing");
    ASSERT_NE(odd, nullptr);
    EXPECT_TRUE(logged("Gizmo"));
}

// Wrong kinds of value fall back to the default, while numbers out of range are pulled to the
// nearest limit. The load succeeds in both cases.
TEST_F(LayoutLoaderTest, ValuesOfTheWrongKindKeepTheirDefaults) {
    Node* odd = find(root, "odd_values");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(odd->getScale(), 1);
    EXPECT_EQ(odd->getOpacity(), 255);         // clamped
    // This is the largest 32-bit signed integer. Converting a larger number to int without
    // clamping first would not give a dependable value.
    EXPECT_EQ(odd->getTag(), 2147483647);      // clamped, not overflowed
    EXPECT_EQ(odd->getColor(), Color3B::WHITE);
    EXPECT_TRUE(odd->isVisible());
}

// Runs on UiTest because no tree is needed. Each way of failing must give null and its own
// message, and the message must name the file where the table says so.
TEST_F(UiTest, MissingOrBrokenFilesGiveNullAndALogLine) {
    struct Case { const char* file; const char* log; } cases[] = {
        {"no_such.csb", "not found: no_such.csb"},
        {"broken.csb", "not valid: broken.csb"},
        {"not_object.csb", "not valid: not_object.csb"},
        {"no_root.csb", "no root node: no_root.csb"},
        {"", "not found"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the count below covers one load and a message from an earlier
        // case cannot satisfy a later one.
        logs.clear();
        EXPECT_EQ(LayoutLoader::createNode(c.file), nullptr) << c.file;
        EXPECT_TRUE(logged(c.log)) << c.file;
        // Exactly one line per failure: the step that finds the problem reports it, and its
        // callers pass the null on without logging again.
        EXPECT_EQ(logs.size(), 1u) << c.file;
    }
    EXPECT_EQ(LayoutLoader::createTimeline("no_such.csb"), nullptr);
    EXPECT_EQ(LayoutLoader::createTimeline("broken.csb"), nullptr);
    // A valid file without a timeline has an empty one.
    Timeline* empty = LayoutLoader::createTimeline("scroll.csb");
    // Null is therefore kept for files that cannot be read, and a duration of 0 tells callers that
    // there is nothing to play.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getDuration(), 0);
}

// The chain runs from cycle_a to the node to_b, then to to_a, which asks for cycle_a while it is
// still being loaded. Without a stop the loader would recurse until the stack ran out.
TEST_F(UiTest, FilesNestedInThemselvesStopWithAPlainNode) {
    Node* a = LayoutLoader::createNode("cycle_a.csb");
    ASSERT_NE(a, nullptr);
    Node* b = a->getChildByName("to_b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getChildrenCount(), 1u);
    Node* back = b->getChildByName("to_a");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getChildrenCount(), 0u); // cycle_a again is not loaded
    EXPECT_TRUE(logged("nested in itself"));
}

// The nesting is far beyond the loader's limit, yet the load must give a usable tree down to the
// limit and not null. The test needs depth to stay well above kMaxDepth.
TEST_F(UiTest, DeeplyNestedNodesAreCutOff) {
    std::string text = "{\"root\":";
    const int depth = 5000;
    // With a depth of 2 the two loops give {"root":{"children":[{"children":[]}]}}: a root with
    // one child, whose own list is empty.
    for (int i = 0; i < depth; ++i) text += "{\"children\":[";
    for (int i = 0; i < depth; ++i) text += "]}";
    text += "}";
    std::string file = writablePath() + "deep.csb";
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(text, file));
    Node* root = LayoutLoader::createNode(file);
    ASSERT_NE(root, nullptr);
    int levels = 0;
    // Follows the first child in a loop and counts steps, so the root itself is level 0 and the
    // deepest node kept is kMaxDepth steps below it. A recursive walk would add a depth problem of
    // its own.
    for (Node* n = root; n->getChildrenCount() > 0; n = n->getChildren().front()) ++levels;
    EXPECT_EQ(levels, LayoutLoader::kMaxDepth);
    EXPECT_TRUE(logged("deeper than"));
}

// A placeholder keeps its description as text; the dump recurses once per level.
TEST_F(UiTest, APlaceholderDescriptionNestedTooDeepIsLeftOut) {
    // Puts the nesting inside a key the loader has no use for, not in the children. A depth of 2
    // gives "extra":[[]], so the node tree stays one level deep and the limit on nodes does not
    // come into play.
    auto layout = [](int depth) {
        return "{\"root\":{\"children\":[{\"type\":\"Particle\",\"name\":\"p\",\"file\":\"p.plist\",\"extra\":" +
               std::string(depth, '[') + std::string(depth, ']') + "}]}}";
    };
    struct Case {
        int depth;
        // Whether the description text should survive. An empty string from getProperties means
        // that it was left out.
        bool kept;
    } cases[] = {{100, true}, {100000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        // Both cases write to the same path, so the second load must read the new contents and not
        // a copy remembered from the first.
        std::string file = writablePath() + "deep_placeholder.csb";
        ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(layout(c.depth), file));
        Node* root = LayoutLoader::createNode(file);
        ASSERT_NE(root, nullptr);
        auto* p = dynamic_cast<PlaceholderNode*>(root->getChildByName("p"));
        ASSERT_NE(p, nullptr);
        // Holds in both cases: dropping the description costs neither the node nor the file name,
        // which is stored separately.
        EXPECT_EQ(p->getFile(), "p.plist");
        EXPECT_EQ(!p->getProperties().empty(), c.kept);
    }
    // Checked after the loop because the logs are not cleared between the cases.
    EXPECT_TRUE(logged("its properties are left out"));
}

// A registered builder takes over a type name that would otherwise give a placeholder. It only
// makes the node; the loader still gives it its name and position afterwards, as the lookup by
// name below relies on.
TEST_F(UiTest, RegisteredBuildersReplacePlaceholders) {
    LayoutLoader::registerNodeType("Particle", [](const LayoutNodeDesc& desc) -> Node* {
        Node* n = Node::create();
        // The pointer is used as a number and must not be dereferenced. 1 means the builder was
        // handed the right file name, 2 that it was called with something else.
        n->setUserData(reinterpret_cast<void*>(desc.getString("file") == "particle/unlockprompt_10.plist" ? 1 : 2));
        return n;
    });
    Node* root = LayoutLoader::createNode("all_types.csb");
    // Taken out before the first assertion, because a fatal failure would return early and leave
    // the builder registered for later tests that expect placeholders.
    LayoutLoader::unregisterNodeType("Particle");
    ASSERT_NE(root, nullptr);
    Node* stars = find(root, "stars");
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(dynamic_cast<PlaceholderNode*>(stars), nullptr);
    EXPECT_EQ(stars->getUserData(), reinterpret_cast<void*>(1));
    EXPECT_EQ(stars->getPosition(), Vec2(1, 2)); // common keys still apply
}

// Between the destruction and createNode nothing asks for the instance, so the static call has to
// bring up a new one by itself.
TEST_F(UiTest, TheLoaderCanBeDestroyedAndMadeAgain) {
    LayoutLoader* first = LayoutLoader::getInstance();
    EXPECT_EQ(first, LayoutLoader::getInstance());
    LayoutLoader::destroyInstance();
    LayoutLoader::destroyInstance(); // twice is harmless
    EXPECT_NE(LayoutLoader::createNode("scroll.csb"), nullptr);
}

// Every key of every widget kind, read from one file, and the same keys with values of
// the wrong kind, which leave each widget as it is made.
TEST_F(UiTest, EachWidgetKindReadsItsOwnKeys) {
    // Entries named with "odd" carry values of the wrong kind. Some of the others sit at or past a
    // limit and are checked for it below: an opacity of 300, an outline size of 0 and a maximum
    // length of 0.
    const char* text = R"({"root": {"children": [
      {"type": "Panel", "name": "panel", "size": [200, 100], "backgroundColorType": "gradient",
       "backgroundStartColor": [1, 2, 3], "backgroundEndColor": "#040506", "backgroundOpacity": 300,
       "backgroundImage": "pics/picture.png", "backgroundScale9": true, "capInsets": [1, 2, 3, 4],
       "layoutType": "horizontal"},
      {"type": "ScrollView", "name": "scroll", "direction": "both", "bounce": true, "inertia": false},
      {"type": "ListView", "name": "list", "direction": "horizontal", "gravity": "centerVertical", "itemMargin": 4},
      {"type": "PageView", "name": "pages", "size": [100, 50],
       "indicator": {"position": [0.5, 0.2], "selectedOpacity": 12, "opacity": 34, "color": "#0A0B0C",
                     "texture": "pics/ball.png"}},
      {"type": "PageView", "name": "no_indicator", "indicator": {"enabled": false, "space": 99}},
      {"type": "Button", "name": "button", "normal": "pics/button.png", "pressed": "pics/button_pressed.png",
       "disabled": "pics/box.png", "titleFont": "Courier", "titleFontSize": 18, "titleColor": [9, 8, 7],
       "title": "OK", "pressedAction": true},
      {"type": "ImageView", "name": "image", "image": "pics/picture.png", "scale9": true, "capInsets": [2, 2, 4, 4],
       "size": [128, 64]},
      {"type": "Text", "name": "text", "font": "Courier", "fontSize": 10, "textColor": [1, 2, 3],
       "hAlign": "right", "vAlign": "bottom", "outline": {"color": "#FF0000", "size": 0}, "text": "hi"},
      {"type": "TextField", "name": "field", "font": "Courier", "fontSize": 12, "textColor": "#102030",
       "maxLength": 0, "placeholder": "who", "text": "abcdefgh"},
      {"type": "CheckBox", "name": "box", "background": "pics/box.png", "cross": "pics/cross.png"},
      {"type": "LoadingBar", "name": "bar", "texture": "pics/bar.png", "scale9": true, "capInsets": [1, 1, 1, 1],
       "direction": "left", "percent": 25.5},
      {"type": "Slider", "name": "slider", "bar": "pics/bar.png", "progressBar": "pics/picture.png",
       "ballNormal": "pics/ball.png", "ballPressed": "pics/cross.png", "ballDisabled": "pics/box.png",
       "progressCapInsets": [3, 3, 3, 3], "percent": 50},
      {"type": "Button", "name": "odd_button", "normal": 5, "scale9": "yes", "capInsets": [1, 2], "title": 3,
       "titleFontSize": "big", "titleColor": "#12345", "pressedAction": 1},
      {"type": "Slider", "name": "odd_slider", "bar": ["pics/bar.png"], "percent": "half", "scale9": null},
      {"type": "Text", "name": "odd_text", "text": ["a"], "fontSize": "10", "hAlign": 1, "outline": "red"}
    ]}})";
    std::string file = writablePath() + "kinds.csb";
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(text, file));
    Node* root = LayoutLoader::createNode(file);
    ASSERT_NE(root, nullptr);

    auto* panel = find<Layout>(root, "panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getBackGroundColorType(), Layout::BackGroundColorType::GRADIENT);
    EXPECT_EQ(panel->getBackGroundStartColor(), Color3B(1, 2, 3));
    EXPECT_EQ(panel->getBackGroundEndColor(), Color3B(4, 5, 6));
    // 300 is held at the top of the byte range. Cutting it down to eight bits would have given 44.
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 255);
    EXPECT_EQ(panel->getBackGroundImageFile(), "pics/picture.png");
    EXPECT_TRUE(panel->isBackGroundImageScale9Enabled());
    EXPECT_TRUE(panel->getBackGroundImageCapInsets().equals(Rect(1, 2, 3, 4)));
    // The nine-part image is stretched over the panel's 200 by 100 and does not keep the 64 by 32
    // of the picture.
    EXPECT_EQ(panel->getBackGroundImageRenderer()->getContentSize(), Size(200, 100));
    EXPECT_EQ(panel->getLayoutType(), Layout::Type::HORIZONTAL);

    auto* scroll = find<ScrollView>(root, "scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getDirection(), ScrollView::Direction::BOTH);
    EXPECT_TRUE(scroll->isBounceEnabled());
    EXPECT_FALSE(scroll->isInertiaScrollEnabled());
    auto* list = find<ListView>(root, "list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getDirection(), ScrollView::Direction::HORIZONTAL);
    EXPECT_EQ(list->getGravity(), ListView::Gravity::CENTER_VERTICAL);
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 4);

    auto* pages = find<PageView>(root, "pages");
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(pages->getIndicator(), nullptr);
    // Kept as a share of the view, unlike the position in points in all_types.csb: in a view of
    // 100 by 50 this is the point (50, 10).
    EXPECT_EQ(pages->getIndicatorPositionAsAnchorPoint(), Vec2(0.5f, 0.2f));
    EXPECT_EQ(pages->getIndicator()->getSelectedIndexOpacity(), 12);
    EXPECT_EQ(pages->getIndicator()->getIndexNodesOpacity(), 34);
    EXPECT_EQ(pages->getIndicator()->getIndexNodesColor(), Color3B(10, 11, 12));
    EXPECT_EQ(pages->getIndicator()->getIndexNodesTexture(), "pics/ball.png");
    auto* bare = find<PageView>(root, "no_indicator");
    ASSERT_NE(bare, nullptr);
    // Switching the indicator off wins over the other keys in the same object; the spacing given
    // beside it must not create one.
    EXPECT_EQ(bare->getIndicator(), nullptr);

    auto* button = find<Button>(root, "button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getNormalFile(), "pics/button.png");
    EXPECT_EQ(button->getDisabledFile(), "pics/box.png");
    EXPECT_EQ(button->getTitleFontName(), "Courier");
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 18);
    EXPECT_EQ(button->getTitleColor(), Color3B(9, 8, 7));
    EXPECT_EQ(button->getTitleText(), "OK");
    EXPECT_TRUE(button->isPressedActionEnabled());

    auto* image = find<ImageView>(root, "image");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getRenderFile(), "pics/picture.png");
    EXPECT_TRUE(image->isScale9Enabled());
    EXPECT_TRUE(image->getCapInsets().equals(Rect(2, 2, 4, 4)));
    // Twice the picture in both directions, so the renderer follows the size given to the widget.
    EXPECT_EQ(image->getImageRenderer()->getContentSize(), Size(128, 64));

    auto* label = find<Text>(root, "text");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "hi");
    EXPECT_EQ(label->getFontName(), "Courier");
    EXPECT_FLOAT_EQ(label->getFontSize(), 10);
    EXPECT_EQ(label->getTextColor(), Color4B(1, 2, 3, 255));
    EXPECT_EQ(label->getTextHorizontalAlignment(), TextHAlignment::RIGHT);
    EXPECT_EQ(label->getTextVerticalAlignment(), TextVAlignment::BOTTOM);
    EXPECT_TRUE(label->isOutlineEnabled());
    EXPECT_EQ(label->getLabelRenderer()->getOutlineColor(), Color4B(255, 0, 0, 255));
    EXPECT_EQ(label->getLabelRenderer()->getOutlineSize(), 1); // at least one

    auto* field = find<TextField>(root, "field");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getFontName(), "Courier");
    EXPECT_FLOAT_EQ(field->getFontSize(), 12);
    EXPECT_EQ(field->getTextColor(), Color4B(0x10, 0x20, 0x30, 255));
    // A maximum of 0 means no limit, not an empty field, and so all eight characters are still
    // there below.
    EXPECT_FALSE(field->isMaxLengthEnabled());
    EXPECT_EQ(field->getPlaceHolder(), "who");
    EXPECT_EQ(field->getString(), "abcdefgh");

    auto* box = find<CheckBox>(root, "box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getBackGroundFile(), "pics/box.png");
    EXPECT_EQ(box->getFrontCrossFile(), "pics/cross.png");
    EXPECT_FALSE(box->isSelected());

    auto* bar = find<LoadingBar>(root, "bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getTextureFile(), "pics/bar.png");
    EXPECT_TRUE(bar->isScale9Enabled());
    EXPECT_TRUE(bar->getCapInsets().equals(Rect(1, 1, 1, 1)));
    EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::LEFT);
    // The fraction survives here, so the loader must not read this percent as an integer.
    EXPECT_FLOAT_EQ(bar->getPercent(), 25.5f);

    auto* slider = find<Slider>(root, "slider");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getBarRenderer()->getResourceName(), "pics/bar.png");
    EXPECT_EQ(slider->getProgressBarRenderer()->getResourceName(), "pics/picture.png");
    EXPECT_EQ(slider->getSlidBallRenderer()->getResourceName(), "pics/ball.png");
    const auto& balls = slider->getSlidBallNode()->getChildren();
    // The three states are separate children in the order normal, pressed, disabled. The count is
    // asserted first because the indexes and casts below depend on that order.
    ASSERT_EQ(balls.size(), 3u);
    EXPECT_EQ(static_cast<Sprite*>(balls[1])->getResourceName(), "pics/cross.png");
    EXPECT_EQ(static_cast<Sprite*>(balls[2])->getResourceName(), "pics/box.png");
    EXPECT_TRUE(slider->getCapInsetsProgressBarRenderer().equals(Rect(3, 3, 3, 3)));
    EXPECT_EQ(slider->getPercent(), 50);

    auto* oddButton = find<Button>(root, "odd_button");
    ASSERT_NE(oddButton, nullptr);
    EXPECT_EQ(oddButton->getNormalFile(), "");
    EXPECT_FALSE(oddButton->isScale9Enabled());
    // Two numbers are not enough for a rect, and the two that are there are not used: the result
    // is a whole default, not a partly filled one.
    EXPECT_TRUE(oddButton->getCapInsets().equals(Rect()));
    EXPECT_EQ(oddButton->getTitleText(), "");
    // Five hex digits do not make a colour, so the text is refused as a whole and not padded or
    // read in part.
    EXPECT_EQ(oddButton->getTitleColor(), Color3B::WHITE);
    // The number 1 does not count as true; a flag needs a real JSON boolean.
    EXPECT_FALSE(oddButton->isPressedActionEnabled());
    auto* oddSlider = find<Slider>(root, "odd_slider");
    ASSERT_NE(oddSlider, nullptr);
    // A list holding a valid path is still not a path, so no texture is loaded for the bar.
    EXPECT_EQ(oddSlider->getBarRenderer()->getTexture(), nullptr);
    EXPECT_EQ(oddSlider->getPercent(), 0);
    EXPECT_FALSE(oddSlider->isScale9Enabled());
    auto* oddText = find<Text>(root, "odd_text");
    ASSERT_NE(oddText, nullptr);
    EXPECT_EQ(oddText->getString(), "");
    // Alignment is read by name. The number 1 is not taken as the position of an enum value, so
    // the text stays on the left.
    EXPECT_EQ(oddText->getTextHorizontalAlignment(), TextHAlignment::LEFT);
    EXPECT_FALSE(oddText->isOutlineEnabled());
}
