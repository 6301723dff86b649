// The exchange tab of the main layer: the list filling a row a frame, categories, gift levels,
// a targeted entry and an exchange through the tab against the loopback server.
#include <cmath>

#include "App/GameDataManager.h"
#include "App/GameUtils.h"
#include "CoinCenter/CoinCenterReaders.h"
#include "CoinCenter/ExchangeItem.h"
#include "CoinCenter/MedalBuyLayer.h"
#include "CoinCenter/MedalShowLayer.h"
#include "CoinCenter/TaskControl.h"
#include "CoinCenter/ZuVoCoinCenterControl.h"
#include "CoinCenter/ZuVoCoinCenterLayer.h"
#include "Network/NetworkManager.h"
#include "base/Value.h"
#include "coin_center/exchange_tab/ExchangeTabTest.h"
#include "files/FileUtils.h"
#include "scene/GLView.h"
#include "support/TestFiles.h"
#include "ui/CheckBox.h"
#include "ui/ListView.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"

using namespace zuvo;
using namespace exchangetest;
using nlohmann::json;
using cointest::balance;
using cointest::setBalance;

namespace {

std::string textOf(engine::Node* root, const char* name) {
    auto* text = dynamic_cast<engine::ui::Text*>(find(root, name));
    return text ? text->getString() : "<none>";
}

float worldTop(engine::Node* node) { return node->convertToWorldSpace(engine::Vec2(0, node->getContentSize().height)).y; }

class ExchangeLayerTest : public ExchangeTabTest {
protected:
    void SetUp() override {
        ExchangeTabTest::SetUp();
        server.json("/coin/task/index.json", 200, {{"coin", 100}});
        server.json("/coin/task/bubble/list.json", 200, {{"maxCoin", 5}, {"currentTime", 1000}, {"bubble", json::array()}});
        server.json("/coin/task/daily/info.json", 200, json::object());
        server.json("/ipmedal/getIPMedalLevelList.json", 200, {{"userNumber", 0}, {"ipMedalLevelInfoVOList", levels(0)}});
        listen("GetIPAllMedalInfoByIdListTag", &listed);
        listen("showExchangeMedalSuccess", &succeeded);
    }
    void teardownSingletons() override {
        GameDataManager::getInstance()->setZuVoCenterGlobalTabData(0);
        TaskControl::purgeInstance();
        ExchangeTabTest::teardownSingletons();
    }
    static json levels(unsigned claimedLevel) {
        json list = json::array();
        const unsigned ip[] = {5, 10, 20};
        for (unsigned id = 1; id <= 3; ++id)
            list.push_back({{"levelId", id}, {"name", "box" + std::to_string(id)}, {"ipNumber", ip[id - 1]},
                            {"lotteryUrl", "zuvo://lottery/" + std::to_string(id)}, {"isExchange", id == claimedLevel ? 1 : 0}});
        return list;
    }
    // Categories 1.. with these counts of medals; medal ids are category × 100 + position.
    json medalList(const std::vector<int>& counts) {
        json list = json::array();
        for (std::size_t c = 0; c < counts.size(); ++c) {
            std::vector<unsigned> ids;
            for (int i = 1; i <= counts[c]; ++i) ids.push_back(static_cast<unsigned>((c + 1) * 100 + i));
            list.push_back(category(static_cast<unsigned>(c + 1), ids));
        }
        return list;
    }
    void serveMedals(const std::vector<int>& counts) {
        json categories = json::array();
        for (std::size_t c = 1; c <= counts.size(); ++c) categories.push_back({{"id", c}, {"name", "cat" + std::to_string(c)}});
        server.json("/ipmedal/getIPCategoryList.json", 200, categories);
        server.json("/ipmedal/getIPMedalListByCategoryIdList.json", 200, medalList(counts));
    }
    // The layer on stage; with the host's tab 2 its first requests load the exchange tab.
    ZuVoCoinCenterLayer* open(short hostTab) {
        GameDataManager::getInstance()->setZuVoCenterGlobalTabData(hostTab);
        listed.count = 0;
        ZuVoCoinCenterLayer* layer = ZuVoCoinCenterLayer::create();
        EXPECT_NE(layer, nullptr);
        if (!layer) return nullptr;
        world->addChild(layer);
        ZuVoCoinCenterControl* visit = ZuVoCoinCenterControl::getInstance();
        if (hostTab == 2 || (visit->pushedOverScene && visit->curExchangeMedalId != 0))
            EXPECT_TRUE(waitUntil([&] { return listed.count > 0; }));
        else  // the task tab follows its reply
            EXPECT_TRUE(waitUntil([this] {
                return requestsTo("/coin/task/daily/info.json") > 0 &&
                       !NetworkManager::getInstance()->isPending("requestEveryDayTaskTag");
            }));
        // The loading overlay is up while a request is pending, and takes the touches.
        EXPECT_TRUE(waitUntil([this] {
            auto* net = NetworkManager::getInstance();
            return requestsTo("/coin/task/bubble/list.json") > 0 && !net->isPending("requestBubbleData") &&
                   !net->isPending("requestMainPageDataMsg") && !net->isPending("requestIPMedalGiftTag");
        }));
        return layer;
    }
    // A new medal list arrives as its reply brings it.
    void relist(const std::vector<int>& counts) {
        ExchangeMedalControl::getInstance()->receiveMedalList(medalList(counts));
        director()->getEventDispatcher()->dispatchCustomEvent("GetIPAllMedalInfoByIdListTag");
    }
    engine::ui::ListView* list(ZuVoCoinCenterLayer* layer) { return layer->getExchangeListView(); }
    engine::ui::CheckBox* box(ZuVoCoinCenterLayer* layer, int k) {
        return dynamic_cast<engine::ui::CheckBox*>(find(layer, ("medal_type_checkbox_" + std::to_string(k)).c_str()));
    }
    std::vector<int> selectedBoxes(ZuVoCoinCenterLayer* layer) {
        std::vector<int> on;
        for (int k = 1; k <= 4; ++k)
            if (box(layer, k) && box(layer, k)->isSelected()) on.push_back(k);
        return on;
    }
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size s = node->getContentSize();
        tap(node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
    }
    engine::Node* child(engine::Node* parent, const char* name) { return parent->getChildByName(name); }

