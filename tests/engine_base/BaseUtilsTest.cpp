/*
 * Checks the small base helpers against fixed vectors, the C library or bounds set by the test:
 * hashing, Base64, random numbers, time, the thread pool, logging and JSON depth. The random
 * generator, the log settings and the default thread pool are shared by the whole process, so the
 * tests that use them seed, restore or destroy them. The thread pool tests wait on futures, flags
 * and joins instead of sleeping, so their outcome does not hang on timing.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <vector>

#include "base/JsonDepth.h"
#include "base/Log.h"
#include "base/ThreadPool.h"
#include "base/Utils.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

TEST(Md5Test, KnownVectors) {
    EXPECT_EQ(utils::getStringMD5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(utils::getStringMD5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    const std::string text = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(utils::getDataMD5Hash(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
              "9e107d9d372bb6826bd81d3542a419d6");

    // The process id in the name keeps test runs in parallel from writing the same file.
    const fs::path file = fs::temp_directory_path() / ("md5-test-" + std::to_string(::getpid()));
    // The stream is a temporary that closes at the end of the statement, so the bytes are on file
    // before they are hashed.
    std::ofstream(file, std::ios::binary) << "abc";
    EXPECT_EQ(utils::getFileMD5Hash(file.string()), "900150983cd24fb0d6963f7d28e17f72");
    fs::remove(file);
    // A missing file gives an empty string, which differs from the hash of empty input above.
    EXPECT_EQ(utils::getFileMD5Hash(file.string()), "");
}

// The C library's generator is the reference for the same seed.
TEST(Base64Test, DecodesPaddedUnpaddedAndStopsAtPadding) {
    // Strings with their own length, because the last case expects zero bytes that would cut a C
    // string short. For the unpadded case, "Zm9vYg" is 6 characters of 6 bits, 36 bits in all: 4
    // whole bytes, with the 4 bits left over dropped.
    struct Case { std::string in; std::string out; };
    const Case cases[] = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYg", "foob"},
        {"5bCP6bK4", "\xe5\xb0\x8f\xe9\xb2\xb8"},
        {"Zm9v\nYmFy", "foobar"},     // line breaks are skipped
        {"Zg==Zm9v", "f"},             // nothing after the padding
        {"AP8A", std::string("\x00\xff\x00", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(utils::base64Decode(c.in), c.out) << c.in;
}

TEST(Random48Test, MatchesTheReferenceSequenceAfterSeed) {
    for (long seed : {0L, 1L, 1712345678L, -5L}) {
        SCOPED_TRACE(seed);
        Random48::seed(seed);
        srand48(seed);
        // Compared exactly, with no tolerance, since both sides must go through the same states.
        // The second loop is not seeded again, so it also shows that nextDouble() and nextLong()
        // advance one shared sequence.
        for (int i = 0; i < 100; ++i) ASSERT_EQ(Random48::nextDouble(), drand48());
        for (int i = 0; i < 100; ++i) ASSERT_EQ(Random48::nextLong(), lrand48());
    }
}

TEST(Random48Test, RepeatsAfterReseedAndStaysInRange) {
    Random48::seed(99);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random48::nextInt(-3, 3));
    Random48::seed(99);
    std::vector<int> again;
    for (int i = 0; i < 50; ++i) again.push_back(Random48::nextInt(-3, 3));
    EXPECT_EQ(first, again);

    // Index v + 3 maps the range -3..3 onto 0..6. Both ends are included, so all seven slots must
    // fill. The seed is fixed, so the 2000 draws are the same in each run.
    bool seen[7] = {};
    for (int i = 0; i < 2000; ++i) {
        const int v = Random48::nextInt(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        seen[v + 3] = true;
        const double d = Random48::nextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    for (bool s : seen) EXPECT_TRUE(s);
    // A range of one value is allowed and gives that value.
    EXPECT_EQ(Random48::nextInt(5, 5), 5);
}

TEST(GettimeTest, IsEpochSeconds) {
    const double now = utils::gettime();
    const double reference = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Five seconds leave room for a slow machine but still catch a wrong unit or epoch.
    EXPECT_NEAR(now, reference, 5.0);
}

TEST(ThreadPoolTest, RunsTasksOnWorkers) {
    ThreadPool pool(3);
    std::vector<std::future<int>> results;
    std::vector<std::shared_ptr<std::promise<int>>> promises;
    for (int i = 0; i < 20; ++i) {
        // A promise can only be moved. Holding it by shared pointer keeps the task copyable and
        // the promise alive until a worker has run it.
        auto p = std::make_shared<std::promise<int>>();
        results.push_back(p->get_future());
        ASSERT_TRUE(pool.pushTask([p, i] { p->set_value(i * i); }));
    }
    // get() waits for each task, and the results are matched by index, so the order in which the
    // workers finish does not matter.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(results[i].get(), i * i);
}

TEST(ThreadPoolTest, StopFinishesRunningDropsQueuedAndRefusesNew) {
    // With a single worker, the blocked first task is sure to keep the second one in the queue.
    ThreadPool pool(1);
    std::mutex m;
    std::condition_variable cv;
    bool started = false, release = false;
    std::atomic<int> ran{0};
    pool.pushTask([&] {
        std::unique_lock<std::mutex> lock(m);
        started = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
        ++ran;
    });
    pool.pushTask([&] { ++ran; });
    {
        // Without this wait, stop() could come before the worker has taken the first task, and the
        // count at the end would be 0 instead of 1.
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return started; });
    }
    // Called from a thread of its own because it waits for the running task, which only this test
    // can release.
    std::thread stopper([&] { pool.stop(); });
    // The stop cannot finish while the running task is blocked; let it go once stop has begun.
    while (!pool.isStopped()) std::this_thread::yield();
    {
        std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    stopper.join();
    EXPECT_EQ(ran.load(), 1);
    EXPECT_FALSE(pool.pushTask([&] { ++ran; }));
}

TEST(ThreadPoolTest, DefaultPoolIsRecreatedAfterDestroy) {
    ThreadPool* pool = ThreadPool::getDefault();
    EXPECT_EQ(ThreadPool::getDefault(), pool);
    std::promise<void> done;
    pool->pushTask([&] { done.set_value(); });
    done.get_future().wait();
    ThreadPool::destroyDefault();
    ThreadPool* fresh = ThreadPool::getDefault();
    ASSERT_NE(fresh, nullptr);
    // The address is not compared with the old one, since the allocator may hand out the same
    // memory again.
    EXPECT_FALSE(fresh->isStopped());
    ThreadPool::destroyDefault();
}

TEST(LogTest, CaptureAndLevel) {
    std::vector<std::string> lines;
    setLogCapture([&](int priority, const std::string& tag, const std::string& text) {
        lines.push_back(std::to_string(priority) + " " + tag + " " + text);
    });
    setLogLevel(LOG_DEBUG);
    logPrint(LOG_DEBUG, "zuvo", "value %d of %s", 3, "x");
    logPrint(LOG_VERBOSE, "zuvo", "dropped");
    setLogLevel(LOG_WARN);
    logWrite(LOG_INFO, "zuvo", "dropped too");
    logWrite(LOG_ERROR, "net", "kept");
    // Level and capture belong to the whole process. The capture also refers to the local vector,
    // so it must be removed before the test returns.
    setLogLevel(LOG_DEBUG);
    setLogCapture({});
    EXPECT_EQ(lines, (std::vector<std::string>{"3 zuvo value 3 of x", "6 net kept"}));

    ::testing::internal::CaptureStderr();
    logPrint(LOG_WARN, "tag", "to stderr");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "W/tag: to stderr\n");
}

TEST(JsonDepth, CountsBracketsOutsideStrings) {
    struct Case {
        std::string text;
        int limit;
        bool within;
    } cases[] = {
        {"", 1, true},
        {"1", 0, true},
        {"[]", 1, true},
        {"[[]]", 1, false},
        {"{\"a\":[{}]}", 3, true},
        {"{\"a\":[{}]}", 2, false},
        {"[\"[[[[\"]", 1, true},          // brackets in a string
        {"[\"\\\"[[[[\"]", 1, true},      // after an escaped quote, still in the string
        {"]]]][[", 2, true},                // closing first does not go below zero
        {std::string(512, '[') + std::string(512, ']'), engine::kMaxJsonDepth, true},
        {std::string(513, '['), engine::kMaxJsonDepth, false},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters so that the long bracket cases do not flood a failure message.
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(engine::jsonDepthWithin(c.text, c.limit), c.within);
    }
}

TEST(JsonDepth, MeasuresAParsedValueWithoutRecursion) {
    // Deep enough that a walk using one call per level could exhaust the stack.
    const int deep = 200000;
    auto value = nlohmann::json::parse(std::string(deep, '[') + std::string(deep, ']'));
    EXPECT_FALSE(engine::jsonValueDepthWithin(value));
    EXPECT_TRUE(engine::jsonValueDepthWithin(value, deep));
    EXPECT_FALSE(engine::jsonValueDepthWithin(value, deep - 1));
    // The outer object is level 1, the array level 2 and the inner object level 3, so limit 3
    // passes and 2 fails. A bare number has depth 0.
    EXPECT_TRUE(engine::jsonValueDepthWithin(nlohmann::json::parse(R"({"a":[1,{"b":2}],"c":3})"), 3));
    EXPECT_FALSE(engine::jsonValueDepthWithin(nlohmann::json::parse(R"({"a":[1,{"b":2}],"c":3})"), 2));
    EXPECT_TRUE(engine::jsonValueDepthWithin(nlohmann::json(5), 0));
}

} // namespace
