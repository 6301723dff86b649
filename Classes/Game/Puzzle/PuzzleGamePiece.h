#pragma once
// Pieces on a board: what the pop-up needs of anything a piece is dragged from, and the placed
// piece as a picture. The data layer's `PuzzleGamePieceBase` (the piece a commit names) gets
// its touch and drag sides here.
#include <memory>
#include <string>

#include "Game/Data/PuzzleGamePieceData.h"
#include "Game/Puzzle/NodeTouchListener.h"
#include "base/Types.h"

namespace engine {
class Node;
class Texture2D;
} // namespace engine

namespace zuvo {

class SpriteView;

class PuzzleGameDraggablePieceBase {
public:
    virtual ~PuzzleGameDraggablePieceBase() = default;
    // Draws the floating copy; null when there is none.
    virtual engine::Texture2D* getPieceTexture() { return nullptr; }
    // Where the floating copy starts, in world points.
    virtual engine::Vec2 getWorldPosition() { return engine::Vec2(); }
};

// A piece standing on a board.
class PuzzleGamePieceSprite : public PuzzleGamePieceBase,
                              public NodeTouchListener,
                              public PuzzleGameDraggablePieceBase {
public:
    // Autoreleased; null without a record or a picture. The piece keeps its own clone of the
    // record, with the slot it stands on.
    static PuzzleGamePieceSprite* create(const PuzzleGamePieceDataBase* data, const std::string& slotName,
                                         bool interactive);
    ~PuzzleGamePieceSprite() override;

    engine::Node* getTouchableNode() override;
    engine::Ref* getTouchListenerOwner() override { return this; }
    engine::Texture2D* getPieceTexture() override;
    engine::Vec2 getWorldPosition() override;
    virtual engine::Node* getPieceNode();
    PuzzleGamePieceDataBase* getPieceData() override { return pieceData.get(); }
    bool isInteractive() const { return interactive; }

private:
    PuzzleGamePieceSprite() = default;
    bool init(const PuzzleGamePieceDataBase* data, const std::string& slotName, bool interactive);

    std::shared_ptr<SpriteView> pieceView;
    std::shared_ptr<PuzzleGamePieceDataBase> pieceData;
    bool interactive = false;
};

struct PuzzleGamePieceBuilder {
    // On the record's own slot.
    static PuzzleGamePieceSprite* create(const PuzzleGamePieceDataBase* data, bool interactive);
    static PuzzleGamePieceSprite* create(const PuzzleGamePieceDataBase* data, const std::string& slotName,
                                         bool interactive);
};

} // namespace zuvo
