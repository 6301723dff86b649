/*
 * Lays retained pages of the view's size in a row or column and keeps _currentPage as the index of
 * the one to show. A finished drag enters handleRelease, which picks a target and calls
 * scrollToPage; that sets _turning and starts the scroll, and onAutoScrollEnded then reports
 * TURNING. doLayout resizes the pages and puts the container back on the current page. Page
 * changes and layouts refresh the optional indicator, which is a child of the view itself and not
 * of the inner container.
 */
#include "ui/PageView.h"
#include <algorithm>
#include <new>
#include "events/Touch.h"
#include "ui/PageViewIndicator.h"

namespace engine::ui {

PageView::PageView() = default;
PageView::~PageView() {
    for (Widget* p : _pages) p->release();
}

PageView* PageView::create() {
    auto* v = new (std::nothrow) PageView();
    if (v && v->init()) { v->autorelease(); return v; }
    delete v;
    return nullptr;
}

bool PageView::init() {
    if (!ScrollView::init()) return false;
    ScrollView::setDirection(Direction::HORIZONTAL);
    // Without inertia, the page chosen in handleRelease decides where the container goes after a
    // drag.
    setInertiaScrollEnabled(false);
    return true;
}

std::string PageView::getDescription() const { return "PageView " + _name; }

// A page is known to be gone by its parent no longer being _inner. The reference taken in
// insertPage is released here, which may destroy the page.
void PageView::pruneItems() const {
    auto gone = [this](Widget* w) {
        if (w->getParent() == _inner) return false;
        w->release();
        return true;
    };
    _pages.erase(std::remove_if(_pages.begin(), _pages.end(), gone), _pages.end());
}

void PageView::setDirection(Direction dir) {
    // Pages run along one axis, so any direction other than vertical is treated as horizontal.
    if (dir != Direction::VERTICAL) dir = Direction::HORIZONTAL;
    ScrollView::setDirection(dir);
    if (_indicator) _indicator->setDirection(dir);
    doLayout();
}

void PageView::addPage(Widget* page) { insertPage(page, static_cast<int>(getPageCount())); }

void PageView::insertPage(Widget* page, int index) {
    if (!page) return;
    pruneItems();
    // Clamped, so a negative index inserts first and one past the end appends.
    index = std::min(std::max(index, 0), static_cast<int>(_pages.size()));
    page->retain();
    _pages.insert(_pages.begin() + index, page);
    ScrollView::addChild(page, page->getLocalZOrder());
    doLayout();
}

void PageView::removePage(Widget* page) {
    if (!page || page->getParent() != _inner) return;
    // Only detaches the page; the layout below prunes it from _pages and closes the gap.
    ScrollView::removeChild(page, true);
    doLayout();
}

// An index out of range gives null from getItem, which removePage ignores.
void PageView::removePageAtIndex(ssize_t index) { removePage(getItem(index)); }

void PageView::removeAllPages() {
    pruneItems();
    // Works on a copy because pruning during the loop could erase from _pages and invalidate its
    // iterators. Plain children are left in place.
    std::vector<Widget*> pages = _pages;
    for (Widget* p : pages) ScrollView::removeChild(p, true);
    doLayout();
}

Widget* PageView::getItem(ssize_t index) const {
    pruneItems();
    if (index < 0 || index >= static_cast<ssize_t>(_pages.size())) return nullptr;
    return _pages[index];
}

// Gives the container position that brings a page into view. Horizontally, page 2 at width 200
// needs x = -400. Vertically the first page is at the top: with 3 pages of height 100 the
// container is 300 high, so page 0 needs y = -200 and page 2 needs 0.
Vec2 PageView::pagePosition(ssize_t index) const {
    Size view = _contentSize;
    Vec2 pos = _inner->getPosition();
    if (_direction == Direction::VERTICAL) pos.y = (index + 1) * view.height - _inner->getContentSize().height;
    else pos.x = -index * view.width;
    return clampPosition(pos);
}

void PageView::doLayout() {
    if (!_inner || _inLayout) return;
    pruneItems();
    _inLayout = true;
    Size view = _contentSize;
    const bool vertical = _direction == Direction::VERTICAL;
    // Counts at least one page, so that an empty view keeps a container of its own size.
    std::size_t n = std::max<std::size_t>(_pages.size(), 1);
    setInnerContainerSize(vertical ? Size(view.width, view.height * n) : Size(view.width * n, view.height));
    float innerH = _inner->getContentSize().height;
    for (std::size_t i = 0; i < _pages.size(); ++i) {
        Widget* p = _pages[i];
        p->setContentSize(view);
        Vec2 ap = p->getAnchorPoint();
        // The page's bottom-left corner. In a container 300 high with pages of 100, page 0 starts
        // at y = 200. The anchor offset is added below because setPosition places the anchor
        // point.
        Vec2 corner = vertical ? Vec2(0, innerH - (i + 1) * view.height) : Vec2(i * view.width, 0);
        p->setPosition(corner + Vec2(ap.x * view.width, ap.y * view.height));
    }
    // Keeps the index valid after removals: 4 with 3 pages left becomes 2. With none left, size()
    // - 1 wraps and converts to -1, which max raises to 0.
    if (_currentPage >= static_cast<ssize_t>(_pages.size())) _currentPage = std::max<ssize_t>(0, _pages.size() - 1);
    // Snaps to the page, so that after a resize the same index still fills the view.
    _inner->setPosition(pagePosition(_currentPage));
    _inLayout = false;
    refreshIndicator();
}

void PageView::setCurrentPageIndex(ssize_t index) {
    // Unlike insertPage, an index out of range is ignored, not clamped.
    if (index < 0 || index >= static_cast<ssize_t>(getPageCount())) return;
    stopAutoScroll();
    _currentPage = index;
    moveInnerTo(pagePosition(index));
    refreshIndicator();
}

void PageView::scrollToPage(ssize_t index, float seconds) {
    if (index < 0 || index >= static_cast<ssize_t>(getPageCount())) return;
    // The index changes when the scroll starts, so getCurrentPageIndex names the target while the
    // container is still moving.
    _currentPage = index;
    // Set before startAutoScroll, so that an end reported from within that call still counts as a
    // page turn.
    _turning = true;
    refreshIndicator();
    startAutoScroll(pagePosition(index), seconds, true);
}

void PageView::onAutoScrollEnded() {
    if (!_turning) return;
    // Cleared before the callback, so that a scrollToPage made inside it can set the flag again
    // for its own end.
    _turning = false;
    // Calls a copy, because the handler may replace _pageCallback while it runs.
    if (_pageCallback) { auto cb = _pageCallback; cb(this, EventType::TURNING); }
}

void PageView::handleRelease(Touch* touch) {
    if (!_pressed) return;
    bool dragged = _dragging;
    _pressed = false;
    _dragging = false;
    if (!dragged) return;
    // Listeners called below may drop the last outside reference to the view; this one keeps it
    // alive until the final line.
    retain();
    ScrollView::dispatchEvent(ScrollView::EventType::SCROLLING_ENDED);
    // Both points are converted to the view's own space, so the distance compares with its size
    // even when the view is scaled.
    Vec2 moved = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getStartLocation());
    ssize_t target = _currentPage;
    if (_direction == Direction::VERTICAL) {
        // Pages run top to bottom: pushing up brings the next one.
        if (moved.y > kTurnThreshold * _contentSize.height) ++target;
        else if (moved.y < -kTurnThreshold * _contentSize.height) --target;
    } else {
        // Dragging left brings the next page. At width 400 the threshold is 60: -70 turns forward,
        // -50 stays.
        if (moved.x < -kTurnThreshold * _contentSize.width) ++target;
        else if (moved.x > kTurnThreshold * _contentSize.width) --target;
    }
    // At either end the target stays on the same page, and scrollToPage springs back to it. With
    // no pages the upper bound is -1, which the next line catches: it scrolls to the present
    // position without setting _turning.
    target = std::min(std::max<ssize_t>(target, 0), static_cast<ssize_t>(getPageCount()) - 1);
    if (target < 0) startAutoScroll(_inner->getPosition(), 0, true);
    else scrollToPage(target);
    release();
}

