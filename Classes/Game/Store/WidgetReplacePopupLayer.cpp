/*
 * Runs the skin swap for one room widget: a large copy flies out of the room and stays above a
 * list of skins. A purchase reply reaches onBought(), which requests the swap; a drag requests it
 * from onDragMoved() once the skin is over the copy. In both cases onSwapped() makes the change
 * when the reply event arrives, updating copy, list and room widget. dismiss() flies the copy back
 * and finishDismiss() removes the layer. On level 3, guide events lead the player along the same
 * path while the stored step goes from 13 to 17.
 */
#include "Game/Store/WidgetReplacePopupLayer.h"

#include <cstdio>
#include <new>

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "Game/Data/PuzzleGameEventObserver.h"
#include "Game/Puzzle/PuzzleGameWidget.h"
#include "Game/Puzzle/RedirectEventTouch.h"
#include "Game/Store/ReplacedWidget.h"
#include "Game/Store/WidgetBuyLayer.h"
#include "Game/Store/WidgetReplaceContainer.h"
#include "Game/Store/WidgetReplaceableItem.h"
#include "Game/Store/WidgetReplaceableItemDragging.h"
#include "Game/View/BackKeys.h"
#include "Game/View/GameEvents.h"
#include "Game/View/NewHandGuidanceLayer.h"
#include "Main/GameManager.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Value.h"
#include "effects/ParticleSystem.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "visual/Texture2D.h"

