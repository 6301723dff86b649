/*
 * Lets the player pick which of the offered room widgets to restyle. create() retains the widgets,
 * then lays a mask over the room with a pulsing picture and a marker for each of them. While the
 * layer is on screen the real widget nodes are hidden and the pictures take their place; onExit()
 * shows the nodes again. A tap on a picture or its marker goes to choose(), which opens the skin
 * pop-up and leaves, while the mask and the back key go to close().
 */
#include "Game/Store/SelectReplaceWidgetLayer.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "App/CommonFunction.h"
#include "App/SoundManager.h"
#include "Game/Data/GameControl.h"
#include "Game/Puzzle/PuzzleGameWidget.h"
#include "Game/View/BackKeys.h"
#include "Game/View/GameEvents.h"
#include "Game/View/GameRoomLayer.h"
#include "actions/ActionInterval.h"
#include "base/Value.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/layout/LayoutLoader.h"
#include "ui/timeline/Timeline.h"

namespace zuvo {

namespace {

void postMascot(int type) { postGameEvent("kZuvoNPCAniPlayEvent", engine::Integer::create(type)); }

// Gives the node's place in its parent's child list. It becomes the picture's z-order, so pictures
// overlap in the order their widgets do in the room. A node without a parent gets 0.
int indexAmongSiblings(engine::Node* node) {
    engine::Node* parent = node->getParent();
    if (!parent) return 0;
    const auto& children = parent->getChildren();
    return static_cast<int>(std::find(children.begin(), children.end(), node) - children.begin());
}

} // namespace

SelectReplaceWidgetLayer* SelectReplaceWidgetLayer::create(GameRoomLayer* room,
                                                           const std::vector<PuzzleGameWidget*>& widgets) {
    auto* layer = new (std::nothrow) SelectReplaceWidgetLayer();
    if (layer && layer->init(room, widgets)) {
        layer->autorelease();
        return layer;
    }
    // An init() that failed halfway has already retained widgets; the destructor releases them
    // here.
    delete layer;
    return nullptr;
}

SelectReplaceWidgetLayer::~SelectReplaceWidgetLayer() {
    for (PuzzleGameWidget* widget : widgets) widget->release();
}

bool SelectReplaceWidgetLayer::init(GameRoomLayer* roomLayer, const std::vector<PuzzleGameWidget*>& offered) {
    if (!GameBaseLayer::init()) return false;
    room = roomLayer;
    for (PuzzleGameWidget* widget : offered) {
        // Null entries are dropped, so the loops over the member list need no check. The retain
        // below is paired with the release in the destructor.
        if (!widget) continue;
        widget->retain();
        widgets.push_back(widget);
    }
    setName(kName);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    auto* background = engine::ui::ImageView::create("game_general/image/mask.png");
    // Without this the image keeps its own size and cannot be stretched over the window.
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(window);
    background->setAnchorPoint(engine::Vec2::ZERO);
    addChild(background);
    setContentSize(window);
    setTouchEnabled(true);
    setSwallowTouches(true);
    addClickEventListener([this](engine::Ref*) { close(); });
    for (PuzzleGameWidget* widget : widgets)
        if (!addPicture(widget)) return false;
    return true;
}

bool SelectReplaceWidgetLayer::addPicture(PuzzleGameWidget* widget) {
    const unsigned id = widget->getWidgetId();
    auto row = GameControl::getInstance()->getWidgetPropertyByWidgetId(id);
    if (!row) return false;
    engine::Node* node = widget->getWidgetNode();
    char path[96];
    // For room 2, row index 5 and widget 1022 the path is
    // "game_room_2/image/widget_5/widget_1022.png". Three ints of at most 11 characters plus 36
    // fixed ones fit in the 96 bytes.
    std::snprintf(path, sizeof path, "game_room_%d/image/widget_%d/widget_%d.png",
                  static_cast<int>(GameControl::getInstance()->openedRoomId), static_cast<int>(row->index),
                  static_cast<int>(id));
    auto* picture = engine::ui::ImageView::create(path);
    const float sx = node ? node->getScaleX() : 1.0f, sy = node ? node->getScaleY() : 1.0f;
    if (node) {
        const engine::Size s = node->getContentSize();
        // Goes through world points because the picture's parent is this layer, not the widget's
        // own parent.
        picture->setPosition(convertToNodeSpace(node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2))));
    }
    picture->setScale(sx, sy);
    picture->setTag(static_cast<int>(id));
    picture->setTouchEnabled(true);
    CommonFunction::AdaptiveUI(picture);
    picture->addClickEventListener([this, widget](engine::Ref*) { choose(widget); });
    addChild(picture, node ? indexAmongSiblings(node) : 0);
    // Read after AdaptiveUI, so the pulse returns to the adapted scale. The 0.06 is added, not
    // multiplied: a scale of 0.50 swells to 0.56 and is back after one second.
    const float px = picture->getScaleX(), py = picture->getScaleY();
    picture->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.5f, px + 0.06f, py + 0.06f), engine::ScaleTo::create(0.5f, px, py))));
    addMarker(widget, picture);
    return true;
}

