/*
 * Builds the list of skins for one widget and turns gestures on its cells into calls on the
 * pop-up. updateListView() makes the cells, tags them with their skin's widget id and wires two
 * callbacks; getItemByWidgetId() finds a cell again by that tag. Dragging an owned cell leads to
 * the pop-up's notifyBeginReplace(), and tapping buy puts the purchase dialog on the pop-up. The
 * replace event rebuilds the list, so a cell pointer is good only until the next rebuild.
 */
#include "Game/Store/WidgetReplaceContainer.h"

#include <cstdio>
#include <new>

#include "App/Interface.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "Game/Store/WidgetBuyLayer.h"
#include "Game/Store/WidgetReplacePopupLayer.h"
#include "Game/Store/WidgetReplaceableItem.h"
#include "Game/View/GameBaseLayer.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "ui/ImageView.h"
#include "ui/ListView.h"
#include "ui/layout/LayoutLoader.h"

namespace zuvo {

namespace {

// The pattern must hold exactly one %d: "lv_store_buy_%d" with id 1022 is tracked as
// "lv_store_buy_1022". Names are cut at 47 characters.
void trackWith(const char* pattern, unsigned widgetId) {
    char name[48];
    std::snprintf(name, sizeof name, pattern, static_cast<int>(widgetId));
    Interface::getInstance()->track(name);
}

} // namespace

WidgetReplaceContainer* WidgetReplaceContainer::create(unsigned widgetId) {
    auto* container = new (std::nothrow) WidgetReplaceContainer(widgetId);
    if (container && container->init()) {
        container->autorelease();
        return container;
    }
    delete container;
    return nullptr;
}

bool WidgetReplaceContainer::init() {
    if (!Layout::init()) return false;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    setPosition(engine::Vec2(window.width / 2, 0));
    engine::Node* root =
        engine::LayoutLoader::createNode(gameLayoutPath("WidgetReplaceContainer.csb", "pad/WidgetReplaceContainer_Pad.csb"));
    if (!root) return false;
    engine::Node* background = root->getChildByName("listview_bg");
    // A layout without the background or the list makes create() return null. Past the check
    // below, the background is therefore known to exist too.
    listView = dynamic_cast<engine::ui::ListView*>(background ? background->getChildByName("listview") : nullptr);
    if (!listView) return false;
    setContentSize(background->getContentSize());
    addChild(root);
    root->setPosition(engine::Vec2(getContentSize().width / 2, 0));
    listView->setScrollBarEnabled(false);
    // The first fill is done by hand, since the event listener is not added until onEnter().
    updateListView();
    return true;
}

void WidgetReplaceContainer::onEnter() {
    Layout::onEnter();
    auto* listener = engine::EventListenerCustom::create(GameWidgetControl::kReplaceWidgetTag,
                                                         [this](engine::EventCustom*) { updateListView(); });
    // Bound to this node, so the removal in onExit() finds it, and entering again does not leave
    // two listeners behind.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void WidgetReplaceContainer::onExit() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    Layout::onExit();
}

void WidgetReplaceContainer::cleanup() { Layout::cleanup(); }

WidgetReplacePopupLayer* WidgetReplaceContainer::popup() const {
    // The container must be a direct child of the pop-up. Before it is added, as during init(),
    // this gives null, and the callers check for that.
    return dynamic_cast<WidgetReplacePopupLayer*>(getParent());
}

void WidgetReplaceContainer::updateListView() {
    if (!listView) return;
    listView->removeAllItems();
    auto models = GameWidgetControl::getInstance()->getGameWidgetModelVecByWidgetId(widgetId);
    if (!models) return;
    for (const GameWidgetModel& model : *models) {
        WidgetReplaceableItem* item = WidgetReplaceableItem::create(model, maxItemSize());
        // A cell that cannot be built or has no height is left out, so getItemByWidgetId() can
        // return null for a skin that is in the data.
        if (!item || item->getContentSize().height <= 0) continue;
        item->setUsedState(model.status == 1);
        item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        item->setTag(static_cast<int>(model.widgetId));
        listView->pushBackCustomItem(item);
        // The callbacks are stored in the cell they capture, so they end with it.
        item->setTouchMovedCallback([this, item](engine::Ref*, engine::Event* event) { onDragOut(item, event); });
        item->setBuyBtnClickCallback([this, item](engine::Ref*) { onBuyTapped(item); });
    }
}

void WidgetReplaceContainer::onDragOut(WidgetReplaceableItem* item, engine::Event* event) {
    const GameWidgetModel& model = item->getModel();
    // A skin not yet bought has to go through the buy button, and the worn one is already on the
    // widget.
    if (!model.isOwned || model.isUsing) return;
    auto* touch = dynamic_cast<engine::EventTouch*>(event);
    auto* target = touch ? dynamic_cast<WidgetReplaceableItem*>(touch->getCurrentTarget()) : nullptr;
    // The listener's node is the cell's background: the cell is found above it.
    if (!target && touch && touch->getCurrentTarget()) {
        for (engine::Node* n = touch->getCurrentTarget(); n && !target; n = n->getParent())
            target = dynamic_cast<WidgetReplaceableItem*>(n);
    }
    if (!target || target->getModel().isUsing) return;
    WidgetReplacePopupLayer* owner = popup();
    if (!owner || !item->getSkin()) return;
    engine::ui::ImageView* skin = item->getSkin();
    const engine::Vec2 world = skin->convertToWorldSpaceAR(engine::Vec2::ZERO);
    // Move events keep coming during a drag; the pop-up refuses them while a dragged skin exists,
    // so they do not make a second sprite. The point passed is the skin's anchor in world points,
    // where the sprite starts and later returns.
    owner->notifyBeginReplace(item->getTexture(), world, model, event);
}

void WidgetReplaceContainer::onBuyTapped(WidgetReplaceableItem* item) {
    const GameWidgetModel& model = item->getModel();
    WidgetReplacePopupLayer* owner = popup();
    if (model.isUsing || model.isOwned || !owner) return;
    trackWith("lv_store_buy_%d", model.widgetId);
    // The dialog is added before the guide event below, because guideToConfirm() looks it up by
    // name and would otherwise build one itself.
    if (WidgetBuyLayer* dialog = WidgetBuyLayer::create(model)) owner->addChild(dialog);
    GameControl* game = GameControl::getInstance();
    // At step 14 the guide is waiting for this tap. Step 15 is stored before the event goes out,
    // and the pop-up's onBought() expects it when the purchase reply arrives.
    if (game->currentLevel == 3 && game->getGuidanceStep() == 14) {
        game->setGuidanceStep(15);
        Interface::getInstance()->track("lv_guide2_succeed_buy");
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("kGuildeConfirmBuyWidget");
    }
}

void WidgetReplaceContainer::handleNotifyWidgetReplaced(unsigned oldWidgetId, const GameWidgetModel& model) {
    // The old mark is cleared first: if both ids are the same, the cell still ends up marked as
    // used.
    if (WidgetReplaceableItem* old = getItemByWidgetId(oldWidgetId)) old->setUsedState(false);
    if (WidgetReplaceableItem* worn = getItemByWidgetId(model.widgetId)) worn->setUsedState(true);
}

WidgetReplaceableItem* WidgetReplaceContainer::getItemByWidgetId(unsigned id) {
    if (!listView) return nullptr;
    for (engine::ui::Widget* item : listView->getItems())
        if (item->getTag() == static_cast<int>(id)) return dynamic_cast<WidgetReplaceableItem*>(item);
    return nullptr;
}

bool WidgetReplaceContainer::getItemPosition(unsigned id, engine::Vec2& position, engine::Size& size) {
    WidgetReplaceableItem* item = getItemByWidgetId(id);
    if (!item) return false;
    const engine::Size s = item->getContentSize();
    position = item->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    size = engine::Size(s.width * item->getScaleX(), s.height * item->getScaleY());
    return true;
}

void WidgetReplaceContainer::shakeSkin() {
    if (!listView) return;
    for (engine::ui::Widget* w : listView->getItems()) {
        auto* item = dynamic_cast<WidgetReplaceableItem*>(w);
        if (!item || item->getModel().isUsing) continue;
        engine::Node* root = item->getChildByName("root");
        engine::Node* panel = root ? root->getChildByName("panel") : nullptr;
        engine::Node* bg = panel ? panel->getChildByName("bg") : nullptr;
        engine::Node* skin = bg ? bg->getChildByName("skin") : nullptr;
        // A skin still in motion is skipped: a second run would take a position in mid-jump as its
        // landing point and leave the skin displaced.
        if (!skin || skin->getNumberOfRunningActions() > 0) continue;
        // The turns of -30, +60 and -30 degrees add up to zero after 0.4 seconds, and the last
        // call sets the rotation to exactly 0. The jump, 50 points high, lands where it began
        // after 0.3 seconds.
        auto* rock = engine::Sequence::create(engine::RotateBy::create(0.1f, -30.0f), engine::RotateBy::create(0.2f, 60.0f),
                                              engine::RotateBy::create(0.1f, -30.0f),
                                              engine::CallFunc::create([skin] { skin->setRotation(0); }));
        skin->runAction(engine::Spawn::create(rock, engine::JumpTo::create(0.3f, skin->getPosition(), 50.0f, 1)));
    }
}

} // namespace zuvo
