// The task tab of the coin centre's main layer: the week's bar with its chests, the list of
// daily tasks, and the two reward sequences (coins into the shell, a star into the bar).
#include "CoinCenter/ZuVoCoinCenterLayer.h"

#include <memory>
#include <string>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "App/GameUtils.h"
#include "App/Interface.h"
#include "App/ZuvoCoinSound.h"
#include "CoinCenter/CoinViewHelpers.h"
#include "CoinCenter/PreWeaksRewardLayer.h"
#include "CoinCenter/TaskControl.h"
#include "CoinCenter/TaskItem.h"
#include "CoinCenter/TaskRecords.h"
#include "CoinCenter/VipBuyLayer.h"
#include "CoinCenter/ZuvoCoinControl.h"
#include "CoinCenter/ZuvoCoinLayer.h"
#include "Main/GameManager.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "effects/ParticleSystem.h"
#include "files/FileUtils.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "ui/ImageView.h"
#include "ui/ListView.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"
#include "ui/layout/LayoutLoader.h"
#include "ui/timeline/Timeline.h"

namespace zuvo {

namespace {

using namespace coinview;

constexpr const char* kChestParticle = "animation/particle/particle_lingjiang.plist";
constexpr const char* kChestParticleName = "gift_box_particle";
// The mask is found again by this name: showGetTaskRewardSuccess adds it and finishTaskReward
// removes it, on both of that method's ways out. A new way out has to remove it too, or the screen
// stays blocked.
constexpr const char* kTaskMask = "maskPanel";
// Used twice in lowerPanelThen, for the panel's move and for the layer's own wait. The two must
// stay equal so that the reward starts as the panel arrives.
constexpr float kRewardPanelSeconds = 0.5f;
constexpr int kTaskMaskZ = 1000;  // over the panels and their pop-ups

bool isPad() { return GameManager::getInstance()->isPad; }

void showIf(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// Level 2 gives "task_reward_2_btn" for the closed chest and, with the suffix "_open",
// "task_reward_2_btn_open" for its opened twin. The names must match the nodes in the panel's
// layout.
std::string chestName(unsigned level, const char* suffix = "") {
    return "task_reward_" + std::to_string(level) + "_btn" + suffix;
}

// The result is in the node's own space, so a node of 100 by 60 gives (50, 30) wherever it stands.
// Callers either place a child there or convert it to world space first.
engine::Vec2 centreOf(engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return engine::Vec2(s.width / 2, s.height / 2);
}

// The effect of a locked chest of levels 1 to 3 names the tasks it needs.
const char* lockedChestEffect(unsigned level) {
    switch (level) {
    case 1: return "CLICK_LOCKED_BOX_5";
    case 2: return "CLICK_LOCKED_BOX_12";
    case 3: return "CLICK_LOCKED_BOX_20";
    default: return nullptr;
    }
}

// One chest shown for a moment in the other's place.
void blink(engine::Node* hidden, engine::Node* shown) {
    // Both nodes drop their running actions first, so a second tap within the half second starts
    // afresh instead of leaving an older Show or Hide to fire in the middle. Afterwards the first
    // node is visible again and the second hidden, which must be the chest's resting look.
    for (engine::Node* chest : {hidden, shown})
        if (chest) chest->stopAllActions();
    if (hidden)
        hidden->runAction(engine::Sequence::create(engine::Hide::create(), engine::DelayTime::create(0.5f),
                                                   engine::Show::create()));
    if (shown)
        shown->runAction(engine::Sequence::create(engine::Show::create(), engine::DelayTime::create(0.5f),
                                                  engine::Hide::create()));
}

} // namespace

// Wires up the panel's controls and the list; the contents come later from updateTaskPanel and
// refreshTaskListView. Each control is looked up by name and skipped when the layout lacks it.
void ZuVoCoinCenterLayer::showTaskPanel() {
    if (!_taskPanel) return;
    if (auto* pre = dynamic_cast<engine::ui::Widget*>(seek(_taskPanel, "pre_weaks_reward_btn"))) {
        pre->setTouchEnabled(true);
        pre->addClickEventListener([this](engine::Ref* sender) { onClickPreRewardBtn(sender); });
    }
    if (auto* bar = dynamic_cast<engine::ui::Widget*>(seek(_taskPanel, "weak_task_progress"))) {
        bar->setTouchEnabled(true);
        bar->addClickEventListener([this](engine::Ref* sender) { onClickTaskProgress(sender); });
    }
    if (!_taskListView) return;
    // Touches on the list also reach what lies beneath it, so a swipe that starts on a task can
    // still move the panel.
    _taskListView->setSwallowTouches(false);
    _taskListView->setScrollBarEnabled(false);
    if (!isPad()) {
        // The list keeps the height the design meant on a frame of another shape.
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        const engine::Size frame = view ? view->getFrameSize() : engine::Size();
        const engine::Size design = view ? view->getDesignResolutionSize() : engine::Size();
        // Without a view both sizes are zero, and the check then skips the scaling and its two
        // divisions.
        if (frame.width > 0 && design.height > 0) {
            engine::Size size = _taskListView->getContentSize();
            // The frame's height is turned into design units at the design's width, then divided
            // by the design's height. A 1080 by 2160 frame on a 720 by 1280 design gives 1440 /
            // 1280 = 1.125, so a list 800 high becomes 900. The factor applies to the current
            // height, so a further call would scale the list again.
            size.height *= (frame.height * design.width / frame.width) / design.height;
            _taskListView->setContentSize(size);
        }
    }
    _taskListView->addEventListener(
        [this](engine::Ref* sender, engine::ui::ScrollView::EventType type) { onTaskListScroll(sender, type); });
}

void ZuVoCoinCenterLayer::onTaskListScroll(engine::Ref*, engine::ui::ScrollView::EventType type) {
    using Type = engine::ui::ScrollView::EventType;
    if (!_taskListView) return;
    if (!isPad() && !isPanelUp) {
        // With the panel down the list stays at its top; swipes move the panel instead.
        _taskListView->stopOverallScroll();
        _taskListView->jumpToTop();
        return;
    }
    if (type == Type::SCROLLING_BEGAN) {
        // The flag stays set after the finger lifts and is cleared when the list's own run-out
        // ends.
        isScrolling = true;
    } else if (type == Type::SCROLLING_ENDED) {
        // A list pulled past its top can report less than 0, hence the comparison with <=. Ending
        // a scroll there while the panel is up is taken as the wish to bring the panel down.
        if (_taskListView->getScrolledPercentVertical() <= 0 && isPanelUp) downListPanel();
    } else if (type == Type::AUTOSCROLL_ENDED) {
        isScrolling = false;
    }
}

// Repaints the week's part of the tab from the data TaskControl holds and asks the server for
// nothing. It works on its own copy of the tab and may be run again after any change of that data;
// the list of tasks is rebuilt separately by refreshTaskListView.
void ZuVoCoinCenterLayer::updateTaskPanel() {
    if (!_taskPanel) return;
    const TaskTabInfoModel tab = TaskControl::getInstance()->taskTabInfo;
    const WeakTaskProgressModel& week = tab.progress;

    engine::Node* total = seek(_taskPanel, "total_tasks_label");
    if (auto* label = dynamic_cast<engine::ui::Text*>(total))
        label->setString(local("THIS_WEAK_PROGRESS_TIPS") + std::to_string(week.numDone) + "/" +
                         std::to_string(week.num));
    showIf(total, true);

    // Summed in a wider type so that large unsigned amounts don't wrap round to 0 and hide the
    // button. Rewards of 0 and 30 give 30: the button shows and the label moves to label_pos_0 to
    // make room. An empty list gives 0.
    unsigned long long earlier = 0;
    for (unsigned coins : week.nearestReward) earlier += coins;
    showIf(seek(_taskPanel, "pre_weaks_reward_btn"), earlier > 0);
    placeTotalLabel(earlier > 0 ? "label_pos_0" : "label_pos_1");

    if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(seek(_taskPanel, "weak_task_progress")))
        bar->setPercent(TaskItem::percentOf(week.numDone, week.num));

