// The exchange tab of the coin centre's main layer: medals in rows of two by category, the
// gift-level bar with its chests, the pop-ups a tapped medal opens and the exchange's star.
#include "CoinCenter/ZuVoCoinCenterLayer.h"

#include <algorithm>
#include <string>

#include "App/CommonFunction.h"
#include "App/GameUtils.h"
#include "App/Interface.h"
#include "App/MedalRecords.h"
#include "App/TimeUtil.h"
#include "App/ZuvoCoinSound.h"
#include "CoinCenter/ExchangeItem.h"
#include "CoinCenter/CoinViewHelpers.h"
#include "CoinCenter/ExchangeMedalControl.h"
#include "CoinCenter/MedalBuyLayer.h"
#include "CoinCenter/MedalShowLayer.h"
#include "CoinCenter/ZuVoCoinCenterControl.h"
#include "Main/GameManager.h"
#include "actions/ActionInterval.h"
#include "files/FileUtils.h"
#include "Network/ImageDownLoad.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "ui/ImageView.h"
#include "ui/ListView.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"

namespace zuvo {

namespace {

// Categories are numbered 1 to 4. The check box and label names, the scroll mapping in
// onExchangeListScroll and the event names in clickCheckBox are all written for these four, so a
// fifth needs changes in each of them.
constexpr int kCategories = 4;
// Label tags start above the box tags: the label of category 3 carries 1003, its check box plain
// 3. clickTypeNameLabel subtracts the base again.
constexpr int kLabelTagBase = 1000;
// Day mark of the last chest: set by the first tap on it in onClickGiftBoxBtn, read by
// updateMedalGiftLevel to decide whether it still shakes.
constexpr const char* kRewardBoxKey = "first_click_reward_box";
// Rows aim their top edge at the list's top edge.
const engine::Vec2 kTopMiddle(0.5f, 1.0f);

bool isPad() { return GameManager::getInstance()->isPad; }

using coinview::seek;
using coinview::setText;

// Null when the node is absent or is no check box; callers test the result before use.
engine::ui::CheckBox* checkBox(engine::Node* panel, int k) {
    return dynamic_cast<engine::ui::CheckBox*>(seek(panel, "medal_type_checkbox_" + std::to_string(k)));
}

engine::ui::Widget* widget(engine::Node* node) { return dynamic_cast<engine::ui::Widget*>(node); }

// Counts the rows the list should end up with. The rows are looked up by index from 0, so the
// map's keys have to run without gaps.
std::size_t rowCount() { return ExchangeMedalControl::getInstance()->medalRowMap.size(); }

// Rows of the categories before k; a category of an odd count has its last medal in a row of its own.
std::size_t firstRowOfCategory(int k) {
    // With 3 medals in category 1 and 4 in category 2, category 3 starts at row (3+1)/2 + (4+1)/2
    // = 2 + 2 = 4. Category 1 starts at row 0, and an empty category adds no row.
    std::size_t rows = 0;
    for (int c = 1; c < k; ++c) rows += (ExchangeMedalControl::getInstance()->getMedalItemVecByCategoryId(c).size() + 1) / 2;
    return rows;
}

// The centre in the node's own space, before its scale and position; convertToWorldSpace applies
// those afterwards.
engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return engine::Vec2(size.width / 2, size.height / 2);
}

// A chest button at rest: no shaking, no pulsing left from an earlier fill.
void resetChest(engine::ui::Widget* chest) {
    // Actions stop first: one still running would go on turning or scaling the chest after the
    // reset.
    chest->stopAllActions();
    chest->setRotation(0);
    chest->setScale(1.0f);
}

// The tag is how onClickGiftBoxBtn learns which level was tapped, so whichever of the two buttons
// is shown has to carry it.
void showChest(engine::ui::Widget* chest, unsigned levelId) {
    chest->setVisible(true);
    chest->setTag(static_cast<int>(levelId));
    chest->setTouchEnabled(true);
}

} // namespace

