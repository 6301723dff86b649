// The pop-ups over the map and the room: the story, the level-up guide, the widget list and
// the book list from the host's JSON.
#include "MascotTest.h"

#include "Game/Data/GameBookControl.h"
#include "Game/View/GameBookListView.h"
#include "Game/View/GameImageView.h"
#include "Game/View/GameStoryLayer.h"
#include "Game/View/LevelupGuideLayer.h"
#include "Game/View/MessageBoxLayer.h"
#include "Game/View/WidgetDetails.h"
#include "Game/View/ZuvoNPCTip.h"
#include "Network/ImageDownLoad.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ListView.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"
#include "visual/Label.h"

using namespace gametest;
using namespace zuvo;

namespace {

class PopupTest : public MascotTest {
protected:
    void purgeMore() override {
        ImageDownLoad::purgeInstance();
        MascotTest::purgeMore();
    }
    std::string text(engine::Node* n) {
        if (auto* t = dynamic_cast<engine::ui::Text*>(n)) return t->getString();
        if (auto* l = dynamic_cast<engine::Label*>(n)) return l->getString();
        return "?";
    }
    void swipe(float dx) {
        touchBegan(engine::Vec2(400, 700));
        touchMoved(engine::Vec2(400 + dx / 2, 700));
        touchEnded(engine::Vec2(400 + dx, 700));
    }
    // "lv_book" and the like: the name and its parameters.
    std::vector<std::string> trackedWith(const std::string& name) {
        std::vector<std::string> items;
        for (const auto& call : host.callsOf("trackHabit"))
            if (std::get<std::string>(call.args[0]) == name) items.push_back(std::get<std::string>(call.args[1]));
        return items;
    }
};

} // namespace

TEST_F(PopupTest, AStoryPageTurnsOnASwipeOfMoreThanTenPointsToTheLeft) {
    game()->currentLevel = 3;
    GameStoryLayer* story = GameStoryLayer::create(1);
    ASSERT_NE(story, nullptr);
    scene()->addChild(story);
    frames(1);
    EXPECT_EQ(story->getName(), "GameStoryLayer");
    EXPECT_TRUE(isPlaying("SOUND_STORY_1"));
    Events switched, closed;
    record("kSwitchStoryLayer", &switched, 'i');
    record("kCloseStoryLayer", &closed);

    swipe(-10);
    swipe(40);
    EXPECT_EQ(switched.count, 0) << "exactly 10 points, or to the right, does not turn";
    swipe(-11);
    EXPECT_EQ(switched.values, std::vector<int>{1});
    tapOn(node(story, "next_step_btn"));
    EXPECT_EQ(switched.values, (std::vector<int>{1, 1}));
    EXPECT_EQ(trackedWith("lv_story_page_1_next").size(), 2u);

    engine::Node* back = node(story, "story_return_btn");
    EXPECT_TRUE(back->isVisible());
    tapOn(back);
    EXPECT_EQ(closed.count, 1);
    story->removeFromParent();
    frames(1);
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount() > 0, true);
    swipe(-40);
    EXPECT_EQ(switched.values.size(), 2u) << "the swipe listener leaves with the story";
}

TEST_F(PopupTest, TheFirstStoryOfTheGuidanceHasNoWayBack) {
    struct Case {
        unsigned level;
        int step;
        bool back;
    };
    for (const Case c : {Case{1, 0, false}, Case{1, 2, false}, Case{1, 3, true}, Case{2, 0, true}}) {
        game()->currentLevel = c.level;
        game()->setGuidanceStep(c.step);
        GameStoryLayer* story = GameStoryLayer::create(2);
        EXPECT_EQ(node(story, "story_return_btn")->isVisible(), c.back) << c.level << " " << c.step;
    }
}

