/*
 * Drives the end-of-book screen against a local server and checks what it requests, shows, plays
 * and opens. A test usually sets the recommendation reply, opens the layer, waits for the event
 * that announces the refreshed list, and then reads tiles, next index and countdown label from the
 * layer. State also passes through the BookLoadControl singleton: its book, collection, quiz, auto
 * play flag and recommended books steer the layer, and opening another book changes them. The
 * reply has to be set before the layer is opened.
 */
#include "BookScreensTest.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "App/CommonFunction.h"
#include "Book/BookEndLayer.h"
#include "Book/ImageViewItem.h"
#include "Book/PrePareScene.h"
#include "ui/Button.h"
#include "ui/ListView.h"
#include "visual/ClippingNode.h"
#include "visual/Label.h"
#include "visual/Sprite.h"

using namespace screens;
using zuvo::BookEndLayer;
using zuvo::ImageViewItem;
using zuvo_test::TestHttpServer;

namespace {

const char* const kRecommend = "/book2/getRecommendByItem.json";

// A recommended book as the server sends it (every key its reader takes).
nlohmann::json bookJson(int id, int extFlag) {
    // The tests pass 0x2000 as extFlag for a book that may be read without a subscription, and 0
    // for one that shows locks until the child is a member or has subscribed.
    return {{"categoryId", 1}, {"name", "Book " + std::to_string(id)},
            {"coverUrl", ""},  {"extFlag", extFlag},
            {"bookId", id},    {"pageCount", 3},
            {"direction", 1},  {"author", "a"},
            {"minAge", 2},     {"maxAge", 6},
            {"type", 1},       {"version", 1},
            {"clickCount", 0}, {"unLock", true},
            {"downloadUrl", ""}, {"status", 1},
            {"traceId", "t"},  {"plcurrency", 0}};
}

class EndScreen : public BookScreenTest {
protected:
    void SetUp() override {
        BookScreenTest::SetUp();
        // With four pages the last page has index 3, which the swipe test expects to land on.
        control->detail.pages.resize(4);
        control->book.collectId = 3;
        control->collection.collectId = 3;
        // The price is in cents: 1990 appears as 19.90 on the buy button.
        control->collection.price = 1990;
        // Opening the screen posts a reading report, so the reply to it is set up for the whole
        // fixture.
        server.json("/reading/complete2.json", 200, nlohmann::json::object(), "POST");
    }

    void recommend(const std::vector<nlohmann::json>& books) { server.json(kRecommend, 200, books); }

    BookEndLayer* open() {
        // The scene keeps the layer alive and this pointer does not, so it dangles after the scene
        // is emptied until open() runs again.
        layer = BookEndLayer::create();
        scene()->addChild(layer);
        return layer;
    }
    // Opens the screen and waits for the recommendation reply.
    BookEndLayer* openAndWait() {
        // Counting starts before the screen opens, so that an early event is not missed.
        int* refreshed = count("kRecommendBookListSuccess");
        open();
        // An EXPECT is used because the ASSERT macros return without a value, which does not
        // compile in a function returning a pointer.
        EXPECT_TRUE(waitUntil([&] { return *refreshed > 0; }));
        return layer;
    }
    std::vector<TestHttpServer::Request> requestsFor(const std::string& path) const {
        std::vector<TestHttpServer::Request> found;
        for (const auto& r : server.requests())
            if (r.path == path) found.push_back(r);
        return found;
    }
    int tileCount() const {
        int n = 0;
        // Probes the indexes 0 to 99 and counts those that give a tile, so a list of more than 100
        // books would be undercounted.
        for (int i = 0; i < 100; ++i) n += layer->getTile(i) != nullptr;
        return n;
    }
    static bool locked(engine::Node* tile) {
        int n = 0;
        // The lock consists of exactly two sprites at z-order 2. The condition adds 1 for each
        // match, and a single sprite does not count as locked.
        for (engine::Node* child : tile->getChildren()) n += dynamic_cast<engine::Sprite*>(child) && child->getLocalZOrder() == 2;
        return n == 2;
    }
    static bool badged(engine::Node* tile) {
        // The badge is recognised by its clipping node at z-order 4.
        for (engine::Node* child : tile->getChildren())
            if (dynamic_cast<engine::ClippingNode*>(child) && child->getLocalZOrder() == 4) return true;
        return false;
    }

