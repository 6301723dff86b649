/*
 * Tests the CommonFunction helpers: number parsing, splitting, MD5, XML loading, unzipping and
 * counting characters within a byte budget. The plain helpers are checked against tables of inputs
 * and expected results. The unzip tests share a fixture that builds or copies an archive into a
 * temporary folder, unpacks it there and then looks at the disk as well as the return value, since
 * a refused archive must also leave certain files absent. The temporary folder goes away with each
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include <zip.h>
#include <zlib.h>

#include "AppTestUtil.h"
#include "App/CommonFunction.h"
#include "files/Data.h"
#include "files/FileUtils.h"
#include "support/ResourceEncoder.h"

using namespace zuvo;

namespace fs = std::filesystem;

namespace {

using apptest::Entries;
using apptest::makeZip;

TEST(CommonNumbers, Str2iAndStr2f) {
    // Parsing skips leading blanks and stops at the first character that does not fit, so "3.9"
    // gives 3; text without a leading number gives 0 and is not told apart from a real zero.
    struct { const char* text; int value; } ints[] = {
        {"42", 42}, {"-7", -7}, {"  12abc", 12}, {"abc", 0}, {"", 0}, {"3.9", 3},
    };
    for (const auto& c : ints) EXPECT_EQ(CommonFunction::str2i(c.text), c.value) << c.text;

    EXPECT_FLOAT_EQ(CommonFunction::str2f("1.5"), 1.5f);
    EXPECT_FLOAT_EQ(CommonFunction::str2f("-0.25x"), -0.25f);
    EXPECT_EQ(CommonFunction::str2f("nothing"), 0.f);
    // 1e40 is beyond the largest float, about 3.4e38, so the result is an infinity that keeps the
    // sign.
    EXPECT_TRUE(std::isinf(CommonFunction::str2f("1e40")) && CommonFunction::str2f("1e40") > 0);
    EXPECT_TRUE(std::isinf(CommonFunction::str2f("-1e40")) && CommonFunction::str2f("-1e40") < 0);
}

TEST(CommonSplit, DropsEmptyPieces) {
    using V = std::vector<std::string>;
    EXPECT_EQ(CommonFunction::stringSplit(",a,,b,", ","), (V{"a", "b"}));
    EXPECT_EQ(CommonFunction::stringSplit("1:2:3", ":"), (V{"1", "2", "3"}));
    EXPECT_EQ(CommonFunction::stringSplit("tail", ","), (V{"tail"}));
    EXPECT_EQ(CommonFunction::stringSplit("", ","), V{});
    EXPECT_EQ(CommonFunction::stringSplit(",,,", ","), V{});
    // The separator is matched as a whole string. The four dashes are two separators with an empty
    // piece between them, which is dropped.
    EXPECT_EQ(CommonFunction::stringSplit("a--b----c", "--"), (V{"a", "b", "c"}));
}

TEST(CommonMD5, DigestsOfTextDataAndFiles) {
    EXPECT_EQ(CommonFunction::MD5(std::string("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(CommonFunction::MD5(std::string()), "d41d8cd98f00b204e9800998ecf8427e");
    const std::string bytes = "abc";
    EXPECT_EQ(CommonFunction::MD5(engine::Data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())),
              "900150983cd24fb0d6963f7d28e17f72");

    // A file larger than one read block hashes like the same bytes in memory.
    apptest::TempDir dir;
    // The odd length, 3145851 bytes, is no multiple of a power-of-two block, so the last read is a
    // partial one.
    std::string big(3 * (1 << 20) + 123, '\0');
    // Without the shifted term the bytes would repeat every 256; with it, neighbouring runs of
    // 2048 bytes differ and the pattern repeats only after 512 KiB.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 + (i >> 11));
    apptest::writeFile(dir.file("big.bin"), big);
    EXPECT_EQ(CommonFunction::MD5File(dir.file("big.bin")), CommonFunction::MD5(big));
    // An unreadable file gives an empty string, which differs from the digest of empty content
    // checked above.
    EXPECT_EQ(CommonFunction::MD5File(dir.file("missing.bin")), "");
}

TEST(CommonXml, LoadsPlainAndEncodedDocumentsOrNull) {
    apptest::TempDir dir;
    const std::string xml = "<root><row id=\"1\" name=\"a &amp; b\"/></root>";
    apptest::writeFile(dir.file("plain.xml"), xml);
    ASSERT_TRUE(testsupport::writeEncodedFile(dir.file("encoded.xml"), xml));
    apptest::writeFile(dir.file("bad.xml"), "<root><row");

    for (const char* name : {"plain.xml", "encoded.xml"}) {
        // The caller owns the returned document. The same row must come out of both files, and the
        // decoded "&" shows that the text was really parsed as XML.
        std::unique_ptr<tinyxml2::XMLDocument> doc(CommonFunction::getXMLDocument(dir.file(name)));
        ASSERT_NE(doc, nullptr) << name;
        const tinyxml2::XMLElement* row = doc->RootElement()->FirstChildElement("row");
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->Attribute("name"), "a & b");
    }
    EXPECT_EQ(CommonFunction::getXMLDocument(dir.file("bad.xml")), nullptr);
    EXPECT_EQ(CommonFunction::getXMLDocument(dir.file("missing.xml")), nullptr);
}

// The archive sits one level down, in pack, so an entry that climbs out with ".." would land in
// the temporary folder, where a test can see it and the cleanup removes it.
class UnCompress : public ::testing::Test {
protected:
    std::string zipPath() const { return dir.file("pack/book.zip"); }
    void make(const Entries& entries) {
        fs::create_directories(dir.file("pack"));
        makeZip(zipPath(), entries);
    }
    std::string out(const std::string& name) const { return apptest::readFile(dir.file("pack/" + name)); }
    apptest::TempDir dir;
};

TEST_F(UnCompress, NestedEntriesWithoutFolderEntriesLandBesideTheZip) {
    // No entry announces page1 or page2, so the folders must be made from the file names. The list
    // also covers a folder entry, an empty file and one of 100000 bytes.
    make({{"ebook.json", "{}"}, {"page1/img/a.png", "AAAA"}, {"page1/img/b.png", std::string(100000, 'b')},
          {"empty/", ""}, {"page2/voice.mp3", ""}});
    ASSERT_TRUE(CommonFunction::unCompress(zipPath().c_str(), "", false));
    EXPECT_EQ(out("ebook.json"), "{}");
    EXPECT_EQ(out("page1/img/a.png"), "AAAA");
    EXPECT_EQ(out("page1/img/b.png"), std::string(100000, 'b'));
    EXPECT_TRUE(fs::is_directory(dir.file("pack/empty")));
    EXPECT_TRUE(fs::exists(dir.file("pack/page2/voice.mp3")));
    EXPECT_TRUE(fs::exists(zipPath()));

    // The same archive unpacks again over the files already there. The last argument asks for the
    // archive to be deleted after success.
    ASSERT_TRUE(CommonFunction::unCompress(zipPath().c_str(), "", true));
    EXPECT_FALSE(fs::exists(zipPath()));
}

TEST_F(UnCompress, EntriesThatEscapeTheFolderAreRefused) {
    // Covers a plain climb, a climb hidden behind a folder, a name that resolves to the target
    // folder itself, an absolute path and a backslash used as separator.
    for (const char* evil : {"../evil.txt", "a/../../evil.txt", "a/..", "/tmp/zuvo_evil_abs.txt", "..\\evil.txt"}) {
        // The harmless entry comes first, so unpacking entry by entry would have written it before
        // reaching the bad name.
        make({{"ok.txt", "ok"}, {evil, "pwned"}});
        EXPECT_FALSE(CommonFunction::unCompress(zipPath().c_str(), "", false)) << evil;
        EXPECT_FALSE(fs::exists(dir.file("evil.txt"))) << evil;
        EXPECT_FALSE(fs::exists("/tmp/zuvo_evil_abs.txt")) << evil;
        // Every name is checked before anything is written.
        EXPECT_FALSE(fs::exists(dir.file("pack/ok.txt"))) << evil;
    }
    // ".." inside a name is not a path component.
    make({{"a..b/c..txt", "fine"}});
    EXPECT_TRUE(CommonFunction::unCompress(zipPath().c_str(), "", false));
    EXPECT_EQ(out("a..b/c..txt"), "fine");
}

// A name longer than 512 bytes is refused, not cut to a name of its own; 512 bytes are kept.
TEST_F(UnCompress, NamesLongerThan512BytesAreRefused) {
    // In folders of 100 bytes, so that no part passes the file system's limit.
    auto longName = [](std::size_t length) {
        // A "/" goes in at positions 100, 201, 302 and so on, which leaves 100 letters per folder.
        // Position 511 is a letter, so the 512-byte name ends as a file and not as a folder entry.
        std::string name;
        while (name.size() < length) name += name.size() % 101 == 100 ? '/' : 'n';
        return name;
    };
    const std::string cut = longName(600);
    ASSERT_NE(cut[511], '/');
    make({{cut, "far"}});
    EXPECT_FALSE(CommonFunction::unCompress(zipPath().c_str(), "", false));
    // Looks for the file that would appear if the 600-byte name were shortened to its first 512
    // bytes.
    EXPECT_FALSE(fs::exists(dir.file("pack/" + cut.substr(0, 512))));

    const std::string kept = longName(512);
    make({{kept, "deep"}});
    ASSERT_TRUE(CommonFunction::unCompress(zipPath().c_str(), "", false));
    EXPECT_EQ(out(kept), "deep");
}

TEST_F(UnCompress, UnwritableTargetsFailCleanly) {
    // A file where a folder is needed, and a folder where a file is needed.
    make({{"blocker", "file"}, {"blocker/inside.txt", "x"}});
    EXPECT_FALSE(CommonFunction::unCompress(zipPath().c_str(), "", false));

    fs::create_directories(dir.file("pack/taken.txt"));
    make({{"taken.txt", "x"}});
    // Deletion is requested here on purpose, to show that it depends on success.
    EXPECT_FALSE(CommonFunction::unCompress(zipPath().c_str(), "", true));
    EXPECT_TRUE(fs::exists(zipPath()));  // not removed after a failure
}

TEST_F(UnCompress, MissingOrDamagedArchivesFail) {
    EXPECT_FALSE(CommonFunction::unCompress(nullptr, "", false));
    EXPECT_FALSE(CommonFunction::unCompress(dir.file("nothing.zip").c_str(), "", false));
    apptest::writeFile(dir.file("junk.zip"), "this is not a zip archive at all");
    EXPECT_FALSE(CommonFunction::unCompress(dir.file("junk.zip").c_str(), "", false));
}

TEST_F(UnCompress, PasswordArchivesFromAnotherZipTool) {
    fs::create_directories(dir.file("pack"));
    fs::copy_file(std::string(ZUVO_TEST_FIXTURES) + "/app/password_book.zip", zipPath());

    // Besides the empty and the unrelated password, one is the right password without its last
    // letter and one has an extra character, so a partial match must not count.
    for (const char* wrong : {"", "wrong", "s3cre", "s3cret!"}) {
        EXPECT_FALSE(CommonFunction::unCompress(zipPath().c_str(), wrong, false)) << wrong;
        // The entry that failed leaves no cut-short file behind.
        EXPECT_FALSE(fs::exists(dir.file("pack/secret/page.txt"))) << wrong;
    }

    ASSERT_TRUE(CommonFunction::unCompress(zipPath().c_str(), "s3cret", false));
    EXPECT_EQ(out("secret/page.txt"), "hidden words");
    // The length is given because the data contains a zero byte, where a plain C string would end:
    // 8 letters and 3 bytes make 11.
    EXPECT_EQ(out("pics/stored.raw"), std::string("RAWBYTES\x00\x01\x02", 11));
    // Deflated and larger than one read block.
    EXPECT_EQ(fs::file_size(dir.file("pack/deep/er/still/long.txt")), 337726u);
    EXPECT_EQ(CommonFunction::MD5File(dir.file("pack/deep/er/still/long.txt")), "ef1bdbf3bc92899617978472280a5ec2");
}

TEST_F(UnCompress, DamagedEncipheredDataFails) {
    fs::create_directories(dir.file("pack"));
    std::string bytes = apptest::readFile(std::string(ZUVO_TEST_FIXTURES) + "/app/password_book.zip");
    // Flip a byte in the middle of the large deflated entry.
    const std::size_t at = bytes.size() / 2;
    // XOR with a nonzero value always changes the byte. The password is the right one, so the
    // failure comes from the data alone.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    apptest::writeFile(zipPath(), bytes);
    EXPECT_FALSE(CommonFunction::unCompress(zipPath().c_str(), "s3cret", true));
    EXPECT_FALSE(fs::exists(dir.file("pack/deep/er/still/long.txt")));
    EXPECT_TRUE(fs::exists(zipPath()));
}

TEST(CommonCountNum, ByteBudgetOfWholeCharacters) {
    // The result is the number of bytes kept, wide counts multi-byte characters and narrow
    // single-byte ones. With two 3-byte characters and a limit of 5, the second would need 6
    // bytes, so the result is 3 with one wide. Some literals are split in two because a hex escape
    // would otherwise swallow a following a, b or c.
    struct Case {
        const char* text;
        int limit;
        int result, wide, narrow;
    } cases[] = {
        {"abcdef", 4, 4, 0, 4},
        {"abc", 10, 3, 0, 3},
        {"", 5, 0, 0, 0},
        {"\xe4\xb8\xad\xe6\x96\x87" "abc", 7, 7, 2, 1},  // two Chinese characters then letters
        {"\xe4\xb8\xad\xe6\x96\x87" "abc", 5, 3, 1, 0},  // the second character does not fit
        {"\xe4\xb8\xad\xe6\x96\x87", 6, 6, 2, 0},
        {"a\xf0\x9f\x98\x80" "b", 4, 1, 0, 1},           // the 4-byte emoji is never cut
        {"a\xf0\x9f\x98\x80" "b", 5, 5, 1, 1},
        {"a\xf0\x9f\x98\x80" "b", 9, 6, 1, 2},
        {"\xc3\xa9t\xc3\xa9", 3, 3, 1, 1},               // two-byte characters count two
        {"\xc3\xa9t\xc3\xa9", 4, 3, 1, 1},
        {"\xe4\xb8", 5, 2, 1, 0},                        // a cut-short sequence at the end
    };
    for (const Case& c : cases) {
        // Started at -1, which no case expects, so a count left unwritten shows up even where 0 is
        // right.
        int wide = -1, narrow = -1;
        EXPECT_EQ(CommonFunction::countNum(c.text, wide, narrow, c.limit), c.result) << c.text << " / " << c.limit;
        EXPECT_EQ(wide, c.wide) << c.text << " / " << c.limit;
        EXPECT_EQ(narrow, c.narrow) << c.text << " / " << c.limit;
    }
    // The result is always a character boundary.
    const std::string mixed = "\xe4\xbd\xa0\xe5\xa5\xbd, \xf0\x9f\x8c\x8d world \xc3\xa9";
    // Runs from 0 to two past the length, so each possible cut inside the text is tried as well as
    // limits beyond its end.
    for (int limit = 0; limit <= static_cast<int>(mixed.size()) + 2; ++limit) {
        const int keep = CommonFunction::countNum(mixed.c_str(), limit);
        ASSERT_LE(keep, limit);
        // When the whole text is kept there is no next byte to look at.
        if (keep < static_cast<int>(mixed.size())) {
            // UTF-8 continuation bytes have the form 10xxxxxx. If the first byte left out were
            // one, the cut would have split a character.
            EXPECT_NE(static_cast<unsigned char>(mixed[keep]) & 0xC0, 0x80) << limit;
        }
    }
}

} // namespace
