// The exchange tab of the coin centre's main layer.
#include "CoinCenter/ZuVoCoinCenterLayer.h"

namespace zuvo {

void ZuVoCoinCenterLayer::update(float) {}
void ZuVoCoinCenterLayer::showExchangePanel() {}
void ZuVoCoinCenterLayer::fillExchangeList() {}
void ZuVoCoinCenterLayer::refreshExchangeListView(int, int) {}
void ZuVoCoinCenterLayer::focusMedalItemPosByMedalId(unsigned) {}
void ZuVoCoinCenterLayer::jumpToItemByMedalType(int) {}
void ZuVoCoinCenterLayer::updateMedalCheckBox(int) {}
void ZuVoCoinCenterLayer::clickCheckBox(engine::Ref*, engine::ui::CheckBox::EventType) {}
void ZuVoCoinCenterLayer::clickTypeNameLabel(engine::Ref*) {}
void ZuVoCoinCenterLayer::onExchangeListScroll(engine::Ref*, engine::ui::ScrollView::EventType) {}
void ZuVoCoinCenterLayer::updateMedalGiftLevel() {}
void ZuVoCoinCenterLayer::onClickGiftBoxBtn(engine::Ref*) {}
void ZuVoCoinCenterLayer::onClickMedalProgress(engine::Ref*) {}
void ZuVoCoinCenterLayer::showBuyLayer() {}
void ZuVoCoinCenterLayer::showMedalLayer() {}
void ZuVoCoinCenterLayer::preDownLoadMedalGainImage(const IPMedalDetailInfo&) {}
void ZuVoCoinCenterLayer::onExchangeMedalSuccess(unsigned) {}

} // namespace zuvo
