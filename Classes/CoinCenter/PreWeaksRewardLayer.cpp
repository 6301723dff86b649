/*
 * Writes the two coin amounts given by the caller into the message lines and wires the two
 * buttons. Confirm sends the claim through TaskControl and closes at once, without waiting for the
 * reply; the result reaches the other pages as TaskControl's "getPreWeakRewardTag" event. The
 * close button leaves the reward unclaimed, and both ways out go through close().
 */
#include "CoinCenter/PreWeaksRewardLayer.h"

#include <new>
#include <string>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "App/ZuvoCoinSound.h"
#include "CoinCenter/CoinViewHelpers.h"
#include "CoinCenter/TaskControl.h"
#include "Main/GameManager.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/layout/LayoutLoader.h"

namespace zuvo {

using namespace coinview;

PreWeaksRewardLayer* PreWeaksRewardLayer::create(unsigned first, unsigned second) {
    auto* layer = new (std::nothrow) PreWeaksRewardLayer();
    if (layer && layer->init(first, second)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Nodes absent from the layout are passed over, so a layout without one of the buttons still
// opens. The amounts are put between two local strings, and an amount of 0 is written out like any
// other.
bool PreWeaksRewardLayer::init(unsigned first, unsigned second) {
    if (!Node::init()) return false;
    setName("PreWeaksRewardLayer");
    engine::Node* root = engine::LayoutLoader::createNode(
        GameManager::getInstance()->isPad ? "view/pad/PreWeaksRewardLayer_pad.csb" : "view/PreWeaksRewardLayer.csb");
    if (!root) return true;  // an empty pop-up still goes away with its parent
    addChild(root);
    if (engine::Node* bg = seek(root, "message_box_bg")) CommonFunction::AdaptiveUI(bg);
    setText(seek(root, "message_content_1"),
            local("ZUVO_CENTER_PRE_WEAK_REWARD") + std::to_string(first) + local("ZUVO_COIN"));
    setText(seek(root, "message_content_2"),
            local("ZUVO_CENTER_PRE_PRE_WEAK_REWARD") + std::to_string(second) + local("ZUVO_COIN"));
    if (auto* confirm = dynamic_cast<engine::ui::Button*>(seek(root, "confirm_btn")))
        confirm->addClickEventListener([this](engine::Ref* sender) { onClickConfirm(sender); });
    if (auto* closeBtn = dynamic_cast<engine::ui::Button*>(seek(root, "close_btn")))
        closeBtn->addClickEventListener([this](engine::Ref* sender) { onClickClose(sender); });
    return true;
}

void PreWeaksRewardLayer::onEnter() { Node::onEnter(); }

void PreWeaksRewardLayer::onExit() { Node::onExit(); }

void PreWeaksRewardLayer::onClickConfirm(engine::Ref*) {
    ZuvoCoinSound::playEffect("BTN_CLICK");
    // Level 0 asks for the earlier weeks' reward, not for a chest of this week. The request is
    // given no pointer to this layer, so closing straight afterwards does not disturb the reply.
    TaskControl::getInstance()->requestGetWeakReward(0);
    close();
}

void PreWeaksRewardLayer::onClickClose(engine::Ref*) {
    ZuvoCoinSound::playEffect("BTN_CLICK");
    close();
}

// Removed from inside its own button's click: kept alive to the end of the frame.
void PreWeaksRewardLayer::close() {
    removeSelf(this);
}

} // namespace zuvo
