/*
 * Asks the player to confirm the purchase of one skin and routes the answer. init() copies the
 * model and fills the loaded layout; onEnter() and onExit() tell the skin pop-up to hide and show
 * its large widget copy. Confirming compares the coins with the price and either sends the
 * purchase, leaving the dialog up until the pop-up handles the reply, or shows a message box that
 * answers through onMessageBoxCallback(). From there the dialog closes or, after a short delay,
 * the coin centre is pushed.
 */
#include "Game/Store/WidgetBuyLayer.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "App/CoinCenterPush.h"
#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "Game/View/BackKeys.h"
#include "Game/View/MessageBoxLayer.h"
#include "Main/GameManager.h"
#include "actions/ActionInterval.h"
#include "effects/ParticleSystem.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/layout/LayoutLoader.h"
#include "visual/Sprite.h"

namespace zuvo {

namespace {

// Passes a null root through as null, so lookups can be nested and a missing panel just leaves its
// part of the dialog out.
engine::Node* seek(engine::Node* root, const char* name) {
    return root ? CommonFunction::TLSeekNodeByName(root, name) : nullptr;
}

std::string local(const char* key) { return GameDataManager::getInstance()->getLocalString(key); }

void postVisible(bool visible) {
    // The payload points at this local, which is gone once the dispatch returns: a listener must
    // read the bool during the event and not keep the pointer.
    bool value = visible;
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        WidgetBuyLayer::kReplaceWidgetVisibleEvent, &value);
}

// One turn takes 20 seconds, so 360 gives 18 degrees a second. The two lights get opposite signs
// and turn against each other.
void spinForever(engine::Node* node, float degrees) {
    if (node) node->runAction(engine::RepeatForever::create(engine::RotateBy::create(20.0f, degrees)));
}

} // namespace

WidgetBuyLayer* WidgetBuyLayer::create(const GameWidgetModel& model) {
    auto* layer = new (std::nothrow) WidgetBuyLayer();
    if (layer && layer->init(model)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool WidgetBuyLayer::init(const GameWidgetModel& widget) {
    if (!GameBaseLayer::init()) return false;
    // Copied because the buttons use the model long after this call, when the caller's object may
    // be gone.
    model = widget;
    setName(kName);
    setContentSize(engine::Director::getInstance()->getVisibleSize());
    engine::Node* root =
        engine::LayoutLoader::createNode(gameLayoutPath("WidgetBuyLayer.csb", "pad/WidgetBuyLayer_Pad.csb"));
    if (!root) return false;
    addChild(root);
    if (engine::Node* ui = seek(root, "ui_panel"))
        for (engine::Node* child : ui->getChildren()) CommonFunction::AdaptiveUI(child);

    if (auto* dimmed = dynamic_cast<engine::ui::Widget*>(seek(root, "click_panel")))
        dimmed->addClickEventListener([this](engine::Ref*) { close(); });

    if (engine::Node* panel = seek(root, "widget_panel")) {
        const engine::Size area = panel->getContentSize();
        if (engine::Sprite* skin = engine::Sprite::create(model.imagePath)) {
            const engine::Size s = skin->getContentSize();
            // Fits the picture to the tighter side, then enlarges it by a fifth. A 200x100 picture
            // in a 300x300 panel gets 1.2 * min(3, 1.5) = 1.8 and is drawn 360 wide, a little past
            // the panel. The check avoids dividing by zero for an empty picture.
            if (s.width > 0 && s.height > 0) skin->setScale(1.2f * std::min(area.height / s.height, area.width / s.width));
            skin->setPosition(engine::Vec2(area.width / 2, area.height / 2));
            panel->addChild(skin);
        }
        spinForever(panel->getChildByName("light_1"), 360.0f);
        spinForever(panel->getChildByName("light_2"), -360.0f);
    }
    if (auto* price = dynamic_cast<engine::ui::Text*>(seek(seek(root, "ui_panel"), "price_txt"))) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(model.price));
        price->setString(text);
    }
    confirmBtn = dynamic_cast<engine::ui::Button*>(seek(root, "confirm_btn"));
    if (confirmBtn) confirmBtn->addClickEventListener([this](engine::Ref* sender) { onBuyBtn(sender); });
    if (auto* cancel = dynamic_cast<engine::ui::Button*>(seek(root, "cancel_btn")))
        cancel->addClickEventListener([this](engine::Ref* sender) { onCancelBtn(sender); });
    if (engine::Node* sparkles = seek(root, "ptc"))
        for (engine::Node* child : sparkles->getChildren())
            if (auto* particles = dynamic_cast<engine::ParticleSystem*>(child)) particles->resetSystem();
    return true;
}