void SelectReplaceWidgetLayer::addMarker(PuzzleGameWidget* widget, engine::Node*) {
    engine::Node* node = widget->getWidgetNode();
    engine::Node* marker = node ? node->getChildByName("levelup_arrow") : nullptr;
    if (!marker) {
        marker = engine::LayoutLoader::createNode("game_general/csb/levelup.csb");
        if (!marker) return;
        engine::Node* arrow = node ? node->getChildByName("arrow") : nullptr;
        if (arrow) marker->setPosition(convertToNodeSpace(arrow->getParent()->convertToWorldSpace(arrow->getPosition())));
        marker->setScale(1.2f);
        addChild(marker, 1000, "levelup_arrow");
    }
    // When haveAllReplace() is true the marker shows "ultimate" and its timeline is not started;
    // otherwise it shows "arrow" and loops from frame 0.
    const bool allWorn = widget->haveAllReplace();
    if (engine::Node* arrow = marker->getChildByName("arrow")) arrow->setVisible(!allWorn);
    if (engine::Node* ultimate = marker->getChildByName("ultimate")) ultimate->setVisible(allWorn);
    if (!allWorn)
        if (engine::Timeline* timeline = engine::LayoutLoader::createTimeline("game_general/csb/levelup.csb")) {
            marker->runAction(timeline);
            timeline->gotoFrameAndPlay(0, true);
        }
    if (auto* button = dynamic_cast<engine::ui::Widget*>(marker->getChildByName("click_btn")))
        button->addClickEventListener([this, widget](engine::Ref*) { choose(widget); });
    marker->setVisible(true);
}

void SelectReplaceWidgetLayer::choose(PuzzleGameWidget* widget) {
    // Alive until the frame ends: the tapped picture's handler is still running.
    retain();
    autorelease();
    // Held across the calls below, so the widget can still be used after the pop-up has opened and
    // this layer has left.
    widget->retain();
    if (room) room->showWidgetReplaceLayer(widget);
    removeFromParent();
    // Must follow removeFromParent(): onExit() has just made the widget nodes visible again, and
    // the chosen one has to be hidden while the pop-up shows its large copy.
    if (engine::Node* node = widget->getWidgetNode()) node->setVisible(false);
    widget->release();
}

void SelectReplaceWidgetLayer::close() {
    retain();
    autorelease();
    removeFromParent();
    // choose() posts nothing here, because the skin pop-up posts its own type when it enters.
    postMascot(1);
}

void SelectReplaceWidgetLayer::onEnter() {
    GameBaseLayer::onEnter();
    for (PuzzleGameWidget* widget : widgets)
        if (engine::Node* node = widget->getWidgetNode()) node->setVisible(false);
    postMascot(12);
    SoundManager::playEffect("SOUND_REPLACE_TIP");
    keyListener = listenKeys(this, [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    });
}

void SelectReplaceWidgetLayer::onExit() {
    stopListeningBackKeys(keyListener);
    for (PuzzleGameWidget* widget : widgets)
        if (engine::Node* node = widget->getWidgetNode()) node->setVisible(true);
    GameBaseLayer::onExit();
}

void SelectReplaceWidgetLayer::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) {
    if (!isBackKey(code)) return;
    // Keeps later key listeners from acting on the same press.
    event->stopPropagation();
    close();
}

} // namespace zuvo