namespace zuvo {

namespace {

// Events of the guide. The second name is also sent as a literal by
// WidgetReplaceContainer::onBuyTapped(), so the two spellings must match to the letter.
constexpr const char* kGuideSelect = "kGuidanceToSelectBuyWidget";
constexpr const char* kGuideConfirm = "kGuildeConfirmBuyWidget";
constexpr const char* kGuideExit = "kGuidanceAnyClickExit";
// The skin the first-use guide buys.
constexpr unsigned kGuideSkin = 1022;

void postMascot(int type) { postGameEvent("kZuvoNPCAniPlayEvent", engine::Integer::create(type)); }

bool isPad() { return GameManager::getInstance()->isPad; }

bool onGuideLevel() { return GameControl::getInstance()->currentLevel == 3; }

int guideStep() { return GameControl::getInstance()->getGuidanceStep(); }

// Works from the content size, so the result does not depend on the anchor. worldPosition() gives
// the anchor point instead.
engine::Vec2 centreInWorld(engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

// Positions are set in the parent's space, so the node must already have its parent; without one
// the world point comes back unchanged.
engine::Vec2 toParentSpace(engine::Node* node, const engine::Vec2& world) {
    return node->getParent() ? node->getParent()->convertToNodeSpace(world) : world;
}

engine::Vec2 worldPosition(engine::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// A touch-swallowing layout of the visible size.
engine::ui::Layout* makeMask() {
    engine::ui::Layout* mask = engine::ui::Layout::create();
    mask->setContentSize(engine::Director::getInstance()->getVisibleSize());
    mask->setTouchEnabled(true);
    return mask;
}

} // namespace

// Anything but a PuzzleGameWidget is refused. When the result is false the callback is dropped
// without being run.
bool WidgetReplacePopupLayer::present(engine::Node* parent, engine::Ref* widget, DismissCallback callback) {
    auto* roomWidget = dynamic_cast<PuzzleGameWidget*>(widget);
    if (!roomWidget) return false;
    WidgetReplacePopupLayer* popup = create(roomWidget, std::move(callback));
    if (!popup) return false;
    if (parent) parent->addChild(popup, kZOrder, kName);
    return true;
}

WidgetReplacePopupLayer* WidgetReplacePopupLayer::create(PuzzleGameWidget* roomWidget, DismissCallback callback) {
    auto* popup = new (std::nothrow) WidgetReplacePopupLayer(roomWidget, std::move(callback));
    if (popup && popup->init()) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

WidgetReplacePopupLayer::WidgetReplacePopupLayer(PuzzleGameWidget* widget, DismissCallback callback)
    : roomWidget(widget), dismissCallback(std::move(callback)) {
    // Held until the destructor, so the widget can still be updated and flown back to even if the
    // room lets go of it.
    engine::safeRetain(roomWidget);
}

WidgetReplacePopupLayer::~WidgetReplacePopupLayer() {
    // Gives back the references taken in the constructor, in init() and in notifyBeginReplace().
    // The dragged skin and the parked touch can still be set when the pop-up goes away in the
    // middle of a drag.
    engine::safeRelease(parkedTouch);
    engine::safeRelease(draggedSkin);
    engine::safeRelease(replacedWidget);
    engine::safeRelease(roomWidget);
}

engine::Node* WidgetReplacePopupLayer::replacedNode() const {
    return replacedWidget ? replacedWidget->getWidgetNode() : nullptr;
}

engine::Node* WidgetReplacePopupLayer::roomNode() const { return roomWidget ? roomWidget->getWidgetNode() : nullptr; }

bool WidgetReplacePopupLayer::init() {
    if (!roomWidget || !initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
    const engine::Size size = getContentSize();
    engine::ui::ImageView* background = engine::ui::ImageView::create("game_general/image/mask.png");
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(size);
    background->setAnchorPoint(engine::Vec2::ZERO);
    addChild(background);

    // The copy is optional: without it the pop-up still opens with its list, and dismiss() closes
    // it without a flight.
    replacedWidget = ReplacedWidget::create(roomWidget->getWidgetId());
    engine::safeRetain(replacedWidget);
    if (engine::Node* node = replacedNode()) {
        engine::Node* holder = engine::Node::create();
        // The holder takes the screen adaptation, which leaves the copy's own scale free for the
        // animations.
        CommonFunction::AdaptiveUI(holder);
        addChild(holder);
        node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // A fallback pose. startWidgetAnimation() shows the copy like this, centred at half scale,
        // when the room widget has no node or no table row.
        node->setScale(0.5f);
        node->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        node->setVisible(false);
        holder->addChild(node);
        replacedWidget->setTouchEndEventCallback([this](engine::Ref*) {
            if (skinList) skinList->shakeSkin();
        });
        // Has to come after the copy is added to the holder, because the flight's start and target
        // are converted to the parent's space.
        startWidgetAnimation();
    }

    setTouchEndEventCallback([this](engine::Ref*) {
        // Lifting a finger that has moved does not close the pop-up. The flag is then cleared for
        // the next touch.
        if (!touchMoved) dismiss();
        touchMoved = false;
    });
    setupTouchListener();

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    skinList = WidgetReplaceContainer::create(roomWidget->getWidgetId());
    if (skinList) {
        skinList->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        skinList->setPosition(engine::Vec2(window.width / 2, 0));
        CommonFunction::AdaptiveUI(skinList);
        addChild(skinList);
    }
    listenForReplies();
    return true;
}

void WidgetReplacePopupLayer::listenForReplies() {
    listenOnNode(this, WidgetBuyLayer::kReplaceWidgetVisibleEvent, [this](engine::EventCustom* event) {
        auto* visible = static_cast<bool*>(event->getUserData());
        if (visible && replacedNode()) replacedNode()->setVisible(*visible);
    });
    listenOnNode(this, GameWidgetControl::kBuyWidgetTag, [this](engine::EventCustom* event) { onBought(event); });
    listenOnNode(this, GameWidgetControl::kReplaceWidgetTag, [this](engine::EventCustom* event) { onSwapped(event); });
}

void WidgetReplacePopupLayer::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    // Any move keeps the touch from closing the pop-up, not only upward ones.
    if (touch && touch->getLocation() != touch->getStartLocation()) touchMoved = true;
    NodeTouchListener::onTouchMoved(touch, event);
}

void WidgetReplacePopupLayer::startWidgetAnimation() {
    engine::Node* node = replacedNode();
    engine::Node* room = roomNode();
    if (!node) return;
    node->setVisible(true);
    auto row = GameControl::getInstance()->getWidgetPropertyByWidgetId(roomWidget->getWidgetId());
    if (!room || !row) return;
    // The copy starts at the room widget's scale and centre, so it seems to lift off the room.
    node->setScale(room->getScale());
    node->setPosition(toParentSpace(node, centreInWorld(room)));
    // A table scale of 0.9 becomes 0.72 on a pad and 0.63 elsewhere. The flight ends at half the
    // layer's width, at a height of 995 or 775.
    const float scale = row->scale * (isPad() ? 0.8f : 0.7f);
    const engine::Vec2 target = toParentSpace(node, engine::Vec2(getContentSize().width / 2, isPad() ? 995.0f : 775.0f));
    node->runAction(engine::Spawn::create(engine::ScaleTo::create(0.5f, scale), engine::MoveTo::create(0.5f, target)));
}

void WidgetReplacePopupLayer::onEnter() {
    LayerColor::onEnter();
    if (onGuideLevel()) enterGuidance();
    const unsigned welcome = SoundManager::playEffect("SOUND_WELCOME");
    if (guideStep() == 13) {
        // A nonzero result is taken to mean that the welcome sound is playing, and the buying hint
        // waits 7.5 seconds for it. With 0 the hint plays at once.
        if (welcome) scheduleOnce([](float) { SoundManager::playEffect("SOUND_BUY_GUIDE"); }, 7.5f, "sound");
        else SoundManager::playEffect("SOUND_BUY_GUIDE");
    }
    postMascot(12);
    keyListener = listenKeys(this, [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    });
}

void WidgetReplacePopupLayer::onExit() {
    stopListeningBackKeys(keyListener);
    if (onGuideLevel() && guideStep() == 16) {
        // The guide hangs on the pop-up's parent and would stay on screen after the pop-up, so it
        // is removed here. Step 17 ends the steps handled by this class.
        if (getParent()) getParent()->removeChildByName(NewHandGuidanceLayer::kName);
        GameControl::getInstance()->setGuidanceStep(17);
    }
    postMascot(1);
    LayerColor::onExit();
}

void WidgetReplacePopupLayer::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) {
    if (!isBackKey(code)) return;
    // Follows the rule for touches: a press after a finger has moved does not close but clears the
    // flag, so the next press does.
    if (!touchMoved) dismiss();
    touchMoved = false;
    event->stopPropagation();
}

// Purchase and swap replies.

void WidgetReplacePopupLayer::onBought(engine::EventCustom* event) {
    GameControl* game = GameControl::getInstance();
    // The step moves on before the payload is looked at. It must be 16 by the time onSwapped()
    // runs, which then sends the exit event.
    if (onGuideLevel() && guideStep() == 15) {
        removeGuide();
        game->setGuidanceStep(16);
        Interface::getInstance()->track("lv_guide2_blank");
    }
    // Done before the payload check, so a reply without one also takes away the dialog, whose
    // confirm button is switched off by then.
    removeChildByName(WidgetBuyLayer::kName);
    if (!event->getUserData()) return;
    SoundManager::playEffect("SOUND_BUY_SUCCESS");
    // Set before the request because onSwapped() reads it: a bought skin is put on at once, and
    // its purchase sound takes the place of the swap sound.
    justBought = true;
    GameWidgetControl::getInstance()->requestReplaceWidgetInfo(static_cast<unsigned>(eventInt(event)));
}

void WidgetReplacePopupLayer::onSwapped(engine::EventCustom* event) {
    // Without a payload no skin is in use: there is nothing to put on.
    if (event->getUserData()) {
        const unsigned id = static_cast<unsigned>(eventInt(event));
        auto model = GameWidgetControl::getInstance()->getGameWidgetModelByWidgetId(id);
        // Both the worn skin and the new one must have a cell in this list; otherwise the reply
        // concerns another widget and is ignored.
        const bool ours = skinList && skinList->getItemByWidgetId(roomWidget->getWidgetId()) &&
                          skinList->getItemByWidgetId(id);
        if (model && ours && replacedWidget && replacedWidget->replace(model.get(), engine::Vec2::ZERO, engine::Size())) {
            if (!justBought) SoundManager::playEffect("SOUND_REPLACE_SUCCESS");
            justBought = false;
            if (draggedSkin) {
                // Model and centre are copied out before dropDraggedSkin() lets go of the sprite.
                // The sparkles then appear where the skin was held; without a drag they appear at
                // the copy.
                const GameWidgetModel dragged = draggedSkin->getModel();
                const engine::Vec2 point = centreInWorld(draggedSkin);
                onWidgetReplacedDone(replacedWidget, point, dragged);
                dropDraggedSkin();
            } else {
                engine::Node* node = replacedNode();
                onWidgetReplacedDone(nullptr, node ? worldPosition(node) : engine::Vec2::ZERO, *model);
            }
        }
    }
    // Outside the payload check, so the guide reaches its last step even when there was no skin to
    // put on.
    if (onGuideLevel() && guideStep() == 16) postGameEvent(kGuideExit);
}

void WidgetReplacePopupLayer::onWidgetReplacedDone(PuzzleGameWidget*, const engine::Vec2& worldPoint,
                                                   const GameWidgetModel& model) {
    // Must come before replace(): observers are given the id the room widget has up to now, which
    // lets the list clear the old cell's mark.
    PuzzleGameEventObserver::fireEventReplaced(roomWidget->getWidgetId(), model);
    roomWidget->replace(model);
    const engine::Vec2 point = convertToNodeSpace(worldPoint);
    for (const char* file : {"particle/shine_gold.plist", "particle/shine_silver.plist"}) {
        if (engine::ParticleSystem* sparkles = engine::ParticleSystem::create(file)) {
            sparkles->setAutoRemoveOnFinish(true);
            sparkles->setPosition(point);
            addChild(sparkles, 10);
        }
    }
    SoundManager::playEffect("EFFECT_8");
}

// Dragging a skin onto the widget.

bool WidgetReplacePopupLayer::notifyBeginReplace(engine::Texture2D* texture, const engine::Vec2& worldPoint,
                                                 const GameWidgetModel& model, engine::Event* event) {
    // One drag at a time. The sprite stays set while it flies home, so a new drag is refused until
    // it has landed.
    if (draggedSkin || !texture) return false;
    dragOrigin = worldPoint;
    engine::Node* cell = event ? event->getCurrentTarget() : nullptr;
    // The cell's scaled size is stored with the origin, because moveBackTo() takes both for the
    // flight home.
    dragOriginSize = cell ? engine::Size(cell->getContentSize().width * cell->getScaleX(),
                                         cell->getContentSize().height * cell->getScaleY())
                          : engine::Size();
    WidgetReplaceableItemDragging* sprite =
        WidgetReplaceableItemDragging::create(texture, convertToNodeSpace(worldPoint), texture->getContentSize(), model);
    if (!sprite) return false;
    draggedSkin = sprite;
    // A reference of its own beside the parent's, given back in dropDraggedSkin().
    draggedSkin->retain();
    engine::Node* node = replacedNode();
    draggedSkin->setScale(node ? node->getScale() : 1.0f);
    CommonFunction::AdaptiveUI(draggedSkin);
    // Kept hidden until the finger is known to hit the sprite, further down.
    draggedSkin->setVisible(false);
    addChild(draggedSkin, 20);
    draggedSkin->setTouchMovedCallback([this](engine::Ref*, engine::Event*) { onDragMoved(); });
    draggedSkin->setTouchEndEventCallback([this](engine::Ref*) { onDragEnded(); });
    draggedSkin->setTouchCancelEventCallback([this](engine::Ref*) { onDragEnded(); });

    auto* touchEvent = dynamic_cast<engine::EventTouch*>(event);
    if (!touchEvent) return true;
    engine::safeRelease(parkedTouch);
    // The sprite did not exist when the finger went down, so a BEGAN event is made for it out of
    // the current one and parked for takeOverDrag().
    parkedTouch = RedirectEventTouch::create(touchEvent, engine::EventTouch::EventCode::BEGAN, draggedSkin);
    engine::safeRetain(parkedTouch);
    // The list lets go of the finger (it stops scrolling).
    getEventDispatcher()->dispatchEvent(
        RedirectEventTouch::create(touchEvent, engine::EventTouch::EventCode::CANCELLED, touchEvent->getCurrentTarget()));
    engine::Touch* touch = touchEvent->getTouches().empty() ? nullptr : touchEvent->getTouches().front();
    if (touch && parkedTouch && draggedSkin->touchHits(touch)) {
        draggedSkin->setVisible(true);
        // The handover runs later as an action, so the sprite gets its BEGAN after the current
        // touch event has been dealt with and not nested inside it.
        runAction(engine::Sequence::create(engine::DelayTime::create(0), engine::CallFunc::create([this] { takeOverDrag(); })));
        return true;
    }
    engine::safeRelease(parkedTouch);
    dropDraggedSkin();
    return false;
}

void WidgetReplacePopupLayer::takeOverDrag() {
    RedirectEventTouch* parked = parkedTouch;
    // The member is cleared first and the local keeps the reference until the release at the end,
    // so handlers run by the dispatch find nothing parked.
    parkedTouch = nullptr;
    if (!parked) return;
    engine::Touch* touch = parked->getTouches().empty() ? nullptr : parked->getTouches().front();
    if (draggedSkin && touch && draggedSkin->touchHits(touch)) {
        getEventDispatcher()->dispatchEvent(parked);
        // Checked again because the dispatch runs the sprite's handlers, which can end in dropping
        // it.
        if (draggedSkin) {
            engine::Vec2 p = toParentSpace(draggedSkin, touch->getLocation());
            // Lifts the skin above the finger so that it stays in view: a touch at (300, 200) puts
            // it at (300, 350).
            draggedSkin->setPosition(engine::Vec2(p.x, p.y + 150));
        }
    } else {
        dropDraggedSkin();
    }
    parked->release();
}

void WidgetReplacePopupLayer::onDragMoved() {
    engine::Node* node = replacedNode();
    if (!draggedSkin || !node || !draggedSkin->getParent()) return;
    const engine::Vec2 centre = draggedSkin->getParent()->convertToNodeSpace(worldPosition(node));
    const engine::Vec2 p = draggedSkin->getPosition();
    const engine::Size s = draggedSkin->getContentSize();
    // The skin's position must lie in a box of half its content size around the copy. For a
    // 200x160 skin and a copy at (400, 775), x must be between 350 and 450 and y between 735 and
    // 815, edges excluded.
    const bool over = p.x > centre.x - s.width / 4 && p.x < centre.x + s.width / 4 && p.y > centre.y - s.height / 4 &&
                      p.y < centre.y + s.height / 4;
    GameWidgetControl* room = GameWidgetControl::getInstance();
    // The swap is requested during the drag, not on release. Many moves can fall inside the box,
    // and the pending check keeps them from sending further requests.
    if (over && !room->isReplacePending()) room->requestReplaceWidgetInfo(draggedSkin->getModel().widgetId);
}

void WidgetReplacePopupLayer::onDragEnded() {
    if (!draggedSkin) return;
    char name[48];
    std::snprintf(name, sizeof name, "lv_store_replace_%d", static_cast<int>(draggedSkin->getModel().widgetId));
    Interface::getInstance()->track(name);
    // The callbacks come off first, so touches during the flight home cannot start another swap or
    // a second ending.
    draggedSkin->setTouchMovedCallback(nullptr);
    draggedSkin->setTouchEndEventCallback(nullptr);
    draggedSkin->setTouchCancelEventCallback(nullptr);
    draggedSkin->moveBackTo(convertToNodeSpace(dragOrigin), dragOriginSize, [this](WidgetReplaceableItemDragging* sprite) {
        // By the time of landing, a swap reply may already have dropped this sprite and cleared
        // the member. Then just the sprite that landed is removed, and the member is left alone.
        if (sprite == draggedSkin) dropDraggedSkin();
        else sprite->removeFromParent();
    });
}

void WidgetReplacePopupLayer::dropDraggedSkin() {
    WidgetReplaceableItemDragging* sprite = draggedSkin;
    // Cleared before the sprite is taken down, so code reached from the removal already sees that
    // no drag is going on.
    draggedSkin = nullptr;
    if (!sprite) return;
    sprite->setTouchMovedCallback(nullptr);
    sprite->setTouchEndEventCallback(nullptr);
    sprite->setTouchCancelEventCallback(nullptr);
    sprite->removeFromParent();
    // Alive until the frame ends: its own handler may be running.
    sprite->autorelease();
}

// Closing.

void WidgetReplacePopupLayer::dismiss() {
    // Taps, the back key and the guide's exit area can all arrive here. The first one wins, so
    // there is one flight back and one callback.
    if (dismissing) return;
    dismissing = true;
    engine::Node* node = replacedNode();
    engine::Node* room = roomNode();
    if (!node || !room) {
        finishDismiss();
        return;
    }
    // Stops an opening flight that may still be running; otherwise two moves would pull at the
    // copy at once.
    node->stopAllActions();
    // The mask belongs to the pop-up and goes with it.
    addChild(makeMask(), 10000, "mask");
    node->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.5f, room->getScale()),
                              engine::MoveTo::create(0.5f, toParentSpace(node, centreInWorld(room)))),
        engine::CallFunc::create([this] { finishDismiss(); })));
    // The list slides down by its own height in the same half second as the flight, so both are
    // done when finishDismiss() runs.
    if (skinList)
        skinList->runAction(engine::MoveBy::create(0.5f, engine::Vec2(0, -skinList->getContentSize().height)));
}

