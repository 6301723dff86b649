#pragma once
// The medal puzzle: the puzzle pop-up with a tray of the child's medals by category, from
// which a gained medal is dragged onto any slot of the board.
#include "Game/Puzzle/PuzzleGamePopupLayer.h"

namespace engine {
class Node;
}

namespace zuvo {

class MedalPuzzleContainer;

class MedalPuzzlePopupLayer : public PuzzleGamePopupLayer {
public:
    // Makes the pop-up for that widget and adds it to parent; false when it cannot be made.
    static bool present(engine::Node* parent, unsigned widgetId);
    bool init() override;
    void cleanup() override;
    PuzzleGamePieceContainerBase* getPieceContainer() override;

    MedalPuzzleContainer* getTray() const { return tray; }

private:
    explicit MedalPuzzlePopupLayer(unsigned widgetId) : PuzzleGamePopupLayer(widgetId, 0) {}

    MedalPuzzleContainer* tray = nullptr;
};

} // namespace zuvo
