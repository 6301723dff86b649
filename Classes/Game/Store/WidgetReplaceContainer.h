#pragma once
// The bottom panel of the skin pop-up: every skin of one room widget as a cell, rebuilt from
// the room data after each swap.
#include "Game/Data/PuzzleGameEventObserver.h"
#include "ui/Layout.h"

namespace engine::ui {
class ListView;
}

namespace zuvo {

class WidgetReplaceableItem;
class WidgetReplacePopupLayer;

class WidgetReplaceContainer : public engine::ui::Layout, public PuzzleGameEventObserver {
public:
    static WidgetReplaceContainer* create(unsigned widgetId);
    static float contentHeight() { return 160.0f; }
    static engine::Size maxItemSize() { return engine::Size(170.0f, 170.0f); }

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void handleNotifyWidgetReplaced(unsigned oldWidgetId, const GameWidgetModel& model) override;

    void updateListView();
    // The cell's centre in world points and its size times its scale; false without a cell.
    bool getItemPosition(unsigned widgetId, engine::Vec2& position, engine::Size& size);
    WidgetReplaceableItem* getItemByWidgetId(unsigned widgetId);
    // Shakes the skins not worn, to show the child where to look.
    void shakeSkin();

    unsigned getWidgetId() const { return widgetId; }
    engine::ui::ListView* getListView() const { return listView; }

private:
    explicit WidgetReplaceContainer(unsigned id) : widgetId(id) {}
    WidgetReplacePopupLayer* popup() const;
    void onBuyTapped(WidgetReplaceableItem* item);
    void onDragOut(WidgetReplaceableItem* item, engine::Event* event);

    unsigned widgetId;
    engine::ui::ListView* listView = nullptr;
};

} // namespace zuvo