void WidgetReplacePopupLayer::finishDismiss() {
    // The callback or the removal may give up the last other reference while this method, or the
    // action that called it, is still running. The callback comes first and so still finds the
    // pop-up in the scene.
    retain();
    autorelease();
    if (dismissCallback) dismissCallback(this);
    removeFromParent();
}

// The new-player guide.

void WidgetReplacePopupLayer::enterGuidance() {
    // The listeners go on before the steps below schedule their events, which would otherwise
    // reach nobody.
    listenOnNode(this, kGuideSelect, [this](engine::EventCustom*) { guideToSkin(); });
    listenOnNode(this, kGuideConfirm, [this](engine::EventCustom*) { guideToConfirm(); });
    listenOnNode(this, kGuideExit, [this](engine::EventCustom*) { guideToExit(); });
    // The step is stored outside the pop-up, so entering at 14 or 15 resumes the guide there. The
    // 0.1 second delay lets the entering finish first.
    switch (guideStep()) {
    case 15: scheduleOnce([](float) { postGameEvent(kGuideConfirm); }, 0.1f, "delayGuidanceBuy"); break;
    case 14: scheduleOnce([](float) { postGameEvent(kGuideSelect); }, 0.1f, "delayGuidanceSelect"); break;
    case 13:
        if (getParent())
            if (auto* guide = NewHandGuidanceLayer::create(nullptr, kGuidanceTapHand, kHandRightBelow, 0))
                getParent()->addChild(guide, NewHandGuidanceLayer::kZOrder);
        scheduleOnce(
            [this](float) {
                // After six seconds the guide goes from 13 to 14 by itself, without waiting for a
                // tap.
                removeGuide();
                GameControl::getInstance()->setGuidanceStep(14);
                Interface::getInstance()->track("lv_guide2_zuvo store");
                postGameEvent(kGuideSelect);
            },
            6.0f, "delayGuidanceSelect");
        break;
    default: break;
    }
}

