// The queued picture and sound downloaders against a real server on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Network/ImageDownLoad.h"
#include "Network/ImageDownLoadAndroid.h"
#include "Network/SoundDownLoad.h"
#include "NetworkTestUtil.h"
#include "support/TestFiles.h"
#include "support/TestHttpServer.h"
#include "scene/Scene.h"
#include "ui/ImageView.h"

using zuvo::ImageDownLoad;
using zuvo::ImageDownLoadAndroid;
using zuvo::SoundDownLoad;
using zuvo_test::TestHttpServer;
namespace fs = std::filesystem;

namespace {

using testsupport::readFile;

// Gives each test its own loopback server, with downloads saved in a "pics" folder under
// writablePath(). The server is a member, so it outlives TearDown() and is still there while the
// downloaders are purged.
class QueuedDownLoadTest : public nettest8::NetworkTest {
protected:
    // NetworkTest::TearDown() calls this first, so the downloaders go while the HTTP client, the
    // engine and the host are still up. All three are purged whichever of them the test used, so
    // purgeInstance() has to accept a missing instance.
    void teardownSingletons() override {
        ImageDownLoad::purgeInstance();
        SoundDownLoad::purgeInstance();
        ImageDownLoadAndroid::purgeInstance();
    }

    // Serves "/<name>" with the body "<name>-bytes" after `delayMs`.
    std::string serve(const std::string& name, int delayMs = 0, int status = 200) {
        // The body is sent with any status. A 404 or 500 therefore carries bytes too, and a test
        // that finds no file afterwards knows that an error body was not saved.
        server.on("GET", "/" + name, TestHttpServer::Reply::text(name + "-bytes", status).withDelay(delayMs));
        return server.url("/" + name);
    }
    // The fixture does not create the pics folder; a test that puts a file there itself must call
    // create_directories() first. Sounds get the same ".png" ending, which no check depends on.
    std::string local(const std::string& name) { return writablePath() + "pics/" + name + ".png"; }
    std::size_t fetched(const std::string& name) {
        std::size_t n = 0;
        // Adds 1 for each recorded request whose path is exactly "/name". The path holds no query,
        // so "/dup?s" counts as "/dup".
        for (const auto& r : server.requests()) n += r.path == "/" + name;
        return n;
    }