    BookEndLayer* layer = nullptr;
};

TEST(EndScreenText, PriceInCentsGivesTheTitle) {
    EXPECT_EQ(BookEndLayer::buyTitle(1990), " 订阅 19.90 元 ");
    EXPECT_EQ(BookEndLayer::buyTitle(0), " 订阅 0.00 元 ");
    // Five cents checks that the fraction is padded to two digits, 0.05 and not 0.5.
    EXPECT_EQ(BookEndLayer::buyTitle(5), " 订阅 0.05 元 ");
}

TEST(EndScreenText, ScrollBringsTheNextBookIntoView) {
    // Portrait counts in rows of three: 7 books make 3 rows, book 4 is in row 1, so the percentage
    // is 1/3 of 100, and book 6 in row 2 gives 2/3. Landscape counts single books, so index 2 of 3
    // gives 2/3. An empty list must give 0 instead of dividing by zero.
    struct Case {
        int next, count;
        bool portrait;
        float percent;
    } cases[] = {
        {4, 7, true, 100.0f / 3}, {0, 7, true, 0}, {6, 7, true, 200.0f / 3},
        {2, 3, false, 200.0f / 3}, {0, 1, false, 0}, {0, 0, true, 0}, {0, 0, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(BookEndLayer::scrollPercent(c.next, c.count, c.portrait), c.percent) << c.next << "/" << c.count;
}

TEST_F(EndScreen, ReadingIsReportedAsAFormAndThePraiseFollows) {
    recommend({});
    open();
    ASSERT_TRUE(waitUntil([&] { return requestsFor("/reading/complete2.json").size() == 1; }));
    const auto report = requestsFor("/reading/complete2.json")[0];
    EXPECT_EQ(report.method, "POST");
    EXPECT_EQ(report.body, "bookId=7&collectId=3");
    ASSERT_TRUE(waitUntil([&] { return requestsFor(kRecommend).size() == 1; }));
    EXPECT_EQ(requestsFor(kRecommend)[0].query, "bookId=7&count=30");

    // The praise starts after a delay: it is still silent once both requests have arrived, and
    // plays after another 0.65 s of engine time.
    EXPECT_FALSE(playing("sound/finish_read.mp3"));
    step(0.65f);
    EXPECT_TRUE(playing("sound/finish_read.mp3"));

    // After an answered quiz the praise is another.
    scene()->removeAllChildren();
    // The quiz state is set before the second opening, with one question marked as answered, so
    // that the layer picks the other sound.
    control->hasQuiz = true;
    zuvo::BookQuestionDetailInfo quiz;
    quiz.questions.resize(1);
    quiz.questions[0].answered = true;
    control->setQuiz(quiz);
    open();
    step(0.65f);
    EXPECT_TRUE(playing("sound/first_answer.mp3"));
}

TEST_F(EndScreen, TilesShowLocksAndBadgesAndAPurchaseUnlocksThem) {
    // The host says that only book 5 has been read, so the badge is expected on tile 0 and not on
    // tile 2.
    host.on(zuvo::javaclass::kBookActivity, "checkIsReaded",
            [](const engine::HostCall& c) { return engine::JavaValue(std::get<int>(c.args.at(0)) == 5); });
    recommend({bookJson(5, 0x2000), bookJson(7, 0), bookJson(9, 0)});
    openAndWait();

    ASSERT_EQ(tileCount(), 3);
    // The next book is the one after the current book in the list: book 7 is at index 1, so the
    // index is 2, which is book 9.
    EXPECT_EQ(layer->getNextIndex(), 2);
    EXPECT_FALSE(locked(layer->getTile(0)));  // may be read without subscription
    EXPECT_TRUE(locked(layer->getTile(1)));
    EXPECT_TRUE(locked(layer->getTile(2)));
    EXPECT_TRUE(badged(layer->getTile(0)));
    EXPECT_FALSE(badged(layer->getTile(2)));
    // The next book is locked: no countdown.
    EXPECT_EQ(layer->getCountdownLabel(), nullptr);

    // The event stands for a finished purchase. The layer marks the collection as subscribed and
    // shows the tiles again without locks.
    director()->getEventDispatcher()->dispatchCustomEvent("kNoticeBuyBookSuccess");
    EXPECT_EQ(control->collection.subscribe, 1);
    ASSERT_EQ(tileCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(locked(layer->getTile(i))) << i;
    // Book 9 is free now, so the label exists, but it stays hidden because auto play has not been
    // switched on.
    ASSERT_NE(layer->getCountdownLabel(), nullptr);
    EXPECT_FALSE(layer->getCountdownLabel()->isVisible());
    // The unlocked tiles come from the books already held, without a second request.
    EXPECT_EQ(requestsFor(kRecommend).size(), 1u);
}

// In the first case {5, 7} ends with book 7, so the screen asks again, gets {7, 9} and has book 9
// at index 1 as next. If the second reply also ends with 7, there is no third request and the next
// index wraps to 0. In the last case 7 is followed by 5 at once, so one request is enough.
TEST_F(EndScreen, ListEndingWithTheCurrentBookIsAskedForOnceMore) {
    // The current book is 7. Each case: the replies in turn, then what the screen shows.
    struct Case {
        const char* name;
        std::vector<std::vector<int>> replies;
        std::size_t requests;
        std::vector<int> shown;  // book ids of the tiles
        int nextIndex;
    } cases[] = {
        {"a book after it the second time", {{5, 7}, {7, 9}}, 2, {7, 9}, 1},
        {"ending with it again", {{5, 7}, {5, 7}}, 2, {5, 7}, 0},
        {"not last at once", {{7, 5}}, 1, {7, 5}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene()->removeAllChildren();
        // The control outlives the layer, so the books of the previous case have to be dropped
        // before the next opening.
        control->recommendedBooks.clear();
        // The server's request log runs on through the cases, so each case counts from its own
        // starting point.
        const std::size_t before = requestsFor(kRecommend).size();
        // The counter is shared and atomic because the handler runs outside the test's thread and
        // stays registered after this loop pass ends.
        auto served = std::make_shared<std::atomic<std::size_t>>(0);
        const auto replies = c.replies;
        server.onHandler("GET", kRecommend, [served, replies](const httplib::Request&, httplib::Response& res) {
            // The index stops at the last reply, so an unexpected extra request is answered
            // normally and shows up in the request count instead of reading past the end.
            const std::size_t n = std::min<std::size_t>((*served)++, replies.size() - 1);
            nlohmann::json books = nlohmann::json::array();
            for (int id : replies[n]) books.push_back(bookJson(id, 0x2000));
            res.set_content(TestHttpServer::envelope(200, books), "application/json");
        });
        int* refreshed = count("kRecommendBookListSuccess");
        open();
        // The event comes once for each reply, so the expected number of events equals the number
        // of requests.
        ASSERT_TRUE(waitUntil([&] { return *refreshed == static_cast<int>(c.requests); }));
        // The condition is never true, so this just runs the engine for 0.3 s and gives an
        // unwanted further request time to arrive.
        waitUntil([] { return false; }, 0.3);
        EXPECT_EQ(requestsFor(kRecommend).size() - before, c.requests);
        ASSERT_EQ(control->recommendedBooks.size(), c.shown.size());
        ASSERT_EQ(tileCount(), static_cast<int>(c.shown.size()));
        for (std::size_t i = 0; i < c.shown.size(); ++i) EXPECT_EQ(control->recommendedBooks[i].bookId, c.shown[i]);
        EXPECT_EQ(layer->getNextIndex(), c.nextIndex);
        ASSERT_NE(layer->getCountdownLabel(), nullptr);
        // The countdown label is a child of the next book's tile, so its parent shows which book
        // would open.
        EXPECT_EQ(layer->getCountdownLabel()->getParent(), layer->getTile(c.nextIndex));
    }
}

TEST_F(EndScreen, EmptyListShowsNoTileAndNoCountdown) {
    // Auto play is on, so a missing countdown can only come from the empty list.
    control->autoPlay = true;
    recommend({});
    openAndWait();
    EXPECT_EQ(tileCount(), 0);
    EXPECT_EQ(layer->getCountdownLabel(), nullptr);
    EXPECT_FALSE(layer->isScheduled("update_time"));
    // Six seconds is longer than a whole countdown of 5 s, so an attempt to open a next book would
    // have happened by now.
    step(6);
    EXPECT_FALSE(layer->getBuyPanel()->isVisible());
}

TEST_F(EndScreen, PortraitListPutsThreeBooksInARow) {
    control->orientation = 1;
    std::vector<nlohmann::json> books;
    for (int id = 10; id < 17; ++id) books.push_back(bookJson(id, 0x2000));
    recommend(books);
    openAndWait();
    ASSERT_EQ(tileCount(), 7);
    engine::ui::ListView* list = layer->getBookList();
    ASSERT_EQ(list->getItemsCount(), 3u);
    // Seven books fill two rows of three and leave one book in the last row.
    const std::size_t perRow[] = {3, 3, 1};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(list->getItem(r)->getTag(), r);
        EXPECT_EQ(list->getItem(r)->getChildrenCount(), perRow[r]) << r;
    }
    // The column centres are 250 apart, and i % 3 picks the column: book 4 is in column 1 at x
    // 375. The same y in each row shows that positions are relative to the row, not to the list.
    const float x[] = {125, 375, 625};
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(layer->getTile(i)->getPositionX(), x[i % 3], 1e-3) << i;
        EXPECT_FLOAT_EQ(layer->getTile(i)->getPositionY(), 125) << i;
    }
}

TEST_F(EndScreen, RotationRebuildsTheListInTheOtherLayout) {
    std::vector<nlohmann::json> books;
    for (int id = 10; id < 14; ++id) books.push_back(bookJson(id, 0x2000));
    recommend(books);
    openAndWait();
    // Landscape has one list item for each book. After the rotation the same four books need two
    // rows, three and one.
    ASSERT_EQ(layer->getBookList()->getItemsCount(), 4u);
    // The event carries the new orientation as an Integer, and 1 is the portrait value, as in the
    // test above.
    director()->getEventDispatcher()->dispatchCustomEvent("kNoticeScreenRotate", engine::Integer::create(1));
    step(0.1f);
    // Rows of three in portrait, without asking the server again.
    ASSERT_NE(layer->getBookList(), nullptr);
    EXPECT_EQ(layer->getBookList()->getItemsCount(), 2u);
    EXPECT_EQ(tileCount(), 4);
    EXPECT_EQ(requestsFor(kRecommend).size(), 1u);
}

TEST_F(EndScreen, CountdownOfAutoPlayOpensTheNextFreeBook) {
    control->autoPlay = true;
    // The current book 7 comes first, so book 5 at index 1 is the next one and the countdown is
    // attached to its tile.
    recommend({bookJson(7, 0x2000), bookJson(5, 0x2000)});
    openAndWait();
    engine::Label* label = layer->getCountdownLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), layer->getTile(1));
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getString(), "5");
    EXPECT_EQ(label->getTextColor(), engine::Color4B(255, 0, 0, 255));
    // The font the build puts into the resource tree.
    EXPECT_EQ(label->getTTFFontFile(), "fonts/ui.ttf");
    EXPECT_EQ(label->getFontSize(), 100);
    EXPECT_FALSE(layer->getBuyPanel()->isVisible());
    // The extra 0.05 s keeps the step clear of the tick at exactly 2 s: two ticks take the label
    // from 5 to 3.
    step(2.05f);
    EXPECT_EQ(label->getString(), "3");

