// Unpacking a book package: all or nothing, over an unpacked book or into a fresh folder,
// with the other files of the book folder kept.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <thread>

#include "AppTestUtil.h"
#include "App/CommonFunction.h"
#include "base/ThreadPool.h"

using namespace zuvo;
using apptest::Entries;

namespace fs = std::filesystem;

namespace {

// Every file under a folder with its bytes, and every folder (as "name/").
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const std::string& folder) {
    Snapshot files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        files[entry.is_directory() ? name + "/" : name] = entry.is_directory() ? "" : apptest::readFile(entry.path().string());
    }
    return files;
}

// What unpacking entries into an empty folder gives.
Snapshot layout(const Entries& entries) {
    Snapshot files;
    for (const auto& [name, data] : entries) {
        files[name] = data;
        for (std::size_t at = name.find('/'); at != std::string::npos; at = name.find('/', at + 1))
            files[name.substr(0, at + 1)] = "";
    }
    return files;
}

// A name of the given length in folders of 100 bytes, so no part passes the file system's limit.
std::string longName(std::size_t length) {
    std::string name;
    while (name.size() < length) name += name.size() % 101 == 100 ? '/' : 'n';
    if (name.back() == '/') name.back() = 'n';
    return name;
}

// Many entries in nested folders, more than enough bytes for the unpack to share the work.
Entries manyEntries(const std::string& tag) {
    Entries entries;
    for (int i = 0; i < 300; ++i) {
        std::string data(20000 + i, '\0');
        for (std::size_t k = 0; k < data.size(); ++k) data[k] = static_cast<char>((k * 7 + i) % 23 + 'a');
        entries.emplace_back("pages/" + std::to_string(i % 12) + "/" + (i % 3 ? "img" : "snd/deep") + "/e" +
                                 std::to_string(i) + ".bin",
                             tag + data);
    }
    return entries;
}

class Unpack : public ::testing::Test {
protected:
    std::string folder() const { return dir.file("book"); }
    std::string zipPath() const { return dir.file("book/book.zip"); }
    std::string at(const std::string& name) const { return dir.file("book/" + name); }
    std::string read(const std::string& name) const { return apptest::readFile(at(name)); }
    void make(const Entries& entries, const std::string& badCrc = "") {
        fs::create_directories(folder());
        apptest::makeZip(zipPath(), entries, badCrc);
    }
    // A book unpacked before, with files of its own beside the package's.
    void seedBook() {
        fs::create_directories(at("quiz"));
        fs::create_directories(at("page1"));
        apptest::writeFile(at("quiz/quiz_cache.json"), "cached quiz");
        apptest::writeFile(at("ebook.json"), "old book");
        apptest::writeFile(at("page1/a.png"), "old a");
        apptest::writeFile(at("page1/extra.png"), "kept");
    }
    void expectEntries(const Entries& entries) {
        for (const auto& [name, data] : entries) {
            ASSERT_EQ(read(name), data) << name;
        }
    }
    apptest::TempDir dir;
};

TEST_F(Unpack, ABadNameAnywhereWritesNothing) {
    const std::string cut = longName(600);
    ASSERT_NE(cut[512], '/');  // the cut name would be a file of its own
    const std::string bad[] = {"../evil.txt", "page1/../../evil.txt", "/tmp/zuvo_unpack_evil.txt", "C:/evil.txt",
                               longName(513), cut};
    for (const std::string& name : bad) {
        seedBook();
        make({{"ebook.json", "new book"}, {"page1/a.png", "new a"}, {"page9/b.png", "b"}, {name, "evil"}});
        const Snapshot before = snapshot(folder());
        EXPECT_FALSE(CommonFunction::unCompress(zipPath().c_str(), "", true)) << name.substr(0, 40);
        EXPECT_EQ(snapshot(folder()), before) << name.substr(0, 40);
        EXPECT_FALSE(fs::exists(dir.file("evil.txt")));
        EXPECT_FALSE(fs::exists("/tmp/zuvo_unpack_evil.txt"));
    }
    EXPECT_FALSE(fs::exists(at(cut.substr(0, 512))));
}

TEST_F(Unpack, ANameOf512BytesIsKept) {
    const std::string name = longName(512);
    make({{name, "deep"}});
    ASSERT_TRUE(CommonFunction::unCompress(zipPath().c_str(), "", false));
    EXPECT_EQ(read(name), "deep");
}

TEST_F(Unpack, ADamagedEntryLeavesTheBookAsItWas) {
    // A few entries, and enough of them for the work to be shared out.
    Entries many = manyEntries("new");
    const std::vector<std::pair<Entries, std::string>> cases = {
        {{{"ebook.json", "new book"}, {"page1/a.png", "new a"}, {"page2/b.png", "bbb"}}, "page2/b.png"},
        {many, many[150].first},
    };
    for (const auto& [entries, damaged] : cases) {
        seedBook();
        make(entries, damaged);
        const Snapshot before = snapshot(folder());
        EXPECT_FALSE(CommonFunction::unCompress(zipPath().c_str(), "", true)) << damaged;
        EXPECT_EQ(snapshot(folder()), before) << damaged;
    }
}