    // Members: they live as long as the dispatcher's listeners.
    Heard listed;
    Heard succeeded;
};

} // namespace

TEST_F(ExchangeLayerTest, TheListFillsTwoRowsAtOnceThenOneAFrame) {
    ZuVoCoinCenterLayer* layer = open(0);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(list(layer), nullptr);
    struct Case {
        std::vector<int> counts;
        std::vector<std::size_t> itemsPerFrame;  // right after the reply, then after each frame
    };
    const Case cases[] = {
        {{2}, {1, 1}},
        {{4}, {2, 2}},
        {{6, 4}, {2, 3, 4, 5, 5}},
    };
    for (const Case& c : cases) {
        relist(c.counts);
        std::vector<std::size_t> seen{list(layer)->getItemsCount()};
        for (std::size_t f = 1; f < c.itemsPerFrame.size(); ++f) {
            frames(1);
            seen.push_back(list(layer)->getItemsCount());
        }
        EXPECT_EQ(seen, c.itemsPerFrame) << c.counts.size();
    }
    // Every row of the last list is there, in row order.
    auto* third = dynamic_cast<ExchangeItem*>(list(layer)->getItem(3));
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third->getMedalImage(201), nullptr);
}

TEST_F(ExchangeLayerTest, ChestsSitAtTheirShareOfTheBarAndCallForClaiming) {
    ZuVoCoinCenterLayer* layer = open(0);
    ASSERT_NE(layer, nullptr);
    layer->initTabStatus(2);
    ExchangeMedalModel& model = ExchangeMedalControl::getInstance()->exchangeMedalModel;
    readExchangeModel(json{{"userNumber", 10}, {"ipMedalLevelInfoVOList", levels(2)}}, model);
    director()->getEventDispatcher()->dispatchCustomEvent("requestIPMedalGiftTag");

    engine::Node* barBg = find(layer, "medal_progress_bg");
    ASSERT_NE(barBg, nullptr);
    EXPECT_TRUE(barBg->isVisible());
    EXPECT_EQ(textOf(layer, "total_medal_label"), "10/20");
    EXPECT_NEAR(dynamic_cast<engine::ui::LoadingBar*>(find(layer, "medal_progress"))->getPercent(), 50.0f, 0.01);
    const float width = barBg->getContentSize().width;
    const float shares[] = {0.25f, 0.5f, 1.0f};
    for (int id = 1; id <= 3; ++id) {
        engine::Node* holder = find(layer, ("exchange_panel_" + std::to_string(id)).c_str());
        ASSERT_NE(holder, nullptr);
        EXPECT_NEAR(holder->getPositionX(), width * shares[id - 1], 0.01) << id;
        EXPECT_EQ(textOf(holder, "medal_reward_label"), "box" + std::to_string(id));
    }
    auto chest = [&](int id, bool open) {
        return find(find(layer, ("exchange_panel_" + std::to_string(id)).c_str()), open ? "medal_reward_btn_open" : "medal_reward_btn");
    };
    // Level 1 reached and not claimed: it pulses. Level 2 claimed: open. Level 3 ahead: it shakes.
    EXPECT_TRUE(chest(1, false)->isVisible());
    EXPECT_FALSE(chest(1, true)->isVisible());
    EXPECT_FALSE(chest(2, false)->isVisible());
    EXPECT_TRUE(chest(2, true)->isVisible());
    EXPECT_TRUE(chest(3, false)->isVisible());
    step(0.1f);
    EXPECT_NEAR(chest(3, false)->getRotation(), -5.0f, 0.5);
    step(0.1f);
    EXPECT_NEAR(chest(1, false)->getScale(), 1.1f, 0.02);
    EXPECT_NEAR(chest(3, false)->getScale(), 1.0f, 0.001);
    EXPECT_NEAR(chest(2, true)->getScale(), 1.0f, 0.001);

    // A refresh does not stack the animations.
    layer->updateMedalGiftLevel();
    EXPECT_EQ(chest(1, false)->getNumberOfRunningActions(), 1u);

    // The last chest's tap opens its link and stops its shaking for the day.
    tapNode(chest(3, false));
    const auto links = host.callsOf("openRedirectUri");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(std::get<std::string>(links[0].args[0]), "zuvo://lottery/3");
    const auto tracked = host.callsOf("trackHabit");
    EXPECT_EQ(std::get<std::string>(tracked.back().args[0]), "gold_exchange_undone_giftbox");
    EXPECT_EQ(std::get<std::string>(tracked.back().args[1]), "giftbox_id=3&");
    EXPECT_TRUE(GameUtils::IfCurDayForKeyExisted("first_click_reward_box"));
    layer->updateMedalGiftLevel();
    step(0.15f);
    EXPECT_EQ(chest(3, false)->getRotation(), 0.0f);

    // The other chests name their state.
    struct Tap {
        int level;
        bool open;
        const char* event;
    };
    for (const Tap& t : {Tap{1, false, "gold_exchange_done_uncollected_giftbox"}, Tap{2, true, "gold_exchange_done_giftbox"}}) {
        tapNode(chest(t.level, t.open));
        EXPECT_EQ(std::get<std::string>(host.callsOf("trackHabit").back().args[0]), t.event);
        EXPECT_EQ(std::get<std::string>(host.callsOf("openRedirectUri").back().args[0]),
                  "zuvo://lottery/" + std::to_string(t.level));
    }
}