    // Switching auto play off stops the countdown; on again starts it from 5.
    layer->onAutoPlayCheckBox(nullptr);
    EXPECT_FALSE(control->autoPlay);
    EXPECT_FALSE(label->isVisible());
    // With the countdown stopped, even more than 5 s must leave the scene as it was.
    step(6);
    EXPECT_EQ(director()->getRunningScene(), scene());
    layer->onAutoPlayCheckBox(nullptr);
    EXPECT_TRUE(control->autoPlay);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getString(), "5");
    // After 4.9 s the restarted countdown has not run out, and the next 0.2 s cross the 5 s mark.
    step(4.9f);
    EXPECT_EQ(director()->getRunningScene(), scene());
    step(0.2f);

    // At 0 the next book opens on its prepare screen, from its first page, in its own folder.
    EXPECT_NE(dynamic_cast<zuvo::PrePareScene*>(director()->getRunningScene()), nullptr);
    EXPECT_EQ(control->book.bookId, 5);
    EXPECT_EQ(control->bookFolder, writablePath() + "5");
    EXPECT_EQ(control->currentPage, 0);
    EXPECT_TRUE(control->detail.pages.empty());
    EXPECT_FALSE(control->hasQuiz);
    // The book is free, so the countdown must not take the path that asks for a subscription.
    EXPECT_FALSE(playing("sound/need_mom_subscribe.mp3"));
}

