#pragma once
// A scroll view of pages, each the view's size, side by side (horizontal: left to right;
// vertical: top to bottom). A drag that ends more than kTurnThreshold of a page's extent
// away from the current page turns to the neighbouring page in that direction; otherwise
// the view springs back. Every scroll to a page (drag, scrollToPage) ends with TURNING.
// Plain children (addChild) stay where they are put inside the inner container; only
// addPage / insertPage make pages.
#include <functional>
#include <vector>
#include "ui/ScrollView.h"

namespace engine::ui {

class PageViewIndicator;

class PageView : public ScrollView {
public:
    enum class EventType { TURNING };
    using PageCallback = std::function<void(Ref*, EventType)>;
    static constexpr float kTurnThreshold = 0.15f;
    static constexpr float kTurnSeconds = 0.3f;

    static PageView* create();
    ~PageView() override;
    bool init() override;

    void addPage(Widget* page);
    void insertPage(Widget* page, int index);
    void removePage(Widget* page);
    void removePageAtIndex(ssize_t index);
    void removeAllPages();
    std::size_t getPageCount() const { pruneItems(); return _pages.size(); }
    Widget* getItem(ssize_t index) const;
    const std::vector<Widget*>& getItems() const { pruneItems(); return _pages; }

    ssize_t getCurrentPageIndex() const { return _currentPage; }
    // Jumps without an event.
    void setCurrentPageIndex(ssize_t index);
    void scrollToPage(ssize_t index, float seconds = kTurnSeconds);
    void scrollToItem(ssize_t index, float seconds = kTurnSeconds) { scrollToPage(index, seconds); }

    using ScrollView::addEventListener;
    void addEventListener(const PageCallback& callback) { _pageCallback = callback; }
    void setDirection(Direction dir) override;

    void setIndicatorEnabled(bool enabled);
    bool getIndicatorEnabled() const { return _indicator != nullptr; }
    PageViewIndicator* getIndicator() const { return _indicator; }
    // Position of the indicator as fractions of the view's size (default (0.5, 0.1)).
    void setIndicatorPositionAsAnchorPoint(const Vec2& p);
    const Vec2& getIndicatorPositionAsAnchorPoint() const { return _indicatorAnchor; }
    void setIndicatorPosition(const Vec2& p);
    Vec2 getIndicatorPosition() const;
    void setIndicatorSpaceBetweenIndexNodes(float space);
    void setIndicatorSelectedIndexColor(const Color3B& c);
    void setIndicatorIndexNodesColor(const Color3B& c);
    void setIndicatorSelectedIndexOpacity(uint8_t o);
    void setIndicatorIndexNodesOpacity(uint8_t o);
    void setIndicatorIndexNodesScale(float s);
    void setIndicatorIndexNodesTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);

    std::string getDescription() const override;

protected:
    PageView();
    void doLayout() override;
    void handleRelease(Touch* touch) override;
    void onAutoScrollEnded() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;
    Vec2 pagePosition(ssize_t index) const;
    void pruneItems() const;
    void refreshIndicator();

    mutable std::vector<Widget*> _pages; // retained
    ssize_t _currentPage = 0;
    bool _turning = false;
    bool _inLayout = false;
    PageCallback _pageCallback;
    PageViewIndicator* _indicator = nullptr;
    Vec2 _indicatorAnchor = Vec2(0.5f, 0.1f);
};

} // namespace engine::ui