TEST_F(ExchangeLayerTest, CategoriesJumpToTheirFirstRowAndFollowTheScrolling) {
    // 4, 6, 2 and 8 medals: the categories start at rows 0, 2, 5 and 6 of 10.
    serveMedals({4, 6, 2, 8});
    ZuVoCoinCenterLayer* layer = open(2);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(textOf(layer, "medal_type_label_3"), "cat3");
    // Still filling: a box keeps the selection it had.
    tapNode(box(layer, 3));
    EXPECT_EQ(selectedBoxes(layer), std::vector<int>{1});
    frames(10);
    ASSERT_EQ(list(layer)->getItemsCount(), 10u);

    struct Case {
        int category;
        std::size_t firstRow;
    };
    for (const Case& c : {Case{2, 2}, Case{4, 6}, Case{3, 5}, Case{1, 0}}) {
        tapNode(box(layer, c.category));
        EXPECT_EQ(selectedBoxes(layer), std::vector<int>{c.category});
        EXPECT_NEAR(worldTop(list(layer)->getItem(c.firstRow)), worldTop(list(layer)), 0.5) << c.category;
    }
    // The label does the same.
    tapNode(find(layer, "medal_type_label_4"));
    EXPECT_EQ(selectedBoxes(layer), std::vector<int>{4});
    // Scrolled to the middle, t = 5 lies in category 2.
    list(layer)->jumpToPercentVertical(50);
    EXPECT_EQ(selectedBoxes(layer), std::vector<int>{2});
    list(layer)->jumpToTop();
    EXPECT_EQ(selectedBoxes(layer), std::vector<int>{1});
}

