/*
 * Builds a pop-up from its layout, wires its two buttons and ties a spoken hint to its time on
 * screen. create() returns null if init() finds no layout, so callers must check before adding it.
 * Confirm opens the membership page but leaves the pop-up in place, while close removes it from
 * its parent. effectId links onEnter() to onExit(), so leaving the scene by whatever route stops
 * the hint.
 */
#include "Game/View/GameVipBuyLayer.h"

#include <new>

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "App/ZuvoCoinSound.h"
#include "Game/View/GameBaseLayer.h"
#include "ui/Button.h"
#include "ui/layout/LayoutLoader.h"

namespace zuvo {

GameVipBuyLayer* GameVipBuyLayer::create() {
    auto* layer = new (std::nothrow) GameVipBuyLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    // A layer whose init failed was never autoreleased, so it is deleted directly.
    delete layer;
    return nullptr;
}

bool GameVipBuyLayer::init() {
    if (!Node::init()) return false;
    setName("GameVipBuyLayer");
    engine::Node* root = engine::LayoutLoader::createNode(gameLayoutPath("GameVipBuyLayer.csb", "pad/GameVipBuyLayer_Pad.csb"));
    if (!root) return false;
    addChild(root);
    CommonFunction::AdaptiveUI(CommonFunction::TLSeekNodeByName(root, "message_box_bg"));
    if (auto* confirm = dynamic_cast<engine::ui::Button*>(CommonFunction::TLSeekNodeByName(root, "confirm_btn"))) {
        confirm->addClickEventListener([](engine::Ref*) {
            ZuvoCoinSound::playEffect("BTN_CLICK");
            Interface::getInstance()->gotoVipBuyLayer("velmora_world");
            Interface::getInstance()->track("game_open_vip_pop_click");
        });
    }
    if (auto* close = dynamic_cast<engine::ui::Button*>(CommonFunction::TLSeekNodeByName(root, "close_btn"))) {
        close->addClickEventListener([this](engine::Ref*) {
            ZuvoCoinSound::playEffect("BTN_CLICK");
            // Alive until the frame ends: the button's own handler is still running.
            retain();
            autorelease();
            removeFromParent();
        });
    }
    return true;
}

void GameVipBuyLayer::onEnter() {
    Node::onEnter();
    effectId = SoundManager::playEffect("BOX_BUY_VIP_TIPS");
    Interface::getInstance()->track("game_open_vip_pop_view");
}

void GameVipBuyLayer::onExit() {
    // 0 stands for no hint playing; the id is cleared so that a later exit can't stop it twice.
    if (effectId != 0) SoundManager::stopEffect(effectId);
    effectId = 0;
    Node::onExit();
}

} // namespace zuvo
