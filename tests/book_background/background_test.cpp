// Reading aloud in the background: the steps run on TimeUtil's timer thread with the frame
// loop stopped. The narrations are real short sound files; the checks are about order and
// state, with generous bounds on how long a step may take to come.
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>
#include <zip.h>

#include "book/BookTest.h"
#include "App/CommonFunction.h"
#include "App/TimeUtil.h"
#include "Book/BookPageContent.h"
#include "Book/BookPlayLayer.h"
#include "Network/ResDownLoadManager.h"
#include "events/EventDispatcher.h"
#include "jni/JavaClassPaths.h"
#include "scene/Scheduler.h"
#include "support/TestHttpServer.h"
#include "ui/CheckBox.h"
#include "ui/Text.h"

using engine::AudioEngine;
using zuvo::BookLoadControl;
using zuvo::BookPageContent;
using zuvo::BookPlayLayer;
using zuvo::TimeUtil;
namespace fs = std::filesystem;

namespace {

// One page of a test book: its narration ("" for none), copied from a fixture tone.
struct Page {
    std::string sound;
    std::string tone;  // fixture file the narration is a copy of
    float beginDelay = 0;
    float endDelay = 0;
};

std::string fixture(const std::string& name) { return std::string(ZUVO_TEST_FIXTURES) + "/audio/" + name; }

class Background : public booktest::BookTest {
protected:
    void TearDown() override {
        if (layer) layer->release();
        drainTimer();
        zuvo::ResDownLoadManager::purgeInstance();
        BookTest::TearDown();
    }

    // Lets every timer worker end before the next test (they are detached).
    static void drainTimer() {
        TimeUtil::stopSchedule();
        auto done = std::make_shared<std::promise<void>>();
        TimeUtil::startSchedule(0, [done] { done->set_value(); });
        done->get_future().wait_for(std::chrono::seconds(10));
        TimeUtil::stopSchedule();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    std::string bookFolder(int id) { return writablePath() + "books/" + std::to_string(id); }

    // ebook.json and the narrations of a book, as its package unpacks.
    void writeBook(const std::string& folder, const std::vector<Page>& pages, int id) {
        std::string list;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const Page& p = pages[i];
            if (!list.empty()) list += ",";
            list += "{\"page\":{\"index\":\"" + std::to_string(i) + "\",\"image\":\"b" + std::to_string(id) + "p" +
                    std::to_string(i) + ".png\",\"sound\":\"" + p.sound + "\",\"begin_delay\":\"" +
                    std::to_string(p.beginDelay) + "\",\"end_delay\":\"" + std::to_string(p.endDelay) + "\"}}";
            if (!p.sound.empty()) {
                fs::create_directories(folder);
                fs::copy_file(fixture(p.tone), folder + "/" + p.sound, fs::copy_options::overwrite_existing);
            }
        }
        booktest::writeFile(folder + "/ebook.json", "{\"image\":\"\",\"page_count\":\"" + std::to_string(pages.size()) +
                                                         "\",\"book\":[" + list + "]}");
    }

    std::string bookJson(int id) { return "{\"bookId\":" + std::to_string(id) + ",\"name\":\"b" + std::to_string(id) + "\"}"; }

    // Makes the book current and shows the reading screen on it.
    void open(int id, const std::vector<Page>& pages, int startPage = 0) {
        writeBook(bookFolder(id), pages, id);
        auto* control = BookLoadControl::getInstance();
        control->startPlay(bookJson(id), bookFolder(id), startPage, "{\"collectId\":9,\"name\":\"series\"}");
        control->parseBookDetailInfo(bookFolder(id) + "/ebook.json");
        layer = BookPlayLayer::create();
        ASSERT_NE(layer, nullptr);
        layer->retain();  // kept for the checks after it leaves the scene
        scene()->addChild(layer);
        frames(1);
    }

    void recommend(const std::vector<int>& ids) {
        auto& books = BookLoadControl::getInstance()->recommendedBooks;
        books.clear();
        for (int id : ids) {
            zuvo::BookInfo b;
            BookLoadControl::parseBookBaseInfo(bookJson(id), b);
            books.push_back(b);
        }
    }