TEST_F(ExchangeLayerTest, ATargetedEntryListsEveryRowAndOpensThatMedalsExchange) {
    serveMedals({4, 6, 2, 8});
    ZuVoCoinCenterControl* visit = ZuVoCoinCenterControl::getInstance();
    visit->pushedOverScene = true;
    visit->setCurExchangeMedalId(302);
    // The showcase that sent the child here left the medal's detail.
    IPMedalDetailInfo target;
    target.medalId = 302;
    target.categoryId = 3;
    target.zuvoCoin = 30;
    ExchangeMedalControl::getInstance()->setCurIPMedalDatailInfo(target);

    ZuVoCoinCenterLayer* layer = open(2);  // the host tab does not matter: the target does
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getCurTabType(), 2);
    EXPECT_EQ(list(layer)->getItemsCount(), 10u);
    EXPECT_NEAR(worldTop(list(layer)->getItem(5)), worldTop(list(layer)), 0.5);
    ASSERT_NE(child(layer, "MedalBuyLayer"), nullptr);
    EXPECT_EQ(visit->curExchangeMedalId, 0u);
    step(0.3f);
    EXPECT_TRUE(layer->getIsPanelUp());  // phones bring the list up for it

    // Used once: a later list fills a row a frame again.
    relist({4, 6, 2, 8});
    EXPECT_EQ(list(layer)->getItemsCount(), 2u);
}

TEST_F(ExchangeLayerTest, ATargetFromAnotherModuleOpensTheTabEvenWithTheTaskTabChosen) {
    serveMedals({2});
    ZuVoCoinCenterControl::getInstance()->pushedOverScene = true;
    ZuVoCoinCenterControl::getInstance()->setCurExchangeMedalId(102);
    // The detail was not left by a showcase: it is asked for, and its reply opens the pop-up.
    server.json("/medal/getMedalDetail.json", 200, medal(102));
    ZuVoCoinCenterLayer* layer = open(1);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(waitUntil([&] { return child(layer, "MedalBuyLayer") != nullptr; }));
    EXPECT_EQ(lastQueryOf("/medal/getMedalDetail.json"), "medalId=102");
}

