#pragma once
// The coin centre's main layer: the garden above, and below it a list panel with the daily
// tasks and the medal exchange. The frame (layout, tabs, list panel, events, first requests,
// return path) lives in ZuVoCoinCenterLayer.cpp; the task tab in ZuVoCoinCenterLayerTasks.cpp
// and the exchange tab in ZuVoCoinCenterLayerExchange.cpp.
#include <functional>
#include <string>
#include <vector>

#include "base/LifeToken.h"
#include "base/Types.h"
#include "events/Event.h"
#include "ui/CheckBox.h"
#include "ui/Layout.h"
#include "ui/ScrollView.h"

namespace engine {
class EventListener;
class EventListenerTouchOneByOne;
class Touch;
namespace ui {
class Button;
class ListView;
}
}

namespace zuvo {

class TaskCoinsModel;
class WeakCoinsModel;
struct WeakTaskRewardModel;
struct IPMedalDetailInfo;

enum TAB_TYPE : short { TAB_TASK = 1, TAB_EXCHANGE = 2 };

class ZuVoCoinCenterLayer : public engine::ui::Layout {
public:
    static ZuVoCoinCenterLayer* create();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void cleanup() override;
    // Adds one exchange row per frame while the exchange list fills.
    void update(float delta) override;
    bool init() override;
    // The back keys (6 and 7) run the return path.
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    // The first requests of a visit (again on "kChangeUserAccount").
    void startRequestHttpInfo();

    void initTabStatus(short tab);
    void updateTabStatus(short tab, bool refresh);
    void upListPanel();
    void downListPanel();
    void updateMainUI();
    // A star flies from `from` to `to` (layer space) when its animation file exists; tab 1
    // asks for the task list again on the way.
    void flyStarAni(const engine::Vec2& from, const engine::Vec2& to, TAB_TYPE tab);

    void onClickReturnBtn(engine::Ref* sender);
    void onClickActivityBtn(engine::Ref* sender);
    void onClickVipBtn(engine::Ref* sender);
    void onClickHistoryBtn(engine::Ref* sender);
    void onClickMoreExchangeBtn(engine::Ref* sender);
    void onClickHelpBtn(engine::Ref* sender);
    void onClickTaskUnselectBtn(engine::Ref* sender);
    void onClickExchangeUnselectBtn(engine::Ref* sender);

    // The way out shared by the return buttons, the back key and the error box's confirm:
    // tab reset, balance handed to the game when pushed over it, the host's exit.
    static void runReturnPath();

    // Touches on the phone's list panel (swipes of more than 50 points move it).
    void dropPanelTouchListener();
    bool onPanelTouchBegan(engine::Touch* touch, engine::Event* event);
    void onPanelTouchEnded(engine::Touch* touch, engine::Event* event);
    // The swipe rule alone: `dy` is the end point's y minus the start point's.
    void handlePanelSwipe(float dy);
    static constexpr float kSwipeDistance = 50.0f;

    // Task tab (ZuVoCoinCenterLayerTasks.cpp).
    void showTaskPanel();
    void updateTaskPanel();
    void refreshTaskListView();
    void onClickPreRewardBtn(engine::Ref* sender);
    void onClickGetRewardBtn(engine::Ref* sender);
    void onClickTaskProgress(engine::Ref* sender);
    void onTaskListScroll(engine::Ref* sender, engine::ui::ScrollView::EventType type);
    void showGetTaskRewardSuccess(TaskCoinsModel* model);
    void showRewardCoinLayer(TaskCoinsModel* model);
    void showGetWeakRewardSuccess(WeakCoinsModel* model);
    // "kShowBuyVipLayer": the membership hint.
    void showVipBuyLayer();

    // Exchange tab (ZuVoCoinCenterLayerExchange.cpp).
    void showExchangePanel();
    // The tab fill of updateTabStatus(2, true).
    void fillExchangeList();
    void refreshExchangeListView(int start, int end);
    void focusMedalItemPosByMedalId(unsigned medalId);
    void jumpToItemByMedalType(int medalType);
    void updateMedalCheckBox(int medalType);
    void clickCheckBox(engine::Ref* sender, engine::ui::CheckBox::EventType type);
    void clickTypeNameLabel(engine::Ref* sender);
    void onExchangeListScroll(engine::Ref* sender, engine::ui::ScrollView::EventType type);
    void updateMedalGiftLevel();
    void onClickGiftBoxBtn(engine::Ref* sender);
    void onClickMedalProgress(engine::Ref* sender);
    void showBuyLayer();
    void showMedalLayer();
    void preDownLoadMedalGainImage(const IPMedalDetailInfo& medal);
    // "showExchangeMedalSuccess" with the medal id.
    void onExchangeMedalSuccess(unsigned medalId);

    short getCurTabType() const { return curTabType; }
    bool getIsPanelUp() const { return isPanelUp; }
    bool getIsScrolling() const { return isScrolling; }
    engine::Node* getRootNode() const { return _root; }
    engine::ui::Widget* getListPanel() const { return _listPanel; }
    engine::ui::ListView* getTaskListView() const { return _taskListView; }
    engine::ui::ListView* getExchangeListView() const { return _exchangeListView; }

protected:
    ZuVoCoinCenterLayer() = default;
    ~ZuVoCoinCenterLayer() override;

    bool displayUI();
    void addListeners();
    void removeListeners();
    void onClickExchangeTabRedDot();

    short curTabType = TAB_TASK;
    bool isPanelUp = false;
    bool isScrolling = false;
    unsigned curMedalType = 1;
    unsigned nextExchangeRow = 0;
    engine::Vec2 _touchStart;

    engine::Node* _root = nullptr;
    engine::ui::Widget* _listPanel = nullptr;
    engine::EventListenerTouchOneByOne* _panelTouchListener = nullptr; // retained
    engine::Node* _taskUnselectBtn = nullptr;
    engine::Node* _taskSelectSprite = nullptr;
    engine::Node* _exchangeUnselectBtn = nullptr;
    engine::Node* _exchangeSelectSprite = nullptr;
    engine::Node* _taskPanel = nullptr;
    engine::ui::ListView* _taskListView = nullptr;
    engine::Node* _exchangePanel = nullptr;
    engine::ui::ListView* _exchangeListView = nullptr;
    engine::Node* _redSprite = nullptr;

    std::vector<engine::EventListener*> _listeners;

    // Task tab state (ZuVoCoinCenterLayerTasks.cpp).
    void placeTotalLabel(const char* slot);
    void updateChest(const WeakTaskRewardModel& chest);
    void lowerPanelThen(const std::function<void()>& then);
    void finishTaskReward(const std::string& taskKey);
    engine::Vec2 weekBarPoint();
    void openChest(unsigned level);
    // Reward sequences outlast frames: their steps ask whether the layer still lives.
    engine::LifeToken<ZuVoCoinCenterLayer> _taskLife{this};

    // Exchange tab state (ZuVoCoinCenterLayerExchange.cpp).
    // The category names under the check boxes, from the category list.
    void updateCategoryNames();
    // The list holds fewer rows than the medal list has.
    bool isExchangeListFilling() const;
    // The medal pop-ups sit above the list panel.
    static constexpr int kPopupZOrder = 100;
};

} // namespace zuvo
