/*
 * Keeps a book with one shown page in step with a row of tabs. New data goes into _pages and
 * reloadMedalPage rebuilds tabs and page from it; tab taps and swipes meet in flipPage, which
 * swaps the page at once or hands both pages to a grid for a turn. While _turning is set, a reload
 * is only noted in _reloadPending. finishTurn ends the turn, called by the grid's action or by
 * onExit, and runs the noted reload. _current is a display page and _selected a tab index, both -1
 * when there is none.
 */
#include "Medal/MedalListLayer.h"

#include <new>

#include "App/Interface.h"
#include "Medal/MedalCategoryTabItem.h"
#include "Medal/MedalDataFactory.h"
#include "Medal/MedalFirstPageLayout.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "audio/SimpleAudioEngine.h"
#include "visual/GridActions.h"
#include "visual/NodeGrid.h"
#include "visual/Sprite.h"
#include "ui/Button.h"

namespace {

constexpr const char* kCloseBook = "Medal/Image/medal_book_small.png";
const engine::Size kPageSize(704, 1101);
constexpr float kTurnTime = 0.35f;
constexpr int kCloseButtonPulseTag = 2001;

} // namespace

MedalListLayer* MedalListLayer::create() {
    auto* layer = new (std::nothrow) MedalListLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Gives back the references turn() took, in case the layer dies before finishTurn has run.
MedalListLayer::~MedalListLayer() {
    if (_turnFrom) _turnFrom->release();
    if (_turnTo) _turnTo->release();
}

void MedalListLayer::onEnter() {
    BaseLayer::onEnter();
    // A layer can enter the stage many times, but the book is built once. Data set before the
    // first entry waits in _pages, because reloadMedalPage stops early while there is no book.
    if (_built) return;
    _built = true;
    // The grid must exist before build(), which adds it to the book.
    _grid = engine::NodeGrid::create();
    build();
    reloadMedalPage();
}

void MedalListLayer::onExit() {
    // Stop the actions first, so the grid's own callback cannot run after the turn has been ended
    // by hand.
    if (_grid) _grid->stopAllActions();
    // A stopped turn never completes: end it now, so the book keeps one page and takes touches.
    finishTurn();
    dropUnusedAlbumPictures();
    BaseLayer::onExit();
}

// The button is made before the book, whose top edge is placed 40 below the button's height.
void MedalListLayer::build() {
    const engine::Vec2 origin = getVisibleOrigin();
    const engine::Rect safe = getSafeAreaRect();
    const engine::Size visible = getVisibleSize();

    _closeButton = engine::ui::Button::create(kCloseBook, kCloseBook, kCloseBook);
    _closeButton->setAnchorPoint(engine::Vec2(1, 1));
    _closeButton->setPosition(engine::Vec2(origin.x + safe.size.width - 10, origin.y + safe.size.height - 25));
    adaptiveUI(_closeButton);
    _closeButton->setTouchEnabled(true);
    _closeButton->addClickEventListener([this](engine::Ref*) {
        switchAlbumTo(AlbumLayer::ClosedBook);
        zuvo::Interface::getInstance()->track("medal_list_close_book_click");
    });
    addChild(_closeButton, 3);

    _book = engine::Sprite::create(kBookPicture);
    // An empty sprite stands in for a missing picture, so the pages still have a parent.
    if (!_book) _book = engine::Sprite::create();
    _book->setAnchorPoint(engine::Vec2(0, 1));
    _book->setPosition(origin.x + safe.origin.x,
                       visible.height - _closeButton->getContentSize().height - 40 + safe.origin.y);
    adaptiveUI(_book);
    // The book's 30 lies between the tabs' orders: unselected tabs have 20 or less and tuck behind
    // it, the selected one has 40 and comes in front.
    addChild(_book, 30, kBookTag);
    _grid->setVisible(false);
    _book->addChild(_grid);
}

void MedalListLayer::setCategoryIdAndMedalList(const std::vector<int>& categoryIds,
                                               const std::vector<MedalCategoryVO>& pages) {
    _pages.set(categoryIds, pages);
    // The turning pages stay until the turn ends; the new pages come then.
    if (_turning) {
        _reloadPending = true;
        return;
    }
    reloadMedalPage();
}

MedalPageLayout* MedalListLayer::getShownPage() const {
    return _book ? dynamic_cast<MedalPageLayout*>(_book->getChildByTag(kShownPageTag)) : nullptr;
}

// The list holds plain pointers that the removal may leave dangling, so it is emptied in the same
// call.
void MedalListLayer::removeTabs() {
    for (MedalCategoryTabItem* tab : _tabs) tab->removeFromParentAndCleanup(true);
    _tabs.clear();
    // A pulse stopped with its tab never clears the flag itself.
    _voicePulsing = false;
}

void MedalListLayer::reloadMedalPage() {
    if (_turning) {
        _reloadPending = true;
        return;
    }
    const int previous = _current;
    // Both marks are cleared so that flipPage and selectItem do not take the rebuilt page or tab
    // for the one already shown and skip it.
    _current = -1;
    _selected = -1;
    if (!_book) return;
    _book->removeChildByTag(kShownPageTag, true);
    removeTabs();
    // With no pages the book stays empty and without tabs.
    if (_pages.count() <= 0) return;
    configTabItemList();
    if (_tabs.empty()) return;

    const int defaultCategory = MedalDataFactory::getInstance()->getDefaultCategoryId();
    // The first tab is the fallback when no tab has the default category.
    MedalCategoryTabItem* start = _tabs.front();
    const float tabY = _book->getPositionY() - 10;
    for (std::size_t i = 0; i < _tabs.size(); ++i) {
        MedalCategoryTabItem* tab = _tabs[i];
        tab->setAnchorPoint(engine::Vec2(0, 1));
        // Tabs stand 100 apart from x 5, so the third is at 205.
        tab->setPosition(engine::Vec2(5 + 100.0f * static_cast<float>(i), tabY));
        tab->setScale(0.7f);
        adaptiveUI(tab);
        // The check box event's type is ignored, as the box has already toggled itself;
        // clickTabItem sets the state it should show.
        tab->addEventListener([this, tab](engine::Ref*, engine::ui::CheckBox::EventType) { clickTabItem(tab); });
        addChild(tab, 20 - static_cast<int>(i));
        if (tab->categoryId == defaultCategory) start = tab;
    }
    // Without a default category the reader stays on the page they had, if it still exists: page 3
    // of 5 is restored, but with only 2 pages left the start tab is chosen. Page 0 also goes
    // through the start tab.
    if (previous > 0 && defaultCategory < 1 && previous < _pages.count())
        flipPage(previous, true, false);
    else
        selectItem(start, false);
}

void MedalListLayer::configTabItemList() {
    for (std::size_t i = 0; i < _pages.tabIds.size(); ++i) {
        const long id = _pages.tabIds[i];
        MedalCategoryTabItem* tab = MedalCategoryTabItem::create(medalPhoneTabPicture(id));
        if (!tab) continue;
        // The index is the place in tabIds, even when an earlier tab could not be created and was
        // left out of _tabs.
        tab->index = static_cast<int>(i);
        tab->categoryId = id;
        _tabs.push_back(tab);
    }
}

// Layer type 2 shows the book and gives the close button one pulse; any other type hides it.
// Before the first entry there is no button, and only the visibility changes.
void MedalListLayer::show(int layerType) {
    if (layerType != 2) {
        setVisible(false);
        return;
    }
    setVisible(true);
    if (!_closeButton) return;
    // The button's own (adapted) scale is where the pulse returns to.
    const float sx = _closeButton->getScaleX(), sy = _closeButton->getScaleY();
    _closeButton->stopActionByTag(kCloseButtonPulseTag);
    _closeButton->setScale(sx, sy);
    engine::Action* pulse = engine::Sequence::create(engine::ScaleTo::create(0.5f, sx * 1.1f, sy * 1.1f),
                                                     engine::ScaleTo::create(0.5f, sx, sy));
    pulse->setTag(kCloseButtonPulseTag);
    _closeButton->runAction(pulse);
}

// The 400 ms are counted from the last accepted tap. Of taps at 1000, 1300 and 1450 ms, the second
// is dropped and the third passes, 450 ms after the first. That is a little longer than the 350 ms
// of a page turn. A clock value of 0 or less turns the check off.
void MedalListLayer::clickTabItem(MedalCategoryTabItem* tab) {
    const long long now = zuvo::getCurrentMillisecond();
    if (now > 0) {
        const long long since = now - _lastTabClick;
        if (since < kTabDebounceMs) {
            // The tap toggled the box: it shows the selection it had.
            tab->setSelected(tab->index == _selected);
            return;
        }
        _lastTabClick = now;
    }
    selectItem(tab, true);
    const long id = tab->categoryId;
    // Both categories of the first page are tracked as sort 0.
    const bool first = id == kRecentlyGainedCategory || id == kComingUpCategory;
    zuvo::Interface::getInstance()->track("medal_list_sort_tab_click", {"sort_id=" + (first ? std::string("0") : std::to_string(id))});
}

void MedalListLayer::selectItem(MedalCategoryTabItem* tab, bool turn) {
    // A tap during a turn changes nothing here, and adjustTabItem sets the boxes right once the
    // turn has landed.
    if (_turning || !tab) return;
    for (MedalCategoryTabItem* t : _tabs) {
        const bool chosen = t == tab;
        t->setSelected(chosen);
        t->setLocalZOrder(chosen ? 40 : 20 - t->index);
    }
    const int old = _selected;
    if (old != tab->index) {
        // Set before flipPage, so that adjustTabItem finds the tab already selected and does not
        // start the voice; the voice is played below instead.
        _selected = tab->index;
        const int page = _pages.firstPageOf(tab->categoryId);
        // firstPageOf gives an index into the data pages, while flipPage wants a display page.
        // With an offset of 1, data page 3 is display page 2, and pageAtIndex adds the 1 again to
        // read the data.
        if (page >= 0) flipPage(page - _pages.offset(page), old < tab->index, turn);
    }
    // Runs for an unchanged tab too, so tapping the selected tab plays its voice again unless its
    // pulse is still running.
    if (isVisible()) playAudioAndAnim(tab->categoryId);
}

// The first page layout draws on data pages 0 and 1 together, and takes the category of page 1
// when page 0 has no medals. A display page without data yields a layout with no category set;
// null means there are no pages at all.
MedalPageLayout* MedalListLayer::pageAtIndex(int displayPage) {
    if (_pages.pages.empty()) return nullptr;
    if (useFirstPageLayout(displayPage)) {
        MedalFirstPageLayout* first = MedalFirstPageLayout::create();
        const MedalCategoryVO& page0 = _pages.pages[0];
        const MedalCategoryVO* page1 = _pages.page(1);
        first->setCategoryId(page0.categoryId);
        first->setRecentlyGainMedalList(page0.medalDetailVOList);
        if (page1) first->setGainSoonMedalList(page1->medalDetailVOList);
        if (page0.medalDetailVOList.empty() && page1) first->setCategoryId(page1->categoryId);
        return first;
    }
    MedalPageLayout* layout = MedalPageLayout::create();
    if (const MedalCategoryVO* page = _pages.page(displayPage + useMedalPageLayout(displayPage)))
        layout->setMedalCategory(*page);
    return layout;
}

// Swaps the page at once, or starts a turn when one is shown and turn is true. Callers must not
// come here during a turn: reloadMedalPage and selectItem check _turning, and the turning pages
// take no touches.
void MedalListLayer::flipPage(int displayPage, bool forward, bool turn) {
    if (displayPage == _current) return;
    _current = displayPage;
    MedalPageLayout* page = pageAtIndex(displayPage);
    if (!page || !_book) return;
    page->setAnchorPoint(engine::Vec2(0, 1));
    page->setPosition(engine::Vec2(0, _book->getContentSize().height - 77));
    page->setContentSize(kPageSize);
    page->addTouchEventListener([this, page](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        touchLayout(page, type);
    });

    auto* old = dynamic_cast<MedalPageLayout*>(_book->getChildByTag(kShownPageTag));
    if (old && turn) {
        old->setTouchEnabled(false);
        // The old page gives up its tag before the new one is added, so a lookup of the shown page
        // finds the new one.
        old->setTag(kTurningPageTag);
        _book->addChild(page, 20, kShownPageTag);
        page->setTouchEnabled(false);
        if (forward)
            flipUpAnimate(old, page);
        else
            flipDownAnimate(old, page);
        return;
    }
    _book->removeChildByTag(kShownPageTag, true);
    _book->addChild(page, 20, kShownPageTag);
    page->setTouchEnabled(true);
    // An animated turn leaves this to flipComplete, so the tabs change when the page has landed.
    adjustTabItem(page->getCategoryId());
}

// A drag of more than 20 to the right goes back, to the left goes on: from x 300 to 270 is -30 and
// shows the next page. A cancelled touch counts like an ended one, and a target before the first
// or past the last page is dropped.
void MedalListLayer::touchLayout(MedalPageLayout* page, engine::ui::Widget::TouchEventType type) {
    using Type = engine::ui::Widget::TouchEventType;
    if (type != Type::ENDED && type != Type::CANCELED) return;
    const float dx = page->getTouchEndPosition().x - page->getTouchBeganPosition().x;
    int target = _current;
    if (dx > kSwipe)
        target = _current - 1;
    else if (dx < -kSwipe)
        target = _current + 1;
    else
        return;
    if (target >= 0 && target < _pages.count()) flipPage(target, target > _current, true);
}

// Going forward, the old page is bent on the grid and lifts away from the new one.
void MedalListLayer::flipUpAnimate(MedalPageLayout* from, MedalPageLayout* to) {
    _grid->setTarget(from);
    turn(from, to, true);
}

// Going back, the new page comes down on the grid by the same turn played in reverse. The old page
// rises to 21 to cover the flat new page at 20 until then.
void MedalListLayer::flipDownAnimate(MedalPageLayout* from, MedalPageLayout* to) {
    from->setLocalZOrder(21);
    _grid->setTarget(to);
    turn(from, to, false);
}

void MedalListLayer::turn(MedalPageLayout* from, MedalPageLayout* to, bool up) {
    _grid->setLocalZOrder(42);
    _grid->setVisible(true);
    _turning = true;
    // The pages are retained because finishTurn still uses both pointers, even if the book has
    // dropped a page by then.
    from->retain();
    to->retain();
    _turnFrom = from;
    _turnTo = to;
    engine::ActionInterval* pageTurn = engine::PageTurn3D::create(kTurnTime, engine::Size(50, 100));
    engine::ActionInterval* played = up ? pageTurn : pageTurn->reverse();
    // StopGrid comes last and switches off the mesh after finishTurn has emptied the grid.
    _grid->runAction(engine::Sequence::create(played, engine::CallFunc::create([this] { finishTurn(); }),
                                              engine::StopGrid::create()));
}

// The members are cleared first, and the local pointers keep the pages alive until flipComplete,
// which may reload the whole book, has returned. With no turn running the call does nothing.
void MedalListLayer::finishTurn() {
    if (!_turning) return;
    MedalPageLayout* from = _turnFrom;
    MedalPageLayout* to = _turnTo;
    _turnFrom = _turnTo = nullptr;
    flipComplete(from, to);
    if (from) from->release();
    if (to) to->release();
}

void MedalListLayer::flipComplete(MedalPageLayout* from, MedalPageLayout* to) {
    // Only pages still in the book are touched: a reload may have taken them since.
    if (from && _book && from->getParent() == _book) from->removeFromParentAndCleanup(true);
    _grid->setTarget(nullptr);
    _grid->setVisible(false);
    if (to && _book && to->getParent() == _book) {
        to->setTouchEnabled(true);
        adjustTabItem(to->getCategoryId());
    }
    // Must be false before the pending reload below, or reloadMedalPage would only put it off
    // again.
    _turning = false;
    zuvo::Interface::getInstance()->track("medal_list_page_turning");
    if (_reloadPending) {
        _reloadPending = false;
        reloadMedalPage();
    }
}

// Brings the tabs in line with the page that is now shown, however it was reached. A change of tab
// plays the new category's voice, so a swipe within one category stays silent.
void MedalListLayer::adjustTabItem(long categoryId) {
    MedalCategoryTabItem* found = nullptr;
    for (MedalCategoryTabItem* t : _tabs)
        if (t->categoryId == categoryId) found = t;
    for (MedalCategoryTabItem* t : _tabs) {
        t->setSelected(t == found);
        t->setLocalZOrder(t == found ? 40 : 20 - t->index);
    }
    if (!found) {
        // No tab is selected: a tap on any tab must turn to it.
        _selected = -1;
        return;
    }
    // Compared before _selected is updated, or a change could not be seen.
    if (found->index != _selected) playAudioAndAnim(categoryId);
    _selected = found->index;
}

void MedalListLayer::playAudioAndAnim(long categoryId) {
    if (categoryId == -1) {
        for (MedalCategoryTabItem* t : _tabs)
            if (t->index == _selected) categoryId = t->categoryId;
    }
    // The same category is not started again while its tab still pulses.
    if (categoryId == _lastVoiceCategory && _voicePulsing) return;
    _lastVoiceCategory = categoryId;
    const char* voice = medalCategoryVoice(categoryId);
    const int position = medalPhoneVoiceTab(categoryId);
    // A category with an empty voice name plays nothing and lets an earlier voice run on.
    if (!*voice) return;
    _voicePulsing = false;
    if (position >= 0 && position < static_cast<int>(_tabs.size())) {
        MedalCategoryTabItem* tab = _tabs[static_cast<std::size_t>(position)];
        _voicePulsing = true;
        // The tab takes no touches while it pulses; the callback at the end gives them back and
        // clears the flag.
        tab->setTouchEnabled(false);
        const float sx = tab->getScaleX(), sy = tab->getScaleY();
        tab->runAction(engine::Sequence::create(engine::ScaleTo::create(0.5f, sx * 1.1f, sy * 1.1f),
                                                engine::ScaleTo::create(0.5f, sx, sy), engine::CallFunc::create([this, tab] {
                                                    tab->setTouchEnabled(true);
                                                    _voicePulsing = false;
                                                })));
    }
    auto* audio = engine::SimpleAudioEngine::getInstance();
    // The earlier voice is cut off so two never overlap. The id is kept as an int so that -1 can
    // mean nothing has been played yet.
    if (_voiceId >= 0) audio->stopEffect(static_cast<unsigned>(_voiceId));
    _voiceId = static_cast<int>(audio->playEffect(voice, false, 1.0f, 0.0f, 1.0f));
}