    // A chest whose level is not in the list keeps the look it had.
    for (const WeakTaskRewardModel& chest : week.levelInfo) updateChest(chest);
}

void ZuVoCoinCenterLayer::placeTotalLabel(const char* slot) {
    engine::Node* total = seek(_taskPanel, "total_tasks_label");
    engine::Node* place = seek(_taskPanel, slot);
    if (total && place) total->setPosition(place->getPosition());
}

// Sets one chest from its status: 1 is locked, 2 can be claimed, 3 has been opened. Each chest is
// a pair of nodes, closed and opened, of which one is visible at rest. The visible one is tagged
// with the level, which is how onClickGetRewardBtn learns what was tapped.
void ZuVoCoinCenterLayer::updateChest(const WeakTaskRewardModel& chest) {
    const unsigned n = chest.level;
    auto* closed = dynamic_cast<engine::ui::Widget*>(seek(_taskPanel, chestName(n)));
    auto* opened = dynamic_cast<engine::ui::Widget*>(seek(_taskPanel, chestName(n, "_open")));
    if (auto* label = dynamic_cast<engine::ui::Text*>(seek(_taskPanel, "task_reward_" + std::to_string(n) + "_label")))
        label->setString(std::to_string(chest.num) + local("TASK_NUM_TIPS"));
    for (engine::ui::Widget* button : {closed, opened}) {
        if (!button) continue;
        // Ends the pulse of an earlier update, which would otherwise pile up, and cuts short a
        // running blink. The switch below then sets the visibility afresh for the three known
        // statuses.
        button->stopAllActions();
        button->setTouchEnabled(true);
        button->addClickEventListener([this](engine::Ref* sender) { onClickGetRewardBtn(sender); });
    }
    // The sparkle of an earlier update goes first, so repeated updates leave at most one, and a
    // chest no longer claimable has none.
    if (closed && closed->getChildByName(kChestParticleName)) closed->removeChildByName(kChestParticleName);
    const int tag = static_cast<int>(n);
    switch (chest.status) {
    case 3:
        showIf(closed, false);
        if (opened) {
            opened->setVisible(true);
            opened->setTag(tag);
        }
        break;
    case 2:
        if (closed) {
            if (engine::ParticleSystem* sparkle = engine::ParticleSystem::create(kChestParticle)) {
                sparkle->setName(kChestParticleName);
                // As a child of the chest the sparkle is placed in the chest's own space; it
                // pulses with the chest and disappears when the chest is hidden.
                sparkle->setPosition(centreOf(closed));
                closed->addChild(sparkle);
            }
            closed->setVisible(true);
            closed->setTag(tag);
            // One beat lasts 0.4 seconds and ends at scale 1. It repeats until stopAllActions is
            // called, here on the next update or in openChest.
            closed->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 1.0f))));
        }
        showIf(opened, false);
        break;
    case 1:
        if (closed) {
            closed->setVisible(true);
            closed->setTag(tag);
        }
        showIf(opened, false);
        break;
    default:
        break;
    }
}