// The next-book button and a tile tap open a book the child may read; a locked one shows
// the subscription panel for 5 s instead.
TEST_F(EndScreen, NextOrTappedBookOpensWhenUnlockedElseAsksForASubscription) {
    // A book opens if its extFlag allows it or the child is a member. Both ways in, button and
    // tile, are tried with a refusal and with a success.
    struct Case {
        const char* name;
        int extFlag;
        bool member;
        bool tapTile;
        bool opens;
    } cases[] = {
        {"locked, button", 0, false, false, false},
        {"locked, tile", 0, false, true, false},
        {"free, button", 0x2000, false, false, true},
        {"member, tile", 0, true, true, true},
    };
    recommend({bookJson(7, 0x2000), bookJson(5, 0)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that succeeds leaves the prepare screen running, so each case starts in a fresh
        // scene that it can later compare with.
        auto* running = engine::Scene::create();
        director()->replaceScene(running);
        frames(1);
        // Opening a book overwrites the control's book and folder, so both are set back to book 7
        // first.
        control->book = zuvo::BookInfo();
        control->book.bookId = kBookId;
        control->bookFolder = writablePath() + std::to_string(kBookId);
        // The list is filled directly so that the tiles exist after one frame, without waiting for
        // a server reply.
        control->recommendedBooks.clear();
        control->recommendedBooks.push_back(bookJson(7, 0x2000).get<zuvo::BookInfo>());
        control->recommendedBooks.push_back(bookJson(5, c.extFlag).get<zuvo::BookInfo>());
        host.answer(zuvo::javaclass::kMedalActivity, "getIsVip", c.member);
        layer = BookEndLayer::create();
        running->addChild(layer);
        frames(1);
        ASSERT_NE(layer->getTile(1), nullptr);
        if (c.tapTile) layer->onClickBook(layer->getTile(1));
        else layer->onReadNextBtn(nullptr);
        // A scene replacement takes effect on a following frame, so the running scene is looked at
        // only after some frames.
        frames(2);
        if (c.opens) {
            EXPECT_NE(dynamic_cast<zuvo::PrePareScene*>(director()->getRunningScene()), nullptr);
            EXPECT_EQ(control->book.bookId, 5);
        } else {
            EXPECT_EQ(director()->getRunningScene(), running);
            EXPECT_EQ(control->book.bookId, kBookId);
            EXPECT_TRUE(layer->getBuyPanel()->isVisible());
            EXPECT_TRUE(playing("sound/need_mom_subscribe.mp3"));
            // Just over the 5 s for which the panel stays open.
            step(5.05f);
            EXPECT_FALSE(layer->getBuyPanel()->isVisible());
        }
    }
}

TEST_F(EndScreen, CoversComeFromTheBookFolderOrTheServer) {
    // Book 5 already has a cover in its folder, so its tile uses that file at once. Book 9 has
    // none, so its cover is fetched and stored as cover.jpg in the folder 9.
    copyFile(fixture("media/cover.png"), writablePath() + "5/cover.jpg");
    nlohmann::json withCover = bookJson(9, 0x2000);
    withCover["coverUrl"] = server.url("/covers/9.png");
    server.on("GET", "/covers/9.png", TestHttpServer::Reply::file(fixture("media/cover.png")));
    recommend({bookJson(5, 0x2000), withCover});
    openAndWait();

    auto* cached = dynamic_cast<ImageViewItem*>(layer->getTile(0));
    auto* fetched = dynamic_cast<ImageViewItem*>(layer->getTile(1));
    ASSERT_NE(cached, nullptr);
    ASSERT_NE(fetched, nullptr);
    EXPECT_EQ(cached->getRenderFile(), writablePath() + "5/cover.jpg");
    const std::string file = writablePath() + "9/cover.jpg";
    ASSERT_TRUE(waitUntil([&] { return fetched->getRenderFile() == file; }));
    const auto requests = requestsFor("/covers/9.png");
    ASSERT_EQ(requests.size(), 1u);
    // The resize parameters are added to the cover's address by the client, since the test gave
    // the address without a query.
    EXPECT_EQ(requests[0].query, "x-oss-process=image//resize,m_fixed,h_250,w_200/rounded-corners,r_15/format,png");
}

TEST_F(EndScreen, FailedRecommendationShowsAToastAndKeepsTheSeriesBooksForLater) {
    zuvo::BookInfo sibling;
    sibling.bookId = 8;
    // A book of the same series, which the control should still hold after the server has failed.
    control->collection.items.push_back(sibling);
    server.json(kRecommend, 500, nullptr);
    open();
    ASSERT_TRUE(waitUntil([&] { return !calls("showToast").empty(); }));
    EXPECT_EQ(std::get<std::string>(calls("showToast")[0].args.at(0)), local("GetRecommenFaildTips"));
    // The one entry is the series book added above. It is kept in the control, but no tile is
    // built for it on this opening.
    EXPECT_EQ(control->recommendedBooks.size(), 1u);
    EXPECT_EQ(tileCount(), 0);
}

TEST_F(EndScreen, ButtonsAndSwipes) {
    recommend({});
    int* lastPage = count("kShowBookLastPage");
    int* quiz = count("kShowBookQuestionLayer");
    openAndWait();
    auto* buy = dynamic_cast<engine::ui::Button*>(zuvo::CommonFunction::TLSeekNodeByName(layer, "buy_collect_book_btn"));
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->getTitleText(), " 订阅 19.90 元 ");
    layer->onClickBuyBookBtn(buy);
    EXPECT_EQ(calls("buyCollectionBook").size(), 1u);

    // Starting from page 2 makes the return to page 0 visible.
    control->currentPage = 2;
    layer->onReadAgainBtn(nullptr);
    EXPECT_EQ(control->currentPage, 0);
    EXPECT_EQ(*lastPage, 1);

    // A swipe to the right must be longer than 5 to count: 5 does nothing and 6 goes back. A swipe
    // to the left of 30 is ignored. With a quiz the swipe leads to the question layer, otherwise
    // to the last page.
    const engine::Vec2 start(20, 400);
    struct Case {
        bool hasQuiz;
        float dx;
        int lastPage, quiz;
    } cases[] = {{false, 5, 0, 0}, {false, -30, 0, 0}, {false, 6, 1, 0}, {true, 6, 0, 1}};
    // Both counters are set to 0 for each swipe, because the read-again button above has already
    // raised the last-page event once.
    for (const auto& c : cases) {
        *lastPage = *quiz = 0;
        control->hasQuiz = c.hasQuiz;
        control->currentPage = 0;
        touchBegan(start);
        touchEnded(start + engine::Vec2(c.dx, 0));
        EXPECT_EQ(*lastPage, c.lastPage) << c.dx;
        EXPECT_EQ(*quiz, c.quiz) << c.dx;
        if (c.lastPage) {
            // Four pages give 3 as the last index, and the page was 0 before the swipe, so the
            // change comes from the swipe itself.
            EXPECT_EQ(control->currentPage, 3);
        }
    }
}

} // namespace
