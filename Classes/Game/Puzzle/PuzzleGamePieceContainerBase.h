#pragma once
// Base of the puzzle trays: where a piece sits in the tray, for pieces flying back to it.
#include "ui/Layout.h"

namespace zuvo {

class PuzzleGamePieceDataBase;

class PuzzleGamePieceContainerBase : public engine::ui::Layout {
public:
    // The node whose rectangle counts as the tray; null when a released piece never lands in it.
    virtual engine::Node* getPieceContainerNode() { return nullptr; }
    // The cell of that record in world points and its size; false when unknown.
    virtual bool getPieceAnimationPosition(const PuzzleGamePieceDataBase* /*pieceData*/, engine::Vec2& /*position*/,
                                           engine::Size& /*size*/) {
        return false;
    }
};

} // namespace zuvo
