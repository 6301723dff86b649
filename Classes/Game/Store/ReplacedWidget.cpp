/*
 * Shows a room widget with another skin by swapping what its "piece_panel" holds. The node comes
 * from a layout file or from the caller, and both ways meet in attach, which empties the panel
 * before the base class takes the node over. Each replace empties the panel again, so skins never
 * pile up.
 */
#include "Game/Store/ReplacedWidget.h"

#include <cstdio>
#include <new>

#include "App/CommonFunction.h"
#include "Game/Data/GameControl.h"
#include "Game/Puzzle/SpriteView.h"
#include "ui/Widget.h"
#include "ui/layout/LayoutLoader.h"

namespace zuvo {

// The file name uses the row's room and index, not the widget id: room 2, index 5 loads
// "game_room_2/csb/widget_5.csb".
ReplacedWidget* ReplacedWidget::create(unsigned widgetId) {
    auto row = GameControl::getInstance()->getWidgetPropertyByWidgetId(widgetId);
    if (!row) return nullptr;
    char path[64];
    std::snprintf(path, sizeof path, "game_room_%d/csb/widget_%d.csb", static_cast<int>(row->roomId),
                  static_cast<int>(row->index));
    engine::Node* node = engine::LayoutLoader::createNode(path);
    return node ? attach(node, widgetId) : nullptr;
}

// The result is autoreleased, so a caller that keeps it has to retain it. A failed initialize
// deletes the object and gives null.
ReplacedWidget* ReplacedWidget::attach(engine::Node* node, unsigned widgetId) {
    if (!node) return nullptr;
    auto* widget = new (std::nothrow) ReplacedWidget();
    if (widget && widget->initialize(node, widgetId)) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

void ReplacedWidget::emptyPiecePanel(engine::Node* node) {
    engine::Node* panel = node ? CommonFunction::TLSeekNodeByName(node, "piece_panel") : nullptr;
    if (!panel) return;
    // The cast is checked because the panel may be a plain node, which has no touch switch.
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(panel)) widget->setTouchEnabled(false);
    panel->removeAllChildren();
}

bool ReplacedWidget::initialize(engine::Node* node, unsigned widgetId) {
    emptyPiecePanel(node);
    return initOnNode(node, widgetId, 1, false);
}

// Position and size are ignored, as the skin is centred on the panel. False means there is no
// node; a null model or an image that does not load still returns true, with the panel left empty.
bool ReplacedWidget::replace(const GameWidgetModel* model, const engine::Vec2&, const engine::Size&) {
    engine::Node* node = getWidgetNode();
    if (!node) return false;
    emptyPiecePanel(node);
    engine::Node* panel = CommonFunction::TLSeekNodeByName(node, "piece_panel");
    if (panel && model)
        if (SpriteView* skin = SpriteView::create(model->imagePath)) {
            const engine::Size s = panel->getContentSize();
            skin->setPosition(engine::Vec2(s.width / 2, s.height / 2));
            panel->addChild(skin);
        }
    return true;
}

} // namespace zuvo
