/*
 * Shows a scrolling list of widgets with their level, room mark, picture and piece count. The two
 * concrete views differ in getWidgetIds, which gives the widgets of rooms 1 to 9 or of the opened
 * room; the shared init loads the layout and calls that override to fill the list. Items are
 * clones of a hidden template, dressed by whether their level is past, current or later. onEnter
 * and onExit pair the key listener and the opening sound, and the close button and the back key
 * both end in close.
 */
#include "Game/View/WidgetDetails.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "Game/Data/GameControl.h"
#include "Game/View/BackKeys.h"
#include "Game/View/GameBaseLayer.h"
#include "Main/GameManager.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ListView.h"
#include "ui/Text.h"
#include "ui/layout/LayoutLoader.h"

namespace zuvo {

namespace {

constexpr int kRooms = 9;
const engine::Color4B kPastLevelColor(253, 255, 126, 255);

engine::Node* seek(engine::Node* root, const char* name) { return CommonFunction::TLSeekNodeByName(root, name); }

std::string printed(const char* format, unsigned a, unsigned b = 0, unsigned c = 0) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(node)) label->setString(text);
}

void setTextColor(engine::Node* node, const engine::Color4B& color) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(node)) label->setTextColor(color);
}

// The picture at its own size.
void showPicture(engine::Node* node, const std::string& file) {
    auto* image = dynamic_cast<engine::ui::ImageView*>(node);
    if (!image) return;
    image->loadTexture(file);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(image->getVirtualRendererSize());
}

// The picture inside the node's box, keeping its aspect ratio.
void fitPicture(engine::Node* node, const std::string& file) {
    auto* image = dynamic_cast<engine::ui::ImageView*>(node);
    if (!image) return;
    // Read before the new texture is loaded, since loading may change the node's size.
    const engine::Size box = image->getContentSize();
    image->loadTexture(file);
    const engine::Size picture = image->getVirtualRendererSize();
    image->ignoreContentAdaptWithSize(false);
    // An empty picture would divide by zero and an empty box would shrink the picture to nothing,
    // so the box is kept as it was.
    if (picture.width <= 0 || picture.height <= 0 || box.width <= 0 || box.height <= 0) {
        image->setContentSize(box);
        return;
    }
    // The smaller ratio decides: a 400 x 400 picture in a 200 x 100 box gets min(0.5, 0.25) and
    // ends up 100 x 100. Small pictures are enlarged by the same rule.
    const float scale = std::min(box.width / picture.width, box.height / picture.height);
    image->setContentSize(engine::Size(picture.width * scale, picture.height * scale));
}

// init runs on the finished object, so its virtual getWidgetIds call reaches T's own version. A
// failed init deletes the view and gives null.
template <typename T>
T* make() {
    auto* view = new (std::nothrow) T();
    if (view && view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

} // namespace

bool WidgetDetails::init() {
    if (!Node::init()) return false;
    uiRoot = engine::LayoutLoader::createNode(gameLayoutPath(kLayoutFile, "pad/WidgetDetailsLayer_Pad.csb"));
    if (!uiRoot) return false;
    addChild(uiRoot);
    // The mask swallows touches, so what lies under it does not react while the view is open.
    if (auto* mask = dynamic_cast<engine::ui::Widget*>(seek(uiRoot, "mask"))) {
        mask->setTouchEnabled(true);
        mask->setSwallowTouches(true);
    }
    itemTemplate = dynamic_cast<engine::ui::Widget*>(seek(uiRoot, "item_stcl"));
    if (itemTemplate) itemTemplate->setVisible(false);
    list = dynamic_cast<engine::ui::ListView*>(seek(uiRoot, "list"));
    if (list) list->setScrollBarEnabled(false);
    CommonFunction::AdaptiveUI(seek(uiRoot, "bg"));
    setText(seek(uiRoot, "curLevel"), printed("%d", GameControl::getInstance()->currentLevel));
    if (auto* closeButton = dynamic_cast<engine::ui::Widget*>(seek(uiRoot, "close")))
        closeButton->addClickEventListener([this](engine::Ref*) { close(); });
    refreshList();
    return true;
}

// Can run inside the click listener of a button this view owns. The extra reference keeps the view
// alive through the removal, and autorelease gives it back only later.
void WidgetDetails::close() {
    retain();
    removeFromParent();
    SoundManager::playEffect("SOUND_CLICK_BTN");
    autorelease();
}

void WidgetDetails::onEnter() {
    Node::onEnter();
    clickSoundId = SoundManager::playEffect("SOUND_CLICK_LEVEL");
    keyListener = listenKeys(this, [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    });
}

void WidgetDetails::onExit() {
    stopListeningBackKeys(keyListener);
    // The value -1 as unsigned is treated as no sound, with nothing to stop.
    if (clickSoundId != static_cast<unsigned>(-1)) SoundManager::stopEffect(clickSoundId);
    Node::onExit();
}

// Stops the event so that listeners further down the line do not act on the same key.
void WidgetDetails::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) {
    if (!isBackKey(code)) return;
    if (event) event->stopPropagation();
    close();
}