TEST_F(PopupTest, TheLevelUpGuideOfARoomShowsTheRoomsBefore) {
    struct Case {
        unsigned room;
        std::vector<int> done;
    };
    for (const Case& c : {Case{1, {}}, Case{3, {1, 2}}}) {
        game()->currentRoomId = c.room;
        LevelupGuideLayer* guide = LevelupGuideLayer::create();
        ASSERT_NE(guide, nullptr);
        for (int i = 1; i <= 9; ++i) {
            const bool done = std::find(c.done.begin(), c.done.end(), i) != c.done.end();
            EXPECT_EQ(node(guide, ("symbolize_" + std::to_string(i)).c_str())->isVisible(), done) << c.room << i;
            EXPECT_EQ(node(guide, ("symbolize_current_" + std::to_string(i)).c_str())->isVisible(),
                      i == static_cast<int>(c.room))
                << c.room << i;
        }
        EXPECT_EQ(text(node(guide, "introduce_txt")), "第" + std::to_string(c.room) + "个房间的新物品来啦");
    }
    EXPECT_EQ(tracked(), (std::vector<std::string>{"lv_guidance_1", "lv_guidance_3"}));
}

TEST_F(PopupTest, TheLevelUpGuideClosesOnNextAndGivesTheMascotsBack) {
    game()->currentRoomId = 3;
    Events visible;
    record("kZuvoVisible", &visible, 'b');
    LevelupGuideLayer* guide = LevelupGuideLayer::create();
    EXPECT_EQ(visible.values, std::vector<int>{0}) << "the screen's mascots hide first";
    int ended = 0;
    guide->endCallback = [&] { ++ended; };
    scene()->addChild(guide);
    frames(1);
    EXPECT_TRUE(isPlaying("SOUND_LEVELUP_GUIDE_3"));
    ZuvoNPCTip* tip = guide->getNpcTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(node(guide, "zuvo")->isVisible());
    EXPECT_FLOAT_EQ(tip->getScale(), 1.0f) << "0.85 / 0.85";
    EXPECT_EQ(tip->getCurrentType(), 12);
    step(0.5f);
    EXPECT_EQ(tip->getCurrentType(), 6003);
    EXPECT_TRUE(isPlaying("NPC_UNLOCK_GUIDE_3"));

    auto* scroll = dynamic_cast<engine::ui::ScrollView*>(node(guide, "introduce_scroll_view"));
    EXPECT_GE(scroll->getInnerContainerSize().height, scroll->getContentSize().height);

    engine::Node* next = node(guide, "next_txt");
    EXPECT_FALSE(next->isVisible());
    step(4.6f);
    EXPECT_TRUE(next->isVisible());
    tapOn(next);
    frames(1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_EQ(visible.values, (std::vector<int>{0, 1}));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(isPlaying("SOUND_LEVELUP_GUIDE_3"));
    EXPECT_EQ(trackedWith("lv_guidance_nxet_3").size(), 1u);

    engine::FileUtils::getInstance()->setSearchPaths({folder});
    EXPECT_EQ(LevelupGuideLayer::create(), nullptr);
    EXPECT_EQ(visible.values, (std::vector<int>{0, 1})) << "no guide hides no mascot";
}

TEST_F(PopupTest, TheGuidedLevelUpGuideEntersTheRoomWhenTheVoiceEnds) {
    server.json("/game/plot/detail.json", 200, nlohmann::json::object());
    game()->currentLevel = 1;
    game()->currentRoomId = 1;
    game()->setGuidanceStep(3);
    LevelupGuideLayer* guide = LevelupGuideLayer::create();
    guide->guided = true;
    scene()->addChild(guide);
    frames(1);
    step(0.5f);
    EXPECT_EQ(guide->getNpcTip()->getCurrentType(), 6001);
    step(1.6f);  // the voice's row is 90 frames and final
    bool guideLeft = true;
    for (auto* child : scene()->getChildren()) guideLeft = guideLeft && !dynamic_cast<LevelupGuideLayer*>(child);
    EXPECT_TRUE(guideLeft) << "the final row's end dismissed the guide (the room request's spinner may show)";
    EXPECT_EQ(game()->getGuidanceStep(), 4);
    settle(1);
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(game()->getWidgetPropertyByWidgetId(1011)->focusLevel, 1u);
}

TEST_F(PopupTest, EnteringTheCurrentRoomCapsTheLevelAndChecksForItsWidget) {
    server.json("/game/plot/detail.json", 200, nlohmann::json::object());
    game()->currentLevel = 11;  // past room 2's last level, 10
    game()->currentRoomId = 2;
    game()->getWidgetPropertyByWidgetId(2011)->focusLevel = 99;
    LevelupGuideLayer::enterCurRoom();
    settle(1);
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].query, "plotId=2");
    EXPECT_EQ(game()->getWidgetPropertyByWidgetId(2011)->focusLevel, 0u) << "level 10 is not the current one";
    EXPECT_EQ(game()->getWidgetPropertyByWidgetId(3011)->focusLevel, 0u) << "level 11's widget is left alone";

    game()->currentLevel = 14;  // level 14 of room 3 has no puzzle widget
    game()->currentRoomId = 3;
    LevelupGuideLayer::enterCurRoom();
    waitFor(0.3);
    EXPECT_EQ(server.requestCount(), 1u) << "no widget, no request";
}

