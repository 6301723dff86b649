/*
 * Exercises the key-value store against a real JSON file in a temporary directory. SetUp points
 * FileUtils at that directory before the store is first used; tests then write values and read
 * them back through the same or a newly created instance, or look at the file itself. Destroying
 * the singleton and asking for it again stands in for a restart of the program.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "files/FileUtils.h"
#include "files/UserDefault.h"

namespace fs = std::filesystem;
using engine::UserDefault;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "userdefault-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
        engine::FileUtils::getInstance()->setWritablePath(dir);
    }
    void TearDown() override {
        // The store goes first, while FileUtils and the directory it saves to still exist.
        UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        fs::remove_all(dir);
    }
    std::string dir;
};

TEST_F(UserDefaultTest, DefaultsWhenAbsentOrOfAnotherKind) {
    auto* ud = UserDefault::getInstance();
    EXPECT_EQ(UserDefault::getFilePath(), dir + "UserDefault.json");
    EXPECT_EQ(ud->getIntegerForKey("HP123", 7), 7);
    EXPECT_TRUE(ud->getBoolForKey("missing", true));
    EXPECT_EQ(ud->getStringForKey("missing", "dflt"), "dflt");
    // A value of another kind counts as absent: it is not converted, and the caller's default
    // comes back.
    ud->setStringForKey("text", "abc");
    EXPECT_EQ(ud->getIntegerForKey("text", 3), 3);
    EXPECT_DOUBLE_EQ(ud->getDoubleForKey("text", 1.5), 1.5);
    ud->setIntegerForKey("n", 4);
    EXPECT_EQ(ud->getStringForKey("n", "none"), "none");
    ud->deleteValueForKey("n");
    EXPECT_EQ(ud->getIntegerForKey("n", -1), -1);
}

TEST_F(UserDefaultTest, ValuesSurviveARestart) {
    auto* ud = UserDefault::getInstance();
    ud->setBoolForKey("flag", true);
    ud->setIntegerForKey("NewHandGuidanceStep42", 3);
    ud->setFloatForKey("f", 0.25f);
    // The fraction .125 is exact in a double, but a float steps by 128 at this size, so storing
    // the value through a float would show.
    ud->setDoubleForKey("LastTime42", 1712345678.125);
    ud->setStringForKey("currentVersion", "1.2.3");
    ud->flush();
    EXPECT_TRUE(fs::exists(dir + "UserDefault.json"));
    EXPECT_FALSE(fs::exists(dir + "UserDefault.json.tmp"));

    // Set after the flush: destroyInstance must not lose it.
    ud->setIntegerForKey("late", 9);
    UserDefault::destroyInstance();

    ud = UserDefault::getInstance();
    EXPECT_TRUE(ud->getBoolForKey("flag"));
    EXPECT_EQ(ud->getIntegerForKey("NewHandGuidanceStep42"), 3);
    EXPECT_FLOAT_EQ(ud->getFloatForKey("f"), 0.25f);
    EXPECT_DOUBLE_EQ(ud->getDoubleForKey("LastTime42"), 1712345678.125);
    EXPECT_EQ(ud->getStringForKey("currentVersion"), "1.2.3");
    EXPECT_EQ(ud->getIntegerForKey("late"), 9);
}

// The process may end without a flush or a teardown (the host kills it): every change is on disk at once.
TEST_F(UserDefaultTest, ChangesReachTheFileWithoutAFlush) {
    // Opens the file anew per call, so it shows what is on disk while the store is still alive.
    auto readFile = [this] {
        std::ifstream in(dir + "UserDefault.json");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    auto* ud = UserDefault::getInstance();
    ud->setIntegerForKey("resourceVersion", 1);
    ud->setStringForKey("name", "zuvo");
    EXPECT_NE(readFile().find("\"resourceVersion\":1"), std::string::npos) << readFile();
    EXPECT_NE(readFile().find("\"name\":\"zuvo\""), std::string::npos) << readFile();
    ud->deleteValueForKey("name");
    EXPECT_EQ(readFile().find("name"), std::string::npos) << readFile();
    EXPECT_FALSE(fs::exists(dir + "UserDefault.json.tmp"));
}

TEST_F(UserDefaultTest, DamagedFileStartsEmpty) {
    // The temporary stream closes at the end of this statement, so the cut-off JSON is on disk
    // before the store loads it. Although "a": 1 can be read in it, the default 5 must win.
    std::ofstream(dir + "UserDefault.json") << "{\"a\": 1,";
    auto* ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getIntegerForKey("a", 5), 5);
    ud->setIntegerForKey("a", 2);
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("a"), 2);
}

} // namespace