    void post(const char* name) { director()->getEventDispatcher()->dispatchCustomEvent(name); }

    void toForeground() {
        director()->startAnimation();
        post("kEnterForegroundEvent");
    }

    // Polls until done() holds, running `each` (on this, the engine's thread) between polls.
    bool waitUntil(const std::function<bool()>& done, double seconds = 30, const std::function<void()>& each = {}) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (each) each();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    // Waits until the current page's narration is `sound`, noting each page met on the way.
    bool waitForSound(const std::string& sound, double seconds = 30, const std::function<void()>& each = {}) {
        return waitUntil(
            [&] {
                std::string now = layer->getSoundName();
                if (seen.empty() || seen.back() != now) seen.push_back(now);
                return now == sound;
            },
            seconds, each);
    }

    std::vector<std::string> loadedSounds() {
        std::vector<std::string> names;
        for (const auto& info : AudioEngine::getAudioInfos())
            names.push_back(info.filePath.substr(info.filePath.find_last_of('/') + 1));
        return names;
    }

    BookPageContent* pageNode(int tag) { return dynamic_cast<BookPageContent*>(layer->getChildByTag(tag)); }

    std::string label() {
        auto* text = dynamic_cast<engine::ui::Text*>(zuvo::CommonFunction::TLSeekNodeByName(layer, "page_num_label"));
        return text ? text->getString() : "";
    }

    BookPlayLayer* layer = nullptr;
    std::vector<std::string> seen;
};

TEST_F(Background, NarratedPagesFollowEachOtherOnTheTimerWithTheFrameLoopStopped) {
    // A second of end delay after each narration keeps every page in view between steps.
    open(11, {{"p0.wav", "tone_1s.wav", 0, 1}, {"p1.wav", "tone_1s.wav", 0, 1}, {"p2.wav", "tone_1s.wav", 0, 1}});
    auto* muteBox = dynamic_cast<engine::ui::CheckBox*>(zuvo::CommonFunction::TLSeekNodeByName(layer, "sound_mode_checkbox"));
    ASSERT_NE(muteBox, nullptr);
    layer->onSoundCheckBox(muteBox);  // ticked: audible → muted
    ASSERT_TRUE(layer->isMuted());

    post("kEnterBackgroundEvent");
    EXPECT_TRUE(layer->isInBackground());
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_EQ(layer->getBackgroundPage(), 0);
    seen.clear();
    ASSERT_TRUE(waitForSound("p2.wav"));
    EXPECT_EQ(seen, (std::vector<std::string>{"p0.wav", "p1.wav", "p2.wav"}));
    EXPECT_EQ(layer->getPageIndex(), 2);
    // One narration at a time, at the muted volume.
    EXPECT_EQ(loadedSounds(), std::vector<std::string>{"p2.wav"});
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(layer->getSoundId()), 0);

    // Without automatic book play reading stops on the last page.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(layer->getPageIndex(), 2);
    EXPECT_EQ(BookLoadControl::getInstance()->book.bookId, 11);
    EXPECT_EQ(layer->getNextBookIndex(), 0);
}

TEST_F(Background, ManualModeOrPauseMakesTheBackgroundPlayNothing) {
    for (bool manual : {true, false}) {
        SCOPED_TRACE(manual ? "manual mode" : "paused");
        open(11, {{"p0.wav", "tone_250ms.wav", 0.5f}, {"p1.wav", "tone_250ms.wav"}});
        if (manual) {
            auto* box = dynamic_cast<engine::ui::CheckBox*>(zuvo::CommonFunction::TLSeekNodeByName(layer, "read_mode_checkbox"));
            ASSERT_NE(box, nullptr);
            layer->onReadCheckBox(box);
            ASSERT_TRUE(layer->isManualMode());
        } else {
            post("knoticePausePlay");
            ASSERT_TRUE(layer->isPaused());
        }
        post("kEnterBackgroundEvent");
        EXPECT_TRUE(layer->isInBackground());
        EXPECT_TRUE(director()->isAnimating());
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_EQ(layer->getPageIndex(), 0);
        EXPECT_TRUE(loadedSounds().empty());
        layer->removeFromParent();
        layer->release();
        layer = nullptr;
    }
}

