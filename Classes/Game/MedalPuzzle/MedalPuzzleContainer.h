#pragma once
// The medal puzzle's tray: two sample pieces, and once the medal data has arrived, six
// category tabs over a list of the medals of the tab shown. A gained medal can be dragged.
#include <memory>
#include <vector>

#include "Game/Data/GameMedalModels.h"
#include "Game/Data/PuzzleGameEventObserver.h"
#include "Game/Puzzle/PuzzleGamePieceContainerBase.h"

namespace engine::ui {
class ScrollView;
}

namespace zuvo {

class MedalPuzzlePiece;
class PuzzleGamePopuLayerDelegate;

class MedalPuzzleContainer : public PuzzleGamePieceContainerBase, public PuzzleGameEventObserver {
public:
    static MedalPuzzleContainer* create();
    ~MedalPuzzleContainer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    engine::Node* getPieceContainerNode() override { return this; }
    bool getPieceAnimationPosition(const PuzzleGamePieceDataBase* record, engine::Vec2& position, engine::Size& size) override;
    void handleNotifyPiecePuzzledDone(PuzzleGamePieceDataBase* record) override;
    void handleNotifyPiecePuzzledCancel(PuzzleGamePieceDataBase* record) override;

    void setDelegate(PuzzleGamePopuLayerDelegate* d) { delegate = d; }
    // Builds the tabs and the list of the current tab.
    void displayUI();
    // What a tab click does: marks the tab and shows its table when it is another one.
    void selectTable(unsigned table);

    unsigned getCurrentTable() const { return currentTable; }
    engine::ui::ScrollView* getMedalList() const { return medalList; }
    const std::vector<engine::Node*>& getTableButtons() const { return tableButtons; }
    MedalPuzzlePiece* getSamplePiece(int which) const { return which == 1 ? samplePieceA : samplePieceB; }
    MedalPuzzlePiece* getMedalCell(unsigned medalId) const;

private:
    MedalPuzzleContainer() = default;
    MedalPuzzlePiece* addSamplePiece(const char* path, const engine::Vec2& position, unsigned pieceId);
    void markTable(unsigned table);
    void fillList(unsigned table);

    PuzzleGamePopuLayerDelegate* delegate = nullptr;
    engine::Node* layoutRoot = nullptr;
    engine::ui::ScrollView* medalList = nullptr;
    std::vector<engine::Node*> tableButtons;
    unsigned currentTable = 1;
    std::shared_ptr<std::vector<GameMedalItemInfo>> medals;
    MedalPuzzlePiece* samplePieceA = nullptr;
    MedalPuzzlePiece* samplePieceB = nullptr;
};

} // namespace zuvo
