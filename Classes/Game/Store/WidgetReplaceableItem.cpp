/*
 * Builds one cell of the skin list from a widget model and a layout file, and switches its look
 * between two states, gained and used. create turns away a model without a picture, init binds and
 * fills the layout's nodes, and the end of a touch leads to onTapped, which asks GameWidgetControl
 * to swap the widget. What a tap does depends on the model copied in init; the state setters
 * change just the nodes.
 */
#include "Game/Store/WidgetReplaceableItem.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "Game/Data/GameWidgetControl.h"
#include "Game/View/GameBaseLayer.h"
#include "events/Touch.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Text.h"
#include "ui/layout/LayoutLoader.h"
#include "visual/Sprite.h"

namespace zuvo {

namespace {

// A touch that travelled further than this scrolled the list (the list's own rule).
constexpr float kScrollTravel = 10.0f;

void trackReplace(unsigned widgetId) {
    char name[48];
    std::snprintf(name, sizeof name, "lv_store_replace_%d", static_cast<int>(widgetId));
    Interface::getInstance()->track(name);
}

} // namespace

WidgetReplaceableItem* WidgetReplaceableItem::create(const GameWidgetModel& model, const engine::Size& size) {
    if (model.imagePath.empty()) return nullptr;
    auto* item = new (std::nothrow) WidgetReplaceableItem();
    if (item && item->init(model, size)) {
        item->autorelease();
        return item;
    }
    // init can fail halfway through the layout, and the item is not yet in the autorelease pool
    // then, so it is deleted directly.
    delete item;
    return nullptr;
}

bool WidgetReplaceableItem::init(const GameWidgetModel& widget, const engine::Size& size) {
    if (!Layout::init()) return false;
    model = widget;
    createdSize = size;
    // The cell and its parts let touches pass on, so the list beneath can still scroll when a
    // finger lands on a cell.
    setSwallowTouches(false);
    engine::Node* root = engine::LayoutLoader::createNode(gameLayoutPath("replaceItem.csb", "pad/replaceItem_Pad.csb"));
    if (!root) return false;
    addChild(root, 0, "root");

    panel = dynamic_cast<engine::ui::Layout*>(root->getChildByName("panel"));
    if (!panel) return false;
    background = dynamic_cast<engine::ui::ImageView*>(panel->getChildByName("bg"));
    buyButton = dynamic_cast<engine::ui::Button*>(panel->getChildByName("buy_btn"));
    skin = background ? dynamic_cast<engine::ui::ImageView*>(background->getChildByName("skin")) : nullptr;
    priceLabel = buyButton ? dynamic_cast<engine::ui::Text*>(buyButton->getChildByName("price_txt")) : nullptr;
    usedLabel = panel->getChildByName("used_txt");
    buyArea = dynamic_cast<engine::ui::Widget*>(panel->getChildByName("panel"));
    // Besides the panel, only these two nodes are required. The button, price, label and buy area
    // may be absent, so their uses are guarded by null checks.
    if (!background || !skin) return false;
    background->setSwallowTouches(false);
    if (buyButton) buyButton->setSwallowTouches(false);
    if (buyArea) buyArea->setSwallowTouches(false);

    setContentSize(background->getContentSize());
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));

    skin->loadTexture(model.imagePath);
    const engine::Size picture = skin->getContentSize();
    const engine::Size bg = background->getContentSize();
    // The smaller ratio fits the whole picture in undistorted: 200 by 100 on a 100 by 100
    // background gives min(1.0, 0.5) = 0.5, so 100 by 50. An empty picture is skipped to avoid
    // dividing by zero.
    if (picture.width > 0 && picture.height > 0)
        skin->setScale(std::min(bg.height / picture.height, bg.width / picture.width));

    setGainedState(model.isOwned);
    // Runs after setGainedState because a worn skin counts as gained, whatever isOwned says.
    setUsedState(model.isUsing);
    if (!model.isOwned && priceLabel) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(model.price));
        priceLabel->setString(text);
    }
    setTouchEndEventCallback([this](engine::Ref*) { onTapped(); });
    setupTouchListener();
    return true;
}

engine::Node* WidgetReplaceableItem::getTouchableNode() { return background; }

void WidgetReplaceableItem::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    // The flag holds only while the base class handles this touch, so onTapped must be reached
    // from within that call to see it. The straight distance counts: 6 across and 8 up is exactly
    // 10 and still a tap.
    touchScrolled = touch && touch->getLocation().distance(touch->getStartLocation()) > kScrollTravel;
    NodeTouchListener::onTouchEnded(touch, event);
    touchScrolled = false;
}

void WidgetReplaceableItem::onTapped() {
    trackReplace(model.widgetId);
    // A finger that scrolled the list past an owned skin does not put it on.
    if (touchScrolled) return;
    if (model.isOwned && !model.isUsing) GameWidgetControl::getInstance()->requestReplaceWidgetInfo(model.widgetId);
}

// The sparkles are removed, not hidden, so a later call with false brings back the buy button but
// not them.
void WidgetReplaceableItem::setGainedState(bool gained) {
    if (buyButton) buyButton->setVisible(!gained);
    if (gained && panel)
        if (engine::Node* sparkles = CommonFunction::TLSeekNodeByName(panel, "ptc")) sparkles->removeFromParent();
}

void WidgetReplaceableItem::setUsedState(bool used) {
    if (background)
        background->loadTexture(used ? "game_room_ui/container/used_bg.png" : "game_room_ui/container/unused_bg.png");
    // Turning used off leaves the gained state alone, since a skin taken off stays owned.
    if (used) setGainedState(true);
    if (usedLabel) usedLabel->setVisible(used);
}

engine::Texture2D* WidgetReplaceableItem::getTexture() const {
    engine::Sprite* renderer = skin ? skin->getImageRenderer() : nullptr;
    return renderer ? renderer->getTexture() : nullptr;
}

void WidgetReplaceableItem::setBuyBtnClickCallback(std::function<void(engine::Ref*)> callback) {
    if (buyArea) buyArea->addClickEventListener(std::move(callback));
}

} // namespace zuvo
