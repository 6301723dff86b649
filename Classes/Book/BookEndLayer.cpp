/*
 * Runs the screen shown after a book is finished: it reports the reading, lists further books and
 * opens the next one by tap or countdown. displayUI finds the widgets, then refreshBookList fills
 * the list from BookLoadControl's recommendedBooks, picks _nextIndex and may start the countdown.
 * The server's reply reaches the screen only through a custom event, since the request callbacks
 * are static and get no pointer to it. Taps, the next button and the countdown all end in
 * openBook, and a book that cannot be opened brings up the subscription panel instead.
 */
#include "Book/BookEndLayer.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "App/Interface.h"
#include "App/ZuvoLog.h"
#include "Book/BookLoadControl.h"
#include "Book/BookPlayLayer.h"
#include "Book/ImageViewItem.h"
#include "Book/PrePareScene.h"
#include "Network/NetworkManager.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "audio/AudioEngine.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "files/FileUtils.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Layout.h"
#include "ui/ListView.h"
#include "ui/layout/LayoutLoader.h"
#include "visual/ClippingNode.h"
#include "visual/Label.h"
#include "visual/Sprite.h"

namespace zuvo {

namespace {

const char* const kTilePlaceholder = "common_ui/book_item.png";
// Appended to a cover's URL to ask for a 200 by 250 picture, the tile size that the fixed
// positions in refreshBookList count on.
const char* const kCoverSuffix = "?x-oss-process=image//resize,m_fixed,h_250,w_200/rounded-corners,r_15/format,png";
// Tested as a single bit of extFlag, so other bits may be set beside it.
constexpr int kFreeToRead = 0x2000;
// A portrait row holds three tiles, 250 units of width for each.
constexpr float kRowWidth = 750;
constexpr float kRowHeight = 250;

void post(const char* name) { engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name); }

} // namespace

bool BookEndLayer::init() {
    if (!BookBaseLayer::init()) return false;
    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
        _touchStart = t->getLocation();
        // Returning true claims the touch; without it onTouchEnded would not be called.
        return true;
    };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
        // Only a move to the right by more than kSwipe goes back, to the quiz if the book has one
        // and otherwise to its last page.
        if (t->getLocation().x - _touchStart.x <= kSwipe) return;
        auto* control = BookLoadControl::getInstance();
        if (control->hasQuiz) {
            post("kShowBookQuestionLayer");
            return;
        }
        // The cast comes before the subtraction because an unsigned 0 - 1 would wrap; a book
        // without pages gives -1, raised to 0.
        control->currentPage = std::max(0, static_cast<int>(control->detail.pages.size()) - 1);
        post("kShowBookLastPage");
    };
    auto* dispatcher = getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touch, this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("kRecommendBookListSuccess", [this](engine::EventCustom*) { refreshBookList(); }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("kNoticeBuyBookSuccess",
                                            [this](engine::EventCustom*) {
                                                // Marking the collection as subscribed locally lets
                                                // isUnlocked pass for the tiles about to be rebuilt,
                                                // without asking the server again.
                                                BookLoadControl::getInstance()->collection.subscribe = 1;
                                                refreshBookList();
                                            }),
        this);
    return true;
}

void BookEndLayer::onEnter() {
    BookBaseLayer::onEnter();
    // The widgets must exist before refreshBookList, which does nothing while _bookList is null.
    displayUI();
    commitFinishedReadingRequest();
    auto* control = BookLoadControl::getInstance();
    // On the first visit the list starts with the collection's own books and the reply's event
    // draws it; a list that is already filled is drawn at once.
    if (control->recommendedBooks.empty()) {
        for (const BookInfo& b : control->collection.items) control->recommendedBooks.push_back(b);
        requestRecommendBookList();
    } else {
        refreshBookList();
    }
    scheduleOnce(
        [](float) {
            auto* c = BookLoadControl::getInstance();
            // Tests hasQuiz and a non-empty question list before reading the first question, so a
            // book without a quiz gets the plain finishing sound.
            bool answered = c->hasQuiz && !c->quiz.questions.empty() && c->quiz.questions[0].answered;
            engine::AudioEngine::play2d(answered ? "sound/first_answer.mp3" : "sound/finish_read.mp3");
        },
        0.6f, "delayPlaySound");
    listenForBackKey();
}

