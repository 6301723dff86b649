/*
 * Loads a dialog layout, adapts its buttons to the box type and reports the choice through a
 * callback. Either display method stores the target, callback and type, then calls show(), which
 * builds the view, the mascot and the buttons in that order. Buttons and back keys all end in
 * answer(), which calls back first and then removes the box. While attached, the box takes
 * keyboard events for itself, and when notifyMascot is set it switches the screen's mascot on
 * opening and again on leaving.
 */
#include "Game/View/MessageBoxLayer.h"

#include <new>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "Game/View/GameBaseLayer.h"
#include "Game/View/ZuvoNPCTip.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/layout/LayoutLoader.h"

namespace zuvo {

namespace {

engine::Node* seek(engine::Node* root, const char* name) { return CommonFunction::TLSeekNodeByName(root, name); }

void postMascot(int type) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("kZuvoNPCAniPlayEvent",
                                                                               engine::Integer::create(type));
}

std::string local(const char* key) { return GameDataManager::getInstance()->getLocalString(key); }

// A missing node or one of another type is ignored, so a layout may leave out a text.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(node)) label->setString(text);
}

} // namespace

MessageBoxLayer* MessageBoxLayer::create() {
    auto* box = new (std::nothrow) MessageBoxLayer();
    if (box && box->init()) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

bool MessageBoxLayer::init() {
    if (!Layout::init()) return false;
    setName("MessageBoxLayer");
    return true;
}

void MessageBoxLayer::onEnter() {
    Layout::onEnter();
    keyListener = engine::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        // Stopped on release here and on press below, so that listeners further down don't react
        // to keys while the box is open.
        event->stopPropagation();
        const int key = static_cast<int>(code);
        // The back keys answer once, on release, as the cancel button would.
        if (key == 6 || key == 7) answer(false);
    };
    keyListener->onKeyPressed = [](engine::EventKeyboard::KeyCode, engine::Event* event) { event->stopPropagation(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener, this);
}

void MessageBoxLayer::onExit() {
    if (keyListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener);
        keyListener = nullptr;
    }
    // Type 1 replaces the type 12 posted by initNPC(). It is sent from here so that it also
    // happens when the box is removed without an answer.
    if (notifyMascot) postMascot(1);
    Layout::onExit();
}

void MessageBoxLayer::displayMessageBox(engine::Ref* t, Callback cb, int type, const std::string& tip,
                                        const std::string& title, bool, bool notify) {
    target = t;
    callback = std::move(cb);
    boxType = type;
    notifyMascot = notify;
    show("MessageBoxLayer.csb", "pad/MessageBoxLayer_Pad.csb", tip, &title);
}

void MessageBoxLayer::displayBookBox(engine::Ref* t, Callback cb, const std::string& tip, int type) {
    target = t;
    callback = std::move(cb);
    boxType = type;
    // The null title tells show() to leave the title alone and to keep the layout's own tip when
    // tip is empty. notifyMascot keeps its current value, false unless an earlier
    // displayMessageBox() set it.
    show("MessageBoxLayer_book.csb", "pad/MessageBoxLayer_book_pad.csb", tip, nullptr);
}

void MessageBoxLayer::show(const char* phone, const char* pad, const std::string& tip, const std::string* title) {
    // Showing again replaces the earlier view. The old mascot was a child of that view, so npcTip
    // is cleared before anything can use it.
    if (uiRoot) uiRoot->removeFromParent();
    npcTip = nullptr;
    uiRoot = engine::LayoutLoader::createNode(gameLayoutPath(phone, pad));
    // Without a layout the box has no buttons, but once it is in the scene the back keys still
    // answer false.
    if (!uiRoot) return;
    addChild(uiRoot);
    GameBaseLayer::setNodeGlobalZorder(uiRoot, 5000);
    CommonFunction::AdaptiveUI(seek(uiRoot, "message_box_bg"));
    // With a title pointer the tip is always written, so an empty tip clears the layout's text;
    // without one, an empty tip is skipped.
    if (title || !tip.empty()) setText(seek(uiRoot, "tips_label"), tip);
    if (title) setText(seek(uiRoot, "title_label"), title->empty() ? local("Children") : *title);
    initNPC();
    initBtn();
}