// Wires the panel's widgets to their handlers and sizes the list; the rows come later from
// fillExchangeList. Meant to run once per panel, since the height change below would be applied
// again on a second call.
void ZuVoCoinCenterLayer::showExchangePanel() {
    if (!_exchangePanel) return;
    for (int k = 1; k <= kCategories; ++k) {
        if (engine::ui::CheckBox* box = checkBox(_exchangePanel, k)) {
            // clickCheckBox and updateMedalCheckBox know a box by this tag, not by its name.
            box->setTag(k);
            box->addEventListener([this](engine::Ref* s, engine::ui::CheckBox::EventType t) { clickCheckBox(s, t); });
        }
        if (engine::ui::Widget* label = widget(seek(_exchangePanel, "medal_type_label_" + std::to_string(k)))) {
            label->setTag(kLabelTagBase + k);
            label->setTouchEnabled(true);
            label->addClickEventListener([this](engine::Ref* s) { clickTypeNameLabel(s); });
        }
    }
    if (engine::ui::Widget* bar = widget(seek(_exchangePanel, "medal_progress_bg"))) {
        bar->setTouchEnabled(true);
        bar->addClickEventListener([this](engine::Ref* s) { onClickMedalProgress(s); });
    }
    if (_exchangeListView) {
        // Touches that begin on the list also reach listeners behind it.
        _exchangeListView->setSwallowTouches(false);
        _exchangeListView->setScrollBarEnabled(false);
        _exchangeListView->setClippingEnabled(true);
        _exchangeListView->setClippingType(engine::ui::Layout::ClippingType::STENCIL);
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        // The frame's sides are divisors below, so a view without a size leaves the list at its
        // layout height.
        if (!isPad() && view && view->getFrameSize().width > 0 && view->getFrameSize().height > 0) {
            const engine::Size frame = view->getFrameSize();
            const engine::Size design = view->getDesignResolutionSize();
            // The list keeps its share of a screen whose shape differs from the design's.
            float r = design.width / frame.width * frame.height / design.height;
            // True only when the screen is relatively wider than the design, that is when r is
            // below 1. Design 720x1280 on a 1080x1800 frame gives r = 0.9375, trimmed to 0.9175;
            // on 1080x2160 r is 1.125 and stays.
            if (design.width / frame.width < design.height / frame.height) r -= 0.02f;
            engine::Size size = _exchangeListView->getContentSize();
            size.height *= r;
            _exchangeListView->setContentSize(size);
        }
        _exchangeListView->addEventListener(
            [this](engine::Ref* s, engine::ui::ScrollView::EventType t) { onExchangeListScroll(s, t); });
    }
    ZuVoCoinCenterControl* visit = ZuVoCoinCenterControl::getInstance();
    // On a phone the list snaps back while the panel is down, so a visit that came for one medal
    // starts with the panel raised.
    if (visit->pushedOverScene && visit->curExchangeMedalId != 0 && !isPad()) upListPanel();
}

// Two ways to fill. A visit aimed at a medal builds all rows at once, because the jump needs the
// medal's row to exist. Otherwise two rows appear at once and update adds the rest, which spreads
// the cost of building them over frames.
void ZuVoCoinCenterLayer::fillExchangeList() {
    if (!_exchangeListView) return;
    // The rows are rebuilt by every list reply: the list shows them afresh.
    unscheduleUpdate();
    _exchangeListView->removeAllItems();
    updateCategoryNames();
    const int rows = static_cast<int>(rowCount());
    ZuVoCoinCenterControl* visit = ZuVoCoinCenterControl::getInstance();
    const unsigned target = visit->curExchangeMedalId;
    if (target != 0 && visit->pushedOverScene) {
        refreshExchangeListView(0, rows);
        focusMedalItemPosByMedalId(target);
        ExchangeMedalControl* control = ExchangeMedalControl::getInstance();
        // With the details at hand the pop-up opens now; otherwise they are requested, provided
        // the medal is in the list. For an unknown medal neither happens.
        if (control->curMedalDetailInfo.medalId == target)
            showBuyLayer();
        else if (control->getMedalItemInfoByMedalId(target))
            control->requestIPMedalDetailInfo(target);  // its reply opens the pop-up
        // The target is used up: the next list reply fills the list gradually and does not open
        // the pop-up a second time.
        visit->setCurExchangeMedalId(0);
        return;
    }
    // With 7 rows, 0 and 1 are added here and 2 to 6 by five updates; the sixth update finds 7 >=
    // 7 and stops. With fewer than two rows the first update stops at once.
    refreshExchangeListView(0, std::min(rows, 2));
    nextExchangeRow = 2;
    scheduleUpdate();
}