// --- indicator ---

void PageView::setIndicatorEnabled(bool enabled) {
    // Enabling twice would otherwise add a second indicator and lose the pointer to the first.
    if (enabled == (_indicator != nullptr)) return;
    if (enabled) {
        _indicator = PageViewIndicator::create();
        _indicator->setDirection(_direction);
        addProtectedChild(_indicator, 10000);
        // Placed after creation, because the stored fractions can be applied only once _indicator
        // exists.
        setIndicatorPositionAsAnchorPoint(_indicatorAnchor);
        refreshIndicator();
    } else {
        removeProtectedChild(_indicator);
        _indicator = nullptr;
    }
}

void PageView::refreshIndicator() {
    if (!_indicator) return;
    // reset must come first: indicate ignores an index that has no node yet.
    _indicator->reset(getPageCount());
    if (_currentPage >= 0) _indicator->indicate(static_cast<std::size_t>(_currentPage));
}

void PageView::setIndicatorPositionAsAnchorPoint(const Vec2& p) {
    _indicatorAnchor = p;
    // The fractions are kept even without an indicator and used when one is enabled. In a view of
    // 400 by 200, (0.5, 0.1) gives (200, 20).
    if (_indicator) _indicator->setPosition(p.x * _contentSize.width, p.y * _contentSize.height);
}

