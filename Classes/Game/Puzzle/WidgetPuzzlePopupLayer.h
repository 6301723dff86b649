#pragma once
// The widget puzzle: the room object's board, a tray of its pieces, and, after a gift box,
// the show in which the won pieces fly out of the book into the tray. One at a time.
#include <functional>
#include <memory>

#include "Game/Data/GameGiftModels.h"
#include "Game/Puzzle/PuzzleGamePopupLayer.h"

namespace zuvo {

class WidgetPuzzleContainer;

class WidgetPuzzlePopupLayer : public PuzzleGamePopupLayer {
public:
    static constexpr const char* kName = "WidgetPuzzlePopupLayer";
    static constexpr int kZOrder = 100;
    static constexpr float kCloseDelay = 1.0f;

    using OpenCallback = std::function<void(WidgetPuzzlePopupLayer* popup)>;

    // Opens the puzzle of a room board; true also when one is open already (nothing opens).
    static bool present(engine::Node* parent, engine::Ref* widget, DismissCallback dismissCallback);
    // Opens it for a gift box just opened; an open puzzle only takes the gift's record.
    static bool present(engine::Node* parent, const PuzzleGiftBoxModel& giftModel, engine::Ref* widget,
                        DismissCallback dismissCallback, OpenCallback openCallback);
    // The open puzzle, or null.
    static WidgetPuzzlePopupLayer* current() { return m_popupLayer; }

    WidgetPuzzlePopupLayer(PuzzleGameWidget* widget, unsigned widgetId, DismissCallback dismissCallback, bool fromGift);
    ~WidgetPuzzlePopupLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void startWidgetAnimation() override;
    void onPiecePuzzledDone(PuzzleGamePieceSprite* piece) override;
    PuzzleGamePieceContainerBase* getPieceContainer() override;
    virtual engine::Node* getPieceContainerNode() { return this; }

    // World position of the board slot of that piece; (0, 0) when absent.
    engine::Vec2 getPiecePositionByPieceId(unsigned pieceId);
    WidgetPuzzleContainer* getTray() const { return tray; }
    const PuzzleGiftBoxModel& getGiftModel() const { return giftModel; }
    bool isWidgetShown() const { return widgetShown; }

protected:
    bool dragHintStart(unsigned pieceId, engine::Vec2& from) override;

private:
    void giftShow();
    // Flies each won piece into the tray; false when none could fly.
    bool pieceFlight();
    void startWidgetAnimationImpl();
    void onGuidanceClickPiece();
    void onGuidancePuzzling();
    void removeGuidance();
    engine::Node* addGuidance(engine::Node* target);

    static WidgetPuzzlePopupLayer* m_popupLayer;

    OpenCallback openCallback;
    PuzzleGiftBoxModel giftModel;
    std::shared_ptr<engine::Node> bookBack;
    bool widgetShown = false;
    bool fromGift = false;
    WidgetPuzzleContainer* tray = nullptr; // a child
};

} // namespace zuvo
