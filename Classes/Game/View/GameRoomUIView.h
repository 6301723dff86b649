#pragma once
// The room's heads-up display: return button, coin button with the coin count, level button
// with the level number and the progress of the current widget puzzle, and the activity
// entry. It follows the puzzle notifications to keep the progress and the level up to date.
#include "Game/Data/PuzzleGameEventObserver.h"
#include "events/Event.h"
#include "scene/Node.h"

namespace engine {
class Label;
class Ref;
namespace ui {
class LoadingBar;
class Text;
} // namespace ui
} // namespace engine

namespace zuvo {

class GameRoomUIView : public engine::Node, public PuzzleGameEventObserver {
public:
    static constexpr const char* kUpdateLevelKey = "delay_update_level";
    static constexpr float kUpdateLevelDelay = 6.25f;

    static GameRoomUIView* create();

    void handleNotifyPiecePuzzledDone(PuzzleGamePieceDataBase* piece) override;
    void handleNotifyWidgetPuzzleCompleted(unsigned widgetId) override;
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Placed pieces of the widget over all its pieces, in percent; nothing without pieces.
    void updateLevelProgress(unsigned widgetId);
    void upgradeLevel();
    // The coin button's red mark and pulse: shown when some skin can be bought.
    void coinBtnAction(bool show);
    void onClickReturnBtn(engine::Ref* sender);
    void onGoReplaceLayer(engine::Ref* sender);
    void onClickLevelBtn(engine::Ref* sender);

    engine::Node* getCoinButton() const { return coinButton; }
    engine::Label* getCoinLabel() const { return coinLabel; }
    engine::Node* getLevelButton() const { return levelButton; }
    engine::Node* getVipBoxSlot() const { return vipBoxSlot; }
    engine::ui::LoadingBar* getProgressBar() const { return progressBar; }
    engine::ui::Text* getLevelLabel() const { return levelLabel; }

protected:
    // A button does nothing during a long press or while a pop-up of the room is open.
    bool blocked(bool alsoSkinList) const;
    void refreshCoins();
    void showActivityEntry();

    engine::Node* coinButton = nullptr;
    engine::Label* coinLabel = nullptr;
    engine::Node* levelButton = nullptr;
    engine::Node* vipBoxSlot = nullptr;
    engine::ui::LoadingBar* progressBar = nullptr;
    engine::ui::Text* levelLabel = nullptr;
};

} // namespace zuvo