void BookEndLayer::onExit() {
    engine::AudioEngine::uncacheAll();
    engine::AudioEngine::end();
    unschedule("delayPlaySound");
    unschedule("delayImageDownLoad");
    // A countdown left running would open another book after this screen has gone.
    unschedule("update_time");
    BookBaseLayer::onExit();
}

void BookEndLayer::displayUI() {
    // On a rebuild the old tree is removed first, so the nested call finds none and builds a new
    // one; the list is then refilled here. A first build leaves the filling to onEnter.
    if (auto* old = getChildByName("BookEndLayer")) {
        removeChild(old);
        displayUI();
        refreshBookList();
        return;
    }
    // These pointed into the tree that was removed. They stay null when the layout is missing, and
    // their users test for that.
    _bookList = nullptr;
    _tipsLabel = _buyPanel = _buyButton = _autoPlayBox = nullptr;
    _countdownLabel = nullptr;
    engine::Node* root = loadScreenLayout("BookEndLayer");
    if (!root) return;
    auto find = [root](const char* name) { return CommonFunction::TLSeekNodeByName(root, name); };
    // A background that swallowed touches would keep the swipe from the layer's own listener.
    if (auto* background = dynamic_cast<engine::ui::Widget*>(find("background"))) background->setSwallowTouches(false);
    bindClick(find("goback_app_button"), [this](engine::Ref* s) { onGoBackButton(s); });
    bindClick(find("read_again_btn"), [this](engine::Ref* s) { onReadAgainBtn(s); });
    bindClick(find("read_next_btn"), [this](engine::Ref* s) { onReadNextBtn(s); });
    auto* control = BookLoadControl::getInstance();
    _autoPlayBox = find("auto_play_checkbox");
    if (auto* box = dynamic_cast<engine::ui::CheckBox*>(_autoPlayBox)) box->setSelected(control->autoPlay);
    // The click belongs to a panel and not to the box, so toggleAutoPlay has to set the box
    // itself.
    bindClick(find("auto_play_touch_panel"), [this](engine::Ref* s) { onAutoPlayCheckBox(s); });
    _tipsLabel = find("tips_label");
    if (_tipsLabel) _tipsLabel->setVisible(false);
    bindClick(find("share_book_btn"), [this](engine::Ref* s) { onShareBookBtn(s); });
    if (auto* collect = dynamic_cast<engine::ui::CheckBox*>(find("collect_book_checkbox"))) {
        // The box is the inverse of the collected state, as onCollectCheckBox expects.
        collect->setSelected(!Interface::getInstance()->getIsCollectBook(_bookId));
        bindClick(collect, [this](engine::Ref* s) { onCollectCheckBox(s); });
    }
    _bookList = dynamic_cast<engine::ui::ListView*>(find("book_list"));
    _buyPanel = find("buy_collect_panel");
    if (auto* panel = dynamic_cast<engine::ui::Widget*>(_buyPanel)) {
        panel->setTouchEnabled(true);
        // Bound directly instead of through bindClick, so the panel keeps its layout scale while
        // the buttons inside it are adapted.
        panel->addClickEventListener([this](engine::Ref* s) { onClickBookDescription(s); });
    }
    if (_buyPanel) {
        bindClick(CommonFunction::TLSeekNodeByName(_buyPanel, "buy_discreption_btn"),
              [this](engine::Ref* s) { onClickBookDescription(s); });
        _buyButton = CommonFunction::TLSeekNodeByName(_buyPanel, "buy_collect_book_btn");
        bindClick(_buyButton, [this](engine::Ref* s) { onClickBuyBookBtn(s); });
        if (auto* button = dynamic_cast<engine::ui::Button*>(_buyButton))
            button->setTitleText(buyTitle(control->collection.price));
    }
}

// A price of 1990 gives 19.90 in the title; dividing as double keeps the fraction.
std::string BookEndLayer::buyTitle(double priceCents) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " 订阅 %.2f 元 ", priceCents / 100);
    return buf;
}

// Any one of three grounds is enough: the book's free bit, a subscription to the current
// collection, or the host's VIP state. The host is asked only when the first two fail.
bool BookEndLayer::isUnlocked(const BookInfo& book) {
    return (book.extFlag & kFreeToRead) != 0 || BookLoadControl::getInstance()->collection.subscribe == 1 ||
           Interface::getInstance()->getIsVip();
}