void WidgetReplacePopupLayer::removeGuide() {
    if (getParent()) getParent()->removeChildByName(NewHandGuidanceLayer::kName);
}

void WidgetReplacePopupLayer::guideToSkin() {
    removeGuide();
    WidgetReplaceableItem* cell = skinList ? skinList->getItemByWidgetId(kGuideSkin) : nullptr;
    // With no cell for the guide's skin no hand is shown, and the step stays as it is.
    if (!cell || !getParent()) return;
    if (auto* guide = NewHandGuidanceLayer::create(cell, kGuidanceTapHand, kHandRightBelow, 0)) {
        getParent()->addChild(guide, NewHandGuidanceLayer::kZOrder);
        guide->displayHand(centreInWorld(cell));
    }
}

void WidgetReplacePopupLayer::guideToConfirm() {
    removeGuide();
    auto* dialog = dynamic_cast<WidgetBuyLayer*>(getChildByName(WidgetBuyLayer::kName));
    if (!dialog) {
        // Reached when no dialog is open, as when the guide resumes at step 15: the dialog for the
        // guide's skin is then opened here.
        auto model = GameWidgetControl::getInstance()->getGameWidgetModelByWidgetId(kGuideSkin);
        dialog = model ? WidgetBuyLayer::create(*model) : nullptr;
        if (!dialog) return;
        addChild(dialog);
    }
    engine::Node* confirm = CommonFunction::TLSeekNodeByName(dialog, "confirm_btn");
    if (engine::Node* cancel = CommonFunction::TLSeekNodeByName(dialog, "cancel_btn")) cancel->setVisible(false);
    if (!confirm || !getParent()) return;
    // The button is moved before its centre is read, so the hand, shifted by (50, -20), points at
    // the new place.
    confirm->setPosition(isPad() ? engine::Vec2(1034, 405) : engine::Vec2(375, 345));
    if (auto* guide = NewHandGuidanceLayer::create(confirm, kGuidanceTapHand, kHandRightBelow, 0)) {
        getParent()->addChild(guide, NewHandGuidanceLayer::kZOrder);
        guide->displayHand(centreInWorld(confirm) + engine::Vec2(50, -20));
    }
}

void WidgetReplacePopupLayer::guideToExit() {
    removeGuide();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::ui::Layout* area = engine::ui::Layout::create();
    area->setContentSize(engine::Size(500, 500));
    area->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    area->setTouchEnabled(true);
    // In a 1000x1500 window this is (800, 600); the tap area reaches 250 points from there in each
    // direction.
    const engine::Vec2 point(window.width * 0.8f, window.height * 0.4f);
    area->setPosition(point);
    area->addClickEventListener([this](engine::Ref*) { dismiss(); });
    // Lies above the skin list at 0 and a dragged skin at 20, so taps in the area reach dismiss().
    addChild(area, 30);
    if (!getParent()) return;
    if (auto* guide = NewHandGuidanceLayer::create(area, kGuidanceTapHand, kHandRightBelow, 0)) {
        getParent()->addChild(guide, NewHandGuidanceLayer::kZOrder);
        guide->displayHand(point);
    }
}

} // namespace zuvo
