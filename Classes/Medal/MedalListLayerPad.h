#pragma once
// The tablet's open medal book: a two-page spread with category tabs on both page edges,
// page turns in two halves by swipe or tab, and the category's voice.
#include <vector>

#include "Medal/BaseLayer.h"
#include "Medal/MedalDisplayPages.h"
#include "ui/Widget.h"

namespace engine {
class NodeGrid;
class Sprite;
namespace ui {
class Button;
}
} // namespace engine

class MedalCategoryTabItemPad;
class MedalPageLayoutPad;

class MedalListLayerPad : public BaseLayer {
public:
    static constexpr int kLeftPageTag = 101;
    static constexpr int kRightPageTag = 102;
    static constexpr float kSwipe = 20;
    static constexpr float kHalfTurn = 0.25f;

    static MedalListLayerPad* create();
    ~MedalListLayerPad() override;
    void onEnter() override;
    void onExit() override;

    // A reload during a page turn waits for the turn to end.
    void setCategoryIdAndMedalList(const std::vector<int>& categoryIds, const std::vector<MedalCategoryVO>& pages);
    void reloadMedalPage();
    void reloadDefaultPage();
    // -1: the left top tab's category, else the right one's.
    void playAudio(long categoryId);

    void flipPageAtIndex(int page, bool forward);
    void flipPage(int left, int right, bool forward, bool turn);
    MedalPageLayoutPad* pageAtIndex(int displayPage, bool left);
    bool useFirstPageLayout(int displayPage) const { return _pages.firstPageLayout(displayPage); }
    int useMedalPageLayout(int displayPage) const { return _pages.offset(displayPage); }
    std::vector<MedalCategoryTabItemPad*> tabItemListAtIndex(int displayPage, bool left);
    MedalCategoryTabItemPad* tabItem(int index, int total, long categoryId, bool left);
    void clickTab(MedalCategoryTabItemPad* tab);
    void touchLayout(MedalPageLayoutPad* page, engine::ui::Widget::TouchEventType type);
    void flipUpAnimate(MedalPageLayoutPad* oldLeft, MedalPageLayoutPad* oldRight, MedalPageLayoutPad* newLeft,
                       MedalPageLayoutPad* newRight);
    void flipDownAnimate(MedalPageLayoutPad* oldLeft, MedalPageLayoutPad* oldRight, MedalPageLayoutPad* newLeft,
                         MedalPageLayoutPad* newRight);
    void flipComplete();
    void adjustTabItem();

    int getDisplayPageCount() const { return _pages.count(); }
    int getLeftPage() const { return _left; }
    int getRightPage() const { return _right; }
    long getLeftTopCategory() const { return _leftTop; }
    long getRightTopCategory() const { return _rightTop; }
    bool isTurning() const { return _turning; }
    bool isReloadPending() const { return _reloadPending; }
    const std::vector<MedalCategoryTabItemPad*>& getTabs() const { return _tabs; }
    const std::vector<int>& getTabIds() const { return _pages.tabIds; }
    engine::Sprite* getBook() const { return _book; }
    engine::NodeGrid* getGrid(int half) const { return half == 1 ? _grid1 : _grid2; }
    engine::ui::Button* getCloseButton() const { return _closeButton; }
    MedalPageLayoutPad* getPage(int tag) const;

private:
    MedalListLayerPad() = default;
    void build();
    void placeTabs(const std::vector<MedalCategoryTabItemPad*>& tabs, bool left);
    static void dropTabs(std::vector<MedalCategoryTabItemPad*>& tabs);
    // The pages of the running turn, retained until it ends.
    void holdTurn(MedalPageLayoutPad* a, MedalPageLayoutPad* b, MedalPageLayoutPad* c, MedalPageLayoutPad* d);
    void releaseTurn();
    bool inBook(const engine::Node* page) const;
    void removePage(engine::Node* page);
    void clearGrid(engine::NodeGrid* grid);
    // The end of a turn, also when it is cut short: the old pages go, the new ones lie at
    // their places unmirrored and take touches.
    void turnHalves(MedalPageLayoutPad* page, bool up, std::size_t turned, std::size_t landing, int z);
    void land();

    MedalDisplayPages _pages;
    std::vector<MedalCategoryTabItemPad*> _tabs, _previousTabs;
    int _left = -1, _right = -1;
    long _leftTop = -1, _rightTop = -1;
    long _pendingVoice = -1;
    long _lastVoice = -1;
    bool _turning = false;
    bool _reloadPending = false;
    std::vector<MedalPageLayoutPad*> _turnPages;  // old left, old right, new left, new right
    engine::Sprite* _book = nullptr;
    engine::NodeGrid* _grid1 = nullptr;
    engine::NodeGrid* _grid2 = nullptr;
    engine::ui::Button* _closeButton = nullptr;
    bool _built = false;
};