// The path is derived from the current book's folder, so it depends on bookFolder being set.
std::string BookEndLayer::coverFile(int bookId) {
    return BookPlayLayer::siblingBookFolder(BookLoadControl::getInstance()->bookFolder, bookId) + "/cover.jpg";
}

// For 10 books with index 7 next, portrait has (10 + 2) / 3 = 4 rows and the book is in row 2,
// giving 50; landscape gives 70. Whole-number division picks the row, and the cast to float comes
// after it.
float BookEndLayer::scrollPercent(int nextIndex, int count, bool portrait) {
    if (count <= 0) return 0;
    if (portrait) {
        const int rows = (count + 2) / 3;
        return static_cast<float>(nextIndex / 3) * 100 / rows;
    }
    return static_cast<float>(nextIndex) * 100 / count;
}

void BookEndLayer::commitFinishedReadingRequest() {
    const BookInfo& book = BookLoadControl::getInstance()->book;
    nlohmann::json params = {{"bookId", book.bookId}, {"collectId", book.collectId}};
    NetworkManager::getInstance()->SendHttpRequest("FinishReadRelativeTag", "/reading/complete2.json", params,
                                                   &BookEndLayer::finishedReadingCallback, nullptr);
}

// The report needs no answer, so success and failure are both ignored.
void BookEndLayer::finishedReadingCallback(const char*, bool, nlohmann::json&, const char*, void*) {}

void BookEndLayer::requestRecommendBookList() {
    std::string path = "/book2/getRecommendByItem.json?bookId=" +
                       std::to_string(BookLoadControl::getInstance()->book.bookId) + "&count=30";
    NetworkManager::getInstance()->SendHttpRequest("RequestRecommendBookListTag", path, &BookEndLayer::RecommendCallback,
                                                   nullptr);
}

void BookEndLayer::RecommendCallback(const char*, bool ok, nlohmann::json& data, const char*, void*) {
    if (!ok) {
        Interface::getInstance()->showToast(GameDataManager::getInstance()->getLocalString("GetRecommenFaildTips"));
        return;
    }
    // The reply may arrive after onGoBackButton has purged the control, so its existence is
    // checked before it is used.
    if (!data.is_array() || !BookLoadControl::hasInstance()) return;
    auto& books = BookLoadControl::getInstance()->recommendedBooks;
    // The books are appended, so the collection's own stay in front and a book found in both
    // appears twice.
    for (const auto& e : data) books.push_back(e.get<BookInfo>());
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // A disabled dispatcher would drop the event, and the list would not be drawn.
    dispatcher->setEnabled(true);
    dispatcher->dispatchCustomEvent("kRecommendBookListSuccess");
}

engine::ui::Widget* BookEndLayer::getTile(int index) const {
    if (!_bookList || index < 0) return nullptr;
    if (isPortrait()) {
        // Rows are tagged index / 3 and tiles with the full index: book 7 is the child tagged 7 of
        // row 2. This must match the tags set in refreshBookList.
        auto* row = _bookList->getChildByTag(index / 3);
        return row ? dynamic_cast<engine::ui::Widget*>(row->getChildByTag(index)) : nullptr;
    }
    return dynamic_cast<engine::ui::Widget*>(_bookList->getChildByTag(index));
}