void ZuVoCoinCenterLayer::onClickTaskProgress(engine::Ref* sender) {
    Interface::getInstance()->track("gold_taskbox_progressbar");
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(sender);
    // Full means exactly 100, so a bar at 99.9 still gets the other effect, as does a sender that
    // is not a loading bar.
    ZuvoCoinSound::playEffect(bar && bar->getPercent() == 100.0f ? "CLICK_FULL_BAR" : "CLICK_EMPTY_BAR");
}

// Rebuilds the list from nothing, so any pointer to an old row is stale afterwards. That is why
// the reward sequence looks its row up by key when it needs it.
void ZuVoCoinCenterLayer::refreshTaskListView() {
    if (!_taskListView) return;
    const long long start = CommonFunction::getTickCount();
    Interface::getInstance()->logToFile(">>>>ZuVoCoinCenter refreshTaskListView");
    _taskListView->removeAllItems();
    const std::vector<TaskModel> daily = TaskControl::getInstance()->taskTabInfo.daily;
    for (std::size_t i = 0; i < daily.size(); ++i) {
        TaskItem* item = TaskItem::create(daily[i]);
        if (!item) continue;
        // The task's key as the name lets finishTaskReward find the row again. The tag is the
        // position in the data counted from 1; if the second item can't be created, the rows carry
        // 1, 3, 4 and so on.
        item->setName(daily[i].taskKey);
        item->setTag(static_cast<int>(i + 1));
        _taskListView->pushBackCustomItem(item);
    }
    Interface::getInstance()->logToFile("<<<<ZuVoCoinCenter refreshTaskListView " +
                                        std::to_string(CommonFunction::getTickCount() - start) + " ms");
}