TEST_F(ExchangeLayerTest, AnExchangeThroughTheTabNeedsThePrice) {
    struct Case {
        unsigned coins;
        bool exchanges;
    };
    for (const Case& c : {Case{29, false}, Case{30, true}}) {
        SCOPED_TRACE(c.coins);
        serveMedals({2});
        server.json("/medal/getMedalDetail.json", 200, medal(101));
        server.json("/ipmedal/exchangeMedal.json", 200, json::object());
        ZuVoCoinCenterLayer* layer = open(2);
        ASSERT_NE(layer, nullptr);
        setBalance(c.coins);
        auto* row = dynamic_cast<ExchangeItem*>(list(layer)->getItem(0));
        ASSERT_NE(row, nullptr);

        // A tap on the medal asks for its detail; the reply opens the buy pop-up.
        tapNode(find(row, "exchange_item_bg_1"));
        ASSERT_TRUE(waitUntil([&] { return child(layer, "MedalBuyLayer") != nullptr; }));
        auto* buy = static_cast<MedalBuyLayer*>(child(layer, "MedalBuyLayer"));
        step(1.6f);  // the lock closes and the box fades in
        const std::size_t before = requestsTo("/ipmedal/exchangeMedal.json");
        succeeded = Heard();
        tapNode(find(buy, "confirm_btn"));
        if (!c.exchanges) {
            waitFor(0.3);
            EXPECT_EQ(requestsTo("/ipmedal/exchangeMedal.json"), before);
            EXPECT_EQ(host.callsOf("showToast").size(), 1u);
            EXPECT_EQ(balance(), c.coins);
            EXPECT_TRUE(find(row, "ip_medal_lock_icon")->isVisible());
            layer->removeFromParent();
            continue;
        }
        // The owned medal's detail opens its showcase.
        server.json("/medal/getMedalDetail.json", 200, medal(101, 30, 1));
        ASSERT_TRUE(waitUntil([&] { return succeeded.count > 0; }));
        EXPECT_EQ(succeeded.ints, std::vector<int>{101});
        EXPECT_EQ(requestsTo("/ipmedal/exchangeMedal.json") - before, 1u);
        EXPECT_EQ(balance(), 0u);
        EXPECT_EQ(child(layer, "MedalBuyLayer"), nullptr);
        EXPECT_FALSE(find(row, "ip_medal_lock_icon")->isVisible());
        EXPECT_EQ(textOf(layer, "total_medal_label"), "1/20");
        ASSERT_TRUE(waitUntil([&] { return child(layer, "MedalShowLayer") != nullptr; }));
        // A success for a medal the list does not hold only refreshes the bar.
        director()->getEventDispatcher()->dispatchCustomEvent("showExchangeMedalSuccess", engine::Integer::create(999));
        EXPECT_EQ(textOf(layer, "total_medal_label"), "1/20");
        layer->removeFromParent();
    }
}

TEST_F(ExchangeLayerTest, TheListScrollsOnlyWhileThePanelIsUp) {
    serveMedals({4, 6, 2, 8});
    ZuVoCoinCenterLayer* layer = open(2);
    ASSERT_NE(layer, nullptr);
    frames(10);
    engine::ui::ListView* medals = list(layer);
    ASSERT_EQ(medals->getItemsCount(), 10u);
    const engine::Size size = medals->getContentSize();
    auto dragList = [&](float dy) {
        const engine::Vec2 at = medals->convertToWorldSpace(engine::Vec2(size.width / 2, size.height - 60));
        touchBegan(at);
        for (int i = 1; i <= 4; ++i) {
            frames(1);
            touchMoved(at + engine::Vec2(0, dy * i / 4));
        }
        touchEnded(at + engine::Vec2(0, dy));
    };
    // Down: a drag does not scroll, the list stays at its category's first row.
    dragList(200);
    step(0.6f);
    EXPECT_FALSE(layer->getIsScrolling());
    EXPECT_NEAR(medals->getScrolledPercentVertical(), 0.0f, 0.01);
    EXPECT_EQ(selectedBoxes(layer), std::vector<int>{1});

    // Up: it scrolls, and a pull down at the very top brings the panel down.
    layer->upListPanel();
    step(0.3f);
    ASSERT_TRUE(layer->getIsPanelUp());
    dragList(400);
    step(1.0f);
    EXPECT_GT(medals->getScrolledPercentVertical(), 0.0f);
    EXPECT_FALSE(layer->getIsScrolling());
    medals->jumpToTop();
    dragList(-100);
    step(0.5f);
    EXPECT_FALSE(layer->getIsPanelUp());
}

TEST_F(ExchangeLayerTest, ACategoryOfAnOddCountEndsWithARowOfOne) {
    // 3 and 8 medals: rows 0-1 for the first (its third medal alone), rows 2-5 for the second.
    serveMedals({3, 8});
    ZuVoCoinCenterLayer* layer = open(2);
    ASSERT_NE(layer, nullptr);
    frames(6);
    ASSERT_EQ(list(layer)->getItemsCount(), 6u);
    auto* lone = dynamic_cast<ExchangeItem*>(list(layer)->getItem(1));
    ASSERT_NE(lone, nullptr);
    EXPECT_NE(lone->getMedalImage(103), nullptr);
    EXPECT_FALSE(find(lone, "exchange_item_bg_2")->isVisible());
    tapNode(box(layer, 2));
    EXPECT_EQ(selectedBoxes(layer), std::vector<int>{2});
    EXPECT_NEAR(worldTop(list(layer)->getItem(2)), worldTop(list(layer)), 0.5);
}