// The row count is read afresh on each frame, not remembered from the start of the fill.
void ZuVoCoinCenterLayer::update(float) {
    if (nextExchangeRow >= rowCount()) {
        unscheduleUpdate();
        return;
    }
    refreshExchangeListView(static_cast<int>(nextExchangeRow), static_cast<int>(nextExchangeRow) + 1);
    ++nextExchangeRow;
}

// Appends the rows from start up to but not including end. Rows go to the back of the list, so
// calls must come in ascending order without overlap: the jump functions take a row's number as
// its position in the list.
void ZuVoCoinCenterLayer::refreshExchangeListView(int start, int end) {
    if (!_exchangeListView) return;
    const long long began = TimeUtil::getMillTime();
    auto& rows = ExchangeMedalControl::getInstance()->medalRowMap;
    for (int i = std::max(start, 0); i < end; ++i) {
        auto it = rows.find(static_cast<unsigned>(i));
        if (it == rows.end()) continue;
        if (ExchangeItem* item = ExchangeItem::create(&it->second)) _exchangeListView->pushBackCustomItem(item);
    }
    Interface::getInstance()->logToFile("ZuVoCoinCenter refreshExchangeListView " + std::to_string(start) + "-" +
                                        std::to_string(end) + " = " + std::to_string(TimeUtil::getMillTime() - began));
}

// Does nothing for a medal that is not in the list or whose row has not been added yet.
void ZuVoCoinCenterLayer::focusMedalItemPosByMedalId(unsigned medalId) {
    ExchangeMedalControl* control = ExchangeMedalControl::getInstance();
    if (!_exchangeListView || !control->getMedalItemInfoByMedalId(medalId)) return;
    const std::size_t row = control->getMedalIndexByMedalId(medalId);
    if (row < _exchangeListView->getItemsCount())
        _exchangeListView->jumpToItem(static_cast<ssize_t>(row), kTopMiddle, kTopMiddle);
}

// An empty category shares its first row with the next one, so the jump lands there. If no rows
// follow, the row equals the item count and the list stays where it is.
void ZuVoCoinCenterLayer::jumpToItemByMedalType(int medalType) {
    const std::size_t row = firstRowOfCategory(medalType);
    if (_exchangeListView && row < _exchangeListView->getItemsCount())
        _exchangeListView->jumpToItem(static_cast<ssize_t>(row), kTopMiddle, kTopMiddle);
}

// Makes the four boxes act as one choice and records it in curMedalType. It does not move the
// list: the tap handlers jump first, while the scroll handler calls it alone because the list is
// already in place.
void ZuVoCoinCenterLayer::updateMedalCheckBox(int medalType) {
    curMedalType = static_cast<unsigned>(medalType);
    for (int k = 1; k <= kCategories; ++k) {
        engine::ui::CheckBox* box = checkBox(_exchangePanel, k);
        if (!box) continue;
        box->setSelected(box->getTag() == medalType);
        if (box->getTag() == medalType) ZuvoCoinSound::playEffect("MEDAL_CHECKBOX_" + std::to_string(medalType));
    }
}

// A missing list counts as still filling, so the tap handlers refuse to jump in that case too.
bool ZuVoCoinCenterLayer::isExchangeListFilling() const {
    return !_exchangeListView || _exchangeListView->getItemsCount() < rowCount();
}

void ZuVoCoinCenterLayer::clickCheckBox(engine::Ref* sender, engine::ui::CheckBox::EventType) {
    auto* box = dynamic_cast<engine::ui::CheckBox*>(sender);
    if (!box) return;
    const int k = box->getTag();
    // While the list fills the rows to jump to may not be there yet.
    if (!isExchangeListFilling() && k != static_cast<int>(curMedalType)) {
        const char* event = k == 4   ? "gold_exchange_rsre_button"
                            : k == 3 ? "gold_exchange_top_button"
                            : k == 2 ? "gold_exchange_popularity_button"
                                     : "gold_exchange_ordinary_button";
        Interface::getInstance()->track(event);
        jumpToItemByMedalType(k);
        updateMedalCheckBox(k);
    }
    // A tap flips the box by itself. Setting it from curMedalType undoes that when the tap was
    // ignored, and keeps the current category's box ticked when it is tapped again.
    box->setSelected(k == static_cast<int>(curMedalType));
}

