/*
 * Builds the room's button bar from a layout file and keeps its numbers in step with the game
 * state. init looks up the nodes once and stores them as members that may stay null, so the later
 * methods test them before use. Coin counts are read from GameControl on creation, on entry and
 * after a purchase event. Puzzle notifications move the bar piece by piece and change the level
 * number on completion. Clicks first pass through blocked and then mostly leave as game events, so
 * other code does the actual screen changes.
 */
#include "Game/View/GameRoomUIView.h"

#include <new>

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "Game/View/AdActivityEntry.h"
#include "Game/View/BackKeys.h"
#include "Game/View/GameBaseLayer.h"
#include "Game/View/GameEvents.h"
#include "Game/View/NewHandGuidance.h"
#include "Game/View/WidgetDetails.h"
#include "Network/NetworkManager.h"
#include "events/EventDispatcher.h"
#include "files/FileUtils.h"
#include "scene/Director.h"
#include "ui/Layout.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"
#include "ui/layout/LayoutLoader.h"
#include "ui/timeline/Timeline.h"
#include "visual/Label.h"

namespace zuvo {

namespace {

// Marks the looping pulse on the coin button so that coinBtnAction can tell whether it is already
// running.
constexpr int kCoinPulseTag = 9901;

engine::Node* seek(engine::Node* root, const char* name) { return CommonFunction::TLSeekNodeByName(root, name); }

// Accepts the raw result of a seek: a null node, or one that is not a ui::Widget, is skipped, so
// callers need no check of their own.
void onClick(engine::Node* node, std::function<void(engine::Ref*)> fn) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(node);
    if (!widget) return;
    widget->setTouchEnabled(true);
    widget->addClickEventListener(std::move(fn));
}

std::string number(unsigned n) { return std::to_string(n); }

} // namespace

