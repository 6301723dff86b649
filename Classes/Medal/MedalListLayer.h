#pragma once
// The phone's open medal book: category tabs along the book's top, one page at a time,
// page turns by swipe or tab, the category's voice, and the close-book button.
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

class MedalCategoryTabItem;
class MedalPageLayout;

class MedalListLayer : public BaseLayer {
public:
    static constexpr int kBookTag = 100;
    static constexpr int kTurningPageTag = 101;
    static constexpr int kShownPageTag = 102;
    static constexpr float kSwipe = 20;
    static constexpr long long kTabDebounceMs = 400;

    static MedalListLayer* create();
    ~MedalListLayer() override;
    void onEnter() override;
    void onExit() override;

    // A reload during a page turn waits for the turn to end.
    void setCategoryIdAndMedalList(const std::vector<int>& categoryIds, const std::vector<MedalCategoryVO>& pages);
    void reloadMedalPage();
    void show(int layerType);
    // -1: the selected tab's category.
    void playAudioAndAnim(long categoryId);

    void configTabItemList();
    void clickTabItem(MedalCategoryTabItem* tab);
    void selectItem(MedalCategoryTabItem* tab, bool turn);
    void flipPage(int displayPage, bool forward, bool turn);
    MedalPageLayout* pageAtIndex(int displayPage);
    bool useFirstPageLayout(int displayPage) const { return _pages.firstPageLayout(displayPage); }
    int useMedalPageLayout(int displayPage) const { return _pages.offset(displayPage); }
    void touchLayout(MedalPageLayout* page, engine::ui::Widget::TouchEventType type);
    void flipUpAnimate(MedalPageLayout* from, MedalPageLayout* to);
    void flipDownAnimate(MedalPageLayout* from, MedalPageLayout* to);
    void flipComplete(MedalPageLayout* from, MedalPageLayout* to);
    void adjustTabItem(long categoryId);

    int getDisplayPageCount() const { return _pages.count(); }
    int getCurrentPage() const { return _current; }
    int getSelectedTab() const { return _selected; }
    bool isTurning() const { return _turning; }
    bool isReloadPending() const { return _reloadPending; }
    const std::vector<MedalCategoryTabItem*>& getTabs() const { return _tabs; }
    const std::vector<int>& getTabIds() const { return _pages.tabIds; }
    engine::Sprite* getBook() const { return _book; }
    engine::NodeGrid* getGrid() const { return _grid; }
    engine::ui::Button* getCloseButton() const { return _closeButton; }
    // The page shown (tag 102 in the book), or null.
    MedalPageLayout* getShownPage() const;

private:
    MedalListLayer() = default;
    void build();
    void removeTabs();
    void turn(MedalPageLayout* from, MedalPageLayout* to, bool up);
    // Ends the running turn at once (the layer leaves the stage mid-turn).
    void finishTurn();

    MedalDisplayPages _pages;
    std::vector<MedalCategoryTabItem*> _tabs;
    int _current = -1;
    int _selected = -1;
    long long _lastTabClick = 0;
    bool _turning = false;
    bool _reloadPending = false;
    // The two pages of the running turn, retained until it ends.
    MedalPageLayout* _turnFrom = nullptr;
    MedalPageLayout* _turnTo = nullptr;
    long _lastVoiceCategory = -1;
    bool _voicePulsing = false;
    int _voiceId = -1;
    engine::NodeGrid* _grid = nullptr;
    engine::Sprite* _book = nullptr;
    engine::ui::Button* _closeButton = nullptr;
    bool _built = false;
};
