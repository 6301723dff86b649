/*
 * Drives the store part of a run by polling: a step is repeated until it returns true, then the
 * next one follows. Nodes are looked up afresh from the running scene, so no pointer is kept
 * between calls. The tapping steps find their target first and ask ready() last, which spaces them
 * out through the one shared time `since`. Some steps leave notes for later ones: skinWorn() needs
 * the balance from tapCoinButton() and the skin id from tapSkinForSale().
 */
#include "GameRunStore.h"

#include "ChildTouches.h"
#include "App/CommonFunction.h"
#include "CoinCenter/ZuVoCoinCenterScene.h"
#include "CoinCenter/ZuvoCoinData.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "Game/Puzzle/PuzzleGameWidget.h"
#include "Game/Store/SelectReplaceWidgetLayer.h"
#include "Game/Store/WidgetBuyLayer.h"
#include "Game/Store/WidgetReplaceContainer.h"
#include "Game/Store/WidgetReplacePopupLayer.h"
#include "Game/Store/WidgetReplaceableItem.h"
#include "Game/View/GameRoomLayer.h"
#include "Game/View/GameRoomUIView.h"
#include "GameRunGift.h"
#include "Network/NetworkManager.h"
#include "Trace.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/ListView.h"

namespace desktop {

namespace {

using Code = engine::EventTouch::EventCode;

// The least time between two actions, on the run's clock; ready() measures it.
constexpr double kSettle = 0.6;

// Looks at the running scene's direct children only; null without a scene.
engine::Node* onScene(const char* name) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running ? running->getChildByName(name) : nullptr;
}

zuvo::GameRoomLayer* room() { return dynamic_cast<zuvo::GameRoomLayer*>(onScene(zuvo::GameRoomLayer::kName)); }

// Pop-ups hang below the room's root, while its masks are children of the room layer itself, so
// those are looked up on room() instead.
engine::Node* inRoom(const char* name) {
    zuvo::GameRoomLayer* r = room();
    return r && r->getRoot() ? r->getRoot()->getChildByName(name) : nullptr;
}

zuvo::WidgetReplacePopupLayer* store() {
    return dynamic_cast<zuvo::WidgetReplacePopupLayer*>(inRoom(zuvo::WidgetReplacePopupLayer::kName));
}

// The top-left corner of a full-screen pop-up, away from its board and its tray.
void tapBesideBoard(engine::Node* popup) {
    // A pop-up of 1000 by 500 is tapped at (100, 460) in its own space, which is then converted to
    // world space for tapAt().
    const engine::Size s = popup->getContentSize();
    tapAt(popup->convertToWorldSpace(engine::Vec2(s.width * 0.1f, s.height * 0.92f)));
}

void tapOn(engine::Node* node) { tapAt(centreOf(node)); }

} // namespace

// The first call only starts the wait. Called first at 10.0 it returns false, can return true from
// 10.6 on, and after a success at 10.6 not again before 11.2. Success restarts the wait, so
// callers must test their other conditions before this one, or a refused step would use up its
// turn.
bool StoreSteps::ready(double now) {
    if (since < 0) since = now;
    if (now < since + kSettle) return false;
    // A pending request holds the step back without restarting the wait; the manager is asked only
    // if it already exists.
    if (zuvo::NetworkManager::hasInstance() && zuvo::NetworkManager::getInstance()->hasPendingRequests()) return false;
    since = now;
    return true;
}

// The tap itself still returns false: true comes from a later call that finds the puzzle gone.
// `tappedPuzzle` is not reset, so one StoreSteps object taps at most once.
bool StoreSteps::closePuzzle(double now) {
    engine::Node* puzzle = inRoom("WidgetPuzzlePopupLayer");
    if (!puzzle) return true;
    // One tap, once nothing over the puzzle takes it: the fly-back's mask or the opened box's.
    if (tappedPuzzle || onScene("mask") || giftTouchMaskUp() || !ready(now)) return false;
    Trace::line("child", "taps beside the puzzle's board");
    tapBesideBoard(puzzle);
    tappedPuzzle = true;
    return false;
}

