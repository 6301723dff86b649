/*
 * Claims one task reward and tells when the claim has gone through. The tap fills in a TaskClaim,
 * and the later check compares the balance and the task list with that record, so the same claim
 * has to be handed to both functions.
 */
#include "CoinRunTasks.h"

#include "ChildTouches.h"
#include "CoinCenter/TaskItem.h"
#include "CoinCenter/TaskRecords.h"
#include "CoinCenter/ZuVoCoinCenterLayer.h"
#include "CoinCenter/ZuvoCoinData.h"
#include "Trace.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/ListView.h"

namespace desktop {

namespace {

unsigned balance() { return zuvo::ZuvoCoinData::hasInstance() ? zuvo::ZuvoCoinData::getInstance()->getCoinModel().coin : 0; }

// Rows are found by node name, which has to equal the task key; null when no row has it.
zuvo::TaskItem* rowOf(zuvo::ZuVoCoinCenterLayer* layer, const std::string& key) {
    if (!layer || !layer->getTaskListView()) return nullptr;
    for (engine::ui::Widget* item : layer->getTaskListView()->getItems())
        if (item->getName() == key) return dynamic_cast<zuvo::TaskItem*>(item);
    return nullptr;
}

} // namespace

bool tapReadyTaskReward(zuvo::ZuVoCoinCenterLayer* layer, TaskClaim* claim) {
    if (!layer || !layer->getTaskListView() || layer->getCurTabType() != zuvo::TAB_TASK) return false;
    for (engine::ui::Widget* item : layer->getTaskListView()->getItems()) {
        auto* row = dynamic_cast<zuvo::TaskItem*>(item);
        if (!row || row->getTask().status != zuvo::kTaskRewardReady || !row->getRewardButton()) continue;
        engine::ui::Button* button = row->getRewardButton();
        const engine::Vec2 at = centreOf(button);
        // Recorded before the tap, since the tap may change both the row and the balance.
        claim->taskKey = row->getTask().taskKey;
        claim->coins = row->getTask().score;
        claim->balanceBefore = balance();
        tapAt(at);
        Trace::line("child", "taps the reward of task %s (%u coins)", claim->taskKey.c_str(), claim->coins);
        return true;
    }
    return false;
}

bool taskRewardSettled(zuvo::ZuVoCoinCenterLayer* layer, const TaskClaim& claim) {
    if (!layer || layer->getChildByName("maskPanel")) return false;
    // With 100 coins before and a reward of 20, a balance of 119 is still too early and 120 is
    // enough.
    if (balance() < claim.balanceBefore + claim.coins) return false;
    // Looked up again by key rather than kept from the tap, because reloading the list can replace
    // its rows.
    zuvo::TaskItem* row = rowOf(layer, claim.taskKey);
    return row && row->getTask().status == zuvo::kTaskRewardTaken;
}

} // namespace desktop
