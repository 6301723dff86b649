/*
 * Runs the membership box on a widget that the room already owns: init finds the label, light and
 * icon inside it by name and hooks up the tap and the events. Taps go on to the shared
 * startOpenBox, where refuseOpening sends non-members to the membership offer instead. As with the
 * ordinary box, the shown count starts without the boxes still to fall and grows through
 * onCountArrived, here capped at the held count.
 */
#include "Game/Gift/GiftVipBoxView.h"

#include <algorithm>
#include <new>

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameGiftControl.h"
#include "Game/View/GameEvents.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "effects/ParticleSystem.h"
#include "files/UserDefault.h"
#include "ui/Widget.h"
#include "ui/Text.h"
#include "visual/Animation.h"
#include "visual/Sprite.h"

namespace zuvo {

namespace {

// Positional like the ordinary kind's record: the order must match GiftBoxKind.
const GiftBoxKind kMembershipBox{GameGiftControl::kOpenVipBoxTag, 4,    "game_room_ui/gift_vip_box.png", 2.5f, 1.5f,
                                 "openbox_2.csb", "HD/openvipbox_HD.csb", "game_vip_box_open"};

const UserInfoModel& user() { return GameControl::getInstance()->userInfo; }

} // namespace

GiftVipBoxView* GiftVipBoxView::create(engine::ui::Widget* button, const OpenCallback& openCallback) {
    auto* view = new (std::nothrow) GiftVipBoxView();
    if (!view) return nullptr;
    view->openCallback = openCallback;
    if (view->init(button)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool GiftVipBoxView::init(engine::ui::Widget* box) {
    // A missing widget fails init, so create returns null.
    if (!Node::init() || !box) return false;
    setName("GiftVipBoxView");
    // Null when the widget has no node of that name or when the node is not a Text.
    auto* label = dynamic_cast<engine::ui::Text*>(CommonFunction::TLSeekNodeByName(box, "vip_gift_box_num_label"));
    if (!setUp(box, label)) return false;
    box->addClickEventListener([this](engine::Ref*) { onTap(); });
    listenOnNode(this, "kTipToClickVipBox", [this](engine::EventCustom*) { tipToClick(); });
    listenOnNode(this, "kUpdateVipGiftViewNum", [this](engine::EventCustom* e) { onCountArrived(eventInt(e, 1)); });
    listenOnNode(this, "kAutoOpenGiftVipBox", [this](engine::EventCustom*) { onAutoOpen(); });
    // Runs before the count is set below, because it shows everything held.
    updateViews();

    // The boxes still to fall in add themselves one by one; a record that cannot hold them
    // all shows the boxes earned before.
    const unsigned held = user().vipBoxCount;
    const std::string key = std::string("newRoomGiftVipBoxNum") + Interface::getInstance()->getUserId();
    const unsigned pending =
        static_cast<unsigned>(std::max(0, engine::UserDefault::getInstance()->getIntegerForKey(key.c_str(), 0)));
    // Compared as a sum because the counts are unsigned: when pending exceeds held this test is
    // true, so the subtraction in the other branch cannot wrap. With 5 held, 3 pending and 2 from
    // before, 5 > 5 fails and 5 - 3 = 2 is shown; with 3 held, 4 pending and 1 from before, 5 > 3
    // holds and 1 is shown.
    if (user().currentVIPBoxCount + pending > held) setShownCount(static_cast<int>(user().currentVIPBoxCount));
    else setShownCount(static_cast<int>(held - pending));

    // May be null in a layout without the light; onCountArrived checks for that.
    lightNode = CommonFunction::TLSeekNodeByName(box, "gift_vip_box_light");
    // Needs the button member, so it has to follow setUp.
    animateIcon();
    return true;
}

// Lays a looping sprite over the centre of the icon: 4 frames of 0.2 s, 0.8 s a round. Without the
// icon node or the first picture the button simply stays still.
void GiftVipBoxView::animateIcon() {
    engine::Node* icon = CommonFunction::TLSeekNodeByName(button, "vip_gift_box_icon");
    if (!icon) return;
    engine::Sprite* sprite = engine::Sprite::create("game_room_ui/gift_vip_box/gift_vip_box_icon_1.png");
    if (!sprite) return;
    const engine::Size size = icon->getContentSize();
    sprite->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    icon->addChild(sprite);
    engine::Animation* frames = engine::Animation::create();
    for (int i = 1; i <= 4; ++i)
        frames->addSpriteFrameWithFile("game_room_ui/gift_vip_box/gift_vip_box_icon_" + std::to_string(i) + ".png");
    frames->setDelayPerUnit(0.2f);
    frames->setRestoreOriginalFrame(true);
    if (engine::Animate* animate = engine::Animate::create(frames))
        sprite->runAction(engine::RepeatForever::create(animate));
}

const GiftBoxKind& GiftVipBoxView::kind() const { return kMembershipBox; }

unsigned GiftVipBoxView::heldCount() const { return user().vipBoxCount; }

void GiftVipBoxView::sendOpenRequest() { GameGiftControl::getInstance()->requestOpenGiftVipBox(); }

// Returning true ends the tap here, after the offer event has been posted; members go on to the
// usual checks.
bool GiftVipBoxView::refuseOpening() {
    if (Interface::getInstance()->getIsVip()) return false;
    postGameEvent("kShowGameBuyVipLayer");
    return true;
}

// The button is not a child of this node, so this node's own position does not tell where the
// button is. The button's position is in its holder's space, hence holder to world to parent: a
// button at (40, 10) in a holder at world (300, 50) is at (340, 60), which is (240, 60) for a
// parent at (100, 0), all unscaled.
engine::Vec2 GiftVipBoxView::flightStart() const {
    engine::Node* parent = getParent();
    engine::Node* holder = button->getParent();
    if (!parent || !holder) return getPosition();
    return parent->convertToNodeSpace(holder->convertToWorldSpace(button->getPosition()));
}

// Only taps that pass tapAllowed are tracked, and a non-member's tap is tracked under both names.
void GiftVipBoxView::onTap() {
    if (!tapAllowed()) return;
    startOpenBox(true);
    Interface* host = Interface::getInstance();
    host->track("game_vip_box_click");
    if (!host->getIsVip()) host->track("game_vip_box_click_notvip");
}

// With 4 shown, 5 held and 3 arriving, the label stops at 5.
void GiftVipBoxView::onCountArrived(int delta) {
    // Never above what the record holds.
    setShownCount(std::min(shownCount + delta, static_cast<int>(user().vipBoxCount)));
    if (engine::ParticleSystem* sparks = engine::ParticleSystem::create("animation/particle/particle_xxpz.plist")) {
        const engine::Size size = button->getContentSize();
        sparks->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        button->addChild(sparks);
        // Takes the sparks off after half a second, so repeated arrivals do not pile up emitters
        // on the button.
        sparks->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::RemoveSelf::create()));
    }
    pulse(1.1f);
    // A flash of 0.2 s that ends fully transparent, ready for the next arrival.
    if (lightNode) lightNode->runAction(engine::Sequence::create(engine::FadeIn::create(0.1f), engine::FadeOut::create(0.1f)));
}

// A wiggle cut off halfway would leave the button tilted, so the rotation is reset before the
// stronger one starts. Stopping the actions also ends the idle wiggle, which updateViews brings
// back once this one is done.
void GiftVipBoxView::tipToClick() {
    button->stopAllActions();
    button->setRotation(0);
    button->runAction(wiggle(30.f, [this] { updateViews(); }));
    if (engine::Node* hand = CommonFunction::TLSeekNodeByName(button, "pic_hand")) {
        hand->setVisible(true);
        auto* press = engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.85f), engine::ScaleTo::create(0.2f, 1.f),
                                               engine::DelayTime::create(0.8f));
        // Three presses of 1.2 s each, so the hand is hidden again after 3.6 s.
        hand->runAction(engine::Sequence::create(engine::Repeat::create(press, 3), engine::Hide::create()));
    }
    SoundManager::playEffect("BOX_BUY_VIP_TIPS");
}

} // namespace zuvo