void ZuVoCoinCenterLayer::clickTypeNameLabel(engine::Ref* sender) {
    auto* label = dynamic_cast<engine::Node*>(sender);
    if (!label) return;
    // The click sounds even when the tap is then ignored.
    ZuvoCoinSound::playEffect("BTN_CLICK");
    const int k = label->getTag() - kLabelTagBase;
    // The label follows its box: ignored while the list fills.
    if (isExchangeListFilling() || k == static_cast<int>(curMedalType)) return;
    jumpToItemByMedalType(k);
    updateMedalCheckBox(k);
}

// Keeps the chosen category in step with the scroll position, and lowers the panel when a scroll
// ends at the top. On a phone with the panel down, SCROLLING_BEGAN sets isScrolling and the next
// event takes the snap-back branch.
void ZuVoCoinCenterLayer::onExchangeListScroll(engine::Ref*, engine::ui::ScrollView::EventType type) {
    if (!_exchangeListView) return;
    using Event = engine::ui::ScrollView::EventType;
    if (!isPad() && !isPanelUp && isScrolling) {
        // The panel is down: the list does not scroll, it snaps back to its category.
        isScrolling = false;
        // isScrolling is already false here, so an event raised by the jump itself does not enter
        // this branch again.
        _exchangeListView->stopOverallScroll();
        jumpToItemByMedalType(static_cast<int>(curMedalType));
        return;
    }
    const float percent = _exchangeListView->getScrolledPercentVertical();
    switch (type) {
    case Event::CONTAINER_MOVED: {
        const float items = static_cast<float>(_exchangeListView->getItemsCount());
        // Turns the scrolled share into a rounded row: 50 percent of 10 rows gives 5.5, cut to 5.
        // The lower bound of 0 matters because a negative float must not be converted to an
        // unsigned type.
        const std::size_t t = static_cast<std::size_t>(std::max(0.0f, percent / 100.0f * items + 0.5f));
        // With categories of 2, 2, 3 and 3 rows the later ones start at rows 2, 4 and 7, so t = 5
        // gives category 3. A t equal to a start row still counts for the category before it.
        const int category = t <= firstRowOfCategory(2) ? 1 : t <= firstRowOfCategory(3) ? 2 : t <= firstRowOfCategory(4) ? 3 : 4;
        if (category != static_cast<int>(curMedalType)) updateMedalCheckBox(category);
        break;
    }
    case Event::SCROLLING_BEGAN: isScrolling = true; break;
    case Event::SCROLLING_ENDED:
        // Ending a scroll at or above the top edge is the gesture that lowers a raised panel.
        if (percent <= 0 && isPanelUp) downListPanel();
        break;
    case Event::AUTOSCROLL_ENDED: isScrolling = false; break;
    default: break;
    }
}

void ZuVoCoinCenterLayer::updateCategoryNames() {
    ExchangeMedalControl* control = ExchangeMedalControl::getInstance();
    for (int k = 1; k <= kCategories; ++k) {
        if (engine::Node* box = checkBox(_exchangePanel, k)) box->setVisible(true);
        engine::Node* label = seek(_exchangePanel, "medal_type_label_" + std::to_string(k));
        if (!label) continue;
        label->setVisible(true);
        // A category missing from the control leaves the label's present text alone.
        if (auto category = control->getIPMedalCaterotyById(k)) setText(label, category->name);
    }
}

