/*
 * Copies the five fields of a piece record into a separate heap record that the caller must
 * release.
 */
#include "Game/Data/PuzzleGamePieceData.h"

namespace zuvo {

PuzzleGamePieceDataBase* PuzzleGamePieceDataBase::clone() const {
    auto* copy = new PuzzleGamePieceDataBase();
    copy->pieceId = pieceId;
    copy->widgetId = widgetId;
    copy->pieceName = pieceName;
    copy->imagePath = imagePath;
    copy->slotName = slotName;
    return copy;
}

} // namespace zuvo
