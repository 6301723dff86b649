/*
 * Holds the taps and checks for exchanging one medal, called in the order list, buy pop-up,
 * showcase. Nothing is remembered between calls: each function finds its nodes again by name under
 * the given layer, and a missing layer or node gives 0, false or null, so the script can simply
 * ask again on a later frame.
 */
#include "CoinRunExchange.h"

#include <string>

#include "ChildTouches.h"
#include "App/CommonFunction.h"
#include "CoinCenter/ExchangeItem.h"
#include "CoinCenter/ExchangeMedalControl.h"
#include "CoinCenter/ZuVoCoinCenterLayer.h"
#include "Trace.h"
#include "events/EventDispatcher.h"
#include "events/Event.h"
#include "scene/Director.h"
#include "ui/ListView.h"

namespace desktop::coinexchange {

namespace {


// Passes a null root through as null, so lookups can be chained without a test in between.
engine::Node* seek(engine::Node* root, const char* name) {
    return root ? zuvo::CommonFunction::TLSeekNodeByName(root, name) : nullptr;
}

// Inside the list's window and on the screen: where a finger can reach it.
bool reachable(engine::ui::ListView* list, const engine::Vec2& p) {
    // The strict bounds leave out points on the very edge. The list's window is converted to world
    // space, and the screen's height is tested as well because the list may reach beyond it.
    const engine::Size& s = list->getContentSize();
    const engine::Vec2 low = list->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 high = list->convertToWorldSpace(engine::Vec2(s.width, s.height));
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return p.x > low.x && p.x < high.x && p.y > low.y && p.y < high.y && p.y > 0 && p.y < win.height;
}

} // namespace

// Goes through the rows from the top and both slots of each row, and stops at the first medal that
// fits.
unsigned tapAffordableMedal(zuvo::ZuVoCoinCenterLayer* layer, unsigned balance) {
    engine::ui::ListView* list = layer ? layer->getExchangeListView() : nullptr;
    if (!list || !visibleChain(list)) return 0;
    zuvo::ExchangeMedalControl* control = zuvo::ExchangeMedalControl::getInstance();
    for (engine::ui::Widget* widget : list->getItems()) {
        if (!dynamic_cast<zuvo::ExchangeItem*>(widget)) continue;
        for (const char* name : {"exchange_item_bg_1", "exchange_item_bg_2"}) {
            engine::Node* slot = seek(widget, name);
            if (!visibleChain(slot)) continue;
            // The slot node's tag carries the medal id.
            const unsigned id = static_cast<unsigned>(slot->getTag());
            const zuvo::IPMedalItemInfo* medal = control->getMedalItemInfoByMedalId(id);
            // A negative price is ruled out before the cast to unsigned. A price equal to the
            // balance passes: 50 coins pay for a medal of 50.
            if (!medal || medal->isGain == 1 || medal->zuvoCoin < 0 || static_cast<unsigned>(medal->zuvoCoin) > balance)
                continue;
            const engine::Vec2 at = centreOf(slot);
            if (!reachable(list, at)) continue;
            tapAt(at);
            Trace::line("child", "taps the medal %u of %d coins", id, medal->zuvoCoin);
            return id;
        }
    }
    return 0;
}

bool buyPopupReady(zuvo::ZuVoCoinCenterLayer* layer) {
    engine::Node* popup = layer ? layer->getChildByName("MedalBuyLayer") : nullptr;
    engine::Node* box = seek(popup, "message_box_bg");
    // Full opacity is the sign that the box has finished appearing; a box at 254 is not ready yet.
    return box && box->getOpacity() == 255;
}

bool tapBuyConfirm(zuvo::ZuVoCoinCenterLayer* layer) {
    engine::Node* confirm = seek(layer ? layer->getChildByName("MedalBuyLayer") : nullptr, "confirm_btn");
    if (!visibleChain(confirm)) return false;
    tapAt(centreOf(confirm));
    Trace::line("child", "confirms the exchange");
    return true;
}

engine::Node* showcase(zuvo::ZuVoCoinCenterLayer* layer) {
    return layer ? layer->getChildByName("MedalShowLayer") : nullptr;
}

bool tapShowcaseAside(zuvo::ZuVoCoinCenterLayer* layer) {
    if (!showcase(layer)) return false;
    // A fixed point near the corner of the screen, away from the middle.
    tapAt(engine::Vec2(20, 20));
    Trace::line("child", "taps beside the showcase");
    return true;
}

} // namespace desktop::coinexchange
