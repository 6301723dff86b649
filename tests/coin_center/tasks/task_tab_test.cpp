// The task tab of the main layer under the stepped clock, against a loopback server: the week's
// bar and chests, the earlier weeks' button, the list's scrolling against the panel, and the two
// reward sequences, each of which must end with its coins added and its mask gone.
#include "App/GameDataManager.h"
#include "CoinCenter/PreWeaksRewardLayer.h"
#include "CoinCenter/TaskItem.h"
#include "CoinCenter/ZuVoCoinCenterLayer.h"
#include "coin_center/tasks/TaskTabTest.h"
#include "effects/ParticleSystem.h"
#include "events/EventDispatcher.h"
#include "scene/GLView.h"
#include "ui/Button.h"
#include "ui/ListView.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"

using namespace zuvo;
using namespace cointest;
using nlohmann::json;

namespace {

// Opens the whole ZuVoCoinCenterLayer on a prepared reply and finds its parts by name. From there
// a test taps, hands new data to TaskControl and tells the layer to update, or posts a reward
// event straight to the dispatcher. A reward sequence starts with its event, so a test that claims
// over the network waits for that event before it steps the clock. Checks between the steps catch
// a sequence halfway, and its mask, maskPanel for a task and weekRewardMask for a week's reward,
// tells whether it is still running.
json chest(unsigned level, unsigned num, unsigned status) { return {{"level", level}, {"num", num}, {"status", status}}; }

// Left out, the last argument gives the earlier weeks rewards of 10 and 100, which is enough to
// show their button.
json week(unsigned numDone, unsigned num, json chests = json::array(), json earlier = {10, 100}) {
    return {{"numDone", numDone}, {"num", num}, {"levelInfo", std::move(chests)}, {"nearestReward", std::move(earlier)}};
}

// The keys run t0, t1 and so on, with equal status, so sorting by status leaves them in this
// order.
json tasks(int n) {
    json list = json::array();
    for (int i = 0; i < n; ++i) list.push_back(taskJson("t" + std::to_string(i), 1));
    return list;
}

} // namespace

class TaskTabLayerTest : public TaskTabTest {
protected:
    // The main layer on the physics scene, its task tab filled from the server's reply.
    ZuVoCoinCenterLayer* open(const json& tab) {
        // The reply has to be in place before the layer exists, because the layer itself asks for
        // the tasks.
        server.json("/coin/task/daily/info.json", 200, tab);
        layer = ZuVoCoinCenterLayer::create();
        EXPECT_NE(layer, nullptr);
        if (!layer) return nullptr;
        world->addChild(layer);
        EXPECT_TRUE(await("requestEveryDayTaskTag"));
        step(0.2f);  // the garden's components
        // The other first requests have ended: their loading overlay no longer takes the taps.
        EXPECT_TRUE(waitUntil([&] { return !director()->getRunningScene()->getChildByName("NetworkLoadingLayer"); }));
        return layer;
    }
    engine::Node* panel() { return seek(layer, "task_panel"); }
    engine::Node* node(const std::string& name) { return seek(layer, name.c_str()); }
    engine::ui::ListView* list() { return layer->getTaskListView(); }
    TaskItem* row(const std::string& key) {
        // A row carries its task key as its node name. Null means that the task has no row.
        for (engine::ui::Widget* item : list()->getItems())
            if (item->getName() == key) return dynamic_cast<TaskItem*>(item);
        return nullptr;
    }
    std::string text(const char* name) {
        auto* label = dynamic_cast<engine::ui::Text*>(node(name));
        return label ? label->getString() : "(none)";
    }
    float barPercent() { return dynamic_cast<engine::ui::LoadingBar*>(node("weak_task_progress"))->getPercent(); }
    // The panel moves over time, so its state is read after 0.3 s. A failed assertion in this
    // helper leaves the helper but not the test that called it.
    void raisePanel() {
        layer->upListPanel();
        step(0.3f);
        ASSERT_TRUE(layer->getIsPanelUp());
    }
    // Counted by path, because the layer sends other requests as well and the server's total would
    // include them.
    std::size_t requestsOf(const std::string& path) {
        std::size_t n = 0;
        for (const auto& r : server.requests())
            if (r.path == path) ++n;
        return n;
    }
    void post(const char* name, engine::Ref* payload) {
        director()->getEventDispatcher()->dispatchCustomEvent(name, payload);
    }

    ZuVoCoinCenterLayer* layer = nullptr;
};

