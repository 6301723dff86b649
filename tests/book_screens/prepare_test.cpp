/*
 * Opens the book preparation screen against a local HTTP server and a book folder on disk, and
 * checks what it requests, unpacks, shows and stores. Each screen test first fills `control`, the
 * folder and the answers of host and server, and only then opens the layer, because several checks
 * read its state straight after opening. It then waits for a condition or lets a set time pass,
 * and reads the outcome from the layer's getters, from `control` and from the server's request
 * log. The two plain tests at the top call static functions and need no screen.
 */
#include "BookScreensTest.h"

#include <nlohmann/json.hpp>

#include "Book/BookPrepareLayer.h"
#include "Book/PlayBookScene.h"
#include "respkg/RespkgTestUtil.h"
#include "visual/Label.h"
#include "ui/ImageView.h"
#include "visual/Sprite.h"

using namespace screens;
using zuvo::BookPrepareLayer;
using zuvo_test::TestHttpServer;

namespace {

// One question with id 31, as text. It serves both as the content of the cached quiz file and as a
// reply, where it travels as a JSON string that itself holds JSON, not as an object.
const char* const kQuizText =
    R"({"type":1,"questions":[{"question":"","questionId":31,"showInPage":0,"txt":"Which one?","soundUrl":"",)"
    R"("kind":"image","answer":[2],"options":["a","b"]}]})";

class PrepareScreen : public BookScreenTest {
protected:
    // The pointer is for looking only: tests get rid of the layer by taking it out of the scene,
    // and must not use it after that.
    BookPrepareLayer* open() {
        auto* layer = BookPrepareLayer::create();
        scene()->addChild(layer);
        return layer;
    }
    // The package of the fixture book, entries stored so sizes are predictable.
    std::string bookZip() {
        // The archive is built in the scratch folder, outside the book folder, so building it does
        // not by itself put a package where the screen would look for one.
        const std::string path = scratch.file("book.zip");
        respkg::makeZip(path,
                        {{"ebook.json", readFile(fixture("book/ebook.json"))},
                         {"page_0.png", readFile(fixture("book/page_0.png"))},
                         {"page_1.png", readFile(fixture("book/page_1.png"))}},
                        true);
        return path;
    }
    // Puts the same three files that bookZip() packs straight into the book folder, which is the
    // state after a finished install.
    void installBook() {
        for (const char* name : {"ebook.json", "page_0.png", "page_1.png"})
            copyFile(fixture(std::string("book/") + name), control->bookFile(name));
    }
    // Compares the path without the query, which a request keeps in a field of its own. Results
    // stay in the order of the server's log, so front is the earliest and back the latest.
    std::vector<TestHttpServer::Request> requestsFor(const std::string& path) const {
        std::vector<TestHttpServer::Request> found;
        for (const auto& r : server.requests())
            if (r.path == path) found.push_back(r);
        return found;
    }
    // The star's centre on the screen.
    engine::Vec2 starPoint(BookPrepareLayer* layer) const {
        // A node's position is given in its parent's space, so the parent has to convert it;
        // converting through the star itself would add its offset twice.
        engine::Sprite* star = layer->getStar();
        return star->getParent()->convertToWorldSpace(star->getPosition());
    }

    // The sprite that draws the frame's own picture.
    static engine::Node* frameRenderer(BookPrepareLayer* layer) {
        // Null when the frame is no widget; pictures() then has no renderer to leave out.
        auto* frame = dynamic_cast<engine::ui::Widget*>(layer->getFrame());
        return frame ? frame->getVirtualRenderer() : nullptr;
    }
    // Pictures in the frame other than the download star.
    std::size_t pictures(BookPrepareLayer* layer) const {
        // Gives 1 once the first page stands in the frame and 2 if it were added twice, which is
        // what the callers look for.
        std::size_t n = 0;
        for (engine::Node* child : layer->getFrame()->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child); s && s != layer->getStar() && s != frameRenderer(layer)) ++n;
        return n;
    }

    respkg::TempDir scratch;
};