GameRoomUIView* GameRoomUIView::create() {
    auto* view = new (std::nothrow) GameRoomUIView();
    if (view && view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

// Only a missing layout makes creation fail. Any button or label absent from the layout just
// leaves its member null and its feature off.
bool GameRoomUIView::init() {
    if (!Node::init()) return false;
    engine::Node* ui = engine::LayoutLoader::createNode(gameLayoutPath("GameRoomUIView.csb", "pad/GameRoomUIView_Pad.csb"));
    if (!ui) return false;
    addChild(ui);
    engine::Node* panel = seek(ui, "ui_panel");
    if (!panel) panel = ui;
    if (auto* layout = dynamic_cast<engine::ui::Layout*>(panel)) layout->setBackGroundColorOpacity(0);

    if (engine::Node* back = seek(panel, "return_btn")) {
        onClick(back, [this](engine::Ref* sender) { onClickReturnBtn(sender); });
        CommonFunction::AdaptiveUI(back);
    }

    coinButton = seek(panel, "zuvo_coin_btn");
    if (coinButton) {
        coinButton->stopAllActions();
        // The click goes to the inner click_panel, while the pulse and the position change act on
        // the whole coin button around it.
        onClick(seek(coinButton, "click_panel"), [this](engine::Ref* sender) { onGoReplaceLayer(sender); });
        CommonFunction::AdaptiveUI(coinButton);
    }

    // A system-font label in the design text's place, shrinking long counts into its box.
    if (auto* design = dynamic_cast<engine::ui::Text*>(seek(panel, "zuvo_label"))) {
        design->setVisible(false);
        coinLabel = engine::Label::createWithSystemFont("", design->getFontName(), design->getFontSize(),
                                                        design->getTextAreaSize(), design->getTextHorizontalAlignment(),
                                                        design->getTextVerticalAlignment());
        coinLabel->setTextColor(design->getTextColor());
        coinLabel->setAnchorPoint(design->getAnchorPoint());
        coinLabel->setPosition(design->getPosition());
        coinLabel->setOverflow(engine::Label::Overflow::SHRINK);
        if (design->getParent()) design->getParent()->addChild(coinLabel);
        refreshCoins();
    }

    vipBoxSlot = seek(panel, "vip_gift_box");
    if (vipBoxSlot) {
        CommonFunction::AdaptiveUI(vipBoxSlot);
        vipBoxSlot->setVisible(false);
        // The coin button takes over the place of the hidden VIP slot. This comes after AdaptiveUI
        // has been called on both nodes, so the position copied is the slot's final one.
        if (coinButton) coinButton->setPosition(vipBoxSlot->getPosition());
    }

    levelButton = seek(panel, "level_btn");
    if (levelButton) {
        onClick(levelButton, [this](engine::Ref* sender) { onClickLevelBtn(sender); });
        CommonFunction::AdaptiveUI(levelButton);
    }

    GameControl* game = GameControl::getInstance();
    auto puzzling = game->getPuzzlingWidgetPtrByLevel(game->currentLevel);
    const bool current = game->isCurUnlockRoom();
    // The bar must be stored before updateLevelProgress runs, because that method writes to
    // progressBar. Outside the current room, or with no widget being puzzled, the bar's parent is
    // hidden instead.
    progressBar = dynamic_cast<engine::ui::LoadingBar*>(seek(panel, "loading_bar"));
    if (current && puzzling) updateLevelProgress(puzzling->id);
    else if (progressBar && progressBar->getParent()) progressBar->getParent()->setVisible(false);

    if (engine::Node* levelBg = levelButton ? seek(levelButton, "level_bg") : nullptr) {
        if (!current || game->allLevelsDone) {
            levelBg->setVisible(false);
        } else {
            // From here on the bar inside the level button replaces the one found in the panel, so
            // it needs its own first fill. Later progress updates reach only this one.
            progressBar = dynamic_cast<engine::ui::LoadingBar*>(seek(levelBg, "loading_bar"));
            if (puzzling) updateLevelProgress(puzzling->id);
        }
    }

    levelLabel = dynamic_cast<engine::ui::Text*>(seek(panel, "level_label"));
    if (levelLabel) levelLabel->setString(number(game->currentLevel));

    showActivityEntry();
    return true;
}

void GameRoomUIView::showActivityEntry() {
    const auto& activities = GameControl::getInstance()->getAdActivities();
    if (activities.empty()) return;
    // Only the first activity in the list gets an entry; the others are not shown here.
    showAdActivityEntry(dynamic_cast<engine::ui::Widget*>(seek(this, "ad_activity_layout")), activities.front(),
                        "lv_game_operate");
}

void GameRoomUIView::onEnter() {
    Node::onEnter();
    listenOnNode(this, GameWidgetControl::kBuyWidgetTag, [this](engine::EventCustom*) { refreshCoins(); });
    // The event carries a global z value, applied to the level button and the VIP slot alike, so
    // both change their drawing order together.
    listenOnNode(this, "kSetLevelBtnGlobalZoder", [this](engine::EventCustom* event) {
        const float z = static_cast<float>(eventInt(event));
        GameBaseLayer::setNodeGlobalZorder(levelButton, z);
        GameBaseLayer::setNodeGlobalZorder(vipBoxSlot, z);
    });
    listenKeys(this, [this](engine::EventKeyboard::KeyCode code, engine::Event* event) { onKeyReleased(code, event); });
    // Catches coin changes made while the view was off the stage and its listeners were gone.
    refreshCoins();
}

// onEnter registers its listeners anew on every entry, so those bound to this node are dropped
// here rather than piling up.
void GameRoomUIView::onExit() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    Node::onExit();
}

void GameRoomUIView::refreshCoins() {
    if (coinLabel) coinLabel->setString(number(GameControl::getInstance()->userInfo.coin));
}

// Pop-ups are found by name among the children of this view's parent, so they block only while
// attached there under exactly these names. Without a parent only a long press blocks. The skin
// list counts on request, since the coin button may be used while it is open.
bool GameRoomUIView::blocked(bool alsoSkinList) const {
    if (GameControl::getInstance()->longPressActive) return true;
    engine::Node* parent = getParent();
    if (!parent) return false;
    for (const char* name : {"WidgetReplacePopupLayer", "WidgetPuzzlePopupLayer", "WidgetDetailsRoom"})
        if (parent->getChildByName(name)) return true;
    return alsoSkinList && parent->getChildByName("SelectReplaceWidgetLayer");
}

// The back key acts like the return button. The event is stopped even when blocked makes the click
// do nothing, so the key goes no further.
void GameRoomUIView::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) {
    if (!isBackKey(code)) return;
    onClickReturnBtn(this);
    if (event) event->stopPropagation();
}

void GameRoomUIView::onClickReturnBtn(engine::Ref*) {
    if (blocked(true)) return;
    SoundManager::playEffect("SOUND_CLICK_BTN");
    NetworkManager::getInstance()->showLoadingLayer(false);
    postGameEvent("kShowGameMapLayer");
}