TEST_F(PopupTest, TheWidgetListShowsEveryRoomLastFirst) {
    game()->currentLevel = 2;
    game()->currentRoomId = 1;
    WidgetDetailsMap* list = WidgetDetailsMap::create();
    ASSERT_NE(list, nullptr);
    scene()->addChild(list);
    frames(1);
    EXPECT_TRUE(isPlaying("SOUND_CLICK_LEVEL"));
    EXPECT_EQ(text(node(list, "curLevel")), "2");
    const auto& items = list->getList()->getItems();
    ASSERT_EQ(items.size(), 4u) << "the bought widget 1012 has no pieces and is left out";
    std::vector<std::string> levels;
    for (auto* item : items) levels.push_back(text(node(item, "level")));
    EXPECT_EQ(levels, (std::vector<std::string>{"11", "10", "2", "1"}));

    auto picture = [&](int i, const char* name) {
        return static_cast<engine::ui::ImageView*>(node(items[i], name))->getRenderFile();
    };
    EXPECT_EQ(picture(0, "widget"), "game_room_ui/level_layer/lock_widget.png") << "a room beyond the current one";
    EXPECT_EQ(text(node(items[0], "count")), "1个") << "locked items keep their piece count";
    EXPECT_EQ(picture(1, "widget"), "game_room_ui/level_layer/lock_widget.png");
    EXPECT_EQ(picture(2, "widget"), "game_room_1/image/widget_2/all.png") << "the current level: the whole widget";
    EXPECT_EQ(static_cast<engine::ui::ImageView*>(items[2])->getRenderFile(), "game_room_ui/level_layer/item_bg_cur.png");
    EXPECT_EQ(picture(3, "widget"), "game_room_1/image/widget_1/widget_1011.png");
    EXPECT_EQ(picture(3, "room_mark"), "game_map_layer/image/level_btn/btn_12.png");
    EXPECT_EQ(text(node(items[3], "count")), "3个");
    const engine::Color4B past(253, 255, 126, 255);
    EXPECT_EQ(static_cast<engine::ui::Text*>(node(items[3], "count"))->getTextColor(), past);
    EXPECT_EQ(static_cast<engine::ui::Text*>(node(items[3], "zi"))->getTextColor(), past);
    EXPECT_EQ(static_cast<engine::ui::Text*>(node(items[2], "count"))->getTextColor(), engine::Color4B::WHITE);
    list->showLevelDisBtn();
    EXPECT_FALSE(node(list, "distribution_btn")->isVisible()) << "only on the HD build";

    keyPress(engine::EventKeyboard::KeyCode::KEY_BACK);
    frames(1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u) << "the back key closes the list";
    EXPECT_FALSE(isPlaying("SOUND_CLICK_LEVEL"));
}