    TestHttpServer server;
};

TEST_F(QueuedDownLoadTest, FiveUrlsRunFourAtATimeAndTheFifthTakesAFreedSlot) {
    ImageDownLoad* images = ImageDownLoad::getInstance();
    // Sized once and never grown: listen() keeps a pointer to each element, and a reallocation
    // would leave those pointers dangling.
    std::vector<Heard> heard(5);
    // The first fails: a failure frees its slot as a success does.
    for (int i = 0; i < 5; ++i) {
        const std::string name = "p" + std::to_string(i);
        // p0 fails after 150 ms while p1 to p3 hold their slots for 400 ms, so the slot that p4
        // takes is the one the failure freed.
        std::string url = serve(name, i == 0 ? 150 : 400, i == 0 ? 404 : 200);
        listen("done_" + name, &heard[std::size_t(i)]);
        images->downloadImage(url, local(name), "done_" + name);
    }
    // Read straight after the calls, with no wait: a request takes its slot inside
    // downloadImage(), and the fifth is only queued.
    EXPECT_EQ(images->getRunningCount(), 4u);
    ASSERT_TRUE(waitUntil([&] { return heard[4].count > 0; }));
    // p4 starts last and so ends last. The extra wait leaves time for a surplus event, which the
    // counts and vectors below would show.
    waitFor(0.2);
    EXPECT_EQ(server.maxConcurrent(), 4);
    // A failed download posts no event and leaves no file.
    EXPECT_EQ(heard[0].count, 0);
    EXPECT_FALSE(fs::exists(local("p0")));
    for (int i = 1; i < 5; ++i) {
        const std::string name = "p" + std::to_string(i);
        SCOPED_TRACE(name);
        // Comparing the whole vector checks two things at once: the payload is the local path, and
        // it arrived exactly once.
        EXPECT_EQ(heard[std::size_t(i)].strings, std::vector<std::string>{local(name)});
        EXPECT_FALSE(heard[std::size_t(i)].offThread);
        EXPECT_EQ(readFile(local(name)), name + "-bytes");
    }
    EXPECT_EQ(images->getRunningCount(), 0u);
    EXPECT_FALSE(images->isPending(server.url("/p4")));
}

TEST_F(QueuedDownLoadTest, ADuplicateUrlGivesOneDownloadAndOneEvent) {
    Heard first, second;
    listen("first", &first);
    listen("second", &second);
    const std::string url = serve("dup", 200);
    ImageDownLoad::getInstance()->downloadImage(url, local("dup"), "first");
    // The same URL is still pending, so this request is dropped whole, its other path and event
    // name included.
    ImageDownLoad::getInstance()->downloadImage(url, local("dup-again"), "second");
    // The query makes this a different URL for the downloader, yet the server answers it from the
    // "/dup" route, so fetched("dup") counts both downloaders.
    SoundDownLoad::getInstance()->downloadSound(url + "?s", local("s1"), "first");
    SoundDownLoad::getInstance()->downloadSound(url + "?s", local("s2"), "second");
    ASSERT_TRUE(waitUntil([&] { return first.count == 2; }));
    // A second download of the same URL would need about 200 ms, so it would show up within this
    // wait.
    waitFor(0.3);
    EXPECT_EQ(fetched("dup"), 2u);  // one for each downloader
    EXPECT_EQ(second.count, 0);
    // The picture and the sound may finish in either order, so the paths are sorted before they
    // are compared.
    std::sort(first.strings.begin(), first.strings.end());
    EXPECT_EQ(first.strings, (std::vector<std::string>{local("dup"), local("s1")}));
}

TEST_F(QueuedDownLoadTest, ACancelledQueuedUrlIsNeverFetchedButARunningOneStillPosts) {
    ImageDownLoad* images = ImageDownLoad::getInstance();
    Heard running, queued;
    listen("running", &running);
    listen("queued", &queued);
    // Four slow downloads fill all the slots, so the next request has to queue.
    for (int i = 0; i < 4; ++i) images->downloadImage(serve("busy" + std::to_string(i), 300), local("busy" + std::to_string(i)), "running");
    images->downloadImage(serve("later", 0), local("later"), "queued");
    images->cancelLoadImage(server.url("/later"));
    // Cancelling a running URL does not stop it: the wait below needs all four "running" events,
    // and busy0 must still be saved.
    images->cancelLoadImage(server.url("/busy0"));
    ASSERT_TRUE(waitUntil([&] { return running.count == 4; }));
    // The slots are free by now, and "later" has no delay. Had it stayed in the queue, it would be
    // fetched during this wait.
    waitFor(0.3);
    EXPECT_EQ(fetched("later"), 0u);
    EXPECT_EQ(queued.count, 0);
    EXPECT_TRUE(fs::exists(local("busy0")));
}

// Asked, cancelled and asked again while it waits behind four running downloads: the URL is
// fetched once and announced once, by either downloader.
TEST_F(QueuedDownLoadTest, RequestCancelRequestWhileQueuedGivesOneDownloadAndOneEvent) {
    // The two downloaders have the same behaviour under different method names. Wrapping the calls
    // lets one loop body test both.
    struct Case {
        const char* name;
        std::function<void(const std::string&, const std::string&, const std::string&)> request;
        std::function<void(const std::string&)> cancel;
    } cases[] = {
        {"pictures",
         [](const std::string& u, const std::string& p, const std::string& n) { ImageDownLoad::getInstance()->downloadImage(u, p, n); },
         [](const std::string& u) { ImageDownLoad::getInstance()->cancelLoadImage(u); }},
        {"sounds",
         [](const std::string& u, const std::string& p, const std::string& n) { SoundDownLoad::getInstance()->downloadSound(u, p, n); },
         [](const std::string& u) { SoundDownLoad::getInstance()->cancelLoadSound(u); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the routes, files and event names of the two passes apart, so neither pass counts
        // the other's downloads.
        const std::string prefix = c.name;
        Heard busy, queued;
        listen(prefix + "_busy", &busy);
        listen(prefix + "_queued", &queued);
        for (int i = 0; i < 4; ++i) {
            const std::string name = prefix + "_busy" + std::to_string(i);
            c.request(serve(name, 300), local(name), prefix + "_busy");
        }
        const std::string url = serve(prefix + "_late", 100);
        c.request(url, local(prefix + "_late"), prefix + "_queued");
        c.cancel(url);
        // The cancelled entry must not come back beside the new one. Both requests use the same
        // path and event name, so a double run would put a second string in queued.strings.
        c.request(url, local(prefix + "_late"), prefix + "_queued");
        ASSERT_TRUE(waitUntil([&] { return busy.count == 4 && queued.count > 0; }));
        waitFor(0.5);
        EXPECT_EQ(fetched(prefix + "_late"), 1u);
        EXPECT_EQ(queued.strings, std::vector<std::string>{local(prefix + "_late")});
    }
}

TEST_F(QueuedDownLoadTest, AUrlAskedForAgainWhileRunningIsNotStartedTwice) {
    ImageDownLoad* images = ImageDownLoad::getInstance();
    Heard a, b;
    listen("a", &a);
    listen("b", &b);
    const std::string url = serve("again", 300);
    images->downloadImage(url, local("again-a"), "a");
    // This cancel is what makes the next request count: without it, a repeat of a pending URL is
    // dropped, as the duplicate test shows.
    images->cancelLoadImage(url);
    // Asked again while the first download runs: it waits for that one to end.
    images->downloadImage(url, local("again-b"), "b");
    ASSERT_TRUE(waitUntil([&] { return b.count > 0; }));
    waitFor(0.2);
    // Two fetches with never more than one at a time prove that the second waited for the first.
    EXPECT_EQ(server.maxConcurrent(), 1);
    EXPECT_EQ(fetched("again"), 2u);
    // The first request still posts its event although it was cancelled, because it was already
    // running.
    EXPECT_EQ(a.strings, std::vector<std::string>{local("again-a")});
    EXPECT_EQ(b.strings, std::vector<std::string>{local("again-b")});
    EXPECT_EQ(readFile(local("again-b")), "again-bytes");
}

TEST_F(QueuedDownLoadTest, SoundProgressStaysBetweenZeroAndOneBeforeTheCompletion) {
    fs::create_directories(writablePath() + "src");
    const std::string source = writablePath() + "src/voice.mp3";
    // The size is odd, so no even chunk size divides it and the last chunk is a partial one.
    std::string content(2 * 1024 * 1024 + 5, 'v');
    std::ofstream(source, std::ios::binary) << content;
    server.on("GET", "/voice.mp3", TestHttpServer::Reply::file(source));

    // Both listeners write into this one list, so it shows how progress and completion events
    // follow each other.
    std::vector<std::string> order;
    std::vector<float> progress;
    director()->getEventDispatcher()->addCustomEventListener(SoundDownLoad::kProgressEvent, [&](engine::EventCustom* e) {
        order.push_back("progress");
        progress.push_back(static_cast<engine::Float*>(e->getUserData())->getValue());
    });
    director()->getEventDispatcher()->addCustomEventListener("IP_MEDAL_SOUND_TAG_7", [&](engine::EventCustom*) {
        order.push_back("done");
    });
    SoundDownLoad::getInstance()->downloadSound(server.url("/voice.mp3"), local("voice"), "IP_MEDAL_SOUND_TAG_7");
    ASSERT_TRUE(waitUntil([&] { return !order.empty() && order.back() == "done"; }));
    waitFor(0.2);
    // At least one progress event and the completion; without this check the range loop below
    // could pass on an empty list.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order.front(), "progress");
    EXPECT_EQ(std::count(order.begin(), order.end(), "done"), 1);
    for (float p : progress) {
        EXPECT_GE(p, 0.0f);
        EXPECT_LE(p, 1.0f);
    }
    EXPECT_EQ(readFile(local("voice")), content);
}

TEST_F(QueuedDownLoadTest, PurgingSilencesDownloadsStillRunning) {
    Heard done;
    listen("done", &done);
    ImageDownLoad::getInstance()->downloadImage(serve("slow", 300), local("slow"), "done");
    // Waits until the server has the request, so the purge meets a download that is running and
    // not one that is still to be sent.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 1; }));
    ImageDownLoad::purgeInstance();
    // Longer than the 300 ms delay of the reply, so a late event or file would have appeared by
    // the time of the checks.
    waitFor(0.5);
    EXPECT_EQ(done.count, 0);
    EXPECT_FALSE(fs::exists(local("slow")));
}

// --- the view-based downloader ---

class ViewDownLoadTest : public QueuedDownLoadTest {
protected:
    // Puts the view into the scene, where it stays for the test; the tests keep only the plain
    // pointer.
    engine::ui::ImageView* makeView() {
        auto* v = engine::ui::ImageView::create();
        scene()->addChild(v);
        return v;
    }
};

TEST_F(ViewDownLoadTest, AnExistingFileLoadsAtOnceAndAMissingOneAfterItsDownload) {
    ImageDownLoadAndroid* loader = ImageDownLoadAndroid::getInstance();
    fs::create_directories(writablePath() + "pics");
    std::ofstream(local("here"), std::ios::binary) << "cached";
    auto* view = makeView();
    // "/here" has no route on the server. The picture must come from the file within this call,
    // and the request count stays 0.
    loader->loadImage(server.url("/here"), local("here"), view);
    EXPECT_EQ(view->getRenderFile(), local("here"));
    EXPECT_EQ(server.requestCount(), 0u);

    auto* other = makeView();
    loader->loadImage(serve("medal"), local("medal"), other);
    // The view shows nothing until its own download has ended.
    EXPECT_EQ(other->getRenderFile(), "");
    ASSERT_TRUE(waitUntil([&] { return other->getRenderFile() == local("medal"); }));
    EXPECT_EQ(readFile(local("medal")), "medal-bytes");
    EXPECT_TRUE(loader->getWaitingKeys(server.url("/medal")).empty());
}

TEST_F(ViewDownLoadTest, AReusedViewShowsOnlyItsLatestPicture) {
    ImageDownLoadAndroid* loader = ImageDownLoadAndroid::getInstance();
    auto* cell = makeView();
    auto* neighbour = makeView();
    // The old picture is the slow one and arrives after the new one. A cell still on the old list
    // would be overwritten by it.
    const std::string oldUrl = serve("old", 300), newUrl = serve("new", 0);
    loader->downloadImage(oldUrl, local("old"), cell);
    loader->downloadImage(oldUrl, local("old"), neighbour);
    // The cell is reused for another medal before the first picture arrives.
    loader->downloadImage(newUrl, local("new"), cell);
    // Asking for another URL takes the cell off the first one's waiting list. The neighbour stays,
    // and its download goes on.
    EXPECT_EQ(loader->getWaitingKeys(oldUrl), std::vector<std::string>{ImageDownLoadAndroid::keyOf(neighbour)});
    ASSERT_TRUE(waitUntil([&] { return fs::exists(local("old")) && neighbour->getRenderFile() != ""; }));
    waitFor(0.2);
    EXPECT_EQ(cell->getRenderFile(), local("new"));
    EXPECT_EQ(neighbour->getRenderFile(), local("old"));
    EXPECT_EQ(fetched("old"), 1u);
}

// A reused cell whose new picture is already on disk must not get the old one later.
TEST_F(ViewDownLoadTest, AReusedViewWithACachedPictureKeepsIt) {
    ImageDownLoadAndroid* loader = ImageDownLoadAndroid::getInstance();
    fs::create_directories(writablePath() + "pics");
    std::ofstream(local("cached"), std::ios::binary) << "cached";
    // One view for each way in: loadImage() and downloadImage() must both use the cached file and
    // both drop the view's earlier wait.
    auto* byLoad = makeView();
    auto* byDownload = makeView();
    const std::string slowUrl = serve("slow", 300);
    loader->downloadImage(slowUrl, local("slow"), byLoad);
    loader->downloadImage(slowUrl, local("slow"), byDownload);
    loader->loadImage(server.url("/cached"), local("cached"), byLoad);
    loader->downloadImage(server.url("/cached"), local("cached"), byDownload);
    EXPECT_TRUE(loader->getWaitingKeys(slowUrl).empty());
    // The slow download runs to its end and saves its file even with no view left waiting for it.
    ASSERT_TRUE(waitUntil([&] { return fs::exists(local("slow")) && !loader->isPending(slowUrl); }));
    waitFor(0.2);
    EXPECT_EQ(byLoad->getRenderFile(), local("cached"));
    EXPECT_EQ(byDownload->getRenderFile(), local("cached"));
}

TEST_F(ViewDownLoadTest, ACancelledViewOrAFailedDownloadLoadsNothing) {
    ImageDownLoadAndroid* loader = ImageDownLoadAndroid::getInstance();
    auto* gone = makeView();
    auto* failed = makeView();
    loader->downloadImage(serve("pic", 200), local("pic"), gone);
    // Cancels by view, not by URL: the view leaves the waiting list while the download runs on and
    // writes its file.
    loader->cancelLoadImage(gone);
    EXPECT_TRUE(loader->getWaitingKeys(server.url("/pic")).empty());
    loader->downloadImage(serve("broken", 0, 500), local("broken"), failed);
    // The failed URL must stop being pending too, or it could not be asked for again.
    ASSERT_TRUE(waitUntil([&] { return fs::exists(local("pic")) && !loader->isPending(server.url("/broken")); }));
    waitFor(0.2);
    EXPECT_EQ(gone->getRenderFile(), "");  // the download went on, the view was not touched
    EXPECT_EQ(failed->getRenderFile(), "");
    EXPECT_EQ(loader->getRunningCount(), 0u);
}

TEST_F(ViewDownLoadTest, OneDownloadPerPendingUrlFourAtATime) {
    ImageDownLoadAndroid* loader = ImageDownLoadAndroid::getInstance();
    std::vector<engine::ui::ImageView*> views;
    for (int i = 0; i < 6; ++i) {
        views.push_back(makeView());
        // Six views share five names: i = 5 gives "m0" again, so views 0 and 5 wait for the same
        // download.
        const std::string name = "m" + std::to_string(i % 5);
        loader->downloadImage(serve(name, 250), local(name), views.back());
    }
    // A third request for m0 while it is pending joins that download, so fetched("m0") stays at 1.
    loader->downloadImage(server.url("/m0"), local("m0"));  // no view
    EXPECT_EQ(loader->getRunningCount(), 4u);
    // m4 is the fifth URL. It waits for a freed slot and ends last, after about two delays of 250
    // ms.
    ASSERT_TRUE(waitUntil([&] { return views[4]->getRenderFile() != ""; }));
    waitFor(0.2);
    EXPECT_EQ(server.maxConcurrent(), 4);
    EXPECT_EQ(fetched("m0"), 1u);
    EXPECT_EQ(views[0]->getRenderFile(), local("m0"));
    EXPECT_EQ(views[5]->getRenderFile(), local("m0"));
}

} // namespace
