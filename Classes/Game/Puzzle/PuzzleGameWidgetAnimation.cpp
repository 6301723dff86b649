#include "Game/Puzzle/PuzzleGameWidget.h"

#include "Game/View/WidgetAnimationView.h"

namespace zuvo {

// The animation view of a finished widget is made on first use and added to the piece
// panel, which it replaces; until that view exists the board keeps its picture.
void PuzzleGameWidget::runWidgetAnimation(bool touch) {
    if (!piecePanel) return;
    auto* view = dynamic_cast<WidgetAnimationView*>(animationView);
    if (!view) {
        view = WidgetAnimationView::create(widgetId);
        if (!view) return;
        piecePanel->removeAllChildren();
        piecePanel->addChild(view);
        animationView = view;
    }
    if (touch) view->showTouchAni();
    else view->showDefaultAni();
}

} // namespace zuvo