// The port stays with the host and the query with the path. Without a scheme, the text up to the
// first slash is the host; without a slash, the path becomes "/", so even an empty address yields
// a path.
TEST(PlayUrl, OnlyTheSchemeIsDropped) {
    struct Case {
        const char* url;
        const char* host;
        const char* path;
    } cases[] = {
        {"http://127.0.0.1:8080/a/b.zip", "127.0.0.1:8080", "/a/b.zip"},
        {"https://cdn.example/books/1/book.zip?v=3", "cdn.example", "/books/1/book.zip?v=3"},
        {"cdn.example/a.zip", "cdn.example", "/a.zip"},
        {"http://cdn.example", "cdn.example", "/"},
        {"", "", "/"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that no case can pass on a value left by the one before.
        std::string host, path;
        BookPrepareLayer::splitPlayUrl(c.url, host, path);
        EXPECT_EQ(host, c.host) << c.url;
        EXPECT_EQ(path, c.path) << c.url;
    }
}

// A percent sign is added in every case. "%%" does not count as a conversion, so "100%% %.0f" with
// 5 becomes "100% 5" and then "100% 5%". A format with "%s" or two conversions must not reach
// printf-style formatting with a single float, as that is undefined behaviour; it is taken
// literally and the number put after it.
TEST(ProgressTip, OneFloatingConversionIsFormattedAnythingElseIsShownAsText) {
    struct Case {
        const char* format;
        float percent;
        const char* text;
    } cases[] = {
        {"已下载%.0f", 50, "已下载50%"},
        {"%.1f done", 12.5f, "12.5 done%"},
        {"100%% %.0f", 5, "100% 5%"},
        {"%s", 50, "%s50%"},
        {"%.0f of %.0f", 1, "%.0f of %.0f1%"},
        {"no number", 7, "no number7%"},
    };
    for (const auto& c : cases) EXPECT_EQ(BookPrepareLayer::progressText(c.format, c.percent), c.text) << c.format;
}

TEST_F(PrepareScreen, PackageFromThePlayUrlsHostIsDownloadedAndTheFirstPageShown) {
    // With the quiz switched off, the package should be the only thing fetched; the end of the
    // test checks that no quiz was asked for.
    host.answer(zuvo::javaclass::kBookActivity, "getIsOpenQuestion", false);
    server.on("GET", "/books/7/book.zip", TestHttpServer::Reply::file(bookZip()));
    control->book.playUrl = server.url("/books/7/book.zip");
    std::vector<float> progress;
    // Listening starts before the layer opens, so no early step is missed. The cast is unchecked:
    // the event has to carry an engine::Float.
    director()->getEventDispatcher()->addCustomEventListener("kUpdateDownLoadProgress", [&](engine::EventCustom* e) {
        progress.push_back(static_cast<engine::Float*>(e->getUserData())->getValue());
    });

    BookPrepareLayer* layer = open();
    // Asserted first, because the wait below would end at once if no download had started.
    ASSERT_TRUE(layer->isDownloading());
    ASSERT_NE(layer->getStar(), nullptr);
    EXPECT_TRUE(layer->getStar()->isVisible());
    EXPECT_FALSE(layer->getBottomPanel()->isVisible());
    EXPECT_EQ(layer->getProgressLabel()->getString(), local("DefaultDownloadTips"));

    // A failed download leaves isDownloading() true, so this wait can end well only through a
    // finished install.
    ASSERT_TRUE(waitUntil([&] { return !layer->isDownloading(); }));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0f);
    // The wave stands at 150 times the progress, less half the star's height. At progress 1 a star
    // 100 high would give 150 - 50 = 100.
    EXPECT_FLOAT_EQ(layer->getWave()->getPositionY(), 150 - layer->getStar()->getContentSize().height * 0.5f);
    EXPECT_EQ(layer->getProgressLabel()->getString(), BookPrepareLayer::progressText(local("UpdateProgressTips"), 100));
    EXPECT_FALSE(layer->getStar()->isVisible());
    EXPECT_TRUE(layer->getBottomPanel()->isVisible());
    EXPECT_EQ(control->detail.pages.size(), 2u);

    // The first picture follows a moment later, fitted into the frame's height.
    step(0.15f);
    engine::Sprite* picture = nullptr;
    for (engine::Node* child : layer->getFrame()->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(child); s && s != layer->getStar()) picture = s;
    ASSERT_NE(picture, nullptr);
    // The height left after 60 units decides the scale: a frame 360 high gives (360 - 60) / 300 =
    // 1.
    EXPECT_FLOAT_EQ(picture->getScale(), (layer->getFrame()->getContentSize().height - 60) / 300);

    const auto requests = requestsFor("/books/7/book.zip");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Host"), "127.0.0.1:" + std::to_string(server.port()));
    // No partial file was on disk, so the whole package is asked for and no Range header is sent.
    EXPECT_EQ(requests[0].header("Range"), "");
    EXPECT_TRUE(requestsFor("/book2/getQuestionsDetail.json").empty());
    EXPECT_FALSE(control->hasQuiz);
}