// Recommendations are there, but without automatic book play the last page is the end.
TEST_F(Background, WithoutAutoPlayNoNextBookStarts) {
    writeBook(bookFolder(12), {{"b12p0.wav", "tone_250ms.wav"}}, 12);
    open(11, {{"b11p0.wav", "tone_250ms.wav"}});
    recommend({11, 12});
    post("kEnterBackgroundEvent");
    std::this_thread::sleep_for(std::chrono::milliseconds(6500));  // the next book's step would be due after 5 s
    EXPECT_EQ(BookLoadControl::getInstance()->book.bookId, 11);
    EXPECT_EQ(layer->getPageCount(), 1);
    EXPECT_EQ(layer->getSoundName(), "b11p0.wav");
    for (const std::string& sound : loadedSounds()) EXPECT_NE(sound, "b12p0.wav");
}

// A lock-screen pause on a silent page leaves its step running, but the step turns nothing.
TEST_F(Background, LockScreenPauseOnASilentPageKeepsThePage) {
    open(11, {{"", "", 0, 1}, {"p1.wav", "tone_250ms.wav"}});
    post("kEnterBackgroundEvent");
    post("klockScreenPause");
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    EXPECT_EQ(layer->getPageIndex(), 0);
    EXPECT_TRUE(loadedSounds().empty());
}

// A next book whose description has no page list shows no page of the book before it.
TEST_F(Background, NextBookWithoutAPageListHasNoPages) {
    booktest::writeFile(bookFolder(12) + "/ebook.json", "{\"image\":\"\",\"page_count\":\"0\",\"book\":[]}");
    open(11, {{"b11p0.wav", "tone_250ms.wav"}, {"b11p1.wav", "tone_250ms.wav"}});
    BookLoadControl::getInstance()->autoPlay = true;
    recommend({11, 12});
    post("kEnterBackgroundEvent");
    ASSERT_TRUE(waitUntil([&] { return BookLoadControl::getInstance()->book.bookId == 12; }));
    EXPECT_TRUE(BookLoadControl::getInstance()->detail.pages.empty());
    EXPECT_EQ(layer->getPageCount(), 0);
    EXPECT_EQ(layer->getPageIndex(), 0);
    EXPECT_TRUE(loadedSounds().empty());
}

