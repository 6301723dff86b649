#pragma once
// The floating copy of a dragged piece: follows its finger and flies back when let go.
#include <functional>
#include <memory>

#include "Game/Data/PuzzleGamePieceData.h"
#include "Game/Puzzle/NodeTouchListener.h"
#include "visual/Sprite.h"

namespace engine::ui {
class Layout;
}

namespace zuvo {

class PuzzleGamePieceDragging : public engine::Sprite, public NodeTouchListener {
public:
    using MoveBackCallback = std::function<void(PuzzleGamePieceDragging* copy)>;
    static constexpr float kMoveBackSeconds = 0.25f;

    // Autoreleased, at position with anchor (0.5, 0.5), touched over `size` around its centre.
    static PuzzleGamePieceDragging* create(engine::Texture2D* texture, const engine::Vec2& position,
                                           const engine::Size& size, const PuzzleGamePieceDataBase* data,
                                           bool fromTray);

    engine::Node* getTouchableNode() override;
    using engine::Sprite::initWithTexture;
    virtual bool initWithTexture(engine::Texture2D* texture, const engine::Size& size);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // Flies to position, scaled to fit size when both sides are above 0; then calls back once.
    void moveBackTo(const engine::Vec2& position, const engine::Size& size, MoveBackCallback callback);

    bool isFromTray() const { return fromTray; }
    bool isDragging() const { return dragging; }
    PuzzleGamePieceDataBase* getPieceData() const { return pieceData.get(); }
    engine::ui::Layout* getHitArea() const { return hitArea; }

private:
    PuzzleGamePieceDragging() = default;

    bool fromTray = false;
    bool dragging = false;
    MoveBackCallback moveBackCallback;
    std::shared_ptr<PuzzleGamePieceDataBase> pieceData;
    engine::ui::Layout* hitArea = nullptr; // a child
};

} // namespace zuvo