void PageView::setIndicatorPosition(const Vec2& p) {
    // A view without area can't yield fractions, so the old ones stay while the indicator still
    // moves.
    if (_contentSize.width > 0 && _contentSize.height > 0)
        _indicatorAnchor = Vec2(p.x / _contentSize.width, p.y / _contentSize.height);
    if (_indicator) _indicator->setPosition(p);
}

Vec2 PageView::getIndicatorPosition() const {
    return _indicator ? _indicator->getPosition() : Vec2(_indicatorAnchor.x * _contentSize.width, _indicatorAnchor.y * _contentSize.height);
}

// This setter and those below reach only an existing indicator and store nothing here, so call
// them after setIndicatorEnabled(true).
void PageView::setIndicatorSpaceBetweenIndexNodes(float s) { if (_indicator) _indicator->setSpaceBetweenIndexNodes(s); }
void PageView::setIndicatorSelectedIndexColor(const Color3B& c) { if (_indicator) _indicator->setSelectedIndexColor(c); }
void PageView::setIndicatorIndexNodesColor(const Color3B& c) { if (_indicator) _indicator->setIndexNodesColor(c); }
void PageView::setIndicatorSelectedIndexOpacity(uint8_t o) { if (_indicator) _indicator->setSelectedIndexOpacity(o); }
void PageView::setIndicatorIndexNodesOpacity(uint8_t o) { if (_indicator) _indicator->setIndexNodesOpacity(o); }
void PageView::setIndicatorIndexNodesScale(float s) { if (_indicator) _indicator->setIndexNodesScale(s); }
void PageView::setIndicatorIndexNodesTexture(const std::string& f, TextureResType t) { if (_indicator) _indicator->setIndexNodesTexture(f, t); }

// --- clone ---

Widget* PageView::createCloneInstance() { return PageView::create(); }

void PageView::copySpecialProperties(Widget* model) {
    ScrollView::copySpecialProperties(model);
    auto* v = dynamic_cast<PageView*>(model);
    if (!v) return;
    _pageCallback = v->_pageCallback;
    // Copied before the indicator is enabled, since enabling places it by this anchor.
    _indicatorAnchor = v->_indicatorAnchor;
    setIndicatorEnabled(v->getIndicatorEnabled());
}

void PageView::copyClonedWidgetChildren(Widget* model) {
    auto* v = dynamic_cast<PageView*>(model);
    if (!v) return ScrollView::copyClonedWidgetChildren(model);
    for (Node* c : v->ScrollView::getChildren()) {
        auto* w = dynamic_cast<Widget*>(c);
        if (!w) continue;
        Widget* copy = w->clone();
        if (!copy) continue;
        // Goes through the children, not _pages, so that plain children are cloned too; membership
        // in the source's _pages decides which copies become pages.
        if (std::find(v->_pages.begin(), v->_pages.end(), w) != v->_pages.end()) addPage(copy);
        else ScrollView::addChild(copy, w->getLocalZOrder());
    }
    // Comes last, because an index is refused until its page exists.
    setCurrentPageIndex(v->_currentPage);
}

} // namespace engine::ui