void WidgetDetails::refreshList() {
    if (!list || !itemTemplate) return;
    list->removeAllItems();
    GameControl* game = GameControl::getInstance();
    engine::ui::Widget* current = nullptr;
    for (unsigned id : getWidgetIds()) {
        std::shared_ptr<GameWidgetProperty> row = game->getWidgetPropertyByWidgetId(id);
        if (!row) continue;
        engine::ui::Widget* item = itemTemplate->clone();
        if (!item) continue;
        item->setVisible(true);
        disposeItem(item, row);
        list->pushBackCustomItem(item);
        if (row->level == game->currentLevel) current = item;
    }
    // The item positions and inner height read below are valid only after the layout, so it is
    // forced now.
    list->forceDoLayout();
    list->jumpToPercentVertical(0);
    const float inner = list->getInnerContainerSize().height;
    const float height = list->getContentSize().height;
    // Equal heights leave nothing to scroll and would divide by zero. With inner 1000, height 400
    // and the item at y 300, p is (1000 - 200 - 300) / 600 = 0.83; at y 900 it is negative and
    // clamps to 0, the top.
    if (current && inner != height) {
        // The current level's item in the middle of the view, as far as the list allows.
        const float p = std::clamp((inner - height * 0.5f - current->getPositionY()) / (inner - height), 0.0f, 1.0f);
        list->jumpToPercentVertical(100 * p);
    }
}

// A room beyond currentRoomId shows a lock in place of the widget. In the other rooms a past level
// shows its own picture, such as "widget_2031.png" for id 2031, while the current and later levels
// show the folder's "all.png".
void WidgetDetails::disposeItem(engine::ui::Widget* item, std::shared_ptr<GameWidgetProperty> row) {
    GameControl* game = GameControl::getInstance();
    const unsigned room = row->roomId;
    const bool isCurrent = row->level == game->currentLevel;
    const bool isPast = row->level < game->currentLevel;
    if (isCurrent) showPicture(item, "game_room_ui/level_layer/item_bg_cur.png");
    showPicture(seek(item, "room_mark"), printed("game_map_layer/image/level_btn/btn_%d%d.png", room, 2));
    setText(seek(item, "level"), printed("%d", row->level));

    engine::Node* widget = seek(item, "widget");
    if (room > game->currentRoomId) {
        showPicture(widget, "game_room_ui/level_layer/lock_widget.png");
    } else {
        const std::string folder = printed("game_room_%d/image/widget_%d/", room, row->index);
        fitPicture(widget, folder + (isPast ? printed("widget_%d.png", row->id) : std::string("all.png")));
    }

    engine::Node* count = seek(item, "count");
    setText(count, std::to_string(row->pieceIdList.size()) + GameDataManager::getInstance()->getLocalString("GE"));
    const engine::Color4B color = isPast ? kPastLevelColor : engine::Color4B::WHITE;
    setTextColor(count, color);
    setTextColor(seek(item, "zi"), color);
}

WidgetDetailsMap* WidgetDetailsMap::create() {
    WidgetDetailsMap* view = make<WidgetDetailsMap>();
    if (view) view->setName(kName);
    return view;
}

void WidgetDetailsMap::showLevelDisBtn() {
    if (!GameManager::getInstance()->isAndroidHD) return;
    auto* button = dynamic_cast<engine::ui::Button*>(seek(uiRoot, "distribution_btn"));
    if (!button) return;
    button->setVisible(true);
    // The address is read at the click, so it follows changes made to userInfo after this setup.
    button->addClickEventListener([](engine::Ref*) {
        Interface::getInstance()->openRedirectUri(GameControl::getInstance()->userInfo.introduction, true, true);
    });
}

// Collects the rooms in order and then reverses the whole list, so the last room comes first:
// rooms giving 1, 2 and 3, 4 become 4, 3, 2, 1.
std::vector<unsigned> WidgetDetailsMap::getWidgetIds() {
    std::vector<unsigned> ids;
    for (unsigned room = 1; room <= kRooms; ++room) {
        const std::vector<unsigned> roomIds = GameControl::getInstance()->getWidgetsIdByRoomId(room);
        ids.insert(ids.end(), roomIds.begin(), roomIds.end());
    }
    std::reverse(ids.begin(), ids.end());
    return ids;
}

WidgetDetailsRoom* WidgetDetailsRoom::create() {
    WidgetDetailsRoom* view = make<WidgetDetailsRoom>();
    if (view) view->setName(kName);
    return view;
}

std::vector<unsigned> WidgetDetailsRoom::getWidgetIds() {
    std::vector<unsigned> ids = GameControl::getInstance()->getWidgetsIdByRoomId(GameControl::getInstance()->openedRoomId);
    std::reverse(ids.begin(), ids.end());
    return ids;
}

} // namespace zuvo
