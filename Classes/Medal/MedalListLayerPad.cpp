/*
 * Shows the medals as a spread of two pages, the left one an even display page and the right one
 * the next. Reloads, tab taps and swipes lead to flipPage, which builds both pages and their tabs
 * and either swaps them in or starts a turn in two halves. The four pages of a turn are held in
 * _turnPages until land() puts the new ones in their resting places and flipComplete updates tabs
 * and voice. A reload asked for during a turn waits in _reloadPending. onExit lands an unfinished
 * turn by itself.
 */
#include "Medal/MedalListLayerPad.h"

#include <new>

#include "App/Interface.h"
#include "Medal/FlipAction.h"
#include "Medal/MedalCategoryTabItem.h"
#include "Medal/MedalDataFactory.h"
#include "Medal/MedalFirstPageLayout.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "audio/SimpleAudioEngine.h"
#include "ui/Button.h"
#include "visual/NodeGrid.h"
#include "visual/Sprite.h"

namespace {

constexpr const char* kCloseBook = "Medal/Image/medal_book_small_pad.png";
constexpr const char* kBookPad = "Medal/Image/medal_book_bg_pad.png";
const engine::Size kPageSize(820, 1220);
constexpr float kLeftPageX = 124;
constexpr float kRightPageInset = 125;
constexpr float kPageTopInset = 74;

// Categories 1 and 2 share the first tab.
bool tabStandsFor(long tabCategory, long pageCategory) {
    // This holds one way only: the recently gained tab stands for a coming-up page, but not the
    // reverse.
    return tabCategory == pageCategory || (pageCategory == kComingUpCategory && tabCategory == kRecentlyGainedCategory);
}

// Tracking knows both categories of the first spread as sort 0.
std::string sortId(long category) {
    return category == kRecentlyGainedCategory || category == kComingUpCategory ? "0" : std::to_string(category);
}

} // namespace

