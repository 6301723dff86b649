/*
 * Builds one list row from a layout and a copy of its medals, and ties a slot to its medal by
 * storing the medal id as the slot's tag. init fills the slots, and showPicture lays a picture
 * view over the placeholder and loads it from the cache or the network. A tap reads the id back
 * from the tag, looks the medal up in ExchangeMedalControl and requests its detail. While the row
 * is in the scene, update switches its visibility according to its height on the screen.
 */
#include "CoinCenter/ExchangeItem.h"

#include <cmath>
#include <new>
#include <string>

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "CoinCenter/CoinImageView.h"
#include "CoinCenter/CoinViewHelpers.h"
#include "CoinCenter/ExchangeMedalControl.h"
#include "Main/GameManager.h"
#include "effects/ParticleSystem.h"
#include "scene/Director.h"
#include "ui/ImageView.h"
#include "ui/Text.h"
#include "ui/layout/LayoutLoader.h"

namespace zuvo {

namespace {

using coinview::seek;
using coinview::setText;

engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return engine::Vec2(size.width / 2, size.height / 2);
}

} // namespace

ExchangeItem* ExchangeItem::create(const std::vector<IPMedalItemInfo>* row) {
    auto* item = new (std::nothrow) ExchangeItem();
    if (item && item->init(row)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool ExchangeItem::init(const std::vector<IPMedalItemInfo>* row) {
    if (!row || !Widget::init()) return false;
    _row = *row;
    const bool pad = GameManager::getInstance()->isPad;
    engine::Node* root = engine::LayoutLoader::createNode(pad ? "view/pad/ExchangeItem_pad.csb" : "view/ExchangeItem.csb");
    if (!root) return false;
    addChild(root);
    _panel = seek(root, "ui_panel");
    if (_panel) setContentSize(_panel->getContentSize());

    // Slot names count from 1 while _row counts from 0, so exchange_item_bg_2 takes _row[1].
    for (std::size_t i = 1; i <= 2; ++i) {
        engine::Node* slot = seek(root, ("exchange_item_bg_" + std::to_string(i)).c_str());
        if (!slot) continue;
        // A row of one medal leaves its second slot empty.
        if (i > _row.size()) {
            slot->setVisible(false);
            continue;
        }
        const IPMedalItemInfo& medal = _row[i - 1];
        slot->setTag(static_cast<int>(medal.medalId));
        if (auto* image = dynamic_cast<engine::ui::ImageView*>(slot)) {
            image->setTouchEnabled(true);
            // Touches also reach what lies beneath, so a drag that starts on a slot can still
            // scroll the list.
            image->setSwallowTouches(false);
            image->addTouchEventListener([this](engine::Ref* s, TouchEventType t) { onClickMedalItem(s, t); });
            image->loadTexture("view/image/exchange_item_bg_" + std::to_string(medal.categoryId) + ".png");
        }
        setText(seek(slot, "price_label"), std::to_string(medal.zuvoCoin));
        setText(seek(slot, "medal_name_label"), medal.name);
        showPicture(slot, medal);
        if (engine::Node* lock = seek(slot, "ip_medal_lock_icon")) {
            lock->setLocalZOrder(1);
            lock->setVisible(medal.isGain != 1);
        }
    }

    // Runs one second after init and finds the slots again by medal id. It reads isGain from _row,
    // which buyIpMedalSuccess leaves unchanged, so a medal bought within that second does not get
    // a second particle.
    scheduleOnce(
        [this](float) {
            for (const IPMedalItemInfo& medal : _row)
                if (medal.isGain == 1) addParticle(slotOf(medal.medalId), medal.categoryId);
        },
        1.0f, "delayAddMedalParticle");
    return true;
}

void ExchangeItem::showPicture(engine::Node* slot, const IPMedalItemInfo& medal) {
    engine::Node* placeholder = seek(slot, "medal_image");
    if (!placeholder) return;
    placeholder->setVisible(false);
    CoinImageView* view = CoinImageView::create("view/image/medal_placeholder.png");
    if (!view) return;
    // The picture fills the slot's place whatever size it comes in.
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(placeholder->getContentSize());
    // Anchor and position are relative to the parent, so they can be copied as they are only
    // because the view joins the placeholder's own parent.
    view->setAnchorPoint(placeholder->getAnchorPoint());
    view->setPosition(placeholder->getPosition());
    view->setTag(static_cast<int>(medal.medalId));
    placeholder->getParent()->addChild(view, 1);
    // The map holds plain pointers, and the node tree keeps the views alive. The entry is made
    // before loading starts, so getMedalImage finds the view even if no picture arrives.
    _images[medal.medalId] = view;

    // No picture URL: the placeholder stays and nothing is fetched.
    const std::string path = medalPictureCachePath(medal.medalId, medal.gainImg);
    if (path.empty() || view->showLocal(path)) return;
    view->downloadImage(medalPictureUrl(medal.gainImg), path, medalImageEvent(medal.medalId));
}

void ExchangeItem::addParticle(engine::Node* slot, unsigned categoryId) {
    if (!slot) return;
    const std::string file = "animation/particle/medal_particle_" + std::to_string(categoryId) + ".plist";
    auto* particle = engine::ParticleSystem::create(file);
    if (!particle) return;
    particle->setPositionType(engine::ParticleSystem::PositionType::GROUPED);
    particle->setPosition(centreOf(slot));
    slot->addChild(particle, 2);
}

// The slot number follows from the medal's place in _row. An unknown id, or a place beyond the
// second, gives null.
engine::Node* ExchangeItem::slotOf(unsigned medalId) const {
    for (std::size_t i = 1; i <= _row.size() && i <= 2; ++i)
        if (_row[i - 1].medalId == medalId) return seek(_panel ? _panel : const_cast<ExchangeItem*>(this),
                                                         ("exchange_item_bg_" + std::to_string(i)).c_str());
    return nullptr;
}

const IPMedalItemInfo* ExchangeItem::medalOf(unsigned medalId) const {
    for (const IPMedalItemInfo& medal : _row)
        if (medal.medalId == medalId) return &medal;
    return nullptr;
}

engine::ui::ImageView* ExchangeItem::getMedalImage(unsigned medalId) const {
    auto it = _images.find(medalId);
    return it == _images.end() ? nullptr : it->second;
}

void ExchangeItem::onEnter() {
    Widget::onEnter();
    scheduleUpdate();
}

void ExchangeItem::onExit() {
    unscheduleUpdate();
    Widget::onExit();
}

// Judges the row by its centre in world space. With a visible area from 0 to 1136, a centre at
// 1136 is still shown and one at 1137 is hidden. It has to keep running for a hidden row, because
// this is also what shows the row again.
void ExchangeItem::update(float) {
    const float y = convertToWorldSpace(centreOf(this)).y;
    const engine::Director* director = engine::Director::getInstance();
    const float top = director->getVisibleOrigin().y + director->getVisibleSize().height;
    setVisible(y > kHiddenBelowY && y <= top);
}

void ExchangeItem::onClickMedalItem(engine::Ref* sender, TouchEventType type) {
    auto* slot = dynamic_cast<engine::ui::Widget*>(sender);
    if (!slot) return;
    if (type == TouchEventType::BEGAN) {
        _touchStart = slot->getTouchBeganPosition();
        return;
    }
    if (type != TouchEventType::ENDED) return;
    // A scroll of the list is not a tap.
    if (std::fabs(slot->getTouchEndPosition().y - _touchStart.y) >= 5.0f) return;
    // init stored the unsigned id as an int tag; the cast back restores the same id.
    const unsigned id = static_cast<unsigned>(slot->getTag());
    ExchangeMedalControl* control = ExchangeMedalControl::getInstance();
    // The control's record is read instead of _row, because applyExchange marks a purchase there
    // while the copy here keeps its old isGain.
    const IPMedalItemInfo* listed = control->getMedalItemInfoByMedalId(id);
    if (!listed) return;
    Interface::getInstance()->track(listed->isGain == 1 ? "gold_IP_done_medal" : "gold_IP_undone_medal",
                                    {"medal_id=" + std::to_string(id)});
    control->requestIPMedalDetailInfo(id);
}

// Does nothing for a medal of another row. The particle is added here because the delayed one from
// init covers just the medals already owned when the row was built.
void ExchangeItem::buyIpMedalSuccess(unsigned medalId) {
    engine::Node* slot = slotOf(medalId);
    const IPMedalItemInfo* medal = medalOf(medalId);
    if (!slot || !medal) return;
    if (engine::Node* lock = seek(slot, "ip_medal_lock_icon")) lock->setVisible(false);
    addParticle(slot, medal->categoryId);
    ExchangeMedalControl::getInstance()->requestIPMedalDetailInfo(medalId);
}

} // namespace zuvo
