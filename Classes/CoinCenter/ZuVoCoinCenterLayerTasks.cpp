// The task tab of the coin centre's main layer.
#include "CoinCenter/ZuVoCoinCenterLayer.h"

namespace zuvo {

void ZuVoCoinCenterLayer::showTaskPanel() {}
void ZuVoCoinCenterLayer::updateTaskPanel() {}
void ZuVoCoinCenterLayer::refreshTaskListView() {}
void ZuVoCoinCenterLayer::onClickPreRewardBtn(engine::Ref*) {}
void ZuVoCoinCenterLayer::onClickGetRewardBtn(engine::Ref*) {}
void ZuVoCoinCenterLayer::onClickTaskProgress(engine::Ref*) {}
void ZuVoCoinCenterLayer::onTaskListScroll(engine::Ref*, engine::ui::ScrollView::EventType) {}
void ZuVoCoinCenterLayer::showGetTaskRewardSuccess(TaskCoinsModel*) {}
void ZuVoCoinCenterLayer::showRewardCoinLayer(TaskCoinsModel*) {}
void ZuVoCoinCenterLayer::showGetWeakRewardSuccess(WeakCoinsModel*) {}
void ZuVoCoinCenterLayer::showVipBuyLayer() {}

} // namespace zuvo