void WidgetBuyLayer::onEnter() {
    GameBaseLayer::onEnter();
    SoundManager::playEffect("SOUND_USE_COIN");
    // Paired with the call in onExit(), so the copy comes back however the dialog leaves: by
    // cancel, by the back key or removed by the pop-up.
    postVisible(false);
    keyListener = listenKeys(this, [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    });
}

void WidgetBuyLayer::onExit() {
    stopListeningBackKeys(keyListener);
    postVisible(true);
    GameBaseLayer::onExit();
}

void WidgetBuyLayer::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) {
    if (!isBackKey(code)) return;
    event->stopPropagation();
    close();
}

void WidgetBuyLayer::close() {
    // Alive until the frame ends: a button's or the key listener's handler is still running.
    retain();
    autorelease();
    removeFromParent();
}

void WidgetBuyLayer::onBuyBtn(engine::Ref*) {
    const unsigned coins = GameControl::getInstance()->userInfo.coin;
    auto current = GameWidgetControl::getInstance()->getGameWidgetModelByWidgetId(model.widgetId);
    // The room data gives the price if it still knows the skin; the copy taken at opening is the
    // fallback. An exact match is enough: 50 coins buy a skin that costs 50.
    const unsigned price = current ? current->price : model.price;
    if (coins >= price) {
        // The pop-up removes the dialog once the purchase is stored.
        if (confirmBtn) confirmBtn->setTouchEnabled(false);
        GameWidgetControl::getInstance()->requestBuyWidgetInfo(model.widgetId);
        return;
    }
    // Without a running scene there is nowhere to put the box, and the tap has no effect.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    MessageBoxLayer* box = running ? MessageBoxLayer::create() : nullptr;
    if (!box) return;
    running->addChild(box, 5000);
    // The box may outlive the dialog: its answer goes through the dialog's liveness.
    engine::LifeToken<WidgetBuyLayer>::Watch watch = life.watch();
    box->displayMessageBox(
        this,
        [watch](bool ok) {
            if (WidgetBuyLayer* self = watch.get()) self->onMessageBoxCallback(ok);
        },
        kBoxWithCoins, local("ZuVoCoinsNotEnough"), local("ZuVoCoinsNotEnoughTitle"), true, true);
    box->playNPCAni(17);
}

void WidgetBuyLayer::onCancelBtn(engine::Ref*) { close(); }

void WidgetBuyLayer::onMessageBoxCallback(bool ok) {
    // A dialog already taken off the screen answers nothing.
    if (!getParent()) return;
    if (!ok) {
        close();
        return;
    }
    // Runs 0.05 seconds later, once the message box's handler has returned, so the scene does not
    // change beneath that handler.
    scheduleOnce([this](float) { openCoinCenter(); }, 0.05f, "delayPushScene");
}

void WidgetBuyLayer::openCoinCenter() {
    Interface::getInstance()->track("lv_zuvo gold center");
    SoundManager::stopBackgroundMusic();
    // Set before the push, so the mark is in place by the time the coin centre's scene starts. The
    // dialog itself is not closed here.
    markCoinCenterPushedOver();
    GameManager::getInstance()->pushScene(GameManager::kSceneCoinCenter);
}

} // namespace zuvo
