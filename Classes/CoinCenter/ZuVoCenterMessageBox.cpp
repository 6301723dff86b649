/*
 * Shows a dialog and passes its yes or no to a stored callback. The create call gives just an
 * empty, named node; displayMessageBox must follow to store the answer, load the layout and
 * arrange the buttons by type. Confirm, cancel and the back key all end in answerAndClose, which
 * calls the answer first and then removes the box.
 */
#include "CoinCenter/ZuVoCenterMessageBox.h"

#include <new>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "Main/GameManager.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/layout/LayoutLoader.h"

namespace zuvo {

namespace {
constexpr const char* kLayout = "view/ZuVoCenterMessageBox.csb";
constexpr const char* kPadLayout = "view/pad/ZuVoCenterMessageBox_pad.csb";

engine::Node* seek(engine::Node* root, const char* name) {
    return root ? CommonFunction::TLSeekNodeByName(root, name) : nullptr;
}

void setText(engine::Node* node, const std::string& text) {
    // A missing node or one that is not a Text is passed over.
    if (auto* label = dynamic_cast<engine::ui::Text*>(node)) label->setString(text);
}
} // namespace

ZuVoCenterMessageBox* ZuVoCenterMessageBox::create() {
    auto* box = new (std::nothrow) ZuVoCenterMessageBox();
    if (box && box->init()) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

bool ZuVoCenterMessageBox::init() {
    if (!Layout::init()) return false;
    // TaskItem looks for this name among the scene's children and ignores taps on its row while
    // the box is there.
    setName(kName);
    return true;
}

void ZuVoCenterMessageBox::displayMessageBox(Answer answer, int type, const char* content, const char* title) {
    _answer = std::move(answer);
    _type = type;
    // A second call on the same box replaces the earlier layout instead of stacking another on
    // top.
    if (_root) _root->removeFromParent();
    _root = engine::LayoutLoader::createNode(GameManager::getInstance()->isPad ? kPadLayout : kLayout);
    // The answer is already stored here, so the back key can still answer and close a box without
    // a layout.
    if (!_root) return;
    addChild(_root);
    engine::Node* background = seek(_root, "message_box_bg");
    if (background) CommonFunction::AdaptiveUI(background);
    // A std::string must not be built from a null pointer, so null becomes an empty text.
    setText(seek(_root, "message_content"), content ? content : "");
    setText(seek(_root, "message_title"), title ? title : "");

    auto* confirm = dynamic_cast<engine::ui::Button*>(seek(_root, "confirm_btn"));
    auto* cancel = dynamic_cast<engine::ui::Button*>(seek(_root, "cancel_btn"));
    if (confirm) confirm->addClickEventListener([this](engine::Ref* s) { onButtonOK(s); });
    if (cancel) cancel->addClickEventListener([this](engine::Ref* s) { onButtonCancell(s); });
    if (type == kBoxSwapped && confirm && cancel) {
        const engine::Vec2 place = confirm->getPosition();
        confirm->setPosition(cancel->getPosition());
        cancel->setPosition(place);
    } else if (type == kBoxConfirmOnly) {
        if (cancel) cancel->setVisible(false);
        // Only the x changes; the button keeps the height the layout gave it.
        if (confirm && background)
            confirm->setPosition(engine::Vec2(background->getContentSize().width / 2, confirm->getPosition().y));
    } else if (type == kBoxTimeOut) {
        GameDataManager* strings = GameDataManager::getInstance();
        if (confirm) confirm->setTitleText(strings->getLocalString("READ_BOOK_TIPS"));
        if (cancel) cancel->setTitleText(strings->getLocalString("CONTINUE_WAIT_TIPS"));
    }
}

void ZuVoCenterMessageBox::onEnter() {
    Layout::onEnter();
    if (_keyListener) return;
    _keyListener = engine::EventListenerKeyboard::create();
    _keyListener->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        if (code != engine::EventKeyboard::KeyCode::KEY_BACK && code != engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
            return;
        // Keeps the key from layers below, such as the coin centre's, whose own handler would
        // leave the page.
        if (event) event->stopPropagation();
        onButtonCancell(nullptr);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_keyListener, this);
}

void ZuVoCenterMessageBox::onExit() {
    if (_keyListener) {
        getEventDispatcher()->removeEventListener(_keyListener);
        // Cleared so that onEnter registers a new listener if the box comes back on stage.
        _keyListener = nullptr;
    }
    Layout::onExit();
}

void ZuVoCenterMessageBox::onButtonOK(engine::Ref*) { answerAndClose(true); }

void ZuVoCenterMessageBox::onButtonCancell(engine::Ref*) { answerAndClose(false); }

void ZuVoCenterMessageBox::answerAndClose(bool ok) {
    // The answer may open another box or leave the scene: this box stays alive until it is done.
    retain();
    // The answer may call displayMessageBox on this same box and overwrite _answer; the copy keeps
    // the running function alive.
    const Answer answer = _answer;
    if (answer) answer(ok);
    removeFromParent();
    // Pairs with the retain above but releases later, as the button whose click led here is still
    // on the call stack.
    autorelease();
}

} // namespace zuvo
