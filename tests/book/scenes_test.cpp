// The base layer of the book screens, the scene chain and the desktop start scene.
#include <chrono>
#include <thread>

#include "BookTest.h"
#include "Book/BookBaseLayer.h"
#include "Book/BookEndScene.h"
#include "Book/BookPlayLayer.h"
#include "Book/LoadingLayer.h"
#include "Book/ImageViewItem.h"
#include "Network/ImageDownLoad.h"
#include "App/CommonFunction.h"
#include "Book/PlayBookScene.h"
#include "Book/PrePareScene.h"
#include "Book/StartSceneWin32.h"
#include "Network/NetworkManager.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "network/HttpClient.h"
#include "scene/GLView.h"
#include "scene/TransitionScene.h"
#include "support/TestHttpServer.h"
#include "ui/CheckBox.h"
#include "ui/ListView.h"

using zuvo::BookLoadControl;

namespace {

// Smallest concrete screen: displayUI only counts, so the tests can drive what the base layer does
// on rotation, sharing, collecting and going back without a real layout.
class CountingScreen : public zuvo::BookBaseLayer {
public:
    ENGINE_CREATE_FUNC(CountingScreen)
    void displayUI() override { ++builds; }
    int builds = 0;
};

class Scenes : public booktest::BookTest {
protected:
    // The payload is an engine::Integer holding the orientation, or null when the event carries no
    // value.
    void rotate(engine::Ref* payload) {
        director()->getEventDispatcher()->dispatchCustomEvent("kNoticeScreenRotate", payload);
    }
    // A missing argument or one of another type throws here, so a host call of the wrong shape
    // fails the test instead of being read as an empty text.
    std::string arg(const engine::HostCall& c, std::size_t i) { return std::get<std::string>(c.args.at(i)); }
};

TEST_F(Scenes, RotationRebuildsOnceAfterAShortDelayAndOnlyOnAChange) {
    auto* screen = CountingScreen::create();
    scene()->addChild(screen);
    frames(1);
    ASSERT_TRUE(screen->isReady());
    // Value 1 is no change for a new screen, so neither event may schedule a build. The 0.2 s step
    // is far longer than the delay measured below, so a wrongly scheduled build would show.
    rotate(engine::Integer::create(1));
    rotate(engine::Integer::create(1));
    step(0.2f);
    EXPECT_EQ(screen->builds, 0);
    rotate(engine::Integer::create(2));
    // The two steps bracket the delay: nothing is built 0.03 s after the event, and the build has
    // happened by 0.03 + 0.05 = 0.08 s.
    step(0.03f);
    EXPECT_EQ(screen->builds, 0);
    step(0.05f);
    EXPECT_EQ(screen->builds, 1);
    EXPECT_EQ(BookLoadControl::getInstance()->orientation, 2);
    EXPECT_EQ(screen->getCsbName("BookPlayLayer"), "BookPlayLayer.csb");
    rotate(nullptr);  // no value reads as portrait
    step(0.1f);
    EXPECT_EQ(screen->builds, 2);
    EXPECT_EQ(screen->getCsbName("BookPlayLayer"), "BookPlayLayer_V.csb");
}

TEST_F(Scenes, AdaptiveUiUndoesTheExactFitStretch) {
    director()->getOpenGLView()->setFrameSize(1500, 1334);
    auto* screen = CountingScreen::create();
    auto* node = engine::Node::create();
    // Starting from scale 2 shows that the correction works on the node's own scale. Across, 2 is
    // halved to 1; down, it stays 2. Code that overwrote the scale with the bare factors would
    // give 0.5 and 1.
    node->setScale(2);
    screen->AdaptiveUI(node);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2);
}