MedalListLayerPad* MedalListLayerPad::create() {
    auto* layer = new (std::nothrow) MedalListLayerPad();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Gives back the pages still held if the layer dies in the middle of a turn.
MedalListLayerPad::~MedalListLayerPad() { releaseTurn(); }

void MedalListLayerPad::onEnter() {
    BaseLayer::onEnter();
    // Later entries keep the built book and its spread.
    if (_built) return;
    _built = true;
    build();
    reloadMedalPage();
}

void MedalListLayerPad::onExit() {
    if (_turning) {
        // A stopped turn never completes: land it now, so the book keeps its spread.
        if (_grid1) _grid1->stopAllActions();
        // Both grids must be still before land(), since a turn may be in either half.
        if (_grid2) _grid2->stopAllActions();
        land();
    }
    dropUnusedAlbumPictures();
    BaseLayer::onExit();
}

void MedalListLayerPad::build() {
    const engine::Rect safe = getSafeAreaRect();
    const engine::Size visible = getVisibleSize();

    _closeButton = engine::ui::Button::create(kCloseBook, kCloseBook, kCloseBook);
    _closeButton->setAnchorPoint(engine::Vec2(1, 1));
    _closeButton->setPosition(
        engine::Vec2(safe.origin.x + safe.size.width - 20, safe.origin.y + safe.size.height));
    adaptiveUI(_closeButton);
    _closeButton->setTouchEnabled(true);
    _closeButton->addClickEventListener([this](engine::Ref*) {
        switchAlbumTo(AlbumLayer::ClosedBook);
        zuvo::Interface::getInstance()->track("medal_list_close_book_click");
    });
    addChild(_closeButton, 11);

    _book = engine::Sprite::create(kBookPad);
    if (!_book) _book = engine::Sprite::create();
    _book->setPosition(visible.width / 2 + safe.origin.x, visible.height / 2 + safe.origin.y);
    adaptiveUI(_book);
    addChild(_book, 10);
    // A turn needs two grids: one for the page leaving, one for the page landing.
    _grid1 = engine::NodeGrid::create();
    _grid2 = engine::NodeGrid::create();
    _grid1->setVisible(false);
    _grid2->setVisible(false);
    _book->addChild(_grid1);
    _book->addChild(_grid2);
}

void MedalListLayerPad::setCategoryIdAndMedalList(const std::vector<int>& categoryIds,
                                                  const std::vector<MedalCategoryVO>& pages) {
    // The data changes at once even during a turn. That does not disturb the turn, which works on
    // the pages it holds and not on _pages.
    _pages.set(categoryIds, pages);
    reloadMedalPage();
}

MedalPageLayoutPad* MedalListLayerPad::getPage(int tag) const {
    return _book ? dynamic_cast<MedalPageLayoutPad*>(_book->getChildByTag(tag)) : nullptr;
}

void MedalListLayerPad::dropTabs(std::vector<MedalCategoryTabItemPad*>& tabs) {
    for (MedalCategoryTabItemPad* tab : tabs) tab->removeFromParentAndCleanup(true);
    tabs.clear();
}

void MedalListLayerPad::reloadMedalPage() {
    // The turning pages stay until the turn ends; the new pages come then.
    if (_turning) {
        _reloadPending = true;
        return;
    }
    const int previousLeft = _left;
    _left = _right = -1;
    if (!_book) return;
    _book->removeChildByTag(kLeftPageTag, true);
    _book->removeChildByTag(kRightPageTag, true);
    dropTabs(_tabs);
    dropTabs(_previousTabs);
    if (_pages.count() <= 0) return;
    const int defaultCategory = MedalDataFactory::getInstance()->getDefaultCategoryId();
    // The default page is shown on a first load, when the reader was on the first spread, when a
    // default category is set, or when the old page is past the new end.
    if (previousLeft < 1 || defaultCategory > 0 || previousLeft >= _pages.count()) {
        reloadDefaultPage();
        return;
    }
    // Rounds down to an even page, so a spread never starts on its right half.
    const int left = previousLeft - previousLeft % 2;
    flipPage(left, left + 1, false, false);
}

void MedalListLayerPad::reloadDefaultPage() {
    const int page = _pages.firstPageOf(MedalDataFactory::getInstance()->getDefaultCategoryId());
    if (page >= 0) {
        // Noted before the flip, because adjustTabItem reads it when the spread lands, perhaps
        // only after a turn. It forces the voice even if the top tabs have not changed.
        _pendingVoice = _pages.pages[static_cast<std::size_t>(page)].categoryId;
        flipPageAtIndex(page, true);
        return;
    }
    flipPageAtIndex(0, true);
}

// Takes a data page and opens the spread that holds it. With an offset of 1, data page 4 is
// display page 3, so the spread is 2 and 3.
void MedalListLayerPad::flipPageAtIndex(int page, bool forward) {
    if (page < 0) return;
    const int display = page - _pages.offset(page);
    const int left = display - display % 2;
    flipPage(left, left + 1, forward, true);
}

// The first page layout takes its two lists from data pages 0 and 1, and the category of page 1
// when page 0 has no medals. Past the last display page a layout without a category is returned,
// which lets a last left page face an empty right one.
MedalPageLayoutPad* MedalListLayerPad::pageAtIndex(int displayPage, bool left) {
    if (_pages.pages.empty()) return nullptr;
    if (useFirstPageLayout(displayPage)) {
        MedalFirstPageLayoutPad* first = MedalFirstPageLayoutPad::create(left);
        const MedalCategoryVO& page0 = _pages.pages[0];
        const MedalCategoryVO* page1 = _pages.page(1);
        first->setCategoryId(page0.categoryId);
        first->setRecentlyGainMedalList(page0.medalDetailVOList);
        if (page1) first->setGainSoonMedalList(page1->medalDetailVOList);
        if (page0.medalDetailVOList.empty() && page1) first->setCategoryId(page1->categoryId);
        return first;
    }
    MedalPageLayoutPad* layout = MedalPageLayoutPad::create(left);
    if (const MedalCategoryVO* page = _pages.page(displayPage + useMedalPageLayout(displayPage)))
        layout->setMedalCategory(*page);
    return layout;
}

void MedalListLayerPad::placeTabs(const std::vector<MedalCategoryTabItemPad*>& tabs, bool left) {
    const engine::Size book = _book->getContentSize();
    for (MedalCategoryTabItemPad* tab : tabs) {
        // The height follows the tab's place among all tabs, so a category keeps its row on either
        // side: index 0 is 226 below the book's top, index 2 is 526 below.
        const float y = book.height - 226 - 150.0f * static_cast<float>(tab->index);
        tab->setAnchorPoint(left ? engine::Vec2(0, 1) : engine::Vec2(1, 1));
        tab->setPosition(left ? engine::Vec2(20, y) : engine::Vec2(book.width - 20, y));
        // Hidden until adjustTabItem shows them, so they do not appear while the page is still
        // turning.
        tab->setVisible(false);
        _book->addChild(tab);
    }
}

// Builds the new spread beside the old one, then either turns to it or removes the old pages at
// once. It must not be called during a turn; the callers in this class check _turning or come from
// pages whose touches are off.
void MedalListLayerPad::flipPage(int left, int right, bool forward, bool turn) {
    if (!_book) return;
    _left = left;
    _right = right;
    MedalPageLayoutPad* newLeft = left >= 0 && left < _pages.count() ? pageAtIndex(left, true) : nullptr;
    // The right page has no upper limit, unlike the left, because it may lie one past the end.
    MedalPageLayoutPad* newRight = right >= 0 ? pageAtIndex(right, false) : nullptr;
    if (!newLeft && !newRight) return;

    dropTabs(_previousTabs);
    // The old tabs stay in the book during the turn and are dropped by adjustTabItem. The list
    // swapped into _tabs has just been emptied, so the new tabs start from nothing.
    _previousTabs.swap(_tabs);
    // The old pages must be looked up before the new ones are added under the same two tags.
    MedalPageLayoutPad* oldLeft = getPage(kLeftPageTag);
    MedalPageLayoutPad* oldRight = getPage(kRightPageTag);
    const engine::Size book = _book->getContentSize();
    auto swipe = [this](MedalPageLayoutPad* page) {
        page->addTouchEventListener(
            [this, page](engine::Ref*, engine::ui::Widget::TouchEventType type) { touchLayout(page, type); });
    };

    if (newLeft) {
        swipe(newLeft);
        newLeft->setAnchorPoint(engine::Vec2(0, 1));
        newLeft->setPosition(engine::Vec2(kLeftPageX, book.height - kPageTopInset));
        newLeft->setContentSize(kPageSize);
        _book->addChild(newLeft, 30, kLeftPageTag);
        newLeft->setTouchEnabled(false);
        std::vector<MedalCategoryTabItemPad*> tabs = tabItemListAtIndex(left, true);
        placeTabs(tabs, true);
        _tabs.insert(_tabs.end(), tabs.begin(), tabs.end());
    }
    if (newRight) {
        newRight->setAnchorPoint(engine::Vec2(1, 1));
        newRight->setPosition(engine::Vec2(book.width - kRightPageInset, book.height - kPageTopInset));
        newRight->setContentSize(kPageSize);
        _book->addChild(newRight, 40, kRightPageTag);
        newRight->setTouchEnabled(false);
        // A right page whose category id is not above 0 gets neither swipe nor tabs.
        if (newRight->getCategoryId() > 0) {
            swipe(newRight);
            std::vector<MedalCategoryTabItemPad*> tabs = tabItemListAtIndex(right, false);
            placeTabs(tabs, false);
            _tabs.insert(_tabs.end(), tabs.begin(), tabs.end());
        }
    }

    if (turn) {
        // The new pages get their touches back when the turn lands.
        for (MedalPageLayoutPad* page : {oldLeft, oldRight, newLeft, newRight})
            if (page) page->setTouchEnabled(false);
        if (forward)
            flipUpAnimate(oldLeft, oldRight, newLeft, newRight);
        else
            flipDownAnimate(oldLeft, oldRight, newLeft, newRight);
        return;
    }
    removePage(oldLeft);
    removePage(oldRight);
    if (newLeft) newLeft->setTouchEnabled(true);
    if (newRight) newRight->setTouchEnabled(true);
    adjustTabItem();
}

// Splits the tabs between the two sides at the page's own category. With six tabs, a left page at
// tab 2 gets tabs 0 to 2 and a right page at tab 3 gets 3 to 5. If both pages belong to tab 2, it
// appears on both sides.
std::vector<MedalCategoryTabItemPad*> MedalListLayerPad::tabItemListAtIndex(int displayPage, bool left) {
    std::vector<MedalCategoryTabItemPad*> tabs;
    const int index = displayPage + _pages.offset(displayPage);
    const MedalCategoryVO* page = _pages.page(index);
    if (!page) return tabs;
    // Follows the same rule as pageAtIndex: without recently gained medals the first page counts
    // as coming up.
    if (page->categoryId == kRecentlyGainedCategory && page->medalDetailVOList.empty() && _pages.page(index + 1))
        page = _pages.page(index + 1);
    const long category = page->categoryId;
    const auto& ids = _pages.tabIds;
    const int total = static_cast<int>(ids.size());
    int at = -1;
    for (int i = 0; i < total; ++i)
        if (tabStandsFor(ids[static_cast<std::size_t>(i)], category)) {
            at = i;
            break;
        }
    // A page of no tab's category has no tabs.
    if (at < 0) return tabs;
    const int from = left ? 0 : at;
    const int to = left ? at : total - 1;
    for (int i = from; i <= to; ++i) {
        MedalCategoryTabItemPad* tab = tabItem(i, total, ids[static_cast<std::size_t>(i)], left);
        if (!tab) continue;
        // Marks the tab of the page's own category, which clickTab does not turn to and
        // adjustTabItem puts in front.
        tab->topTab = i == at;
        tabs.push_back(tab);
    }
    return tabs;
}

MedalCategoryTabItemPad* MedalListLayerPad::tabItem(int index, int total, long categoryId, bool left) {
    MedalCategoryTabItemPad* tab = MedalCategoryTabItemPad::create(medalPadTabPicture(categoryId, left));
    if (!tab) return nullptr;
    tab->index = index;
    tab->totalTab = total;
    tab->categoryId = categoryId;
    tab->leftPageTab = left;
    tab->setTouchEnabled(true);
    tab->addClickEventListener([this, tab](engine::Ref*) { clickTab(tab); });
    return tab;
}

// A tap on the page's own tab is tracked but turns nothing. Tabs on the left side lead back, those
// on the right lead forward.
void MedalListLayerPad::clickTab(MedalCategoryTabItemPad* tab) {
    if (_turning || !tab) return;
    zuvo::Interface::getInstance()->track("medal_list_sort_tab_click", {"sort_id=" + sortId(tab->categoryId)});
    if (tab->topTab) return;
    const int page = _pages.firstPageOf(tab->categoryId);
    if (page >= 0) flipPageAtIndex(page, !tab->leftPageTab);
}

// Only an outer page pulled toward the middle turns: the left page dragged right goes back two,
// the right page dragged left goes on two. From spread 2 the right page leads to 4, provided
// display page 4 exists.
void MedalListLayerPad::touchLayout(MedalPageLayoutPad* page, engine::ui::Widget::TouchEventType type) {
    using Type = engine::ui::Widget::TouchEventType;
    if (type != Type::ENDED && type != Type::CANCELED) return;
    const float dx = page->getTouchEndPosition().x - page->getTouchBeganPosition().x;
    int left = 0;
    if (dx > kSwipe && page->getTag() == kLeftPageTag)
        left = _left - 2;
    else if (dx < -kSwipe && page->getTag() == kRightPageTag)
        left = _left + 2;
    else
        return;
    if (left >= 0 && left < _pages.count()) flipPage(left, left + 1, left > _left, true);
}

// The pointer is read here, so the page must still be alive; during a turn holdTurn sees to that.
bool MedalListLayerPad::inBook(const engine::Node* page) const { return page && _book && page->getParent() == _book; }

void MedalListLayerPad::removePage(engine::Node* page) {
    if (inBook(page)) page->removeFromParentAndCleanup(true);
}

void MedalListLayerPad::clearGrid(engine::NodeGrid* grid) {
    if (!grid) return;
    grid->setTarget(nullptr);
    grid->setVisible(false);
}

// The order is fixed: old left, old right, new left, new right at 0 to 3. turnHalves and land()
// find pages by these places, so a missing page keeps its place as null.
void MedalListLayerPad::holdTurn(MedalPageLayoutPad* a, MedalPageLayoutPad* b, MedalPageLayoutPad* c,
                                 MedalPageLayoutPad* d) {
    releaseTurn();
    _turnPages = {a, b, c, d};
    for (MedalPageLayoutPad* page : _turnPages)
        if (page) page->retain();
}

void MedalListLayerPad::releaseTurn() {
    for (MedalPageLayoutPad* page : _turnPages)
        if (page) page->release();
    _turnPages.clear();
}

void MedalListLayerPad::flipUpAnimate(MedalPageLayoutPad* oldLeft, MedalPageLayoutPad* oldRight,
                                      MedalPageLayoutPad* newLeft, MedalPageLayoutPad* newRight) {
    // With no old right page, as on the first load, there is nothing to turn and the new spread is
    // shown at once.
    if (!oldRight) {
        removePage(oldLeft);
        if (newLeft) newLeft->setTouchEnabled(true);
        if (newRight) newRight->setTouchEnabled(true);
        adjustTabItem();
        return;
    }
    _turning = true;
    holdTurn(oldLeft, oldRight, newLeft, newRight);
    // The landing page starts mirrored over the right half, under the page that turns.
    if (newLeft) {
        newLeft->setFlippedX(true);
        // Mirrored about its left edge, the page reaches to the left of its x: 124 + 1630 gives
        // 1754, and 820 of width covers 934 to 1754.
        newLeft->setPositionX(newLeft->getPositionX() + 1640 - 10);
    }
    // The old left page stays above the new left one's order of 30 until the turn lands.
    if (oldLeft) oldLeft->setLocalZOrder(31);
    // The old right page turns away at 44 and the new left page lands at 43, both above the right
    // page's 40.
    turnHalves(oldRight, true, 1, 2, 44);
}

void MedalListLayerPad::flipDownAnimate(MedalPageLayoutPad* oldLeft, MedalPageLayoutPad* oldRight,
                                        MedalPageLayoutPad* newLeft, MedalPageLayoutPad* newRight) {
    if (!oldLeft) {
        removePage(oldRight);
        if (newLeft) newLeft->setTouchEnabled(true);
        if (newRight) newRight->setTouchEnabled(true);
        adjustTabItem();
        return;
    }
    _turning = true;
    holdTurn(oldLeft, oldRight, newLeft, newRight);
    // The counterpart of flipUpAnimate: the new right page starts mirrored over the left half and
    // lands on the right.
    if (newRight) {
        newRight->setFlippedX(true);
        newRight->setPositionX(newRight->getPositionX() - 1640 + 11);
    }
    // The new left page must cover the mirrored one at 40, and the old right page must stay in
    // view at 42 until it is covered. The grids at 45 and 44 run above them all.
    if (newLeft) newLeft->setLocalZOrder(41);
    if (oldRight) oldRight->setLocalZOrder(42);
    turnHalves(oldLeft, false, 0, 3, 45);
}

// The two half-turns of a spread: `page` (held at `turned` in the turn's pages) turns away on
// grid 1, then the page held at `landing` turns down on grid 2, one place under it.
void MedalListLayerPad::turnHalves(MedalPageLayoutPad* page, bool up, std::size_t turned, std::size_t landing,
                                   int z) {
    _grid1->setLocalZOrder(z);
    _grid1->setTarget(page);
    _grid1->setVisible(true);
    _grid1->runAction(engine::Sequence::create(
        FlipAction::create(kHalfTurn, up, false), engine::CallFunc::create([this, up, turned, landing, z] {
            // The callback looks the pages up by place in the held list, so it never uses a
            // pointer whose reference has been given back.
            const bool held = _turnPages.size() == 4;
            // Removed before the grid is cleared, or the flat page would show again in its old
            // place.
            removePage(held ? _turnPages[turned] : nullptr);
            clearGrid(_grid1);
            MedalPageLayoutPad* next = held ? _turnPages[landing] : nullptr;
            // With no page to land, the second half is skipped and the turn ends here.
            if (!inBook(next)) {
                land();
                return;
            }
            _grid2->setLocalZOrder(z - 1);
            _grid2->setTarget(next);
            _grid2->setVisible(true);
            _grid2->runAction(engine::Sequence::create(FlipAction::create(kHalfTurn, up, true),
                                                       engine::CallFunc::create([this] { land(); })));
        })));
}

// Puts the new spread into its resting state from any point of a turn, whether the second half has
// ended or was never reached. Removing a page that has already left the book does nothing, and a
// call without a running turn returns at once.
void MedalListLayerPad::land() {
    if (!_turning) return;
    // A copy of the list, because releaseTurn empties the member. The pages themselves are
    // released only after their last use.
    const std::vector<MedalPageLayoutPad*> pages = _turnPages;
    if (pages.size() == 4) {
        removePage(pages[0]);
        removePage(pages[1]);
        const engine::Size book = _book->getContentSize();
        if (MedalPageLayoutPad* right = pages[3]; inBook(right)) {
            right->setFlippedX(false);
            // Undoes what the turn's start did: mirroring, shift and raised order go back to the
            // values flipPage gave.
            right->setPositionX(book.width - kRightPageInset);
            right->setLocalZOrder(40);
            right->setTouchEnabled(true);
        }
        if (MedalPageLayoutPad* left = pages[2]; inBook(left)) {
            left->setFlippedX(false);
            left->setPositionX(kLeftPageX);
            left->setLocalZOrder(30);
            left->setTouchEnabled(true);
        }
    }
    clearGrid(_grid1);
    clearGrid(_grid2);
    releaseTurn();
    flipComplete();
}

void MedalListLayerPad::flipComplete() {
    adjustTabItem();
    // Cleared before the pending reload, which would otherwise be put off once more.
    _turning = false;
    zuvo::Interface::getInstance()->track("medal_list_page_turning");
    if (_reloadPending) {
        _reloadPending = false;
        reloadMedalPage();
    }
}

// Makes the new spread's tabs current and plays at most one voice. It runs when a spread is in
// place, at the end of a turn or right after a swap.
void MedalListLayerPad::adjustTabItem() {
    dropTabs(_previousTabs);
    const long oldLeftTop = _leftTop, oldRightTop = _rightTop;
    _leftTop = _rightTop = -1;
    int leftBelow = 0, rightBelow = 0;
    for (MedalCategoryTabItemPad* tab : _tabs) {
        tab->setVisible(true);
        if (tab->leftPageTab) {
            if (tab->topTab) {
                tab->setLocalZOrder(55);
                _leftTop = tab->categoryId;
            } else {
                // The other left tabs take 29, 28 and so on, just behind the left page at 30,
                // while its own tab at 55 lies in front. The right side does the same with 39
                // downward, a page at 40 and a top tab at 65.
                tab->setLocalZOrder(29 - leftBelow++);
            }
        } else if (tab->topTab) {
            tab->setLocalZOrder(65);
            _rightTop = tab->categoryId;
        } else {
            tab->setLocalZOrder(39 - rightBelow++);
        }
    }
    // While the layer is hidden no voice plays, and a pending one waits for the next call with the
    // layer visible.
    if (!isVisible()) return;
    if (_pendingVoice >= 0) {
        const long voice = _pendingVoice;
        _pendingVoice = -1;
        playAudio(voice);
    } else if (_leftTop != oldLeftTop && _leftTop != _lastVoice) {
        playAudio(_leftTop);
    } else if (_rightTop != oldRightTop && _rightTop != _lastVoice) {
        playAudio(_rightTop);
    }
}

void MedalListLayerPad::playAudio(long categoryId) {
    // For -1 the left page's category is taken if it has one, else the right page's.
    if (categoryId == -1) categoryId = _leftTop >= 1 ? _leftTop : _rightTop;
    const char* voice = medalCategoryVoice(categoryId);
    // A category without a voice leaves _lastVoice as it was.
    if (!*voice) return;
    _lastVoice = categoryId;
    engine::SimpleAudioEngine::getInstance()->playEffect(voice, false, 1.0f, 0.0f, 1.0f);
}