TEST_F(TaskTabLayerTest, TheWeekBarAndTheEarlierWeeksButtonFollowTheReply) {
    ASSERT_NE(open({{"daily", tasks(2)}}), nullptr);
    const engine::Vec2 slot0 = node("label_pos_0")->getPosition();
    const engine::Vec2 slot1 = node("label_pos_1")->getPosition();
    // If the two slots were the same point, the position checks below would pass wherever the
    // label was put.
    ASSERT_NE(slot0, slot1);
    // Without "progress": 0 of 20, the earlier weeks' rewards waiting.
    EXPECT_FLOAT_EQ(barPercent(), 0);
    EXPECT_TRUE(node("pre_weaks_reward_btn")->isVisible());
    EXPECT_EQ(node("total_tasks_label")->getPosition(), slot0);
    EXPECT_EQ(list()->getItemsCount(), 2u);
    // Tags start at 1, so the row at index 1 has tag 2.
    EXPECT_EQ(list()->getItem(1)->getTag(), 2);

    // The bar is numDone * 100 / num, held at 100, while the text keeps the true numbers: 25 of 20
    // fills the bar and reads "25/20". With a target of 0 the bar is full if anything is done and
    // empty otherwise. One non-zero earlier reward is enough for the button, so {0, 3} shows it,
    // while {0, 0} and an empty list hide it. The last case uses the default of 10 and 100.
    const struct {
        json progress;
        float percent;
        std::string count;
        bool earlierShown;
    } cases[] = {
        {week(25, 20, json::array(), {0, 0}), 100, "25/20", false},
        {week(5, 20, json::array(), {0, 3}), 25, "5/20", true},
        {week(3, 0, json::array(), json::array()), 100, "3/0", false},
        {week(0, 0), 0, "0/0", true},
    };
    for (const auto& c : cases) {
        TaskControl::getInstance()->receiveTaskTab({{"progress", c.progress}, {"daily", tasks(1)}});
        layer->updateTabStatus(TAB_TASK, true);
        EXPECT_FLOAT_EQ(barPercent(), c.percent) << c.progress.dump();
        const std::string label = text("total_tasks_label");
        // Just the end is compared, because the label has other text before the count.
        EXPECT_EQ(label.substr(label.size() - c.count.size()), c.count);
        EXPECT_EQ(node("pre_weaks_reward_btn")->isVisible(), c.earlierShown);
        // The count gives way to the earlier weeks' button: it stands in slot 0 beside it and in
        // slot 1 when the button is hidden.
        EXPECT_EQ(node("total_tasks_label")->getPosition(), c.earlierShown ? slot0 : slot1);
    }
    // Tapping the bar: the full bar's sound only when it shows exactly 100.
    tap(centreOf(node("weak_task_progress")));
    // The last case above left the bar at 0, hence the empty bar's sound.
    EXPECT_EQ(played("CLICK_EMPTY_BAR"), 1u);
    TaskControl::getInstance()->receiveTaskTab({{"progress", week(20, 20)}});
    layer->updateTaskPanel();
    tap(centreOf(node("weak_task_progress")));
    EXPECT_EQ(played("CLICK_FULL_BAR"), 1u);
    // Both taps are tracked, whichever sound they made.
    EXPECT_EQ(trackedWith("gold_taskbox_progressbar").size(), 2u);
}

TEST_F(TaskTabLayerTest, OnATallerPhoneTheListKeepsTheHeightTheDesignMeant) {
    // Set before the layer is created, so that its layout is worked out for this screen.
    director()->getOpenGLView()->setFrameSize(1080, 2340);
    ASSERT_NE(open({{"daily", tasks(2)}}), nullptr);
    // A width of 1080 mapped to 750 units turns the height of 2340 into 1625. Against the design's
    // 1334 that is a factor of about 1.218, so the list's 820 becomes about 999.
    const float factor = (2340.0f * 750 / 1080) / 1334;
    EXPECT_NEAR(list()->getContentSize().height, 820 * factor, 0.5f);
    EXPECT_FLOAT_EQ(list()->getContentSize().width, 750);
}