// Serves both nodes of every chest. The status is read from TaskControl at the moment of the tap,
// not remembered from the last repaint, and decides between a replay, a claim and a hint.
void ZuVoCoinCenterLayer::onClickGetRewardBtn(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // A negative tag names no level; cast to unsigned, -1 would become a huge number.
    if (!button || button->getTag() < 0) return;
    const unsigned n = static_cast<unsigned>(button->getTag());
    WeakTaskRewardModel* chest = TaskControl::getInstance()->getTaskRewrdModelByLevel(n);
    if (!chest) return;
    engine::Node* closed = seek(_taskPanel, chestName(n));
    engine::Node* opened = seek(_taskPanel, chestName(n, "_open"));
    const std::string done = "gold_taskbox" + std::to_string(n) + "_done";
    switch (chest->status) {
    case 3:
        Interface::getInstance()->track(done, {"status=1"});
        ZuvoCoinSound::playEffect("CLICK_OPENED_BOX");
        // The arguments are the other way round than for a locked chest: here the opened node is
        // the resting look and comes back after the half second.
        blink(opened, closed);
        break;
    case 2:
        Interface::getInstance()->track(done, {"status=0"});
        ZuvoCoinSound::playEffect("BTN_CLICK");
        // This sends the request and changes nothing on screen. The chest opens in
        // showGetWeakRewardSuccess, once there is a reward to show.
        TaskControl::getInstance()->requestGetWeakReward(n);
        break;
    case 1: {
        const char* effect = lockedChestEffect(n);
        if (!effect) break;  // chests above level 3 say nothing
        Interface::getInstance()->track("gold_taskbox" + std::to_string(n) + "_undone");
        ZuvoCoinSound::playEffect(effect);
        blink(closed, opened);
        // The first task shows the child where the chest's tasks are done.
        if (_taskListView && _taskListView->getItemsCount() > 0)
            if (auto* first = dynamic_cast<TaskItem*>(_taskListView->getItem(0))) first->playBtnAni();
        break;
    }
    default:
        break;
    }
}

void ZuVoCoinCenterLayer::onClickPreRewardBtn(engine::Ref*) {
    Interface::getInstance()->track("gold_taskphbox_replace_click");
    ZuvoCoinSound::playEffect("BTN_CLICK");
    // A reward the server did not list counts as 0 coins.
    const std::vector<unsigned>& earlier = TaskControl::getInstance()->taskTabInfo.progress.nearestReward;
    // A list holding just 30 gives 30 and 0, an empty one 0 and 0; the size checks keep the reads
    // inside the vector.
    const unsigned first = earlier.size() > 0 ? earlier[0] : 0;
    const unsigned second = earlier.size() > 1 ? earlier[1] : 0;
    if (PreWeaksRewardLayer* layer = PreWeaksRewardLayer::create(first, second)) addChild(layer);
}

void ZuVoCoinCenterLayer::showVipBuyLayer() {
    if (VipBuyLayer* layer = VipBuyLayer::create()) addChild(layer);
}