// Redraws the bar and its chests from the model. It sends no request, so the model must hold the
// new numbers before the call. It may run repeatedly, as each chest is reset before its state is
// set.
void ZuVoCoinCenterLayer::updateMedalGiftLevel() {
    if (!_exchangePanel) return;
    const ExchangeMedalModel model = ExchangeMedalControl::getInstance()->exchangeMedalModel;
    const auto& levels = model.ipMedalLevelInfoVOList;
    // The last level is the full scale, so the list must be in ascending order of ipNumber. With
    // no levels the scale is 100.
    const unsigned full = levels.empty() ? 100u : levels.back().ipNumber;
    // A last level of 0 medals counts as reached at once instead of dividing by zero.
    const float share = full == 0 ? 1.0f : static_cast<float>(model.userNumber) / static_cast<float>(full);

    engine::Node* barBg = seek(_exchangePanel, "medal_progress_bg");
    if (barBg) barBg->setVisible(true);
    setText(seek(_exchangePanel, "total_medal_label"), std::to_string(model.userNumber) + "/" + std::to_string(full));
    // 30 medals of 120 fill 25 percent. 150 of 120 would be 125 and is held at 100, while the
    // label above still reads 150/120.
    if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(seek(_exchangePanel, "medal_progress")))
        bar->setPercent(std::min(100.0f, share * 100.0f));

    const float width = barBg ? barBg->getContentSize().width : 0.0f;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const MedalGiftBoxModel& level = levels[i];
        engine::Node* holder = seek(_exchangePanel, "exchange_panel_" + std::to_string(level.levelId));
        if (!holder) continue;
        // Each chest stands at its level's share of the bar: level 60 of 120 on a bar 400 wide
        // sits at 200. A full scale of 0 puts it at the right end.
        holder->setPositionX(full == 0 ? width : width * static_cast<float>(level.ipNumber) / static_cast<float>(full));
        holder->setVisible(true);
        setText(seek(holder, "medal_reward_label"), level.name);
        engine::ui::Widget* closed = widget(seek(holder, "medal_reward_btn"));
        engine::ui::Widget* opened = widget(seek(holder, "medal_reward_btn_open"));
        if (!closed || !opened) continue;
        resetChest(closed);
        resetChest(opened);
        closed->addClickEventListener([this](engine::Ref* s) { onClickGiftBoxBtn(s); });
        opened->addClickEventListener([this](engine::Ref* s) { onClickGiftBoxBtn(s); });
        // The turns add up to zero (-5 + 10 - 5), so the endless shake does not drift. If the last
        // level is also reached, the pulse below runs along with it, one changing rotation and the
        // other scale.
        if (i + 1 == levels.size() && level.isExchange == 0 && !GameUtils::IfCurDayForKeyExisted(kRewardBoxKey))
            closed->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::RotateBy::create(0.1f, -5.0f), engine::RotateBy::create(0.2f, 10.0f),
                engine::RotateBy::create(0.1f, -5.0f), nullptr)));
        // The medal count is asked before the claimed flag: below ipNumber the chest is shown
        // closed whatever isExchange says.
        if (model.userNumber < level.ipNumber) {
            showChest(closed, level.levelId);
            opened->setVisible(false);
        } else if (level.isExchange == 1) {
            closed->setVisible(false);
            showChest(opened, level.levelId);
        } else {
            // Reached and not claimed: the chest calls for a tap.
            showChest(closed, level.levelId);
            opened->setVisible(false);
            closed->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.2f, 1.0f), nullptr)));
        }
    }
    updateCategoryNames();
}

void ZuVoCoinCenterLayer::onClickGiftBoxBtn(engine::Ref* sender) {
    auto* chest = dynamic_cast<engine::Node*>(sender);
    if (!chest) return;
    ZuvoCoinSound::playEffect("BTN_CLICK");
    ExchangeMedalControl* control = ExchangeMedalControl::getInstance();
    const unsigned levelId = static_cast<unsigned>(chest->getTag());
    const MedalGiftBoxModel* level = control->getGiftBoxByLevelId(levelId);
    // The tag may name a level the model no longer holds; then nothing is marked, tracked or
    // opened.
    if (!level) return;
    const auto& levels = control->exchangeMedalModel.ipMedalLevelInfoVOList;
    // The last chest shakes until its first tap of the day.
    if (!levels.empty() && levels.back().levelId == levelId && !GameUtils::IfCurDayForKeyExisted(kRewardBoxKey))
        GameUtils::SetCurDayForKey(kRewardBoxKey);
    const unsigned user = control->exchangeMedalModel.userNumber;
    // The same three states, in the same order, as in updateMedalGiftLevel. They choose only the
    // tracked event; the level's page opens in each case.
    const char* event = user < level->ipNumber      ? "gold_exchange_undone_giftbox"
                        : level->isExchange == 1    ? "gold_exchange_done_giftbox"
                                                    : "gold_exchange_done_uncollected_giftbox";
    Interface::getInstance()->track(event, {"giftbox_id=" + std::to_string(levelId)});
    Interface::getInstance()->openRedirectUri(level->lotteryUrl, true, false);
}

