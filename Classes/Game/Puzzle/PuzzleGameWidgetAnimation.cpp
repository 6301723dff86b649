#include "Game/Puzzle/PuzzleGameWidget.h"

namespace zuvo {

// The animation view of a finished widget is made on first use and added to the piece
// panel, which it replaces; until that view exists the board keeps its picture.
void PuzzleGameWidget::runWidgetAnimation(bool /*touch*/) {}

} // namespace zuvo