bool StoreSteps::tapCoinButton(double now) {
    zuvo::GameRoomLayer* r = room();
    engine::Node* hud = r ? r->getHud() : nullptr;
    engine::Node* button = hud ? zuvo::CommonFunction::TLSeekNodeByName(hud, "zuvo_coin_btn") : nullptr;
    // The touch goes to the panel inside the button. A missing node at any level leaves `area`
    // null, so `r` is known to be set once `area` is.
    engine::Node* area = button ? zuvo::CommonFunction::TLSeekNodeByName(button, "click_panel") : nullptr;
    // Not through a celebration or a mascot's arrival: their masks take the tap.
    if (!area || r->getChildByName(zuvo::GameRoomLayer::kLevelUpMaskName) ||
        r->getChildByName(zuvo::GameRoomLayer::kMaskName) || inRoom("WidgetPuzzlePopupLayer") || !ready(now))
        return false;
    // Read before anything is bought, as the left-hand figure of skinWorn()'s message.
    coinsBefore = zuvo::GameControl::getInstance()->userInfo.coin;
    Trace::line("child", "taps the coin button with %u coins", coinsBefore);
    tapOn(area);
    return true;
}

bool StoreSteps::chooserShown() const { return inRoom(zuvo::SelectReplaceWidgetLayer::kName) != nullptr; }

// Chooses a widget from the chooser's list, then finds its marker by position, since the markers
// share one name.
bool StoreSteps::tapWidget(double now) {
    auto* chooser = dynamic_cast<zuvo::SelectReplaceWidgetLayer*>(inRoom(zuvo::SelectReplaceWidgetLayer::kName));
    if (!chooser || !ready(now)) return false;
    // The first widget with a skin left to put on; its marker's button opens its store.
    std::size_t index = 0;
    // If no widget has a skin left, `index` stays 0 and the first marker is used.
    const auto& offered = chooser->getWidgets();
    for (std::size_t i = 0; i < offered.size(); ++i)
        if (!offered[i]->haveAllReplace()) {
            index = i;
            break;
        }
    // The marker with the same rank as the widget is taken to be its own. The count moves only on
    // children named levelup_arrow: for index 2, two arrows are passed over and the third is
    // tapped. This relies on both lists having the same order.
    std::size_t seen = 0;
    for (engine::Node* child : chooser->getChildren()) {
        if (child->getName() != "levelup_arrow" || seen++ != index) continue;
        engine::Node* button = child->getChildByName("click_btn");
        if (!button) return false;
        Trace::line("child", "picks widget %u", offered[index]->getWidgetId());
        tapOn(button);
        return true;
    }
    return false;
}

bool StoreSteps::popupShown() const { return store() != nullptr; }

// Takes the first unowned skin whose price is within the balance, in list order. With 50 coins a
// price of 50 qualifies and 51 does not. If none fits it returns false, and the list is searched
// again after another settling time.
bool StoreSteps::tapSkinForSale(double now) {
    zuvo::WidgetReplacePopupLayer* popup = store();
    if (!popup || !popup->getSkinList() || !ready(now)) return false;
    const unsigned coins = zuvo::GameControl::getInstance()->userInfo.coin;
    for (engine::ui::Widget* item : popup->getSkinList()->getListView()->getItems()) {
        auto* cell = dynamic_cast<zuvo::WidgetReplaceableItem*>(item);
        if (!cell || cell->getModel().isOwned || cell->getModel().price > coins) continue;
        engine::Node* area = zuvo::CommonFunction::TLSeekNodeByName(cell, "buy_btn");
        if (!area) continue;
        // Kept so that skinWorn() can recognise this very skin in the room.
        skinId = cell->getModel().widgetId;
        Trace::line("child", "taps the price of skin %u (%u coins)", skinId, cell->getModel().price);
        tapOn(area);
        return true;
    }
    return false;
}

// The dialog is a child of the store pop-up, so this is also false whenever the store is not on
// the running scene.
bool StoreSteps::buyDialogShown() const {
    zuvo::WidgetReplacePopupLayer* popup = store();
    return popup && popup->getChildByName(zuvo::WidgetBuyLayer::kName);
}

bool StoreSteps::tapBuy(double now) {
    zuvo::WidgetReplacePopupLayer* popup = store();
    engine::Node* dialog = popup ? popup->getChildByName(zuvo::WidgetBuyLayer::kName) : nullptr;
    engine::Node* confirm = dialog ? zuvo::CommonFunction::TLSeekNodeByName(dialog, "confirm_btn") : nullptr;
    if (!confirm || !ready(now)) return false;
    Trace::line("child", "taps buy");
    tapOn(confirm);
    return true;
}