void ZuVoCoinCenterLayer::onClickMedalProgress(engine::Ref*) {
    Interface::getInstance()->track("gold_exchangetap_progressbar");
    ZuvoCoinSound::playEffect("EX_CLICK_BAR");
}

// Shows whatever curMedalDetailInfo holds, so the medal's details must have been stored there
// first.
void ZuVoCoinCenterLayer::showMedalLayer() {
    if (MedalShowLayer* layer = MedalShowLayer::create(ExchangeMedalControl::getInstance()->curMedalDetailInfo, false, false))
        addChild(layer, kPopupZOrder);
}

void ZuVoCoinCenterLayer::showBuyLayer() {
    const IPMedalDetailInfo& medal = ExchangeMedalControl::getInstance()->curMedalDetailInfo;
    if (MedalBuyLayer* layer = MedalBuyLayer::create(medal)) addChild(layer, kPopupZOrder);
    preDownLoadMedalGainImage(medal);
}

void ZuVoCoinCenterLayer::preDownLoadMedalGainImage(const IPMedalDetailInfo& medal) {
    // The lock opens onto the gained picture: fetch it while the child decides.
    const std::string path = medalPictureCachePath(medal.medalId, medal.gainImg);
    // The path tested here is also the download's target, so a picture already stored is not
    // fetched again.
    if (path.empty() || engine::FileUtils::getInstance()->isFileExist(path)) return;
    ImageDownLoad::getInstance()->downloadImage(medalPictureUrl(medal.gainImg), path, medalImageEvent(medal.medalId));
}

// The star and the row's change need the medal's row in the list and its picture; without them
// they are skipped, but the gift bar is still refreshed.
void ZuVoCoinCenterLayer::onExchangeMedalSuccess(unsigned medalId) {
    ExchangeMedalControl* control = ExchangeMedalControl::getInstance();
    ExchangeItem* item = nullptr;
    if (_exchangeListView && control->getMedalItemInfoByMedalId(medalId))
        item = dynamic_cast<ExchangeItem*>(_exchangeListView->getItem(control->getMedalIndexByMedalId(medalId)));
    engine::ui::ImageView* picture = item ? item->getMedalImage(medalId) : nullptr;
    engine::Node* bar = seek(_exchangePanel, "medal_progress");
    if (picture) {
        // flyStarAni takes points in layer space, so the picture's centre goes through world space
        // to get there.
        const engine::Vec2 from = convertToNodeSpace(picture->convertToWorldSpace(centreOf(picture)));
        // Without a bar to aim at, the star ends where it began.
        engine::Vec2 to = from;
        if (bar && bar->getParent()) {
            // The star aims at the exchanged share of the full scale, not at the bar's own scale.
            const ExchangeMedalModel& model = control->exchangeMedalModel;
            const float scale = model.fullScaleNumber == 0 ? 1.0f : static_cast<float>(model.fullScaleNumber);
            const engine::Rect box = bar->getBoundingBox();
            // With 30 of 120 medals and a box 400 wide, (0.25 - 0.5) * 400 = -100 from the middle,
            // a quarter of the way along. The bounding box is in the parent's space, hence the
            // conversion through the parent.
            const engine::Vec2 aim(box.getMidX() + (static_cast<float>(model.userNumber) / scale - 0.5f) * box.size.width,
                                   box.getMidY());
            to = convertToNodeSpace(bar->getParent()->convertToWorldSpace(aim));
        }
        flyStarAni(from, to, TAB_EXCHANGE);
        item->buyIpMedalSuccess(medalId);
    }
    updateMedalGiftLevel();
}

} // namespace zuvo