TEST_F(TaskTabLayerTest, ChestsShowTheirStateAndALockedOneNamesItsTasks) {
    // The chests are ready (2), locked (1), claimed (3) and locked again. Level 4 is there for the
    // case above level 3.
    json progress = week(8, 20, {chest(1, 5, 2), chest(2, 12, 1), chest(3, 20, 3), chest(4, 30, 1)});
    ASSERT_NE(open({{"progress", progress}, {"daily", tasks(3)}}), nullptr);
    // A chest has two nodes, the closed button and its "_open" twin. Ready and locked chests show
    // the first, and a claimed one shows the twin.
    engine::Node* ready = node("task_reward_1_btn");
    EXPECT_TRUE(ready->isVisible());
    EXPECT_EQ(ready->getTag(), 1);
    EXPECT_NE(dynamic_cast<engine::ParticleSystem*>(ready->getChildByName("gift_box_particle")), nullptr);
    EXPECT_FALSE(node("task_reward_1_btn_open")->isVisible());
    float largest = 0;  // it pulses
    // A single reading could fall anywhere in the pulse, so the largest of 30 frames is kept and
    // compared with the peak of 1.1.
    for (int i = 0; i < 30; ++i, frames(1)) largest = std::max(largest, ready->getScale());
    EXPECT_NEAR(largest, 1.1f, 0.02f);
    EXPECT_TRUE(node("task_reward_2_btn")->isVisible());
    EXPECT_FALSE(node("task_reward_2_btn_open")->isVisible());
    // The label names the chest's own target, 12, and not the 4 still missing after 8 done tasks.
    EXPECT_EQ(text("task_reward_2_label"), "12" + GameDataManager::getInstance()->getLocalString("TASK_NUM_TIPS"));
    EXPECT_FALSE(node("task_reward_3_btn")->isVisible());
    EXPECT_TRUE(node("task_reward_3_btn_open")->isVisible());
    EXPECT_EQ(node("task_reward_3_btn_open")->getTag(), 3);

    // A locked chest of level 2: its sound, the opened twin for a moment, the first task pulses.
    TaskItem* first = dynamic_cast<TaskItem*>(list()->getItem(0));
    const float scale = first->getRewardButton()->getScale();
    tap(centreOf(node("task_reward_2_btn")));
    EXPECT_EQ(played("CLICK_LOCKED_BOX_12"), 1u);
    EXPECT_EQ(trackedWith("gold_taskbox2_undone").size(), 1u);
    // The swap to the twin is checked one frame after the tap. The steps below add 0.65 s, by
    // which time it has been undone.
    frames(1);
    EXPECT_FALSE(node("task_reward_2_btn")->isVisible());
    EXPECT_TRUE(node("task_reward_2_btn_open")->isVisible());
    step(0.15f);
    EXPECT_GT(first->getRewardButton()->getScale(), scale);
    step(0.5f);
    EXPECT_TRUE(node("task_reward_2_btn")->isVisible());
    EXPECT_FALSE(node("task_reward_2_btn_open")->isVisible());

    // Locked above level 3: nothing. Claimed: its sound. Ready: the claim.
    const std::size_t heard = sounds.size();
    tap(centreOf(node("task_reward_4_btn")));
    // The total is compared rather than one name, so a sound of any kind would be noticed.
    EXPECT_EQ(sounds.size(), heard);
    tap(centreOf(node("task_reward_3_btn_open")));
    EXPECT_EQ(played("CLICK_OPENED_BOX"), 1u);
    // Analytics has its own numbers here: 1 for a claimed chest and 0 for a ready one, where the
    // chest records hold 3 and 2.
    EXPECT_EQ(trackedWith("gold_taskbox3_done"), (std::vector<std::string>{"status=1&"}));
    tap(centreOf(node("task_reward_1_btn")));
    EXPECT_EQ(trackedWith("gold_taskbox1_done"), (std::vector<std::string>{"status=0&"}));
    ASSERT_TRUE(waitUntil([&] { return requestsOf("/coin/task/daily/progress/receive.json") == 1; }));
}

TEST_F(TaskTabLayerTest, ALockedChestWithAnEmptyListPlaysNoRowAnimation) {
    ASSERT_NE(open({{"progress", week(0, 20, {chest(2, 12, 1)})}, {"daily", json::array()}}), nullptr);
    EXPECT_EQ(list()->getItemsCount(), 0u);
    // The tap would make the first task pulse, but there is no row. The sound and the return to
    // the closed chest must happen all the same.
    tap(centreOf(node("task_reward_2_btn")));
    EXPECT_EQ(played("CLICK_LOCKED_BOX_12"), 1u);
    step(0.6f);
    EXPECT_TRUE(node("task_reward_2_btn")->isVisible());
}