// Brings the raised panel down before a reward plays; `then` runs once it is down. The step
// after the move is the layer's own action: a later move of the panel stops the panel's
// actions, and the reward must still play.
void ZuVoCoinCenterLayer::lowerPanelThen(const std::function<void()>& then) {
    // With nothing to lower, `then` runs at once, before this call returns. Callers must therefore
    // have everything it relies on, such as their mask, in place beforehand.
    if (!isPanelUp || !_listPanel) {
        then();
        return;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // An older move still running would pull the panel elsewhere while this one brings it to the
    // middle of the window.
    _listPanel->stopAllActions();
    _listPanel->runAction(
        engine::MoveTo::create(kRewardPanelSeconds, engine::Vec2(0.5f * win.width, 0.5f * win.height)));
    runAction(engine::Sequence::create(engine::DelayTime::create(kRewardPanelSeconds), engine::CallFunc::create([this, then] {
        isPanelUp = false;
        then();
    })));
}

// Starts the task reward: mask, panel down, coins, then the row and the star in finishTaskReward.
// The mask covers the whole window and swallows touches, so no task or chest can be tapped while
// the sequence runs.
void ZuVoCoinCenterLayer::showGetTaskRewardSuccess(TaskCoinsModel* model) {
    if (!model) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    auto* mask = engine::ui::Layout::create();
    mask->setName(kTaskMask);
    mask->setContentSize(win);
    mask->setTouchEnabled(true);
    mask->setSwallowTouches(true);
    addChild(mask, kTaskMaskZ);
    // The reward record is the event's; the sequence keeps it until it has played.
    model->retain();
    // The deleter gives back the one reference taken above when the last copy of the callback
    // goes. That holds however often std::function copies it, and also when the layer's action is
    // dropped before it has run.
    std::shared_ptr<TaskCoinsModel> kept(model, [](TaskCoinsModel* m) { m->release(); });
    lowerPanelThen([this, kept] { showRewardCoinLayer(kept.get()); });
}

void ZuVoCoinCenterLayer::showRewardCoinLayer(TaskCoinsModel* model) {
    if (!model) return;
    // Key and coins are copied because the landing callback may run after the model has been
    // released.
    const std::string key = model->taskKey;
    const unsigned coins = model->coins;
    // The coins may land after the layer is gone. The callback asks the watch for the layer
    // instead of holding `this`; the coins are credited either way, and the row and star follow if
    // the layer still exists.
    auto watch = _taskLife.watch();
    auto landed = [watch, key, coins](bool) {
        ZuvoCoinControl::gainCoin(static_cast<int>(coins));
        if (ZuVoCoinCenterLayer* layer = watch.get()) layer->finishTaskReward(key);
    };
    if (ZuvoCoinLayer* garden = ZuvoCoinLayer::getCurCoinLayer())
        garden->showCoinFly(coins, landed);
    else
        landed(false);
}

// After the coins: the row shrinks away, a star flies into the week's bar and the mask goes.
void ZuVoCoinCenterLayer::finishTaskReward(const std::string& key) {
    // The name and the type must both match. A widget with the right name that is not a TaskItem
    // leaves `row` null and the search goes on; among duplicates the first one wins.
    TaskItem* row = nullptr;
    if (_taskListView)
        for (engine::ui::Widget* item : _taskListView->getItems())
            if (item->getName() == key && (row = dynamic_cast<TaskItem*>(item))) break;
    if (!row) {
        // No row to fly from: the tab still follows the reward.
        removeChildByName(kTaskMask);
        TaskControl::getInstance()->requestTaskInfo();
        return;
    }
    // Taken before the row shrinks to nothing. The star and the mask wait on the layer, not on
    // the row, which a task list arriving meanwhile may take away.
    const engine::Vec2 from = convertToNodeSpace(row->convertToWorldSpace(centreOf(row)));
    row->runAction(engine::ScaleTo::create(0.5f, 0.0f));
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this, from] {
        // The end point is worked out when the star starts, not when the wait begins, so progress
        // that arrives in that half second counts.
        flyStarAni(from, weekBarPoint(), TAB_TASK);
        removeChildByName(kTaskMask);
    })));
}

// Where the week's bar will end: its done share across the bar, in the layer's space.
engine::Vec2 ZuVoCoinCenterLayer::weekBarPoint() {
    engine::Node* bar = seek(_taskPanel, "weak_task_progress");
    // Without a bar the star is sent to the layer's origin.
    if (!bar) return engine::Vec2();
    const WeakTaskProgressModel& week = TaskControl::getInstance()->taskTabInfo.progress;
    const engine::Size size = bar->getContentSize();
    // With a done share of 0.25, a bar 400 wide and 30 high gives (100, 15) in the bar's space,
    // which the next line carries through world space into the layer's.
    const engine::Vec2 at(TaskItem::fraction(week.numDone, week.num) * size.width, size.height / 2);
    return convertToNodeSpace(bar->convertToWorldSpace(at));
}

