#pragma once
// The skin pop-up: the chosen room widget large in the middle, its skins in a list at the
// bottom. An owned skin is put on by a tap or by dragging it onto the widget, a skin for sale
// is bought through the buy dialog, and the room's widget takes the new look.
#include <functional>

#include "Game/Data/GameRoomModels.h"
#include "Game/Puzzle/NodeTouchListener.h"
#include "events/Event.h"
#include "scene/Scene.h"

namespace engine {
class EventListenerKeyboard;
class Texture2D;
} // namespace engine

namespace zuvo {

class PuzzleGameWidget;
class RedirectEventTouch;
class ReplacedWidget;
class WidgetReplaceContainer;
class WidgetReplaceableItemDragging;

class WidgetReplacePopupLayer : public engine::LayerColor, public NodeTouchListener {
public:
    static constexpr const char* kName = "WidgetReplacePopupLayer";
    static constexpr int kZOrder = 115;
    using DismissCallback = std::function<void(WidgetReplacePopupLayer*)>;

    // False when widget is not a puzzle widget or the pop-up cannot be made; otherwise the
    // pop-up is made and, with a parent, added to it.
    static bool present(engine::Node* parent, engine::Ref* widget, DismissCallback dismissCallback);
    static WidgetReplacePopupLayer* create(PuzzleGameWidget* roomWidget, DismissCallback dismissCallback);
    ~WidgetReplacePopupLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);
    virtual void startWidgetAnimation();
    virtual void dismiss();
    // Starts dragging an owned skin out of its cell; true when the dragged copy took the touch.
    virtual bool notifyBeginReplace(engine::Texture2D* texture, const engine::Vec2& worldPoint,
                                    const GameWidgetModel& model, engine::Event* event);
    engine::Node* getTouchableNode() override { return this; }
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    virtual void onWidgetReplacedDone(PuzzleGameWidget* widget, const engine::Vec2& worldPoint,
                                      const GameWidgetModel& model);

    PuzzleGameWidget* getRoomWidget() const { return roomWidget; }
    ReplacedWidget* getReplacedWidget() const { return replacedWidget; }
    WidgetReplaceContainer* getSkinList() const { return skinList; }
    WidgetReplaceableItemDragging* getDraggedSkin() const { return draggedSkin; }

private:
    WidgetReplacePopupLayer(PuzzleGameWidget* roomWidget, DismissCallback dismissCallback);
    engine::Node* replacedNode() const;
    engine::Node* roomNode() const;
    void listenForReplies();
    void onBought(engine::EventCustom* event);
    void onSwapped(engine::EventCustom* event);
    void onDragMoved();
    void onDragEnded();
    void takeOverDrag();
    void dropDraggedSkin();
    void finishDismiss();
    // The new-player guide's purchase steps (level 3 only).
    void enterGuidance();
    void guideToSkin();
    void guideToConfirm();
    void guideToExit();
    void removeGuide();

    PuzzleGameWidget* roomWidget = nullptr;
    DismissCallback dismissCallback;
    ReplacedWidget* replacedWidget = nullptr;
    WidgetReplaceContainer* skinList = nullptr;
    // The began event parked for the dragged copy until the next frame.
    RedirectEventTouch* parkedTouch = nullptr;
    WidgetReplaceableItemDragging* draggedSkin = nullptr;
    engine::Vec2 dragOrigin;
    engine::Size dragOriginSize;
    bool touchMoved = false;
    bool justBought = false;
    bool dismissing = false;
    engine::EventListenerKeyboard* keyListener = nullptr;
};

} // namespace zuvo