TEST_F(TaskTabLayerTest, ADragEndingAtTheTopBringsTheRaisedPanelDownAndALoweredListStays) {
    ASSERT_NE(open({{"daily", tasks(12)}}), nullptr);
    const engine::Vec2 at = centreOf(list());
    touchBegan(at);  // the panel is down: the list does not scroll
    for (int i = 1; i <= 6; ++i) touchMoved(at + engine::Vec2(0, 30.0f * i));
    touchEnded(at + engine::Vec2(0, 180));
    // The finger travelled 180 units upwards, which would have scrolled twelve rows if the list
    // had been free to move.
    EXPECT_FLOAT_EQ(list()->getScrolledPercentVertical(), 0);
    step(0.3f);

    // The first drag may have raised the panel by itself, so it is raised here just when it is
    // still down.
    if (!layer->getIsPanelUp()) raisePanel();
    // Taken again, because raising the panel moved the list and the old point may miss it.
    const engine::Vec2 up = centreOf(list());
    touchBegan(up);
    for (int i = 1; i <= 4; ++i) touchMoved(up + engine::Vec2(0, 40.0f * i));  // into the list
    EXPECT_TRUE(layer->getIsScrolling());
    // The finger goes from 160 above its start to 80 below it. It takes back more than it
    // scrolled, so the list is at its top when the touch ends, and that is what lowers the panel.
    for (int i = 3; i >= -2; --i) touchMoved(up + engine::Vec2(0, 40.0f * i));  // back past its top
    touchEnded(up + engine::Vec2(0, -80));
    step(0.3f);
    EXPECT_FALSE(layer->getIsPanelUp());
}

TEST_F(TaskTabLayerTest, ATaskRewardLowersThePanelFliesTheCoinsAndStarAndLiftsTheMask) {
    json daily = json::array({taskJson("a", 2), taskJson("b", 1)});
    ASSERT_NE(open({{"progress", week(4, 20)}, {"daily", daily}}), nullptr);
    setBalance(100);
    raisePanel();
    server.json("/coin/task/daily/receive.json", 200, {{"coin", 30}, {"multiple", 1}});
    tap(centreOf(row("a")->getRewardButton()));
    ASSERT_TRUE(await("getTaskRewardTag"));
    // The mask is already up when the event has been heard, before the clock is stepped.
    ASSERT_NE(layer->getChildByName("maskPanel"), nullptr);
    // Long enough for the panel to come down, but not for the coins to land.
    step(0.55f);
    EXPECT_FALSE(layer->getIsPanelUp());
    EXPECT_EQ(balance(), 100u);  // the coins are added when their flight ends
    step(3.0f);
    EXPECT_EQ(balance(), 130u);
    ASSERT_NE(row("a"), nullptr);
    // The row is still in the list but already shrinking, which comes after the coins have been
    // added.
    EXPECT_LT(row("a")->getScale(), 1.0f);
    step(0.6f);
    EXPECT_EQ(layer->getChildByName("maskPanel"), nullptr);
    // The tab asks for the tasks again after the star.
    ASSERT_TRUE(waitUntil([&] { return requestsOf("/coin/task/daily/info.json") == 2; }));
}

TEST_F(TaskTabLayerTest, ATaskRewardEndsAlsoWithoutItsRowOrWithoutTheGarden) {
    ASSERT_NE(open({{"daily", json::array({taskJson("a", 2)})}}), nullptr);
    setBalance(10);
    // The row is gone (the panel is down).
    post("getTaskRewardTag", TaskCoinsModel::create("gone", 5));
    // Dispatching calls the listeners before it returns, so the mask is there without a frame in
    // between.
    ASSERT_NE(layer->getChildByName("maskPanel"), nullptr);
    step(3.5f);
    // 10 + 5: a reward whose row is missing still pays in full.
    EXPECT_EQ(balance(), 15u);
    EXPECT_EQ(layer->getChildByName("maskPanel"), nullptr);

    // No garden: no flight, and the same end.
    seek(layer, "zuvo_coin_layer")->removeAllChildren();
    frames(1);
    // Makes sure of the starting point. With a garden still registered the flight would run and
    // the shorter times below would not hold.
    ASSERT_EQ(ZuvoCoinLayer::getCurCoinLayer(), nullptr);
    post("getTaskRewardTag", TaskCoinsModel::create("a", 7));
    step(0.6f);
    // 15 + 7, after 0.6 s instead of the 3.5 s given to the case with a flight.
    EXPECT_EQ(balance(), 22u);
    EXPECT_EQ(layer->getChildByName("maskPanel"), nullptr);
    post("getPreWeakRewardTag", WeakCoinsModel::create(0, 3));
    // 22 + 3, with no step after the post: without a flight the weekly reward is added during the
    // dispatch itself, and no mask stays behind.
    EXPECT_EQ(balance(), 25u);
    EXPECT_EQ(layer->getChildByName("weekRewardMask"), nullptr);
}