TEST_F(ExchangeLayerTest, TheStarOfAnExchangeAimsAtTheFullScaleNotAtTheBar) {
    // A star animation of our own, found through the search paths as the layer asks for it.
    testsupport::writeFile(writablePath() + "addlevels_7.csb",
                           R"({"root": {"type": "Node", "name": "exchange_star", "children": [)"
                           R"({"type": "Sprite", "file": "view/image/medal_sparkle.png"}]}})");
    engine::FileUtils::getInstance()->addSearchPath(writablePath());
    serveMedals({2});
    ZuVoCoinCenterLayer* layer = open(2);
    ASSERT_NE(layer, nullptr);
    // The last level needs 20 medals and 10 are exchanged: the bar shows half.
    readExchangeModel(json{{"userNumber", 10}, {"ipMedalLevelInfoVOList", levels(0)}},
                      ExchangeMedalControl::getInstance()->exchangeMedalModel);
    layer->updateMedalGiftLevel();
    EXPECT_NEAR(dynamic_cast<engine::ui::LoadingBar*>(find(layer, "medal_progress"))->getPercent(), 50.0f, 0.01);

    auto* row = dynamic_cast<ExchangeItem*>(list(layer)->getItem(0));
    ASSERT_NE(row, nullptr);
    engine::Node* picture = row->getMedalImage(102);
    const engine::Size p = picture->getContentSize();
    const engine::Vec2 from = layer->convertToNodeSpace(picture->convertToWorldSpace(engine::Vec2(p.width / 2, p.height / 2)));
    engine::Node* bar = find(layer, "medal_progress");
    const engine::Rect box = bar->getBoundingBox();
    // Of the full scale of 100: 10 % of the way, 0.4 of the bar's width left of its centre.
    const engine::Vec2 to = layer->convertToNodeSpace(
        bar->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX() - 0.4f * box.size.width, box.getMidY())));

    director()->getEventDispatcher()->dispatchCustomEvent("showExchangeMedalSuccess", engine::Integer::create(102));
    engine::Node* star = layer->getChildByName("exchange_star");
    ASSERT_NE(star, nullptr);
    EXPECT_NEAR(star->getPositionX(), from.x, 0.5);
    EXPECT_NEAR(star->getPositionY(), from.y, 0.5);
    frames(58);  // half a second still, then most of the half-second flight
    ASSERT_EQ(layer->getChildByName("exchange_star"), star);
    const float way = (to - from).length();
    EXPECT_LT((star->getPosition() - to).length(), 0.1f * way + 1.0f);
    frames(5);
    EXPECT_EQ(layer->getChildByName("exchange_star"), nullptr);
    EXPECT_FALSE(find(find(row, "exchange_item_bg_2"), "ip_medal_lock_icon")->isVisible());
}

TEST_F(ExchangeLayerTest, OnPhonesTheListKeepsItsShareOfAScreenOfAnotherShape) {
    engine::GLView* view = director()->getOpenGLView();
    const engine::Size design = view->getDesignResolutionSize();
    ZuVoCoinCenterLayer* plain = open(0);
    ASSERT_NE(plain, nullptr);
    const float height = list(plain)->getContentSize().height;
    struct Case {
        float width, height;
        float ratio;
    };
    const Case cases[] = {
        // Taller than the design: the list grows with the screen.
        {design.width, design.height * 1.2f, 1.2f},
        // Relatively wider than tall: a little less.
        {1080, 1920, 750.0f / 1080 * 1920 / 1334 - 0.02f},
    };
    for (const Case& c : cases) {
        view->setFrameSize(c.width, c.height);
        ZuVoCoinCenterLayer* layer = ZuVoCoinCenterLayer::create();
        ASSERT_NE(layer, nullptr);
        EXPECT_NEAR(list(layer)->getContentSize().height, height * c.ratio, 0.5) << c.width << "x" << c.height;
        frames(1);  // the layer, never on stage, goes with the frame
    }
    view->setFrameSize(design.width, design.height);
}