TEST_F(Scenes, ShareNamesTheBookOrItsSeries) {
    auto* control = BookLoadControl::getInstance();
    control->startPlay(R"({"bookId":7,"name":"Milo","coverUrl":"c.png"})", writablePath() + "7", 0, "");
    // The button argument can be null because the share is built from the current book in
    // BookLoadControl. It must be sent before the next startPlay makes another book current.
    CountingScreen::create()->onShareBookBtn(nullptr);
    // This book's JSON has neither name nor cover, so the title and picture checked for the second
    // share can only come from the series record.
    control->startPlay(R"({"bookId":8,"collectId":40})", writablePath() + "8", 0,
                       R"({"collectId":40,"name":"Series","coverUrl":"s.png","recommend":""})");
    CountingScreen::create()->onShareBookBtn(nullptr);
    auto shares = calls("shareBook");
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(arg(shares[0], 0), "Milo");
    EXPECT_EQ(arg(shares[0], 1), "我家宝贝喜欢读这本绘本，分享给你哦！");
    EXPECT_EQ(arg(shares[0], 2), std::string(zuvo::BookBaseLayer::kBookSharePage) + "/reader/cover.htm?bookId=7");
    // The last argument is the id of whatever is shared: the book's 7 here, the series' 40 for the
    // second call.
    EXPECT_EQ(std::get<int>(shares[0].args[4]), 7);
    EXPECT_EQ(arg(shares[1], 0), "Series");
    EXPECT_EQ(arg(shares[1], 1), "我家宝贝很喜欢这个合辑，分享给你哦!");
    EXPECT_EQ(arg(shares[1], 2),
              std::string(zuvo::BookBaseLayer::kCollectionSharePage) + "/frontend/index.html#/book-collect-info?cid=40");
    EXPECT_EQ(arg(shares[1], 3), "s.png");
    EXPECT_EQ(std::get<int>(shares[1].args[4]), 40);
}

// A book of a series whose series record the host did not send shares the series page
// under the book's own title and cover.
TEST_F(Scenes, ShareOfASeriesWithoutItsRecordUsesTheBooksTitleAndCover) {
    auto* control = BookLoadControl::getInstance();
    // The series record is the JSON text null, which leaves collectId 40 in the book as the only
    // sign of a series. That alone selects the series page, message and id.
    control->startPlay(R"({"bookId":8,"collectId":40,"name":"Milo","coverUrl":"c.png"})", writablePath() + "8", 0, "null");
    CountingScreen::create()->onShareBookBtn(nullptr);
    auto shares = calls("shareBook");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(arg(shares[0], 0), "Milo");
    EXPECT_EQ(arg(shares[0], 1), "我家宝贝很喜欢这个合辑，分享给你哦!");
    EXPECT_EQ(arg(shares[0], 2),
              std::string(zuvo::BookBaseLayer::kCollectionSharePage) + "/frontend/index.html#/book-collect-info?cid=40");
    EXPECT_EQ(arg(shares[0], 3), "c.png");
    EXPECT_EQ(std::get<int>(shares[0].args[4]), 40);
}

TEST_F(Scenes, CollectBoxAddsWhenTickedAndBackClosesThePlayer) {
    BookLoadControl::getInstance()->startPlay(R"({"bookId":7})", writablePath() + "7", 0, "");
    auto* screen = CountingScreen::create();
    auto* box = engine::ui::CheckBox::create();
    // The handler is called directly, with no tap to change the box, so the tick must be set
    // first. Its state is what reaches the host as the second argument.
    box->setSelected(true);
    screen->onCollectCheckBox(box);
    ASSERT_EQ(calls("setCollectBook").size(), 1u);
    EXPECT_EQ(std::get<bool>(calls("setCollectBook")[0].args[1]), true);
    // Creates the manager on purpose: without an instance, the hasInstance check after going back
    // would pass even if nothing had been purged.
    zuvo::NetworkManager::getInstance();
    screen->onGoBackButton(nullptr);
    EXPECT_FALSE(BookLoadControl::hasInstance());
    EXPECT_FALSE(zuvo::NetworkManager::hasInstance());
    EXPECT_EQ(calls("finishActivity").size(), 1u);
}

TEST_F(Scenes, EndSceneSendsTheChildBackToTheLastPage) {
    openSampleBook(1001);
    auto* control = BookLoadControl::getInstance();
    control->currentPage = 3;
    director()->replaceScene(zuvo::BookEndScene::create());
    // A replaced scene becomes the running one only as frames are run, so getRunningScene is read
    // after them.
    frames(2);
    ASSERT_NE(dynamic_cast<zuvo::BookEndScene*>(director()->getRunningScene()), nullptr);
    director()->getEventDispatcher()->dispatchCustomEvent("kShowBookLastPage");
    // The flag is checked before any frame runs: the event handler sets it at once, and the
    // reading scene that follows consumes it.
    EXPECT_TRUE(control->showLastPage);
    frames(2);
    // While the page turns, the running scene is the transition itself and the reading scene is
    // its incoming one. After the 0.6 s step the reading scene runs on its own.
    auto* t = dynamic_cast<engine::TransitionScene*>(director()->getRunningScene());
    ASSERT_NE(t, nullptr);
    ASSERT_NE(dynamic_cast<zuvo::PlayBookScene*>(t->getInScene()), nullptr);
    step(0.6f);
    auto* reading = dynamic_cast<zuvo::PlayBookScene*>(director()->getRunningScene());
    ASSERT_NE(reading, nullptr);
    EXPECT_FALSE(control->showLastPage);  // cleared once, so the host is not asked to rotate
    // The extra second leaves time for a late request.
    // ReadingSceneAsksTheHostForTheBooksOrientation opens the same kind of scene without the flag
    // and sees one request within 0.6 s.
    step(1);
    EXPECT_EQ(calls("setOrientation").size(), 0u);
}