void MessageBoxLayer::initNPC() {
    if (notifyMascot) postMascot(12);
    engine::Node* bg = seek(uiRoot, "message_box_bg");
    // Searched under the background because the mascot becomes its child and reuses the
    // placeholder's position.
    engine::Node* placeholder = bg ? seek(bg, "zuvo") : nullptr;
    if (!placeholder) return;
    placeholder->setVisible(false);
    npcTip = ZuvoNPCTip::create();
    if (!npcTip) return;
    npcTip->setPosition(placeholder->getPosition());
    bg->addChild(npcTip);
    // The mascot joins after the root was given its global order, so it needs the same value
    // itself to be drawn with the box.
    GameBaseLayer::setNodeGlobalZorder(npcTip, 5000);
    npcTip->playZuvoAni(12);
}

void MessageBoxLayer::initBtn() {
    auto* confirm = dynamic_cast<engine::ui::Button*>(seek(uiRoot, "confirm_btn"));
    auto* cancel = dynamic_cast<engine::ui::Button*>(seek(uiRoot, "cancel_btn"));
    if (confirm) confirm->addClickEventListener([this](engine::Ref*) { answer(true); });
    if (cancel) cancel->addClickEventListener([this](engine::Ref*) { answer(false); });
    // Hidden for every type first; only kBoxWithCoins shows it again below.
    if (engine::Node* coins = seek(uiRoot, "coins")) coins->setVisible(false);

    switch (boxType) {
    case kBoxSwappedButtons:
        if (confirm && cancel) {
            // The position is saved first, as the next line overwrites it.
            const engine::Vec2 p = confirm->getPosition();
            confirm->setPosition(cancel->getPosition());
            cancel->setPosition(p);
        }
        break;
    case kBoxConfirmOnly:
        if (cancel) cancel->setVisible(false);
        if (confirm) {
            engine::Node* bg = seek(uiRoot, "message_box_bg");
            // A background 600 wide puts the button at x 300; without a background it keeps its
            // own x. Its height on the box is unchanged either way.
            const float middle = bg ? bg->getContentSize().width / 2 : confirm->getPositionX();
            confirm->setPosition(engine::Vec2(middle, confirm->getPositionY()));
        }
        break;
    case kBoxWithCoins:
        if (engine::Node* coins = seek(uiRoot, "coins")) coins->setVisible(true);
        break;
    case kBoxNetworkTimeOut:
        if (confirm) confirm->setTitleText(local("READ_BOOK_TIPS"));
        if (cancel) cancel->setTitleText(local("CONTINUE_WAIT_TIPS"));
        break;
    case kBoxReadBook:
        if (confirm) confirm->setTitleText(local("READ_BOOK_TIPS"));
        break;
    // kBoxTwoButtons and unknown types keep the layout's places and titles.
    default:
        break;
    }
}

void MessageBoxLayer::answer(bool confirmed) {
    // Alive until the frame ends: the button's handler or the key listener is still running.
    retain();
    autorelease();
    // The callback runs while the box is still attached, so it can still read the box's state. A
    // null target drops the answer silently, but the box closes all the same.
    if (target && callback) callback(confirmed);
    removeFromParent();
}

void MessageBoxLayer::playNPCAni(int type) {
    if (npcTip) npcTip->playZuvoAni(type);
}

void MessageBoxLayer::playSpeakAni(const std::string& soundPath, int count) {
    // Zero or a negative count becomes 0, since converting -1 to unsigned would give a huge repeat
    // count.
    if (npcTip) npcTip->playSpeakAni(soundPath, count > 0 ? static_cast<unsigned>(count) : 0u);
}

void MessageBoxLayer::closeCallback() { removeFromParent(); }

} // namespace zuvo