void GameRoomUIView::onGoReplaceLayer(engine::Ref*) {
    if (blocked(false)) return;
    SoundManager::playEffect("SOUND_CLICK_BTN");
    GameControl* game = GameControl::getInstance();
    // In the level 3 guidance this tap is the awaited step: the overlay goes and the step advances
    // before the event is posted, so whoever handles it already sees kSkinList.
    if (game->currentLevel == 3 && game->getGuidanceStep() == guidance::kCoinButton) {
        guidance::removeOverlay(getParent());
        game->setGuidanceStep(guidance::kSkinList);
        Interface::getInstance()->track("lv_guide2_zuvo gold");
    }
    postGameEvent("kGoSelectReplaceLayer");
    Interface::getInstance()->track("lv_zuvo gold_button");
}

void GameRoomUIView::onClickLevelBtn(engine::Ref*) {
    // Tracked ahead of the check, so taps that are blocked count as well.
    Interface::getInstance()->track("lv_level_button");
    if (blocked(true) || !getParent()) return;
    if (WidgetDetailsRoom* details = WidgetDetailsRoom::create())
        getParent()->addChild(details, 1200, WidgetDetailsRoom::kName);
    SoundManager::playEffect("SOUND_CLICK_BTN");
}

// With 3 of 12 pieces placed the bar shows 25. The casts to float keep the division from
// truncating to 0, and the early return on an empty list avoids dividing by zero. A null entry
// counts in the total but never as placed.
void GameRoomUIView::updateLevelProgress(unsigned widgetId) {
    auto pieces = GameWidgetControl::getInstance()->getWidgetPiecesModelByWidgetId(widgetId);
    if (!pieces || pieces->empty() || !progressBar) return;
    unsigned placed = 0;
    for (const auto& piece : *pieces)
        if (piece && piece->isPlaced) ++placed;
    progressBar->setPercent(static_cast<float>(placed) / static_cast<float>(pieces->size()) * 100.f);
}

void GameRoomUIView::upgradeLevel() {
    const unsigned level = GameControl::getInstance()->currentLevel;
    if (!levelLabel) return;
    // The number on display serves as the old level. Going from 4 to 5 plays the flash; a repeated
    // call finds 5 against 5 and only rewrites the text.
    const unsigned shown = static_cast<unsigned>(CommonFunction::str2i(levelLabel->getString()));
    if (shown < level && engine::FileUtils::getInstance()->isFileExist("digitalchange_9.csb")) {
        engine::Node* flash = engine::LayoutLoader::createNode("digitalchange_9.csb");
        engine::Timeline* timeline = engine::LayoutLoader::createTimeline("digitalchange_9.csb");
        if (flash && timeline) {
            flash->setScale(2.f);
            levelLabel->addChild(flash);
            flash->runAction(timeline);
            // The flash is a child of the label and removes itself on its last frame, so flashes
            // do not collect there.
            timeline->setLastFrameCallFunc([flash] { flash->removeFromParent(); });
            timeline->gotoFrameAndPlay(0, false);
        }
    }
    levelLabel->setString(number(level));
    if (progressBar) progressBar->setPercent(0);
}

// May be called repeatedly with the same value: the red mark is simply set again, and the tag
// check keeps a second pulse from starting on top of the first. Hiding stops all actions of the
// button, not just the pulse.
void GameRoomUIView::coinBtnAction(bool show) {
    if (!coinButton) return;
    if (engine::Node* mark = seek(coinButton, "red_mark")) mark->setVisible(show);
    if (!show) {
        coinButton->stopAllActions();
        return;
    }
    if (coinButton->getActionByTag(kCoinPulseTag)) return;
    if (engine::Timeline* pulse = engine::LayoutLoader::createTimeline("game_general/csb/jinbi.csb")) {
        pulse->setTag(kCoinPulseTag);
        coinButton->runAction(pulse);
        pulse->gotoFrameAndPlay(0, true);
    }
}

void GameRoomUIView::handleNotifyPiecePuzzledDone(PuzzleGamePieceDataBase* piece) {
    if (piece) updateLevelProgress(piece->widgetId);
}

void GameRoomUIView::handleNotifyWidgetPuzzleCompleted(unsigned widgetId) {
    // Drops an update still waiting from an earlier completion, so at most one is pending.
    // upgradeLevel reads the level when it runs and therefore shows the newest one.
    unschedule(kUpdateLevelKey);
    // While the guidance is before kLastReplace, its two widgets update the level at once; other
    // completions wait 6.25 seconds.
    const bool guided = (widgetId == guidance::kFirstWidgetId || widgetId == guidance::kSecondWidgetId) &&
                        GameControl::getInstance()->getGuidanceStep() < guidance::kLastReplace;
    if (guided) {
        upgradeLevel();
        return;
    }
    scheduleOnce([this](float) { upgradeLevel(); }, kUpdateLevelDelay, kUpdateLevelKey);
}

} // namespace zuvo