TEST_F(Scenes, EnteringThePlayerReplacesTheRunningScene) {
    openSampleBook(1001);
    zuvo::PrePareScene::enterPlayer();
    frames(2);
    EXPECT_NE(dynamic_cast<zuvo::PrePareScene*>(director()->getRunningScene()), nullptr);
    // A count of 1 tells replacing from pushing; the desktop start scene pushes the prepare scene
    // and ends with 2.
    EXPECT_EQ(director()->getSceneCount(), 1u);
}

// Scenes with the sample book open and a quiz of one question, the state in which the end scene
// has two layers to choose from.
class EndScene : public Scenes {
protected:
    void SetUp() override {
        Scenes::SetUp();
        openSampleBook(1001);
        zuvo::BookQuestionDetailInfo quiz;
        quiz.questions.resize(1);
        quiz.questions[0].answer = {1};
        quiz.questions[0].txt = "?";
        // Set last, so that nothing done while the book is opened can replace the quiz.
        BookLoadControl::getInstance()->setQuiz(quiz);
    }
    // These singletons outlive a test, so they are dropped here to keep their state from the next
    // one, before the base fixture is taken down.
    void TearDown() override {
        zuvo::NetworkManager::purgeInstance();
        engine::network::HttpClient::destroyInstance();
        Scenes::TearDown();
    }
    // The director owns the scene once it is replaced, so the returned pointer is valid only until
    // another scene takes its place.
    zuvo::BookEndScene* enter() {
        auto* end = zuvo::BookEndScene::create();
        director()->replaceScene(end);
        frames(2);
        return end;
    }
};

TEST_F(EndScene, QuizComesFirstAndASecondSwitchDuringTheCurlIsIgnored) {
    auto* end = enter();
    ASSERT_NE(end->getChildByName("BookQuestionLayer"), nullptr);
    EXPECT_EQ(end->getChildByName("BookEndLayer"), nullptr);
    auto* d = director()->getEventDispatcher();
    // The handler works at once: the flag is up and the end layer is already in place before any
    // frame runs.
    d->dispatchCustomEvent("kShowBookEndLayer");
    EXPECT_TRUE(BookLoadControl::getInstance()->layerSwitching);
    EXPECT_NE(end->getChildByName("BookEndLayer"), nullptr);  // under the curling quiz page
    // Arrives while layerSwitching is set and must be dropped, not queued. Otherwise the quiz
    // layer would be back after the curl, which the checks below rule out.
    d->dispatchCustomEvent("kShowBookQuestionLayer");
    // Longer than the curl, at whose end the outgoing layer is removed and the flag is cleared for
    // the next switch.
    step(0.6f);
    EXPECT_FALSE(BookLoadControl::getInstance()->layerSwitching);
    EXPECT_EQ(end->getChildByName("BookQuestionLayer"), nullptr);
    EXPECT_NE(end->getChildByName("BookEndLayer"), nullptr);
}

TEST_F(EndScene, AutoPlayOpensOnTheEndScreenDespiteAQuiz) {
    // Set before the scene is made, because the scene picks its first layer on the way in. Book
    // and quiz are the same as in the test above, so only this flag makes the difference.
    BookLoadControl::getInstance()->autoPlay = true;
    auto* end = enter();
    EXPECT_EQ(end->getChildByName("BookQuestionLayer"), nullptr);
    EXPECT_NE(end->getChildByName("BookEndLayer"), nullptr);
}

TEST_F(Scenes, ReadingSceneAsksTheHostForTheBooksOrientation) {
    openSampleBook(1001);
    director()->replaceScene(zuvo::PlayBookScene::create());
    frames(2);
    step(0.6f);
    ASSERT_EQ(calls("setOrientation").size(), 1u);
    EXPECT_EQ(std::get<int>(calls("setOrientation")[0].args[0]), BookLoadControl::getInstance()->book.direction);
}

