/*
 * Checks how GameDataManager loads, replaces and keeps its table of texts, and how it holds a
 * decrypted buffer and a small hand-over record. The manager is a singleton, so the fixture purges
 * it before and after each test and the first lookup starts from an unloaded table. That lookup
 * loads the default file below the resource root, while the parse helper writes a table to a
 * temporary file and loads it in place of the current one. The resource root belongs to the shared
 * FileUtils, so a test that moves it has to put it back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "AppTestUtil.h"
#include "App/GameDataManager.h"
#include "files/FileUtils.h"
#include "support/ResourceEncoder.h"

using namespace zuvo;

namespace {

class LocalStrings : public ::testing::Test {
protected:
    // The root is set before any lookup because the default table is loaded lazily from below it.
    void SetUp() override {
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(ZUVO_RESOURCES_DIR) + "/");
        GameDataManager::purgeInstance();
    }
    void TearDown() override { GameDataManager::purgeInstance(); }

    // Overwrites the same temporary file on each call and passes on the parser's own result, so
    // tests can check success and table content separately.
    bool parse(const std::string& xml) {
        const std::string path = dir.file("strings.xml");
        apptest::writeFile(path, xml);
        return GameDataManager::getInstance()->parseLocalString(path);
    }

    apptest::TempDir dir;
};

// Every key the screens, downloads and dialogs ask for must be in the shipped table.
const char* const kShippedKeys[] = {
    "NETWORK_TIME_OUT", "NO_HAVE_NETWORK", "MD5CheckError", "NetWorkError", "AnalyseHeaderError",
    "WriteFileError", "DownLoadError", "NetWorkClose", "ResBsPatchError", "UnCompressZipError",
    "DefaultDownloadTips", "UpdateProgressTips", "GetRecommenFaildTips", "HTTP_REQUEST_ERROR",
    "CONTINUE_WAIT_TIPS", "READ_BOOK_TIPS", "Children", "SLEEPED_READ_TIP", "NORMAL_NO_GIFT_TO_READ_TIPS",
    "SLEEPED_CLICK_ZUVO_TIP", "VIP_NO_GIFT_TO_READ_TIPS", "GE", "SURE_TO_READ", "TipForMaxLevel",
    "ZuVoCoinsNotEnough", "ZuVoCoinsNotEnoughTitle", "ZUVO_CENTER_HTTP_REQUEST_ERROR",
    "ZUVO_CENTER_PRE_WEAK_REWARD", "ZUVO_COIN", "ZUVO_CENTER_PRE_PRE_WEAK_REWARD", "HAVE_IS_VIP_TIPS",
    "HAVE_IS_VIP_BTN_KNOW", "HAVE_IS_VIP_TIPS_LEVELUP", "HAVE_IS_VIP_BTN_LEVELUP", "THIS_WEAK_PROGRESS_TIPS",
    "TASK_NUM_TIPS", "HD_GAIN_MEDAL_BUTTON_TIPS", "SHARE_MEDAL_BUTTON_TIPS", "MEDAL_GAIN_TIME_TIPS",
    "NO_HAVE_ENOUGH_COINS", "MEDAL_RECENTLY_GAIN", "MEDAL_WILL_GAIN", "MEDAL_GAINED", "MEDAL_GE_GONG", "MEDAL_GE",
};

// Nothing is parsed explicitly here: the first getLocalString has to load the shipped file by
// itself.
TEST_F(LocalStrings, ShippedTableHoldsEveryKeyOnFirstUse) {
    GameDataManager* data = GameDataManager::getInstance();
    for (const char* key : kShippedKeys) EXPECT_FALSE(data->getLocalString(key).empty()) << key;
    // These keys are built at run time from a room number, such as "LEVELUP_INTRODUCE_1", so they
    // are checked in a loop rather than in the list above.
    for (int room = 1; room <= 10; ++room) {
        EXPECT_FALSE(data->getLocalString("LEVELUP_INTRODUCE_" + std::to_string(room)).empty()) << room;
        EXPECT_FALSE(data->getLocalString("TO_UNLOCKINGROOM_" + std::to_string(room)).empty()) << room;
    }
    // A format with one floating-point argument.
    EXPECT_NE(data->getLocalString("UpdateProgressTips").find("%.0f"), std::string::npos);
    EXPECT_EQ(data->getLocalString("NO_SUCH_KEY"), "");
}

TEST_F(LocalStrings, EncodedTableReadsLikeThePlainOne) {
    const std::string plain = apptest::readFile(std::string(ZUVO_RESOURCES_DIR) + "/game/doc/local_string.xml");
    ASSERT_FALSE(plain.empty());
    const std::string encoded = dir.file("local_string_encoded.xml");
    ASSERT_TRUE(testsupport::writeEncodedFile(encoded, plain));
    // Makes sure the file really is encoded. If it were a plain copy, the rest of the test would
    // pass without any decoding.
    ASSERT_NE(apptest::readFile(encoded).substr(0, 4), plain.substr(0, 4));

    GameDataManager* data = GameDataManager::getInstance();
    const std::string before = data->getLocalString("NETWORK_TIME_OUT");
    ASSERT_FALSE(before.empty());
    // Replaces the shipped text with "x" first. Otherwise the final comparison could be met by the
    // table that was already loaded, even if the encoded one had no effect.
    ASSERT_TRUE(parse("<root><s tag=\"NETWORK_TIME_OUT\" content=\"x\"/></root>"));
    ASSERT_EQ(data->getLocalString("NETWORK_TIME_OUT"), "x");

    ASSERT_TRUE(data->parseLocalString(encoded));
    EXPECT_EQ(data->getLocalString("NETWORK_TIME_OUT"), before);
    for (const char* key : kShippedKeys) EXPECT_FALSE(data->getLocalString(key).empty()) << key;
}

TEST_F(LocalStrings, RowsFirstTagWinsAndUntaggedRowsAreSkipped) {
    ASSERT_TRUE(parse("<root>"
                      "<s tag=\"A\" content=\"first\"/>"
                      "<s tag=\"A\" content=\"second\"/>"
                      "<s content=\"orphan\"/>"
                      "<s tag=\"\" content=\"empty tag\"/>"
                      "<s tag=\"NO_CONTENT\"/>"
                      "<s tag=\"SPACED\" content=\"  two  spaces &amp; more\"/>"
                      "</root>"));
    GameDataManager* data = GameDataManager::getInstance();
    // A repeated tag keeps its earliest row, so a later duplicate can't be used to override a
    // text.
    EXPECT_EQ(data->getLocalString("A"), "first");
    // The row with an empty tag is skipped as well, so an empty key finds nothing.
    EXPECT_EQ(data->getLocalString(""), "");
    EXPECT_EQ(data->getLocalString("NO_CONTENT"), "");
    // Entities are decoded, while leading and repeated spaces are kept as written.
    EXPECT_EQ(data->getLocalString("SPACED"), "  two  spaces & more");
    // The old table is replaced, not merged.
    EXPECT_EQ(data->getLocalString("NETWORK_TIME_OUT"), "");
}

TEST_F(LocalStrings, FailuresLeaveTheTableAsItWas) {
    ASSERT_TRUE(parse("<root><s tag=\"KEEP\" content=\"kept\"/></root>"));
    GameDataManager* data = GameDataManager::getInstance();

    // The return value and the effect on the table are separate matters: well-formed XML with
    // another root returns true but adds nothing, so true doesn't prove that texts were loaded.
    struct Case { const char* xml; bool result; } cases[] = {
        {"<root><s tag=\"X\" content=\"x\"", false},  // broken XML
        {"", false},                                  // empty file
        {"<root></root>", false},                     // no rows
        {"<strings><s tag=\"X\" content=\"x\"/></strings>", true},  // another root: ignored
    };
    // The cases run one after another on the same table, so "KEEP" has to survive all of them, not
    // just one.
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.xml), c.result) << c.xml;
        EXPECT_EQ(data->getLocalString("KEEP"), "kept") << c.xml;
        EXPECT_EQ(data->getLocalString("X"), "") << c.xml;
    }
    // Damaged encoded data: the sign but no valid block.
    EXPECT_FALSE(parse(std::string(ZUVO_RES_SIGN) + "garbage!"));
    EXPECT_EQ(data->getLocalString("KEEP"), "kept");
}

TEST_F(LocalStrings, MissingDefaultFileAnswersEmptyTexts) {
    const auto root = dir.path() + "/";
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(root);
    // File lookups are cached, so the cache is emptied after each change of root; an old entry
    // could still lead to the shipped file.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    // The fixture has just purged the manager, so this is the first lookup and it runs into the
    // missing default file. The answer is an empty text, not a failure.
    EXPECT_EQ(GameDataManager::getInstance()->getLocalString("NETWORK_TIME_OUT"), "");
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(ZUVO_RESOURCES_DIR) + "/");
    engine::FileUtils::getInstance()->purgeCachedEntries();
}

TEST_F(LocalStrings, DecryptedBufferCopiesAndKeepsTheOldOneOnEmptyAnswer) {
    GameDataManager* data = GameDataManager::getInstance();
    EXPECT_EQ(data->getDecryptedSize(), 0);
    EXPECT_EQ(data->getDecryptedData(), nullptr);

    unsigned char first[] = {1, 2, 3};
    data->setDecryptedData(first, 3);
    first[0] = 9;  // the manager holds its own copy
    ASSERT_EQ(data->getDecryptedSize(), 3);
    EXPECT_EQ(data->getDecryptedData()[0], 1);

    const unsigned char second[] = {7, 8, 9, 10, 11};
    // A longer buffer replaces the first one, and the size follows it from 3 to 5.
    data->setDecryptedData(second, 5);
    ASSERT_EQ(data->getDecryptedSize(), 5);
    EXPECT_EQ(std::memcmp(data->getDecryptedData(), second, 5), 0);

    const unsigned char* kept = data->getDecryptedData();
    // An empty answer sets the size to 0 but leaves the old pointer and its bytes in place.
    // Callers must therefore go by the size; a non-null pointer doesn't mean there is current
    // data.
    data->setDecryptedData(nullptr, 0);
    EXPECT_EQ(data->getDecryptedSize(), 0);
    EXPECT_EQ(data->getDecryptedData(), kept);
}

TEST_F(LocalStrings, CoinCentreHandOverRecord) {
    GameDataManager* data = GameDataManager::getInstance();
    data->setZuVoCenterGlobalTabData(2);
    data->setZuVoCenterGlobalTaskKeyData("read_book");
    data->setZuVoCenterGlobalMedalIdData(42);
    // The three setters each fill one field of the same record, which is read back here as a
    // whole.
    const ZuVoCenterGlobalData copy = data->getZuVoCenterGlobalData();
    EXPECT_EQ(copy.defaultTab, 2);
    EXPECT_EQ(copy.taskKey, "read_book");
    EXPECT_EQ(copy.medalId, 42u);
    GameDataManager::purgeInstance();
    // The record lives only as long as the manager: after a purge the new instance starts with its
    // defaults.
    EXPECT_EQ(GameDataManager::getInstance()->getZuVoCenterGlobalData().defaultTab, 0);
}

} // namespace
