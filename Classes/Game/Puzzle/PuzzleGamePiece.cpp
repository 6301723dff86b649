/*
 * Builds the piece that stands on a board from a record and a slot name. The piece is not a node
 * itself: it owns a SpriteView, which takes the touches and is what gets drawn, while the
 * callbacks receive the piece.
 */
#include "Game/Puzzle/PuzzleGamePiece.h"

#include <new>

#include "Game/Puzzle/PuzzleRefs.h"
#include "Game/Puzzle/SpriteView.h"

namespace zuvo {

PuzzleGamePieceSprite* PuzzleGamePieceSprite::create(const PuzzleGamePieceDataBase* data, const std::string& slotName,
                                                     bool interactive) {
    auto* piece = new (std::nothrow) PuzzleGamePieceSprite();
    if (piece && piece->init(data, slotName, interactive)) {
        piece->autorelease();
        return piece;
    }
    delete piece;
    return nullptr;
}

PuzzleGamePieceSprite::~PuzzleGamePieceSprite() {
    // Our listener hangs on the picture: let go of it while the picture lives.
    releaseTouchListener();
}

bool PuzzleGamePieceSprite::init(const PuzzleGamePieceDataBase* data, const std::string& slotName, bool touchable) {
    if (!data) return false;
    // Works on a clone, so writing the slot name leaves the caller's record as it was.
    pieceData = shareRef(data->clone());
    pieceData->slotName = slotName;
    if (!data->imagePath.empty()) pieceView = holdRef(SpriteView::create(data->imagePath));
    // An empty image path ends here too, and create then returns null.
    if (!pieceView) return false;
    // The picture's own listener goes first, so that only the piece's listener, if it is
    // interactive, answers on that node.
    pieceView->cancelTouchListener();
    interactive = touchable;
    if (interactive) setupTouchListener();
    return true;
}

engine::Node* PuzzleGamePieceSprite::getTouchableNode() { return pieceView.get(); }

engine::Node* PuzzleGamePieceSprite::getPieceNode() { return pieceView.get(); }

engine::Texture2D* PuzzleGamePieceSprite::getPieceTexture() { return pieceView ? pieceView->getTexture() : nullptr; }

// The picture's centre in world points: a picture of 80 by 60 converts its local (40, 30).
engine::Vec2 PuzzleGamePieceSprite::getWorldPosition() {
    if (!pieceView) return engine::Vec2();
    const engine::Size& size = pieceView->getContentSize();
    return pieceView->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

PuzzleGamePieceSprite* PuzzleGamePieceBuilder::create(const PuzzleGamePieceDataBase* data, bool interactive) {
    return data ? create(data, data->slotName, interactive) : nullptr;
}

PuzzleGamePieceSprite* PuzzleGamePieceBuilder::create(const PuzzleGamePieceDataBase* data, const std::string& slotName,
                                                      bool interactive) {
    return PuzzleGamePieceSprite::create(data, slotName, interactive);
}

} // namespace zuvo