TEST_F(Scenes, LoadingScreenSpinsAndItsButtonLeavesThePlayer) {
    auto* loading = zuvo::LoadingLayer::create();
    ASSERT_NE(loading, nullptr);
    scene()->addChild(loading);
    auto* spinner = zuvo::CommonFunction::TLSeekNodeByName(loading, "loading_sprite");
    ASSERT_NE(spinner, nullptr);
    step(0.2f);
    // A quarter turn in 0.2 s is 450 degrees a second. The tolerance of 2 degrees allows for about
    // 4 ms of frame rounding.
    EXPECT_NEAR(spinner->getRotation(), 90, 2);
    auto* back = zuvo::CommonFunction::TLSeekNodeByName(loading, "goback_app_button");
    ASSERT_NE(back, nullptr);
    tap(back->convertToWorldSpace(engine::Vec2(45, 45)));
    EXPECT_EQ(calls("finishActivity").size(), 1u);
}

class StartScene : public booktest::BookTest {
protected:
    // The client is destroyed while the server still answers: fixture members such as the server
    // are destructed only after TearDown.
    void TearDown() override {
        engine::network::HttpClient::destroyInstance();
        booktest::BookTest::TearDown();
    }
    // Replies and server address must be in place before the scene is made, since it then asks for
    // the list by itself.
    zuvo::StartSceneWin32* run(const std::string& body) {
        server.on("GET", "/book_list.json", zuvo_test::TestHttpServer::Reply::text(body));
        server.on("GET", "/cover/7.png", zuvo_test::TestHttpServer::Reply::file(sampleBook(1001) + "/sun.png"));
        zuvo::StartSceneWin32::setBookListServer("127.0.0.1:" + std::to_string(server.port()));
        auto* start = zuvo::StartSceneWin32::create();
        director()->replaceScene(start);
        // Waits at least 2 s for the request before giving up. The count shows only that the
        // request arrived, so 40 more frames let the reply be parsed and the strip filled.
        for (int i = 0; i < 400 && server.requestCount() == 0; ++i) waitFrame();
        for (int i = 0; i < 40; ++i) waitFrame();
        return start;
    }
    // The sleep gives the network threads real time; the frame then lets the engine's thread
    // handle what they delivered.
    void waitFrame() {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        frames(1);
    }
    zuvo_test::TestHttpServer server;
};

TEST_F(StartScene, ListsTheBooksAndTappingOneStartsItAtPageZero) {
    std::string cover = server.url("/cover/7.png");
    auto* start = run(R"([{"bookId":7,"name":"Milo","coverUrl":")" + cover +
                      R"(","playUrl":"http://x/b.zip","direction":0,"extra":1},{"bookId":8,"name":"Rain"}])");
    ASSERT_EQ(start->getBooks().size(), 2u);
    EXPECT_EQ(start->getBooks()[0].direction, 1);  // present: 1, whatever its value
    // The second entry has no direction key at all, which gives 0, while the first has the key
    // with value 0 and gives 1.
    EXPECT_EQ(start->getBooks()[1].direction, 0);
    auto items = start->getListView()->getItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->getTag(), 7);
    for (int i = 0; i < 200 && !std::filesystem::exists(writablePath() + "7/cover.jpg"); ++i) waitFrame();
    // The cover is stored under this fixed name even though its address ends in .png. Its download
    // also creates the folder that the copy below needs.
    EXPECT_TRUE(std::filesystem::exists(writablePath() + "7/cover.jpg"));

    // The book's files are already there, so the prepare screen downloads nothing.
    std::filesystem::copy(sampleBook(1001) + "/ebook.json", writablePath() + "7/ebook.json");
    const auto& size = items[0]->getContentSize();
    ASSERT_GT(size.width, 0);
    tap(items[0]->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    frames(2);
    auto* control = BookLoadControl::getInstance();
    EXPECT_EQ(control->book.bookId, 7);
    EXPECT_EQ(control->book.name, "Milo");
    EXPECT_EQ(control->currentPage, 0);
    EXPECT_EQ(control->bookFolder, writablePath() + "7");
    EXPECT_NE(dynamic_cast<zuvo::PrePareScene*>(director()->getRunningScene()), nullptr);
    EXPECT_EQ(director()->getSceneCount(), 2u);  // pushed over the start scene
}