TEST_F(Unpack, OverAnUnpackedBookTheEntriesAreReplacedAndTheRestKept) {
    seedBook();
    const Entries entries = {{"ebook.json", "new book"}, {"page1/a.png", "new a"}, {"page3/c.png", "c"}, {"empty/", ""}};
    make(entries);
    ASSERT_TRUE(CommonFunction::unCompress(zipPath().c_str(), "", false));
    EXPECT_EQ(read("ebook.json"), "new book");
    EXPECT_EQ(read("page1/a.png"), "new a");
    EXPECT_EQ(read("page3/c.png"), "c");
    EXPECT_TRUE(fs::is_directory(at("empty")));
    EXPECT_EQ(read("page1/extra.png"), "kept");
    EXPECT_EQ(read("quiz/quiz_cache.json"), "cached quiz");
    EXPECT_TRUE(fs::exists(zipPath()));
}

TEST_F(Unpack, ManyEntriesFreshAndOverThemselves) {
    const Entries first = manyEntries("one");
    make(first);
    ASSERT_TRUE(CommonFunction::unCompress(zipPath().c_str(), "", false));
    expectEntries(first);
    // Nothing but the entries and the package: no staging folder stays behind.
    Snapshot expected = layout(first);
    expected["book.zip"] = apptest::readFile(zipPath());
    EXPECT_EQ(snapshot(folder()), expected);

    const Entries second = manyEntries("two");
    make(second);
    ASSERT_TRUE(CommonFunction::unCompress(zipPath().c_str(), "", true));
    EXPECT_EQ(snapshot(folder()), layout(second));
}

TEST_F(Unpack, TheLaterOfTwoEntriesWithOneNameWins) {
    make({{"a.txt", "first"}, {"b/c.txt", "c"}, {"a.txt", "second"}, {"./b//c.txt", "c again"}});
    ASSERT_TRUE(CommonFunction::unCompress(zipPath().c_str(), "", false));
    EXPECT_EQ(read("a.txt"), "second");
    EXPECT_EQ(read("b/c.txt"), "c again");
}

TEST_F(Unpack, AFileWhereAFolderGoesWritesNothing) {
    // Inside the package, and between the package and the folder.
    make({{"ok.txt", "ok"}, {"blocker", "file"}, {"blocker/inside.txt", "x"}});
    EXPECT_FALSE(CommonFunction::unCompress(zipPath().c_str(), "", false));
    EXPECT_FALSE(fs::exists(at("ok.txt")));

    seedBook();
    make({{"ok.txt", "ok"}, {"page1/a.png/inside.txt", "x"}});
    const Snapshot before = snapshot(folder());
    EXPECT_FALSE(CommonFunction::unCompress(zipPath().c_str(), "", false));
    EXPECT_EQ(snapshot(folder()), before);
}

TEST_F(Unpack, WhatAKilledUnpackLeftIsCleared) {
    fs::create_directories(at(".zuvo-unpack-Ab12Cd/pages/1"));
    apptest::writeFile(at(".zuvo-unpack-Ab12Cd/pages/1/half.png"), "half");
    make({{"page1/a.png", "a"}});
    ASSERT_TRUE(CommonFunction::unCompress(zipPath().c_str(), "", false));
    EXPECT_EQ(snapshot(folder()), (Snapshot{{"book.zip", apptest::readFile(zipPath())}, {"page1/", ""}, {"page1/a.png", "a"}}));
}

TEST_F(Unpack, FromAPoolThreadAndWhileThePoolIsTornDown) {
    const Entries entries = manyEntries("pool");
    make(entries);
    // A pool task waits for no other task: it would otherwise wait on its own pool.
    auto done = std::make_shared<std::promise<bool>>();
    std::future<bool> result = done->get_future();
    ASSERT_TRUE(CommonFunction::getThreadPool()->pushTask(
        [this, done] { done->set_value(CommonFunction::unCompress(zipPath().c_str(), "", false)); }));
    ASSERT_EQ(result.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_TRUE(result.get());
    expectEntries(entries);

    // The engine's teardown stops the pool while a download's worker is unpacking.
    for (int round = 0; round < 5; ++round) {
        fs::remove_all(at("pages"));
        bool ok = false;
        std::thread worker([this, &ok] { ok = CommonFunction::unCompress(zipPath().c_str(), "", false); });
        CommonFunction::destroyThreadPool();
        worker.join();
        EXPECT_TRUE(ok);
        expectEntries(entries);
    }
    CommonFunction::destroyThreadPool();
}

} // namespace