TEST_F(PrepareScreen, DownloadResumesFromWhatAnEarlierVisitReceived) {
    host.answer(zuvo::javaclass::kBookActivity, "getIsOpenQuestion", false);
    const std::string zip = bookZip();
    server.on("GET", "/books/7/book.zip", TestHttpServer::Reply::file(zip));
    control->book.playUrl = server.url("/books/7/book.zip");
    // The partial download is the true beginning of the archive, so the rest can be joined to it.
    // The archive has to be longer than 1000 bytes, or nothing would remain to fetch.
    writeFile(control->bookFile("book.zip.td"), readFile(zip).substr(0, 1000));

    BookPrepareLayer* layer = open();
    ASSERT_TRUE(waitUntil([&] { return !layer->isDownloading(); }));
    const auto requests = requestsFor("/books/7/book.zip");
    ASSERT_EQ(requests.size(), 1u);
    // rfind with position 0 is a starts-with check. Bytes 0 to 999 are there already, so the range
    // begins at 1000; its end is left open to either form.
    EXPECT_EQ(requests[0].header("Range").rfind("bytes=1000-", 0), 0u) << requests[0].header("Range");
    // A page that unpacks byte for byte shows that the kept part and the fetched part were joined
    // correctly.
    EXPECT_EQ(readFile(control->bookFile("page_1.png")), readFile(fixture("book/page_1.png")));
}

TEST_F(PrepareScreen, FailedDownloadIsShownAndATapOnTheStarTriesAgain) {
    host.answer(zuvo::javaclass::kBookActivity, "getIsOpenQuestion", false);
    server.on("GET", "/books/7/book.zip", TestHttpServer::Reply::statusCode(404));
    control->book.playUrl = server.url("/books/7/book.zip");

    BookPrepareLayer* layer = open();
    // The failure flag is what to wait for, since isDownloading() stays true after a failure: the
    // book is still not there.
    ASSERT_TRUE(waitUntil([&] { return layer->isDownloadFailed(); }));
    EXPECT_TRUE(layer->isDownloading());
    EXPECT_EQ(layer->getProgressLabel()->getString(), local("DownLoadError"));
    EXPECT_FALSE(layer->getBottomPanel()->isVisible());
    // The layer may show the failure while the manager is still busy, so the retry below waits
    // until the manager is idle too.
    ASSERT_TRUE(waitUntil([] { return !zuvo::ResDownLoadManager::isDownloading(); }));

    // A tap beside the star does nothing.
    tap(starPoint(layer) + engine::Vec2(400, 400));
    frames(5);
    EXPECT_EQ(requestsFor("/books/7/book.zip").size(), 1u);

    // The same path now answers with the package, so only the second request can succeed.
    server.on("GET", "/books/7/book.zip", TestHttpServer::Reply::file(bookZip()));
    tap(starPoint(layer));
    EXPECT_FALSE(layer->isDownloadFailed());
    EXPECT_EQ(layer->getProgressLabel()->getString(), local("DefaultDownloadTips"));
    ASSERT_TRUE(waitUntil([&] { return !layer->isDownloading(); }));
    EXPECT_EQ(requestsFor("/books/7/book.zip").size(), 2u);
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(control->bookFile("ebook.json")));
    EXPECT_TRUE(layer->getBottomPanel()->isVisible());
}