TEST_F(Background, SilentPageWaitsItsDelaysBeforeTheNextPage) {
    open(11, {{"p0.wav", "tone_250ms.wav"}, {"", "", 1.5f, 1.5f}, {"p2.wav", "tone_250ms.wav"}});
    post("kEnterBackgroundEvent");
    ASSERT_TRUE(waitUntil([&] { return layer->getPageIndex() == 1; }));
    EXPECT_EQ(layer->getSoundId(), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(loadedSounds().empty());  // the previous page's narration is not left running
    // 3 s of delays: well after half a second the page is still the silent one.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(layer->getPageIndex(), 1);
    ASSERT_TRUE(waitForSound("p2.wav"));
    EXPECT_EQ(layer->getPageIndex(), 2);
}

TEST_F(Background, AfterTheLastRecommendedBookTheFirstStartsOnItsFirstPage) {
    // The first page of the next book stays 4 s before its step: time for the checks.
    writeBook(bookFolder(12), {{"b12p0.wav", "tone_1s.wav", 0, 3}, {"b12p1.wav", "tone_250ms.wav"}}, 12);
    open(11, {{"b11p0.wav", "tone_250ms.wav"}});
    auto* control = BookLoadControl::getInstance();
    control->autoPlay = true;
    zuvo::BookQuestionDetailInfo quiz;
    quiz.questions.resize(1);
    control->setQuiz(quiz);
    ASSERT_TRUE(control->hasQuiz);
    ASSERT_EQ(control->collection.collectId, 9);
    recommend({12, 11});
    ASSERT_NE(pageNode(0), nullptr);
    ASSERT_EQ(pageNode(0)->getPage().image, "b11p0.png");

    post("kEnterBackgroundEvent");
    ASSERT_TRUE(waitForSound("b12p0.wav"));
    EXPECT_EQ(layer->getNextBookIndex(), 0);
    {
        // The book state was written under the screen's lock, which the getters took since.
        EXPECT_EQ(layer->getPageIndex(), 0);
        EXPECT_EQ(layer->getPageCount(), 2);
        EXPECT_EQ(control->book.bookId, 12);
        EXPECT_EQ(control->bookFolder, bookFolder(12));
        EXPECT_EQ(control->detail.pages.size(), 2u);
        EXPECT_FALSE(control->hasQuiz);
        EXPECT_TRUE(control->quiz.questions.empty());
        EXPECT_EQ(control->collection.collectId, 0);
    }
    EXPECT_EQ(seen.front(), "b11p0.wav");

    // Back in the foreground the new book's first page replaces the old book's, though
    // both are page 0.
    toForeground();
    EXPECT_FALSE(layer->isInBackground());
    BookPageContent* shown = pageNode(0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getPage().image, "b12p0.png");
    EXPECT_EQ(label(), "1/2");
}

TEST_F(Background, ForegroundShowsTheCurrentPageAndTurnsAfterTheRestOfItsNarration) {
    open(11, {{"p0.wav", "tone_250ms.wav"},
              {"p1.wav", "tone_250ms.wav"},
              {"p2.wav", "tone_3s.wav", 0, 1},
              {"p3.wav", "tone_250ms.wav"}});
    post("kEnterBackgroundEvent");
    // The step of page 2 waits 3 s more before the next: time enough to come back.
    ASSERT_TRUE(waitForSound("p2.wav"));
    toForeground();
    EXPECT_FALSE(layer->isInBackground());
    EXPECT_EQ(layer->getPageIndex(), 2);
    EXPECT_EQ(pageNode(0), nullptr);
    ASSERT_NE(pageNode(2), nullptr);
    EXPECT_EQ(pageNode(2)->getPage().image, "b11p2.png");
    EXPECT_EQ(label(), "3/4");
    EXPECT_NEAR(layer->getSlider()->getRatio(), 0.5f, 1e-6);
    EXPECT_EQ(AudioEngine::getState(layer->getSoundId()), AudioEngine::AudioState::PLAYING);

    // The frame clock now runs: 3 s of narration and 1 s of end delay are left.
    step(3.9f);
    EXPECT_EQ(layer->getPageIndex(), 2);
    step(0.2f);
    EXPECT_EQ(layer->getPageIndex(), 3);
    // The timer was stopped: no background step moves the page any more.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(layer->getPageIndex(), 3);
}

TEST_F(Background, UnknownNarrationLengthCountsAsThirtySeconds) {
    open(11, {{"p0.wav", "tone_3s.wav", 0, 0.5f}, {"p1.wav", "tone_250ms.wav"}});
    post("kEnterBackgroundEvent");
    ASSERT_NE(layer->getSoundId(), AudioEngine::INVALID_AUDIO_ID);
    // The audio engine forgets the sound while the screen still holds its id.
    AudioEngine::stop(layer->getSoundId());
    ASSERT_FLOAT_EQ(AudioEngine::getDuration(layer->getSoundId()), AudioEngine::TIME_UNKNOWN);
    toForeground();
    step(30.3f);
    EXPECT_EQ(layer->getPageIndex(), 0);
    step(0.4f);
    EXPECT_EQ(layer->getPageIndex(), 1);
}

TEST_F(Background, LockScreenPauseStopsTheTimerOnlyWhenANarrationIsLoaded) {
    // No narration loaded: the pending step still comes (and would do nothing while paused).
    open(11, {{"", "", 0, 2}, {"p1.wav", "tone_250ms.wav"}});
    post("kEnterBackgroundEvent");
    post("klockScreenPause");
    EXPECT_TRUE(layer->isPaused());
    post("knoticeResumePlay");  // unpauses without going on by itself
    EXPECT_TRUE(waitForSound("p1.wav"));
    EXPECT_EQ(layer->getPageIndex(), 1);
    layer->removeFromParent();
    layer->release();
    layer = nullptr;

    // A narration loaded: pausing stops it and the timer.
    open(12, {{"p0.wav", "tone_1s.wav", 0, 1}, {"p1.wav", "tone_250ms.wav"}});
    post("kEnterBackgroundEvent");
    int id = layer->getSoundId();
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    post("klockScreenPause");
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PAUSED);
    post("knoticeResumePlay");
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // the step was due after 1 s
    EXPECT_EQ(layer->getPageIndex(), 0);
    post("klockScreenPlay");
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
    EXPECT_TRUE(waitForSound("p1.wav"));
}