// Shows a claimed weekly reward; level 0 stands for the earlier weeks' reward, other levels for a
// chest. The coins wait until the panel is down, while the button or chest changes straight away.
// Level and coins are copied, so the model need not outlive the call.
void ZuVoCoinCenterLayer::showGetWeakRewardSuccess(WeakCoinsModel* model) {
    if (!model) return;
    const unsigned level = model->level;
    const unsigned coins = model->coins;
    engine::ui::ImageView* mask = GameUtils::CreateMask(this, false);
    if (mask) mask->setName("weekRewardMask");
    auto watch = _taskLife.watch();
    auto landed = [watch, coins](bool) {
        if (ZuVoCoinCenterLayer* layer = watch.get()) layer->removeChildByName("weekRewardMask");
        ZuvoCoinControl::gainCoin(static_cast<int>(coins));
    };
    // Captures no `this`: the coin flight needs just the amount and the landing callback, which
    // finds the layer through its watch.
    lowerPanelThen([landed, coins] {
        if (ZuvoCoinLayer* garden = ZuvoCoinLayer::getCurCoinLayer())
            garden->showCoinFly(coins, landed);
        else
            landed(false);
    });

    if (level == 0) {
        // The same state updateTaskPanel sets when the earlier rewards add up to 0, shown here
        // without waiting for new data.
        showIf(seek(_taskPanel, "pre_weaks_reward_btn"), false);
        placeTotalLabel("label_pos_1");
        return;
    }
    openChest(level);
}

// The chest opens once; its opened twin then stays in its place.
void ZuVoCoinCenterLayer::openChest(unsigned level) {
    engine::Node* closed = seek(_taskPanel, chestName(level));
    auto* opened = dynamic_cast<engine::ui::Widget*>(seek(_taskPanel, chestName(level, "_open")));
    if (!closed || !_taskPanel) return;
    // Leaves the pair as updateChest does for status 3, tag and click handler included, so the
    // next tap replays the opened chest. It runs either at once or at the animation's last frame,
    // and uses the two chest nodes directly, so they must stay in the panel until then.
    auto showOpened = [this, closed, opened, level] {
        closed->stopAllActions();
        closed->setVisible(false);
        if (!opened) return;
        opened->setVisible(true);
        opened->setTag(static_cast<int>(level));
        opened->setTouchEnabled(true);
        opened->addClickEventListener([this](engine::Ref* sender) { onClickGetRewardBtn(sender); });
    };
    const std::string n = std::to_string(level);
    // Level 2 gives "animation/task_box/bx_2/baoxiang_2.csb". A level without such a file skips
    // the animation and goes straight to the opened chest.
    const std::string file = "animation/task_box/bx_" + n + "/baoxiang_" + n + ".csb";
    engine::Node* ani =
        engine::FileUtils::getInstance()->isFileExist(file) ? engine::LayoutLoader::createNode(file) : nullptr;
    engine::Timeline* timeline = ani ? engine::LayoutLoader::createTimeline(file) : nullptr;
    if (!ani || !timeline) {
        showOpened();
        return;
    }
    ani->setName("task_box_animation");
    ani->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::Node* parent = closed->getParent();
    // The chest's position counts in its parent's space, and the animation is added to the panel.
    // Going through world space puts it over the chest however deep the chest is nested.
    const engine::Vec2 world = parent ? parent->convertToWorldSpace(closed->getPosition()) : closed->getPosition();
    ani->setPosition(_taskPanel->convertToNodeSpace(world));
    if (!isPad()) ani->setScale(0.5f);
    _taskPanel->addChild(ani);
    ani->runAction(timeline);
    // The callback is set before playing starts, so the last frame can't pass without swapping the
    // chests.
    timeline->setLastFrameCallFunc([ani, showOpened] {
        ani->setVisible(false);
        showOpened();
    });
    timeline->gotoFrameAndPlay(0, false);
}

} // namespace zuvo