TEST_F(TaskTabLayerTest, ARewardEndsEvenWhenTheListOrThePanelChangesOnTheWay) {
    ASSERT_NE(open({{"daily", json::array({taskJson("a", 2), taskJson("b", 2)})}}), nullptr);
    seek(layer, "zuvo_coin_layer")->removeAllChildren();  // no flight: the row shrinks at once
    frames(1);
    setBalance(0);
    // The task list comes again while the row shrinks.
    post("getTaskRewardTag", TaskCoinsModel::create("a", 4));
    // Stops partway through the shrinking. If the end of the sequence hung on that row alone, a
    // rebuilt list could take it away and leave the mask over the tab.
    step(0.2f);
    layer->refreshTaskListView();
    step(0.5f);
    EXPECT_EQ(balance(), 4u);
    EXPECT_EQ(layer->getChildByName("maskPanel"), nullptr);

    // The panel is moved again while it comes down for the reward.
    raisePanel();
    post("getTaskRewardTag", TaskCoinsModel::create("b", 6));
    // Partway down, so that the next call interrupts the move the reward is waiting for.
    step(0.2f);
    layer->upListPanel();
    step(1.5f);
    // 4 + 6: the second reward is added once, in spite of the interrupted move.
    EXPECT_EQ(balance(), 10u);
    EXPECT_EQ(layer->getChildByName("maskPanel"), nullptr);
}

TEST_F(TaskTabLayerTest, TheEarlierWeeksRewardHidesItsButtonAndAChestRewardOpensTheChest) {
    // The earlier weeks have a single value, 7, so the second one is missing from the reply.
    json progress = week(6, 20, {chest(1, 5, 2)}, {7});
    ASSERT_NE(open({{"progress", progress}, {"daily", tasks(1)}}), nullptr);
    setBalance(0);
    // The earlier weeks' pop-up: a value the server did not send counts as 0.
    tap(centreOf(node("pre_weaks_reward_btn")));
    auto* popup = dynamic_cast<PreWeaksRewardLayer*>(seek(layer, "PreWeaksRewardLayer"));
    ASSERT_NE(popup, nullptr);
    const std::string second = dynamic_cast<engine::ui::Text*>(seek(popup, "message_content_2"))->getString();
    EXPECT_EQ(second, GameDataManager::getInstance()->getLocalString("ZUVO_CENTER_PRE_PRE_WEAK_REWARD") + "0" +
                          GameDataManager::getInstance()->getLocalString("ZUVO_COIN"));
    // Prepared before the tap that sends the claim. The chest's claim below uses the same path and
    // therefore sets a new reply first.
    server.json("/coin/task/daily/progress/receive.json", 200, {{"coin", 7}, {"multiple", 1}});
    tap(centreOf(seek(popup, "confirm_btn")));
    ASSERT_TRUE(await("getPreWeakRewardTag"));
    EXPECT_FALSE(node("pre_weaks_reward_btn")->isVisible());
    // With its button gone, the count moves over to slot 1.
    EXPECT_EQ(node("total_tasks_label")->getPosition(), node("label_pos_1")->getPosition());
    ASSERT_NE(layer->getChildByName("weekRewardMask"), nullptr);
    step(3.5f);
    EXPECT_EQ(layer->getChildByName("weekRewardMask"), nullptr);
    EXPECT_EQ(balance(), 7u);

    // The ready chest: claimed, its animation plays once and the opened chest stays.
    server.json("/coin/task/daily/progress/receive.json", 200, {{"coin", 40}, {"multiple", 1}});
    tap(centreOf(node("task_reward_1_btn")));
    // Both claims answer with the same event, and the level in its record tells them apart: 0
    // hides the earlier weeks' button, 1 opens this chest.
    ASSERT_TRUE(await("getPreWeakRewardTag"));
    engine::Node* ani = seek(panel(), "task_box_animation");
    ASSERT_NE(ani, nullptr);
    EXPECT_TRUE(ani->isVisible());
    step(1.0f);
    EXPECT_FALSE(ani->isVisible());
    // The closed button must stay hidden after the animation. For a locked chest the twin is shown
    // for a moment only, while here it remains.
    EXPECT_FALSE(node("task_reward_1_btn")->isVisible());
    EXPECT_TRUE(node("task_reward_1_btn_open")->isVisible());
    EXPECT_EQ(node("task_reward_1_btn_open")->getTag(), 1);
    step(3.0f);
    // 7 from the earlier weeks and 40 from the chest.
    EXPECT_EQ(balance(), 47u);
    EXPECT_EQ(layer->getChildByName("weekRewardMask"), nullptr);
}
