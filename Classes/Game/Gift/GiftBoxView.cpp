/*
 * Builds the ordinary box button with its number plate and gives GiftBoxButton this kind's data,
 * count and open request. Taps pass through onTap to the shared startOpenBox, while events bring
 * in fallen boxes and the automatic opening. The number shown may lag behind the number held: init
 * leaves out the boxes still to fall, and onCountArrived adds them as they land.
 */
#include "Game/Gift/GiftBoxView.h"

#include <algorithm>
#include <new>

#include "App/Interface.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameGiftControl.h"
#include "Game/View/GameEvents.h"
#include "Main/GameManager.h"
#include "files/UserDefault.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Text.h"

namespace zuvo {

namespace {

// Filled by position, so the values must stay in the order of GiftBoxKind's fields.
const GiftBoxKind kOrdinaryBox{GameGiftControl::kOpenBoxTag, 2,           "game_room_ui/gift_box.png", 1.5f, 1.2f,
                               "openbox_2.csb",              "openbox_2_pad.csb", ""};

} // namespace

GiftBoxView* GiftBoxView::create(const OpenCallback& openCallback) {
    auto* view = new (std::nothrow) GiftBoxView();
    if (!view) return nullptr;
    view->openCallback = openCallback;
    if (view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool GiftBoxView::init() {
    if (!Node::init()) return false;
    setName("GiftBoxView");
    if (GameManager::getInstance()->isPad) setScale(1.3f);
    engine::ui::Button* box =
        engine::ui::Button::create("game_room_ui/gift_box.png", "", "game_room_ui/gift_box_disabled.png");
    if (!box) return false;
    const engine::Size size = box->getContentSize();
    box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The view takes the unscaled picture size and the box sits in its middle, so a 100 wide
    // picture is drawn 75 wide with 12.5 free on either side.
    box->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    box->setScale(0.75f);
    addChild(box);
    setContentSize(size);

    // Stays null when the plate picture cannot be loaded, and setUp is then handed no label.
    engine::ui::Text* label = nullptr;
    if (engine::ui::ImageView* plate = engine::ui::ImageView::create("game_room_ui/num_bg.png")) {
        plate->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        plate->setPosition(engine::Vec2(0.5f * size.width, 0.03f * size.height));
        box->addChild(plate);
        const engine::Size plateSize = plate->getContentSize();
        label = engine::ui::Text::create("0", "", 24);
        label->setTextColor(engine::Color4B(215, 115, 21, 255));
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setTextAreaSize(plateSize);
        label->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
        label->setTextVerticalAlignment(engine::TextVAlignment::CENTER);
        label->setPosition(engine::Vec2(0.5f * plateSize.width, 0.6f * plateSize.height));
        plate->addChild(label);
    }
    if (!setUp(box, label)) return false;
    box->addClickEventListener([this](engine::Ref*) { onTap(); });
    // The drop layer sends 1 for each landed box and the boxes beyond its limit as one larger
    // number.
    listenOnNode(this, "kUpdateGiftViewNum", [this](engine::EventCustom* e) { onCountArrived(eventInt(e, 1)); });
    listenOnNode(this, "kAutoOpenGiftBox", [this](engine::EventCustom*) { onAutoOpen(); });

    // Must come before setShownCount below, since it puts the full held count on the label.
    updateViews();
    // The boxes still to fall in add themselves one by one.
    const int held = static_cast<int>(heldCount());
    const std::string key = std::string("newRoomGiftBoxNum") + Interface::getInstance()->getUserId();
    // With 5 held and 3 pending the label starts at 2 and the arrivals bring it to 5. The cap at
    // held keeps a stored 9 from giving -4; the label then starts at 0.
    const int pending = std::min(std::max(0, engine::UserDefault::getInstance()->getIntegerForKey(key.c_str(), 0)), held);
    setShownCount(held - pending);
    return true;
}

const GiftBoxKind& GiftBoxView::kind() const { return kOrdinaryBox; }

unsigned GiftBoxView::heldCount() const { return GameControl::getInstance()->userInfo.boxCount; }

void GiftBoxView::sendOpenRequest() { GameGiftControl::getInstance()->requestOpenGiftBox(); }

// Tracked before the check, so taps that tapAllowed turns away are counted too.
void GiftBoxView::onTap() {
    Interface::getInstance()->track("lv_box_button");
    if (!tapAllowed()) return;
    startOpenBox(true);
}

void GiftBoxView::onCountArrived(int delta) {
    setShownCount(shownCount + delta);
    // pulse takes a factor of the resting scale, so this turns a fixed step of 0.1 into one: at
    // rest 0.75 the factor is about 1.13 and the peak 0.85.
    pulse((restScale + 0.1f) / restScale);
}

} // namespace zuvo
