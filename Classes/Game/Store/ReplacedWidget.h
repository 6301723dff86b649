#pragma once
// The large copy of a room widget inside the skin pop-up: the widget's layout with its piece
// panel emptied, showing one skin picture.
#include "Game/Puzzle/PuzzleGameWidget.h"

namespace zuvo {

class ReplacedWidget : public PuzzleGameWidget {
public:
    // Null when the widget has no table row, no layout path or its layout cannot be loaded.
    static ReplacedWidget* create(unsigned widgetId);
    // A board over an already loaded layout node.
    static ReplacedWidget* attach(engine::Node* node, unsigned widgetId);
    // Empties the node's piece panel, then builds the board on it.
    bool initialize(engine::Node* node, unsigned widgetId);
    // Shows the model's skin picture; true unless the widget has no node.
    bool replace(const GameWidgetModel* model, const engine::Vec2& point, const engine::Size& size);

private:
    ReplacedWidget() = default;
    static void emptyPiecePanel(engine::Node* node);
};

} // namespace zuvo