TEST_F(Background, LockScreenNextAndPreviousMoveOnePageWithOneNarration) {
    // Long narrations and end delays: no timer step comes between the controls.
    open(11, {{"p0.wav", "tone_3s.wav", 0, 5}, {"p1.wav", "tone_3s.wav", 0, 5}, {"p2.wav", "tone_3s.wav", 0, 5}});
    post("kEnterBackgroundEvent");
    struct Case {
        const char* event;
        int page;
        const char* sound;
    };
    for (const Case& c : {Case{"klockScreenPlayNext", 1, "p1.wav"}, Case{"klockScreenPlayPre", 0, "p0.wav"},
                          Case{"klockScreenPlayPre", 0, "p0.wav"}}) {
        SCOPED_TRACE(c.event);
        post(c.event);
        EXPECT_EQ(layer->getPageIndex(), c.page);
        EXPECT_EQ(layer->getSoundName(), c.sound);
        EXPECT_EQ(loadedSounds(), std::vector<std::string>{c.sound});
    }
}

TEST_F(Background, PageReachedByLockScreenNextKeepsItsWholeWait) {
    open(11, {{"p0.wav", "tone_3s.wav"}, {"p1.wav", "tone_3s.wav", 0, 3}, {"p2.wav", "tone_250ms.wav"}});
    post("kEnterBackgroundEvent");  // page 0's step is due when its 3 s narration ends
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    post("klockScreenPlayNext");  // page 1's step is due 5 s later, long after page 0's
    EXPECT_EQ(layer->getPageIndex(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    EXPECT_EQ(layer->getPageIndex(), 1);
    EXPECT_TRUE(waitForSound("p2.wav"));
}

TEST_F(Background, MissingNextBookIsFetchedFromTheServerOfTheApp) {
    zuvo_test::TestHttpServer server;
    std::string zipPath = writablePath() + "scratch/12.zip";
    {
        std::string staging = writablePath() + "staging";
        writeBook(staging, {{"b12p0.wav", "tone_1s.wav", 0, 3}}, 12);
        fs::create_directories(fs::path(zipPath).parent_path());
        zipFile zf = zipOpen64(zipPath.c_str(), APPEND_STATUS_CREATE);
        ASSERT_NE(zf, nullptr);
        for (const char* name : {"ebook.json", "b12p0.wav"}) {
            std::string bytes = booktest::readFile(staging + "/" + name);
            zip_fileinfo info{};
            ASSERT_EQ(zipOpenNewFileInZip64(zf, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                            Z_DEFAULT_COMPRESSION, 0),
                      ZIP_OK);
            zipWriteInFileInZip(zf, bytes.data(), static_cast<unsigned>(bytes.size()));
            zipCloseFileInZip(zf);
        }
        ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
    }
    server.on("GET", "/books2/share/12/12.zip", zuvo_test::TestHttpServer::Reply::file(zipPath));
    // Only the host of the server base counts; its path is not the packages' path.
    host.answer(zuvo::javaclass::kBaseActivity, "getServerDomainName", std::string(server.url("/api")));

    open(11, {{"b11p0.wav", "tone_250ms.wav"}});
    BookLoadControl::getInstance()->autoPlay = true;
    recommend({11, 12});
    post("kEnterBackgroundEvent");
    // The request and its success event come through the engine thread's queue.
    auto drain = [this] { director()->getScheduler()->runFunctionsInMainThread(); };
    ASSERT_TRUE(waitForSound("b12p0.wav", 40, drain));
    EXPECT_EQ(layer->getNextBookIndex(), 1);
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/books2/share/12/12.zip");
    EXPECT_EQ(requests[0].header("Host"), "127.0.0.1:" + std::to_string(server.port()));
    EXPECT_TRUE(fs::exists(bookFolder(12) + "/ebook.json"));
    EXPECT_EQ(layer->getPageIndex(), 0);
    EXPECT_EQ(layer->getPageCount(), 1);
    EXPECT_EQ(BookLoadControl::getInstance()->book.bookId, 12);
}

TEST_F(Background, FailedNextBookDownloadLeavesTheBookAsItWas) {
    zuvo_test::TestHttpServer server;
    server.on("GET", "/books2/share/12/12.zip", zuvo_test::TestHttpServer::Reply::statusCode(404));
    host.answer(zuvo::javaclass::kBaseActivity, "getServerDomainName", std::string(server.url("/")));
    open(11, {{"b11p0.wav", "tone_250ms.wav"}});
    BookLoadControl::getInstance()->autoPlay = true;
    recommend({11, 12});
    post("kEnterBackgroundEvent");
    auto drain = [this] { director()->getScheduler()->runFunctionsInMainThread(); };
    ASSERT_TRUE(waitUntil([&] { return !calls("showToast").empty(); }, 40, drain));
    for (int i = 0; i < 20; ++i) drain();
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(BookLoadControl::getInstance()->book.bookId, 11);
    EXPECT_EQ(BookLoadControl::getInstance()->bookFolder, bookFolder(11));
    EXPECT_EQ(layer->getPageIndex(), 0);
    EXPECT_EQ(layer->getSoundName(), "b11p0.wav");
}

TEST_F(Background, LeavingTheScreenStopsTheStepsEvenDuringOne) {
    open(11, {{"p0.wav", "tone_250ms.wav"}, {"p1.wav", "tone_3s.wav"}, {"p2.wav", "tone_250ms.wav"}});
    post("kEnterBackgroundEvent");
    // p1 is loaded at the start of its step, which then waits a second holding the lock.
    ASSERT_TRUE(waitUntil([&] { return loadedSounds() == std::vector<std::string>{"p1.wav"}; }));
    layer->removeFromParent();  // waits for the step, then stops the timer
    EXPECT_FALSE(layer->isInBackground());
    EXPECT_TRUE(loadedSounds().empty());
    layer->release();
    layer = nullptr;  // gone: a step that still ran would read a freed screen
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    EXPECT_TRUE(loadedSounds().empty());
}

TEST_F(Background, ForegroundWithoutBackgroundPlaybackLeavesReadingAlone) {
    open(11, {{"p0.wav", "tone_1s.wav", 0.5f, 0.2f}, {"p1.wav", "tone_250ms.wav"}});
    step(0.1f);
    post("kEnterForegroundEvent");  // the app posts it on every return
    step(0.5f);
    EXPECT_EQ(layer->getPageIndex(), 0);
    EXPECT_EQ(layer->getSoundName(), "p0.wav");
    EXPECT_NE(layer->getSoundId(), AudioEngine::INVALID_AUDIO_ID);
    step(1.3f);  // narration 1 s from 0.5 s, then 0.2 s of end delay
    EXPECT_EQ(layer->getPageIndex(), 1);
}

TEST(BackgroundFolders, NextBookLivesBesideTheCurrentOne) {
    EXPECT_EQ(BookPlayLayer::siblingBookFolder("/data/books/1001", 1002), "/data/books/1002");
    EXPECT_EQ(BookPlayLayer::siblingBookFolder("/data/books/", 7), "/data/books/7");
    EXPECT_EQ(BookPlayLayer::siblingBookFolder("1001", 7), "7");
}

} // namespace