// Rebuilds every tile from recommendedBooks and chooses the next book on the way. It can be called
// repeatedly, and returns early when it has to ask the server for a longer list.
void BookEndLayer::refreshBookList() {
    if (!_bookList) return;
    // The countdown label lives in a tile that goes with the list.
    _countdownLabel = nullptr;
    _bookList->removeAllItems();
    auto* control = BookLoadControl::getInstance();
    const std::vector<BookInfo>& books = control->recommendedBooks;
    const int count = static_cast<int>(books.size());
    const bool portrait = isPortrait();
    // A current book that is not in the list leaves the first book as the next one.
    _nextIndex = 0;
    for (int i = 0; i < count; ++i) {
        const BookInfo& book = books[i];
        // After the current book comes the next one. A list that ends with it is asked for
        // once more (the server may offer one with a book after it); should that end with it
        // too, the first book comes next, instead of asking without end.
        if (book.bookId == control->book.bookId) {
            // With ids 7, 9, 12 and 9 current, the next index is 2. With 12 current the list is
            // requested again once, and after that the index wraps to 0. If the book appears
            // twice, the later position wins.
            _nextIndex = i + 1 < count ? i + 1 : 0;
            if (i + 1 == count && !_askedAgain) {
                _askedAgain = true;
                // This empties the vector that books and book refer to, so neither may be used
                // afterwards and the loop has to end here.
                control->recommendedBooks.clear();
                requestRecommendBookList();
                return;  // the tiles made so far stay until the reply
            }
        }

        auto* tile = ImageViewItem::create(kTilePlaceholder);
        if (!tile) continue;
        // Keeps the tile's size from following whatever texture is loaded into it.
        tile->ignoreContentAdaptWithSize(false);
        const std::string cover = coverFile(book.bookId);
        bool shown = false;
        if (engine::FileUtils::getInstance()->isFileExist(cover)) {
            tile->loadTexture(cover);
            // A cover file can exist and still not load; a width of 0 reveals that, and the cover
            // is then downloaded again over the placeholder.
            shown = tile->getVirtualRendererSize().width > 0;
            if (!shown) tile->loadTexture(kTilePlaceholder);
        }
        if (!shown) {
            char event[64];
            // The book id in the event name keeps one cover's download apart from another's.
            std::snprintf(event, sizeof event, "book_end_cover_%d", book.bookId);
            tile->downloadImage(book.coverUrl + kCoverSuffix, cover, event);
        }

        if (portrait) {
            const int r = i / 3;
            auto* row = dynamic_cast<engine::ui::Widget*>(_bookList->getChildByTag(r));
            // The row is looked up by tag instead of being made at every third index, so it still
            // appears when its first tile could not be created.
            if (!row) {
                row = engine::ui::Layout::create();
                row->setContentSize(engine::Size(kRowWidth, kRowHeight));
                row->setAnchorPoint(engine::Vec2(0, 0));
                row->setTag(r);
                _bookList->pushBackCustomItem(row);
            }
            // The column is i - 3 * r, and 1/6 moves to its middle: the x values are 125, 375 and
            // 625.
            tile->setPosition((static_cast<float>(i - 3 * r) / 3 + 1.0f / 6) * kRowWidth, 125);
            tile->setTag(i);
            row->addChild(tile);
        } else {
            // The tag is the book's index in recommendedBooks, which onClickBook reads back.
            tile->setTag(i);
            _bookList->pushBackCustomItem(tile);
        }
        tile->setTouchEnabled(true);
        tile->addClickEventListener([this](engine::Ref* s) { onClickBook(s); });

        if (Interface::getInstance()->checkIsReaded(book.bookId, book.collectId)) {
            if (auto* badge = engine::Sprite::create("book_end_layer/have_readed.png")) {
                badge->setAnchorPoint(engine::Vec2(0, 0));
                if (auto* clip = CommonFunction::drawRoundRect(badge, 8, 100)) {
                    clip->setAnchorPoint(engine::Vec2(0, 1));
                    clip->setPosition(0, 250);
                    clip->setScale(0.7f);
                    tile->addChild(clip, 4);
                }
            }
        }
        if (!isUnlocked(book)) {
            if (auto* mask = engine::Sprite::create("common_ui/mask.png")) {
                mask->setPosition(mask->getContentSize().width / 2, mask->getContentSize().height / 2);
                tile->addChild(mask, 2);
            }
            if (auto* lock = engine::Sprite::create("book_end_layer/icon_story_lock.png")) {
                lock->setAnchorPoint(engine::Vec2(1, 0));
                lock->setPosition(200, 0);
                lock->setScale(0.7f);
                tile->addChild(lock, 2);
            }
        }
    }
    // An empty list has nothing to scroll to and no next book.
    if (count == 0) return;

    if (portrait) _bookList->jumpToPercentVertical(scrollPercent(_nextIndex, count, true));
    else _bookList->jumpToPercentHorizontal(scrollPercent(_nextIndex, count, false));
    engine::ui::Widget* next = getTile(_nextIndex);
    // A locked next book gets no label and starts no countdown here.
    if (!next || !isUnlocked(books[_nextIndex])) return;
    _countdownLabel = engine::Label::createWithTTF("5", "fonts/ui.ttf", 100);
    // Without the font file the countdown still shows, in the system font.
    if (!_countdownLabel) _countdownLabel = engine::Label::createWithSystemFont("5", "", 100);
    _countdownLabel->setTextColor(engine::Color4B(255, 0, 0, 255));
    _countdownLabel->setPosition(100, 125);
    // The label is made even with auto-play off, so that the check box can show it later without
    // rebuilding the list.
    _countdownLabel->setVisible(control->autoPlay);
    next->addChild(_countdownLabel);
    if (control->autoPlay) startCountdown();
}

