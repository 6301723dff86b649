#pragma once
// The widget puzzle's tray: a horizontal list with a cell per piece not yet placed.
#include "Game/Data/PuzzleGameEventObserver.h"
#include "Game/Puzzle/PuzzleGamePieceContainerBase.h"

namespace engine::ui {
class ListView;
}

namespace zuvo {

class PuzzleGamePopuLayerDelegate;
class WidgetPuzzlePiece;

class WidgetPuzzleContainer : public PuzzleGamePieceContainerBase, public PuzzleGameEventObserver {
public:
    static constexpr const char* kLayoutFile = "WidgetPuzzleContainer.csb";
    static constexpr const char* kPadLayoutFile = "pad/WidgetPuzzleContainer_Pad.csb";
    static constexpr float kCellSide = 140.f;

    // Autoreleased; null when the layout or its list is missing.
    static WidgetPuzzleContainer* create(unsigned widgetId);

    bool init() override;
    void cleanup() override;
    void handleNotifyPiecePuzzledDone(PuzzleGamePieceDataBase* piece) override;
    void handleNotifyPiecePuzzledCancel(PuzzleGamePieceDataBase* piece) override;

    void setDelegate(PuzzleGamePopuLayerDelegate* d) { delegate = d; }
    static float contentHeight() { return 160.f; }
    static engine::Size maxPieceSize() { return engine::Size(kCellSide, kCellSide); }

    // Gives the cell of that piece the record, makes it draggable, answers where it is.
    bool notifyPieceUpdate(const WidgetPuzzlePieceModel& model, engine::Vec2& position, engine::Size& size);
    // Shows the cell again with its picture refreshed.
    void notifyPieceAnimationDone(unsigned pieceId);
    void showFirstPieceShake();
    // The first cell whose piece is not placed; null when none.
    WidgetPuzzlePiece* getFirstPieceNode();
    engine::Vec2 getPiecePosWorld(unsigned pieceId);
    // Scrolls to the first piece not yet won.
    void arrangePieces(unsigned count);
    void refreshListView();

    WidgetPuzzlePiece* getCell(unsigned pieceId);
    engine::ui::ListView* getListView() const { return listView; }
    bool isShaking() const { return shaking; }

private:
    explicit WidgetPuzzleContainer(unsigned widgetId) : widgetId(widgetId) {}
    void dragStart(engine::Ref* owner, engine::Event* event);

    PuzzleGamePopuLayerDelegate* delegate = nullptr;
    engine::ui::ListView* listView = nullptr; // in our layout
    unsigned widgetId = 0;
    bool shaking = false;
};

} // namespace zuvo