TEST_F(PopupTest, TheRoomsWidgetListAndTheHDButton) {
    game()->openedRoomId = 1;
    WidgetDetailsRoom* list = WidgetDetailsRoom::create();
    std::vector<std::string> levels;
    for (auto* item : list->getList()->getItems()) levels.push_back(text(node(item, "level")));
    EXPECT_EQ(levels, (std::vector<std::string>{"2", "1"}));

    GameManager::getInstance()->isAndroidHD = true;
    game()->userInfo.introduction = "https://example.invalid/intro";
    WidgetDetailsMap* map = WidgetDetailsMap::create();
    scene()->addChild(map);
    map->showLevelDisBtn();
    frames(1);
    ASSERT_TRUE(node(map, "distribution_btn")->isVisible());
    tapOn(node(map, "distribution_btn"));
    const auto calls = host.callsOf("openRedirectUri");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<std::string>(calls[0].args[0]), "https://example.invalid/intro");
    tapOn(node(map, "close"));
    frames(1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(PopupTest, TheBookListFromTheHostsJsonWithOddEntries) {
    server.on("GET", "/c5.png", zuvo_test::TestHttpServer::Reply::file(std::string(ZUVO_RESOURCES_DIR) + "/game/game_room_ui/cover.png"));
    const std::string json = "[{\"sourceId\": 5, \"image\": \"" + server.url("/c5.png") +
                             "\"}, 7, {\"sourceId\": \"x\", \"image\": 3}, {\"sourceId\": 9, \"image\": \"\"},"
                             " {\"sourceId\": 12, \"image\": \"" + server.url("/c12.png") + "\"}]";
    host.answer(javaclass::kMedalActivity, "getBookListJson", engine::JavaValue(json));
    // Book 12's cover is already kept: it is not fetched again.
    testsupport::writeFile(GameBookListView::coverPath(12),
                           testsupport::readFile(std::string(ZUVO_RESOURCES_DIR) + "/game/game_room_ui/cover.png"));

    GameBookListView* view = GameBookListView::create();
    ASSERT_NE(view, nullptr);
    scene()->addChild(view);
    frames(1);
    EXPECT_EQ(tracked().front(), "lv_push_book");
    const auto& items = view->getListView()->getItems();
    std::vector<int> tags;
    for (auto* item : items) tags.push_back(item->getTag());
    ASSERT_EQ(items.size(), 5u) << "four books and the button for more";
    EXPECT_EQ(tags[0], 5);
    EXPECT_EQ(tags[3], 12);
    EXPECT_EQ(items[4]->getName(), "btn_more_book");
    EXPECT_FLOAT_EQ(items[0]->getContentSize().height, 244);
    EXPECT_EQ(static_cast<engine::ui::ImageView*>(items[3])->getRenderFile(), GameBookListView::coverPath(12));
    EXPECT_EQ(static_cast<engine::ui::ImageView*>(items[2])->getRenderFile(), "game_room_ui/book_item_1.png")
        << "a book without a cover address keeps the placeholder";
    EXPECT_TRUE(static_cast<GameImageView*>(items[2])->getLocalPath().empty()) << "and asks for no download";

    ASSERT_TRUE(waitUntil([&] {
        return static_cast<engine::ui::ImageView*>(items[0])->getRenderFile() == GameBookListView::coverPath(5);
    }));
    EXPECT_EQ(server.requestCount(), 1u) << "only book 5's cover was fetched";
    EXPECT_EQ(server.requests()[0].query.rfind("x-oss-process=image//resize,m_fixed,h_346,w_272", 0), 0u);

    tapOn(items[0]);
    EXPECT_EQ(trackedWith("lv_book"), std::vector<std::string>{"book_id=5&"});
    EXPECT_EQ(host.callsOf("closeVelmoraIndexPage").size(), 1u);
    EXPECT_EQ(host.callsOf("finishActivity").size(), 1u);
    const auto opened = host.callsOf("openBookPlayer");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(std::get<std::string>(opened[0].args[0]), "5");
}

TEST_F(PopupTest, AnEmptyOrUnreadableBookListShowsThePlaceholderAndTheButton) {
    for (const char* json : {"", "[]", "{\"sourceId\": 1}", "[{"}) {
        GameBookControl::purgeInstance();
        host.answer(javaclass::kMedalActivity, "getBookListJson", engine::JavaValue(std::string(json)));
        GameBookListView* view = GameBookListView::create();
        const auto& items = view->getListView()->getItems();
        ASSERT_EQ(items.size(), 2u) << json;
        EXPECT_EQ(static_cast<engine::ui::ImageView*>(items[0])->getRenderFile(), "game_room_ui/cover.png") << json;
        EXPECT_EQ(items[1]->getName(), "btn_more_book") << json;
    }
}

TEST_F(PopupTest, MoreBooksAsksAndTheCoverLeavesTheGame) {
    host.answer(javaclass::kMedalActivity, "getBookListJson", engine::JavaValue(std::string("[]")));
    auto* screen = engine::Node::create();
    scene()->addChild(screen);
    GameBookListView* view = GameBookListView::create();
    screen->addChild(view);
    frames(1);
    const auto& items = view->getListView()->getItems();
    tapOn(items[1]);
    auto* box = dynamic_cast<MessageBoxLayer*>(screen->getChildByName("box"));
    ASSERT_NE(box, nullptr) << "the question goes on the view's parent";
    EXPECT_EQ(box->getLocalZOrder(), 10000);
    EXPECT_EQ(text(node(box, "tips_label")), "确定去读这本书吗？");
    EXPECT_EQ(box->getNpcTip()->getCurrentType(), 20);
    tapOn(node(box, "cancel_btn"));
    step(0.3f);
    EXPECT_TRUE(host.callsOf("finishActivity").empty()) << "cancelled: nothing";

    tapOn(items[1]);
    tapOn(node(screen->getChildByName("box"), "confirm_btn"));
    EXPECT_TRUE(host.callsOf("finishActivity").empty());
    step(0.15f);
    EXPECT_EQ(host.callsOf("finishActivity").size(), 1u);

    tapOn(items[0]);
    step(0.15f);
    EXPECT_EQ(host.callsOf("finishActivity").size(), 2u) << "the placeholder cover leaves the game too";
    EXPECT_EQ(host.callsOf("closeVelmoraIndexPage").size(), 2u);
}

TEST_F(PopupTest, ClosingTheBookListLeavesNoMask) {
    host.answer(javaclass::kMedalActivity, "getBookListJson", engine::JavaValue(std::string("[]")));
    GameBookListView* view = GameBookListView::create();
    scene()->addChild(view);
    engine::Node* panel = node(view, "listview_bg");
    const float home = panel->getPositionY() + panel->getContentSize().height;
    EXPECT_FLOAT_EQ(home, 0) << "it starts its own height below its place";
    frames(1);
    EXPECT_LT(panel->getPositionY(), home) << "it rises from below";
    step(0.6f);
    EXPECT_FLOAT_EQ(panel->getPositionY(), home);
    EXPECT_EQ(node(view, "box")->getOpacity(), 255);

    keyPress(engine::EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_NE(view->getChildByName("mask"), nullptr);
    view->dismiss();  // a second close replaces the mask
    step(0.3f);
    int masks = 0;
    for (auto* child : view->getChildren()) masks += child->getName() == "mask";
    EXPECT_EQ(masks, 1);
    step(0.3f);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);

    // Without its panels the view still ends itself.
    GameBookListView* bare = GameBookListView::create();
    node(bare, "listview_bg")->removeFromParent();
    node(bare, "box")->removeFromParent();
    scene()->addChild(bare);
    frames(1);
    bare->dismiss();
    step(0.6f);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}