// Entries whose id is not a whole number above 0 (a text, none at all) are left out, and a
// null direction is no direction.
TEST_F(StartScene, EntriesWithoutAUsableIdAreLeftOut) {
    // Of the six entries, the text "7", the missing id, 0 and 2.5 are dropped; 9 and 10 stay, in
    // their order.
    auto* start = run(R"([{"bookId":"7","name":"text id"},{"name":"no id"},{"bookId":0},{"bookId":2.5},)"
                      R"({"bookId":9,"name":"Nine","direction":null},{"bookId":10,"direction":1}])");
    ASSERT_EQ(start->getBooks().size(), 2u);
    EXPECT_EQ(start->getBooks()[0].bookId, 9);
    EXPECT_EQ(start->getBooks()[0].direction, 0);
    EXPECT_EQ(start->getBooks()[1].direction, 1);
    auto items = start->getListView()->getItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->getTag(), 9);
    EXPECT_EQ(items[1]->getTag(), 10);
}

TEST_F(StartScene, ABodyThatIsNotAnArrayShowsAnEmptyStrip) {
    // The object holds a valid bookId, but a list is only read from a top-level array.
    auto* start = run(R"({"bookId":7})");
    EXPECT_TRUE(start->getBooks().empty());
    EXPECT_EQ(start->getListView()->getItems().size(), 0u);
}

} // namespace

namespace {

class ImageItem : public booktest::BookTest {
protected:
    void TearDown() override {
        zuvo::ImageDownLoad::purgeInstance();
        booktest::BookTest::TearDown();
    }
    // Gives up after 400 polls, at least 2 s, without failing, so the caller must check the result
    // itself.
    void waitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            frames(1);
        }
    }
    zuvo_test::TestHttpServer server;
};

TEST_F(ImageItem, ShowsThePlaceholderUntilItsPictureArrives) {
    server.on("GET", "/p.png", zuvo_test::TestHttpServer::Reply::file(sampleBook(1001) + "/sun.png"));
    auto* item = zuvo::ImageViewItem::create("common_ui/book_item.png");
    ASSERT_NE(item, nullptr);
    scene()->addChild(item);
    EXPECT_EQ(item->getContentSize(), engine::Size(160, 210));
    int completed = 0;
    std::string file = writablePath() + "p.png";
    item->downloadImage(server.url("/p.png"), file, "picture_1", [&] { ++completed; });
    waitFor([&] { return completed > 0; });
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(item->getRenderFile(), file);
    // The item takes the picture's size in place of the placeholder's 160 by 210.
    EXPECT_EQ(item->getContentSize(), engine::Size(96, 96));
}

TEST_F(ImageItem, LeavingTheStageStopsListening) {
    // The delay keeps the picture from arriving before the item has left the stage.
    server.on("GET", "/p.png", zuvo_test::TestHttpServer::Reply::file(sampleBook(1001) + "/sun.png").withDelay(100));
    auto* item = zuvo::ImageViewItem::create("common_ui/book_item.png");
    // Without this reference, leaving the parent could free the item while the test still uses it.
    item->retain();
    scene()->addChild(item);
    int completed = 0;
    std::string file = writablePath() + "p.png";
    item->downloadImage(server.url("/p.png"), file, "picture_2", [&] { ++completed; });
    item->removeFromParent();
    // Waits for the file, not the callback: the download itself goes on after the item has left.
    // The five frames after it give a wrong callback the chance to show.
    waitFor([&] { return std::filesystem::exists(file); });
    frames(5);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(completed, 0);
    item->release();
}

// A screen is made before it enters the stage: a picture that arrives in between is shown
// when the widget enters.
TEST_F(ImageItem, PictureThatArrivedBeforeTheStageIsShownOnEntering) {
    server.on("GET", "/p.png", zuvo_test::TestHttpServer::Reply::file(sampleBook(1001) + "/sun.png"));
    auto* item = zuvo::ImageViewItem::create("common_ui/book_item.png");
    // The item has no parent yet, so this reference keeps it alive through the frames run while
    // waiting.
    item->retain();
    int completed = 0;
    std::string file = writablePath() + "p.png";
    item->downloadImage(server.url("/p.png"), file, "picture_3", [&] { ++completed; });
    waitFor([&] { return std::filesystem::exists(file); });
    frames(5);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(item->getRenderFile(), "common_ui/book_item.png");
    scene()->addChild(item);
    // No frame is run in between: entering the stage shows the stored picture and calls back
    // within addChild.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(item->getRenderFile(), file);
    item->release();
}

} // namespace
