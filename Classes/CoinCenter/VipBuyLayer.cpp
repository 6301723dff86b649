/*
 * Shows the membership pop-up, choosing its texts and the confirm button's action from the host's
 * membership state while the layer is being built. A member's confirm button closes the layer just
 * as the close button does; for others it asks the host for the purchase page and does not itself
 * close the pop-up. The state is read once, so a change while the pop-up is open does not alter
 * its texts.
 */
#include "CoinCenter/VipBuyLayer.h"

#include <new>
#include <string>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "App/Interface.h"
#include "App/ZuvoCoinSound.h"
#include "CoinCenter/CoinViewHelpers.h"
#include "Main/GameManager.h"
#include "actions/ActionInterval.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/layout/LayoutLoader.h"

namespace zuvo {

using namespace coinview;

VipBuyLayer* VipBuyLayer::create() {
    auto* layer = new (std::nothrow) VipBuyLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool VipBuyLayer::init() {
    if (!Node::init()) return false;
    setName("VipBuyLayer");
    // A layout that fails to load leaves an empty layer; init still succeeds, so create does not
    // return null for it.
    displayUI();
    return true;
}

void VipBuyLayer::displayUI() {
    engine::Node* root = engine::LayoutLoader::createNode(
        GameManager::getInstance()->isPad ? "view/pad/VipBuyTipsLayer_pad.csb" : "view/VipBuyTipsLayer.csb");
    if (!root) return;
    addChild(root);
    if (engine::Node* bg = seek(root, "message_box_bg")) CommonFunction::AdaptiveUI(bg);
    if (auto* closeBtn = dynamic_cast<engine::ui::Button*>(seek(root, "close_btn")))
        closeBtn->addClickEventListener([this](engine::Ref* sender) { onClickCancell(sender); });

    engine::Node* content = seek(root, "message_content");
    auto* confirm = dynamic_cast<engine::ui::Button*>(seek(root, "confirm_btn"));
    Interface* host = Interface::getInstance();
    // Checked before the type: a non-zero type picks the upgrade texts only for someone the host
    // does not count as a member.
    if (host->getIsVip()) {
        setText(content, local("HAVE_IS_VIP_TIPS"));
        if (confirm) {
            confirm->setTitleText(local("HAVE_IS_VIP_BTN_KNOW"));
            confirm->addClickEventListener([this](engine::Ref* sender) { onClickCancell(sender); });
        }
        ZuvoCoinSound::playEffect("HAVE_IS_VIP_TIPS");
    } else {
        // A lower membership is offered its upgrade; without one the layout's texts stay.
        if (host->getVipType() != 0) {
            setText(content, local("HAVE_IS_VIP_TIPS_LEVELUP"));
            if (confirm) confirm->setTitleText(local("HAVE_IS_VIP_BTN_LEVELUP"));
        }
        if (confirm) confirm->addClickEventListener([this](engine::Ref* sender) { onClickConfirm(sender); });
    }
    // One full turn takes 6 seconds, 60 degrees a second, and ends where it began, so the endless
    // repeat shows no jump.
    if (engine::Node* light = seek(root, "vip_guang_sprite"))
        light->runAction(engine::RepeatForever::create(engine::RotateBy::create(6, 360)));
}

void VipBuyLayer::onEnter() {
    Node::onEnter();
    // Counted on each entry to the stage, not when the layer is created.
    Interface::getInstance()->track("open_vip_pop_view");
}

void VipBuyLayer::onExit() { Node::onExit(); }

void VipBuyLayer::onClickConfirm(engine::Ref*) {
    ZuvoCoinSound::playEffect("BTN_CLICK");
    Interface::getInstance()->gotoVipBuyLayer("gold_vip_popo");
    Interface::getInstance()->track("open_vip_pop_click");
}

void VipBuyLayer::onClickCancell(engine::Ref*) {
    ZuvoCoinSound::playEffect("BTN_CLICK");
    // Removed from inside its own button's click: kept alive to the end of the frame.
    removeSelf(this);
}

} // namespace zuvo
