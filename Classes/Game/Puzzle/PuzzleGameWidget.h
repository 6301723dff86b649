#pragma once
// One room object as a puzzle board: the widget's layout with a slot per piece, the pieces
// standing on it and the snap test of a dragged piece. Room boards follow the puzzle
// notifications; the pop-up's board takes touches on its pieces.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Game/Data/PuzzleGameEventObserver.h"
#include "Game/Puzzle/NodeTouchListener.h"
#include "base/Ref.h"
#include "base/Types.h"

namespace engine {
class Node;
}

namespace zuvo {

class PuzzleGamePieceDragging;
class PuzzleGamePieceSprite;
class PuzzleGamePopuLayerDelegate;

class PuzzleGameWidget : public engine::Ref, public NodeTouchListener, public PuzzleGameEventObserver {
public:
    // A piece the snap test moved, placed or took off, with its world point.
    using PieceCallback = std::function<void(PuzzleGamePieceSprite* piece, const engine::Vec2& worldPoint)>;

    // Loads "game_room_%d/csb/widget_%d.csb" of the widget's row; null without row or file.
    static PuzzleGameWidget* create(unsigned widgetId, unsigned snapMode, bool interactive);
    // A board on a layout already loaded (the room's); null without a node.
    static PuzzleGameWidget* attach(engine::Node* node, unsigned widgetId, unsigned snapMode, bool interactive);
    ~PuzzleGameWidget() override;

    // The child of that name; else the same search down the chain of first children.
    static engine::Node* findChildByName(engine::Node* node, const std::string& name);

    engine::Node* getTouchableNode() override { return touchableNode.get(); }
    engine::Ref* getTouchListenerOwner() override { return this; }
    virtual engine::Node* getWidgetNode() { return widgetNode.get(); }
    virtual void setWidgetNode(engine::Node* node);

    void handleNotifyPiecePuzzledDone(PuzzleGamePieceDataBase* piece) override;
    void handleNotifyPiecePuzzledRevoke(PuzzleGamePieceDataBase* piece) override;
    void handleNotifyWidgetPuzzleCompleted(unsigned widgetId) override;

    // Snap test of a floating copy; true when the piece was placed.
    bool handlePieceDragging(PuzzleGamePieceDragging* copy, PieceCallback onRelocated, PieceCallback onPlaced,
                             PieceCallback onDisplaced);
    // Puts the copy's piece on the slot.
    bool handlePiecePlaced(PuzzleGamePieceDragging* copy, const std::string& slotName);
    // Puts a piece pulled off the board back on its old slot.
    bool handlePieceDraggingCancel(PuzzleGamePieceDragging* copy);
    // Shows a non-interactive piece on the record's slot.
    void addPiece(const PuzzleGamePieceDataBase* record);

    bool puzzleGameIsCompleted() const;
    // Every skin of the widget is owned (true for none).
    bool haveAllReplace() const;
    void replace(const GameWidgetModel& skinModel);
    void showDefaultAniNode();
    void showTouchAniNode();

    unsigned getWidgetId() const { return widgetId; }
    unsigned getSnapMode() const { return snapMode; }
    bool isInteractive() const { return interactive; }
    bool isSnapAllowed() const { return snapAllowed; }
    void setDelegate(PuzzleGamePopuLayerDelegate* d) { delegate = d; }
    engine::Node* getPiecePanel() const { return piecePanel; }
    const engine::Vec2& getOriginPosition() const { return originPosition; }
    float getOriginScale() const { return originScale; }
    engine::Node* getSlot(const std::string& name) const;
    const std::vector<std::shared_ptr<engine::Node>>& getSlots() const { return slotNodes; }
    // The piece standing on the slot; null when empty.
    PuzzleGamePieceSprite* getPlacedPiece(const std::string& slotName) const;
    std::size_t getPlacedCount() const { return placedPieces.size(); }
    const std::map<std::string, std::shared_ptr<PuzzleGamePieceSprite>>& getPlacedPieces() const {
        return placedPieces;
    }

    // The widget's records, read afresh: a room reply replaces them.
    std::shared_ptr<std::vector<std::shared_ptr<WidgetPuzzlePieceModel>>> getPieceModels() const;
    std::shared_ptr<GameWidgetModel> getWidgetModel() const;

protected:
    PuzzleGameWidget() = default;
    bool initOnNode(engine::Node* node, unsigned widgetId, unsigned snapMode, bool interactive);
    void initSlots();
    // The slot node of that name in the widget's layout.
    engine::Node* findSlot(const std::string& name) const;
    void showFinishedWidget();

    // Stands the piece on the slot, in its middle, and lists it there.
    void putOnSlot(PuzzleGamePieceSprite* piece, engine::Node* slot);
    // Takes the piece on the slot (or every piece of that id) off the board.
    void removePieceOnSlot(const std::string& slotName);
    void removePiecesWithId(unsigned pieceId);
    // Moved-upwards callback of a placed piece: hands it to the pop-up as a new drag.
    void pullOff(engine::Ref* owner, engine::Event* event);
    void setPullOff(PuzzleGamePieceSprite* piece);
    // The widget's animation on the piece panel, the touch one or the idle one.
    void runWidgetAnimation(bool touch);

    std::vector<std::shared_ptr<engine::Node>> slotNodes;
    std::map<std::string, std::shared_ptr<engine::Node>> slotsByName;
    std::map<std::string, std::shared_ptr<PuzzleGamePieceSprite>> placedPieces;
    PuzzleGamePopuLayerDelegate* delegate = nullptr;
    unsigned widgetId = 0;
    std::shared_ptr<engine::Node> widgetNode;
    unsigned snapMode = 1;
    std::shared_ptr<engine::Node> touchableNode;
    engine::Node* piecePanel = nullptr;
    bool snapAllowed = true;
    bool interactive = false;
    PieceCallback onRelocated, onPlaced, onDisplaced;
    // A child of the piece panel, made on first use.
    engine::Node* animationView = nullptr;
    engine::Vec2 originPosition;
    float originScale = 1.0f;
};

} // namespace zuvo
