#pragma once
// Base of the puzzle pop-ups: a darkened screen with a large interactive board and a tray,
// and the drag of one piece at a time from the tray or the board as a floating copy.
#include <functional>
#include <memory>
#include <vector>

#include "Game/Data/PuzzleGameEventObserver.h"
#include "Game/Puzzle/NodeTouchListener.h"
#include "Game/Puzzle/PuzzleGamePopuLayerDelegate.h"
#include "scene/Scene.h"

namespace zuvo {

class PuzzleGamePieceBase;
class PuzzleGamePieceContainerBase;
class PuzzleGamePieceDragging;
class PuzzleGamePieceSprite;
class PuzzleGameWidget;
class RedirectEventTouch;

class PuzzleGamePopupLayer : public engine::LayerColor,
                             public PuzzleGameEventObserver,
                             public NodeTouchListener,
                             public PuzzleGamePopuLayerDelegate {
public:
    using DismissCallback = std::function<void(PuzzleGamePopupLayer* popup)>;
    static constexpr float kFlySeconds = 0.5f;
    // The floating copy sits this far above the finger.
    static constexpr float kFloatAbove = 150.f;
    static constexpr unsigned kMissesBeforeHint = 3;

    PuzzleGamePopupLayer(unsigned widgetId, unsigned snapMode);
    PuzzleGamePopupLayer(PuzzleGameWidget* roomWidget, unsigned snapMode, DismissCallback dismissCallback);
    ~PuzzleGamePopupLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Also stops every running action.
    void cleanup() override;

    virtual void startWidgetAnimation();
    virtual void dismiss();
    engine::Node* getTouchableNode() override { return this; }
    bool notifyBeginPuzzle(PuzzleGameDraggablePieceBase* piece, PuzzleGamePieceDataBase* pieceData,
                           engine::Event* event, bool fromTray) override;
    // A piece is done on the board (the commit's reply, or a piece the board moved); the piece
    // may be null when it has left the board since.
    virtual void onPiecePuzzledDone(PuzzleGamePieceSprite* /*piece*/) {}
    void handleNotifyWidgetPuzzleCompleted(unsigned widgetId) override;
    virtual PuzzleGamePieceContainerBase* getPieceContainer() = 0;

    unsigned getWidgetId() const { return widgetId; }
    PuzzleGameWidget* getBoard() const { return board.get(); }
    PuzzleGameWidget* getRoomWidget() const { return roomWidget.get(); }
    PuzzleGamePieceDragging* getDraggedPiece() const { return draggedPiece.get(); }
    unsigned getMissCount() const { return missCount; }
    int getMascotCode() const { return mascotCode; }

protected:
    // Where the drag hint of a piece starts; false when this pop-up shows none.
    virtual bool dragHintStart(unsigned /*pieceId*/, engine::Vec2& /*from*/) { return false; }
    // The full-screen touch blocker shown while something flies.
    static engine::Node* addMask(engine::Node* parent);

    void takeOver();
    void cancelDrag();
    void snapStep(PuzzleGamePieceDragging* copy);
    void releaseStep(PuzzleGamePieceDragging* copy);
    void forgetCopy(PuzzleGamePieceDragging* copy);
    void commitPiece(PuzzleGamePieceSprite* piece);
    void displacePiece(PuzzleGamePieceSprite* piece, const engine::Vec2& worldPoint);
    void onCommitReply(PuzzleGamePieceBase* ticket);
    void finishDismiss();
    void showDragHint();

    unsigned widgetId = 0;
    DismissCallback dismissCallback;
    std::shared_ptr<PuzzleGameWidget> roomWidget;
    unsigned snapMode = 1;
    std::shared_ptr<PuzzleGameWidget> board;
    std::shared_ptr<PuzzleGamePieceDragging> draggedPiece;
    // The began parked for the copy during a hand-over; apart from the mix-in's own field, which
    // is cleared whenever our background listener hears a touch.
    std::shared_ptr<RedirectEventTouch> parkedTouch;
    engine::Vec2 dragOrigin;
    engine::Size dragOriginSize;
    unsigned currentPieceId = 0;
    unsigned missCount = 0;
    bool touchMoved = false;
    int mascotCode = 1;
    bool dismissing = false;
    // The scene's mask during the closing fly-back; taken away also when we leave before its end.
    std::shared_ptr<engine::Node> flyBackMask;
    // Commits on their way: each names its piece by a copy of the record, never by the piece.
    std::vector<std::shared_ptr<PuzzleGamePieceBase>> commits;
};

} // namespace zuvo
