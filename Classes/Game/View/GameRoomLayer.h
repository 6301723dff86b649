#pragma once
// One room of the map: its widgets as boards, the room mascot, the gift boxes, the HUD and the
// ambient animation; the room half of the new-player guidance; the level-up celebration when a
// widget is completed and room 10's lanterns and final birdcage. The game scene adds it under
// the name "GameRoomLayer".
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Game/Data/GameGiftModels.h"
#include "Game/Data/PuzzleGameEventObserver.h"
#include "Game/View/GameBaseLayer.h"

namespace engine {
class EventCustom;
class Ref;
} // namespace engine

namespace zuvo {

class GameRoomUIView;
class PuzzleGamePopupLayer;
class PuzzleGameWidget;
class ZuvoNPCRoom;

class GameRoomLayer : public GameBaseLayer, public PuzzleGameEventObserver {
public:
    static constexpr const char* kName = "GameRoomLayer";
    static constexpr const char* kMaskName = "mask";
    static constexpr const char* kLevelUpMaskName = "mask_levelup";
    static constexpr const char* kBirdMaskName = "birdAniMask";
    static constexpr int kMaskZOrder = 10000;
    static constexpr int kBreathingTag = 456;
    // Masks wait no longer than this for an animation's end: a mascot row that never ends, a
    // timeline that never reaches its last frame.
    static constexpr float kMascotFailSafeSeconds = 60.f;
    static constexpr float kLevelUpFailSafeSeconds = 15.f;
    static constexpr float kBirdFailSafeSeconds = 30.f;

    static GameRoomLayer* create(unsigned roomId, unsigned focusLevel);
    ~GameRoomLayer() override;

    virtual bool init(unsigned roomId, unsigned focusLevel);
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void displayUI();
    void showGiftBoxView();
    void showGiftVipBoxView();
    void showRoomWidgets();
    // True when some skin can be bought now; the coin button pulses then.
    bool checkCanBuyWidget();
    void showZuvoNPC();
    void showEndRoomLayer();
    void showWidgetBreathingAni(engine::Node* node);
    void showSelectReplaceLayer();
    // The completed widgets whose skin may change.
    std::vector<PuzzleGameWidget*> getCanUpWidgetsVec();
    void showWidgetReplaceLayer(PuzzleGameWidget* widget);
    void closePopuplayerCallback(PuzzleGamePopupLayer* popup);
    void playGiftBox();
    void bookBoxCallback(bool ok);
    void showGuidanceLayer();
    void clickWidgetGuide(int index);
    void clickCoinGuide();
    void playPowerAni(unsigned widgetId);
    void playNiaoLongAni();
    void playzhizhiniaoAni();
    void showZhiZhiBirdSuccess();

    void handleNotifyPiecePuzzledDone(PuzzleGamePieceDataBase* piece) override;
    void handleNotifyPiecePuzzledCancel(PuzzleGamePieceDataBase* piece) override;
    void handleNotifyWidgetPuzzleCompleted(unsigned widgetId) override;
    void handleNotifyWidgetReplaced(unsigned widgetId, const GameWidgetModel& widgetModel) override;

    // A gift box opened by either box view: its pieces go to the widget puzzle of its level.
    void onGiftBoxOpened(const PuzzleGiftBoxModel& box);