TEST_F(PrepareScreen, ProgressRaisesTheWaveInsideTheStar) {
    control->book.playUrl = "http://127.0.0.1:1/none.zip";  // nothing listens there
    BookPrepareLayer* layer = open();
    ASSERT_NE(layer->getWave(), nullptr);
    // Progress is a share from 0 to 1, not a percentage: 0.5 puts the wave at 150 * 0.5 = 75 less
    // half the star, and 50 into the text.
    layer->updateProgress(0.5f);
    EXPECT_FLOAT_EQ(layer->getWave()->getPositionY(), 75 - layer->getStar()->getContentSize().height * 0.5f);
    EXPECT_EQ(layer->getProgressLabel()->getString(), BookPrepareLayer::progressText(local("UpdateProgressTips"), 50));
}

TEST_F(PrepareScreen, AddressThatCannotBeRequestedFailsAtOnce) {
    host.answer(zuvo::javaclass::kBookActivity, "getIsOpenQuestion", false);
    // The line break would end the request line early and turn the rest into a header of its own.
    // Such an address has to be refused before anything is sent, which is why the failure is
    // expected without waiting.
    control->book.playUrl = server.url("/books/7/book.zip\r\nX-Injected: 1");
    BookPrepareLayer* layer = open();
    EXPECT_TRUE(layer->isDownloading());
    EXPECT_TRUE(layer->isDownloadFailed());
    EXPECT_EQ(layer->getProgressLabel()->getString(), local("DownLoadError"));
    // Gives a late request time to show up before the count is taken.
    frames(10);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(PrepareScreen, QuizComesFromTheCachedFileOrTheServer) {
    installBook();
    const std::string path = "/book2/getQuestionsDetail.json";
    // A plain literal in `reply` becomes a JSON string, while json::parse gives an object. The
    // third case thus sends the same quiz as an object, and it is not accepted.
    struct Case {
        const char* name;
        bool switchOn;
        bool cached;
        nlohmann::json reply;  // data of the server's reply
        bool hasQuiz;
        bool asked;
    } cases[] = {
        {"cached", true, true, nullptr, true, false},
        {"from the server", true, false, kQuizText, true, true},
        {"reply that is not text", true, false, nlohmann::json::parse(kQuizText), false, true},
        {"text without a question", true, false, R"({"type":1,"questions":[]})", false, true},
        {"text that is no JSON", true, false, "{oops", false, true},
        {"host switch off", false, false, kQuizText, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted reply is written to this folder. Left there, it would serve the next case as
        // a cached quiz and no request would be made.
        std::filesystem::remove_all(control->bookFolder + "/question");
        if (c.cached) writeFile(BookPrepareLayer::questionFile(), kQuizText);
        host.answer(zuvo::javaclass::kBookActivity, "getIsOpenQuestion", c.switchOn);
        server.json(path, 200, c.reply);
        // The request log grows over all cases, so each one counts only what it added.
        const std::size_t before = requestsFor(path).size();
        // Starts from the opposite of the expected value, so the layer has to set the flag itself
        // in either direction.
        control->hasQuiz = !c.hasQuiz;

        BookPrepareLayer* layer = open();
        // The wait relies on the request being pending as soon as the layer is open. Where none is
        // expected, ten frames give an unwanted one time to appear.
        if (c.asked) ASSERT_TRUE(waitUntil([&] { return !zuvo::NetworkManager::getInstance()->isPending("getQuestionsDetail"); }));
        else frames(10);
        EXPECT_EQ(control->hasQuiz, c.hasQuiz);
        EXPECT_EQ(requestsFor(path).size() - before, c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(requestsFor(path).back().query, "bookId=7");
            // The reply's text is kept for the next visit, as it came.
            if (c.reply.is_string()) {
                EXPECT_EQ(readFile(BookPrepareLayer::questionFile()), c.reply.get<std::string>());
            }
        }
        if (c.hasQuiz) {
            ASSERT_EQ(control->quiz.questions.size(), 1u);
            EXPECT_EQ(control->quiz.questions[0].questionId, 31);
        }
        layer->removeFromParent();
    }
}

TEST_F(PrepareScreen, AutoPlayGoesStraightToReadingUnlessBackFromIt) {
    installBook();
    control->autoPlay = true;
    control->backFromReading = true;
    // Set beforehand, so the check below shows that opening the screen cleared it.
    control->hasQuiz = true;
    open();
    frames(3);
    EXPECT_EQ(dynamic_cast<zuvo::PlayBookScene*>(director()->getRunningScene()), nullptr);
    // Automatic mode asks for no quiz, though the host's switch is on and none is cached.
    EXPECT_FALSE(control->hasQuiz);
    EXPECT_TRUE(requestsFor("/book2/getQuestionsDetail.json").empty());

    // The first layer has to go before the second opens, so that only the new one can start the
    // reading scene.
    scene()->removeAllChildren();
    control->backFromReading = false;
    open();
    frames(3);
    EXPECT_NE(dynamic_cast<zuvo::PlayBookScene*>(director()->getRunningScene()), nullptr);
}

// What the folder holds when the screen opens: the package not yet unpacked, or the book
// already unpacked. Either way nothing is downloaded and the first picture is shown once.
TEST_F(PrepareScreen, BookAlreadyInTheFolderShowsOneFirstPicture) {
    host.answer(zuvo::javaclass::kBookActivity, "getIsOpenQuestion", false);
    for (bool unpacked : {false, true}) {
        SCOPED_TRACE(unpacked ? "unpacked" : "package only");
        // The first pass unpacks its package here; without clearing, the second would not start
        // from the plain unpacked files alone.
        std::filesystem::remove_all(control->bookFolder);
        if (unpacked) installBook();
        else copyFile(bookZip(), control->bookFile("book.zip"));
        control->book.playUrl = server.url("/books/7/book.zip");

        BookPrepareLayer* layer = open();
        // Twice the time after which the download test finds its picture, so a second picture
        // would have arrived and been counted.
        step(0.3f);
        EXPECT_FALSE(layer->isDownloading());
        EXPECT_EQ(control->detail.pages.size(), 2u);
        EXPECT_EQ(pictures(layer), 1u);
        EXPECT_TRUE(layer->getBottomPanel()->isVisible());
        layer->removeFromParent();
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

// The downloader's error event may still come after the package was installed (a second
// download refused, say): the screen stays as the install left it.
TEST_F(PrepareScreen, ErrorEventAfterTheInstallChangesNothing) {
    host.answer(zuvo::javaclass::kBookActivity, "getIsOpenQuestion", false);
    server.on("GET", "/books/7/book.zip", TestHttpServer::Reply::file(bookZip()));
    control->book.playUrl = server.url("/books/7/book.zip");
    BookPrepareLayer* layer = open();
    ASSERT_TRUE(waitUntil([&] { return !layer->isDownloading(); }));
    step(0.15f);
    const std::string label = layer->getProgressLabel()->getString();

    // Sent by hand under the downloader's event name, at a moment when no download of the layer's
    // own is running.
    director()->getEventDispatcher()->dispatchCustomEvent("kDownLoadResAndPatchError");
    frames(2);
    EXPECT_FALSE(layer->isDownloading());
    EXPECT_FALSE(layer->isDownloadFailed());
    EXPECT_EQ(layer->getProgressLabel()->getString(), label);
    EXPECT_TRUE(layer->getBottomPanel()->isVisible());
    EXPECT_FALSE(layer->getStar()->isVisible());
    EXPECT_EQ(pictures(layer), 1u);
}

} // namespace
