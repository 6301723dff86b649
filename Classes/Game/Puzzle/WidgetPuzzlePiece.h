#pragma once
// One cell of the widget puzzle's tray: the piece in colour once won (draggable), or grey and
// locked (a tap asks for a gift box).
#include <memory>

#include "Game/Data/GameRoomModels.h"
#include "Game/Puzzle/NodeTouchListener.h"
#include "Game/Puzzle/PuzzleGamePiece.h"
#include "ui/Layout.h"

namespace engine {
class Sprite;
}

namespace zuvo {

class WidgetPuzzlePiece : public engine::ui::Layout,
                          public NodeTouchListener,
                          public PuzzleGameDraggablePieceBase {
public:
    static constexpr const char* kAutoOpenGiftBoxEvent = "kAutoOpenGiftBox";

    // Autoreleased, with a copy of the record of its own; null without a record.
    static WidgetPuzzlePiece* create(const WidgetPuzzlePieceModel* model, const engine::Size& size);
    ~WidgetPuzzlePiece() override;

    engine::Node* getTouchableNode() override { return this; }
    engine::Ref* getTouchListenerOwner() override { return this; }
    engine::Texture2D* getPieceTexture() override;
    engine::Vec2 getWorldPosition() override;
    virtual engine::Node* getPieceNode();
    virtual WidgetPuzzlePieceModel* getPieceData() { return model.get(); }

    // Grey and locked while not won, else in colour.
    void updatePieceTexture();
    void updatePieceModel(const WidgetPuzzlePieceModel& record);
    engine::Sprite* getPieceImage() const { return pieceImage; }
    engine::Sprite* getLockIcon() const { return lockIcon; }

private:
    WidgetPuzzlePiece() = default;
    bool initWithModel(const WidgetPuzzlePieceModel* model, const engine::Size& size);
    void onClick();

    std::shared_ptr<WidgetPuzzlePieceModel> model;
    engine::Size cellSize;
    engine::Sprite* pieceImage = nullptr; // children
    engine::Sprite* lockIcon = nullptr;
};

} // namespace zuvo