    engine::Node* getRoot() const { return root; }
    unsigned getRoomId() const { return roomId; }
    unsigned getFocusLevel() const { return focusLevel; }
    GameRoomUIView* getHud() const { return hud; }
    ZuvoNPCRoom* getMascot() const { return mascot; }
    const std::map<unsigned, PuzzleGameWidget*>& getWidgets() const { return widgets; }
    // The board of a widget of this room, or null.
    PuzzleGameWidget* getWidget(unsigned widgetId) const;
    bool isFinalBirdPending() const { return finalBirdPending; }

protected:
    // Calls into the screens other parts of the game build; each answers whether it showed.
    // The widget's puzzle pop-up (WidgetPuzzlePopupLayer::present).
    virtual bool presentWidgetPuzzle(PuzzleGameWidget* widget);
    // The same with an opened gift box's pieces.
    virtual bool presentWidgetPuzzleWithBox(PuzzleGameWidget* widget, const PuzzleGiftBoxModel& box);
    // The box views at the room's box places (GiftBoxView, GiftVipBoxView); null when none.
    virtual engine::Node* createGiftBoxView();
    virtual engine::Node* createGiftVipBoxView(engine::Node* button);
    // The drop of newly earned boxes (GiftBoxDropOutLayer); null when none.
    virtual engine::Node* createGiftBoxDropOutLayer();
    // The skin store's replace pop-up (WidgetReplacePopupLayer::present); onClose runs when
    // it closes.
    virtual bool presentWidgetReplace(PuzzleGameWidget* widget, std::function<void()> onClose);
    // The list of widgets whose skin may change (SelectReplaceWidgetLayer); null when none.
    virtual engine::Node* createSelectReplaceLayer(const std::vector<PuzzleGameWidget*>& candidates);

    void listenEvents();
    void onNoGiftBox(engine::EventCustom* event);
    void openCurrentLevelPuzzle();

    // Touches on a board.
    void onWidgetTouchBegan(PuzzleGameWidget* widget);
    void onWidgetTouchEnded(PuzzleGameWidget* widget);
    void startLongPress(PuzzleGameWidget* widget);
    void playLongPress(PuzzleGameWidget* widget);
    void endLongPress();

    // The arrival light: a particle flies from the top-right corner, the light flashes, then
    // the widget breathes.
    void runArrivalLight(engine::Node* widgetNode);
    void moveHighlightFrom(unsigned widgetIndex);
    bool openPuzzle(PuzzleGameWidget* widget);

    // The mascot's arrival after its walk-in: the introduction once, then the boxes.
    void mascotArrived();
    void finishArrival();
    // Plays a mascot type and calls then once when its final row has played; at once when no
    // final row can come, and from the fail-safe when it never comes.
    void playMascotThen(int type, std::function<void()> then);

    // A touch-swallowing full-screen layout at z 10000 in place of any of that name; after
    // failSafe seconds it is removed and onTimeOut runs, unless removeMask came first.
    void showMask(const char* name, float failSafe, std::function<void()> onTimeOut);
    void removeMask(const char* name);

    // The level-up celebration (after "delay_levelup_ani") and its finish step.
    void startCelebration(unsigned widgetId, int roomDoneType, bool offerArrow);
    void finishCelebration(unsigned widgetId, int roomDoneType, bool offerArrow);
    void showLevelUpArrow();
    void onClickLevelUpArrow();
    bool popupOpen() const;

    engine::Node* seek(const char* name) const;
    float widgetScale(unsigned widgetId) const;
    engine::Node* widgetNode(PuzzleGameWidget* widget) const;
    unsigned widgetIdOf(PuzzleGameWidget* widget) const;
    unsigned widgetLevel(unsigned widgetId) const;
    bool widgetCompleted(unsigned widgetId) const;

    engine::Node* root = nullptr;
    unsigned roomId = 0;
    unsigned focusLevel = 0;
    float giftBoxX = 0, giftBoxY = 0;
    float vipGiftBoxX = 0, vipGiftBoxY = 0;
    std::map<unsigned, PuzzleGameWidget*> widgets;  // retained
    GameRoomUIView* hud = nullptr;
    ZuvoNPCRoom* mascot = nullptr;
    engine::Node* longPressParticle = nullptr;
    unsigned longPressSoundId = 0;
    engine::Node* finalPanel = nullptr;
    engine::Node* animationPanel = nullptr;
    bool finalBirdPending = false;

private:
    // Scales of the widget nodes as the layout gave them, by widget id.
    std::map<unsigned, float> nodeScales;
    PuzzleGameWidget* puzzlingWidget = nullptr;  // the widget whose pop-up is open
    bool arrivalDone = false;
    int mascotWait = 0;  // which mascot wait is current; an older one's end is ignored
    bool celebrationDone = true;
};

} // namespace zuvo