// Needs the dialog gone, the pop-up's room widget changed to the bought id, and that skin's model
// marked as in use. Checking both the view and the data keeps a half-finished purchase from
// passing.
bool StoreSteps::skinWorn(std::string& what) {
    zuvo::WidgetReplacePopupLayer* popup = store();
    if (!popup || buyDialogShown() || !popup->getRoomWidget() || popup->getRoomWidget()->getWidgetId() != skinId)
        return false;
    auto model = zuvo::GameWidgetControl::getInstance()->getGameWidgetModelByWidgetId(skinId);
    if (!model || !model->isUsing) return false;
    what = "skin " + std::to_string(skinId) + " bought and worn, coins " + std::to_string(coinsBefore) + " -> " +
           std::to_string(zuvo::GameControl::getInstance()->userInfo.coin);
    return true;
}

// The counterpart of tapSkinForSale(): here the price must exceed the balance, so equal amounts
// never count as too dear. An open buy dialog blocks the tap, as it lies over the list.
bool StoreSteps::tapSkinTooDear(double now) {
    zuvo::WidgetReplacePopupLayer* popup = store();
    if (!popup || !popup->getSkinList() || buyDialogShown() || !ready(now)) return false;
    const unsigned coins = zuvo::GameControl::getInstance()->userInfo.coin;
    for (engine::ui::Widget* item : popup->getSkinList()->getListView()->getItems()) {
        auto* cell = dynamic_cast<zuvo::WidgetReplaceableItem*>(item);
        if (!cell || cell->getModel().isOwned || cell->getModel().price <= coins) continue;
        engine::Node* area = zuvo::CommonFunction::TLSeekNodeByName(cell, "buy_btn");
        if (!area) continue;
        dearSkinId = cell->getModel().widgetId;
        Trace::line("child", "taps the price of skin %u (%u coins, %u held)", dearSkinId, cell->getModel().price, coins);
        tapOn(area);
        return true;
    }
    return false;
}

// The box is sought on the scene, not in the store, unlike the buy dialog; both have a
// confirm_btn, so the parent tells them apart.
bool StoreSteps::coinsShortBoxShown() const { return onScene("MessageBoxLayer") != nullptr; }

bool StoreSteps::tapCoinCentreOffer(double now) {
    engine::Node* box = onScene("MessageBoxLayer");
    engine::Node* confirm = box ? zuvo::CommonFunction::TLSeekNodeByName(box, "confirm_btn") : nullptr;
    if (!confirm || !ready(now)) return false;
    Trace::line("child", "takes the offer of the coin centre");
    tapOn(confirm);
    return true;
}

// The coin centre is a scene of its own. While it runs, room() and store() look at its children
// and not at the game's.
bool StoreSteps::coinCentreShown() const {
    return dynamic_cast<zuvo::ZuVoCoinCenterScene*>(engine::Director::getInstance()->getRunningScene()) != nullptr;
}

// The buy dialog must be found again under the store, which shows that the game scene came back
// with its pop-ups and not just that the coin centre went away.
bool StoreSteps::backFromCoinCentre(std::string& what) const {
    if (coinCentreShown() || !buyDialogShown()) return false;
    what = "back over the game with the coin centre's balance of " +
           std::to_string(zuvo::GameControl::getInstance()->userInfo.coin) + " coins";
    return true;
}

bool StoreSteps::tapCancel(double now) {
    zuvo::WidgetReplacePopupLayer* popup = store();
    engine::Node* dialog = popup ? popup->getChildByName(zuvo::WidgetBuyLayer::kName) : nullptr;
    engine::Node* cancel = dialog ? zuvo::CommonFunction::TLSeekNodeByName(dialog, "cancel_btn") : nullptr;
    if (!cancel || !ready(now)) return false;
    Trace::line("child", "taps cancel");
    tapOn(cancel);
    return true;
}

// Uses the same corner as closePuzzle(), this time on the store pop-up.
bool StoreSteps::tapBeside(double now) {
    zuvo::WidgetReplacePopupLayer* popup = store();
    if (!popup || !ready(now)) return false;
    Trace::line("child", "taps beside the widget");
    tapBesideBoard(popup);
    return true;
}

// Requires the room as well, so a scene without any room does not pass for a closed store.
bool StoreSteps::storeClosed() const { return room() && !store(); }

bool StoreSteps::pressBack(double now) {
    if (!ready(now)) return false;
    Trace::line("child", "presses back");
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // A press and its release go out together, as a real key would send them.
    dispatcher->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
    dispatcher->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    return true;
}

// A map layer found while the room is still on the scene does not count yet.
bool StoreSteps::mapShown() const { return onScene("GameMapLayer") && !room(); }

} // namespace desktop