void BookEndLayer::startCountdown() {
    _countdown = 5;
    if (_countdownLabel) _countdownLabel->setString("5");
    // Removing the old timer first gives a restarted countdown its full five seconds.
    unschedule("update_time");
    schedule([this](float dt) { updateTime(dt); }, 1.0f, "update_time");
}

void BookEndLayer::updateTime(float) {
    // The ticks show 4, 3, 2, 1 and 0, so the next book is tried five seconds after the start,
    // with or without a label.
    _countdown -= 1;
    if (_countdownLabel) _countdownLabel->setString(std::to_string(_countdown));
    if (_countdown > 0) return;
    if (_countdownLabel) _countdownLabel->setVisible(false);
    // The timer must stop before the attempt: if the book is locked this screen stays, and the
    // timer would keep firing.
    unschedule("update_time");
    onReadNextBtn(this);
}

void BookEndLayer::showBuyPanel() {
    // Silences whatever is playing, so the spoken prompt is not mixed with it.
    engine::AudioEngine::stopAll();
    engine::AudioEngine::play2d("sound/need_mom_subscribe.mp3");
    if (!_buyPanel) return;
    _buyPanel->setVisible(true);
    _buyPanel->runAction(engine::Sequence::create(engine::DelayTime::create(5.0f), engine::Hide::create()));
}

// Returns false for an index outside the list or a locked book, and changes nothing in that case;
// the callers then show the subscription panel.
bool BookEndLayer::openBook(int index) {
    auto* control = BookLoadControl::getInstance();
    if (index < 0 || index >= static_cast<int>(control->recommendedBooks.size())) return false;
    // A copy, because the list it comes from belongs to the control that is about to be switched.
    const BookInfo next = control->recommendedBooks[index];
    if (!isUnlocked(next)) return false;
    // Stops the countdown, so it cannot open a second book while the scene is being replaced.
    unschedule("update_time");
    engine::AudioEngine::stopAll();
    // The new folder is worked out from the old bookFolder, before switchToBook runs.
    control->switchToBook(next, BookPlayLayer::siblingBookFolder(control->bookFolder, next.bookId));
    if (auto* scene = PrePareScene::create()) engine::Director::getInstance()->replaceScene(scene);
    return true;
}

// A book the child may read opens; any other asks for a subscription.
void BookEndLayer::onReadNextBtn(engine::Ref*) {
    if (openBook(_nextIndex)) return;
    // A hide still pending from an earlier showing would close the panel before its five seconds
    // are up.
    if (_buyPanel) _buyPanel->stopAllActions();
    showBuyPanel();
}

void BookEndLayer::onClickBook(engine::Ref* sender) {
    auto* tile = dynamic_cast<engine::Node*>(sender);
    if (tile && openBook(tile->getTag())) return;
    showBuyPanel();
}

void BookEndLayer::onReadAgainBtn(engine::Ref*) {
    // The event carries no page, so the page is set before it is posted, as in the swipe handler.
    BookLoadControl::getInstance()->currentPage = 0;
    post("kShowBookLastPage");
}

void BookEndLayer::onAutoPlayCheckBox(engine::Ref*) {
    // Turning auto-play on starts again from five, not from where an earlier countdown stopped.
    if (toggleAutoPlay(_autoPlayBox, _tipsLabel)) startCountdown();
    else unschedule("update_time");
    if (_countdownLabel) _countdownLabel->setVisible(BookLoadControl::getInstance()->autoPlay);
}

void BookEndLayer::onClickBookDescription(engine::Ref*) {
    Interface::getInstance()->openCollectionBookInfo(BookLoadControl::getInstance()->collection.collectId);
}

void BookEndLayer::onClickBuyBookBtn(engine::Ref*) {
    Interface::getInstance()->buyCollectionBook(BookLoadControl::getInstance()->collection.collectId);
}

} // namespace zuvo
