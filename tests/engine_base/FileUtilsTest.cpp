/*
 * Exercises file lookup, reading, writing and zip access on real files in a temporary folder. Each
 * test gets a new resource root and writable folder, and the FileUtils singleton is pointed at
 * them before the test body runs. Names resolve through the search paths in order and then the
 * root, with hits kept in a cache. Data reads and zip reads decode encoded resources, while text
 * reads return the raw bytes. The last zip test builds its archive byte by byte to get a header
 * that the zip library would not write.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/ResourcesDecode.h"
#include "files/FileUtils.h"
#include "support/ResourceEncoder.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

using testsupport::writeFile;

std::string asString(const engine::Data& d) { return d.toString(); }

// A resource root with a few search-path folders and a separate writable folder.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "files-test-XXXXXX").string();
        // mkdtemp() replaces the X characters in place, so pattern holds the real folder name from
        // here on.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern + "/";
        root = _dir + "res/";
        writable = _dir + "writable/";
        // Only the root is created here. The writable folder is left to setWritablePath(), and a
        // test below checks that it exists.
        fs::create_directories(root);
        fu = FileUtils::getInstance();
        fu->setDefaultResourceRootPath(root);
        fu->setWritablePath(writable);
    }
    // Search paths, cached names and decoder state live in the singletons, so both are destroyed
    // to keep them out of the next test.
    void TearDown() override {
        FileUtils::destroyInstance();
        engine::ResourcesDecode::destroyInstance();
        fs::remove_all(_dir);
    }

    std::string _dir, root, writable;
    FileUtils* fu = nullptr;
};

TEST_F(FileUtilsTest, SearchPathsResolveInOrderThenRoot) {
    writeFile(root + "game/doc/table.xml", "doc");
    writeFile(root + "game/table.xml", "game");
    writeFile(root + "table.xml", "root");
    writeFile(root + "only_root.txt", "root only");
    writeFile(_dir + "elsewhere/extra.txt", "absolute");

    fu->setSearchPaths({"game/doc", "game/"});
    fu->addSearchPath(_dir + "elsewhere");
    // Paths are stored with a closing slash whether or not one was given. Relative ones stay
    // relative and are looked up under the root.
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{"game/doc/", "game/", _dir + "elsewhere/"}));

    EXPECT_EQ(fu->fullPathForFilename("table.xml"), root + "game/doc/table.xml");
    EXPECT_EQ(fu->fullPathForFilename("extra.txt"), _dir + "elsewhere/extra.txt");
    EXPECT_EQ(fu->fullPathForFilename("only_root.txt"), root + "only_root.txt");
    // A miss returns the name as it was given, so a caller cannot take a non-empty result as proof
    // that the file exists.
    EXPECT_EQ(fu->fullPathForFilename("missing.png"), "missing.png");
    EXPECT_EQ(fu->fullPathForFilename(root + "table.xml"), root + "table.xml");
    EXPECT_EQ(fu->getStringFromFile("table.xml"), "doc");

    // A new order changes the answer: the cache is dropped with the change.
    fu->setSearchPaths({"game", "game/doc"});
    EXPECT_EQ(fu->fullPathForFilename("table.xml"), root + "game/table.xml");
    // Asking for the front does not move a path that is already listed: game/ stays first and
    // still wins.
    fu->addSearchPath("game/doc", true);
    EXPECT_EQ(fu->fullPathForFilename("table.xml"), root + "game/table.xml") << "a present path is not added twice";
    fu->addSearchPath("other", true);
    EXPECT_EQ(fu->getSearchPaths().front(), "other/");
    fu->setSearchPaths({});
    EXPECT_EQ(fu->fullPathForFilename("table.xml"), root + "table.xml");
}

TEST_F(FileUtilsTest, CachedNamesNeedAPurgeAndMissesAreNotCached) {
    fu->setSearchPaths({"a", "b"});
    EXPECT_EQ(fu->fullPathForFilename("late.txt"), "late.txt");
    writeFile(root + "b/late.txt", "b");
    // The earlier miss was not remembered, so the new file is found without a purge.
    EXPECT_EQ(fu->fullPathForFilename("late.txt"), root + "b/late.txt");
    writeFile(root + "a/late.txt", "a");
    // The folder a comes first and now has the file, but the cached hit in b is still returned.
    // Code that adds files overriding earlier ones has to purge.
    EXPECT_EQ(fu->fullPathForFilename("late.txt"), root + "b/late.txt");
    fu->purgeCachedEntries();
    EXPECT_EQ(fu->fullPathForFilename("late.txt"), root + "a/late.txt");
}

TEST_F(FileUtilsTest, WritablePathAndFileOperations) {
    EXPECT_EQ(fu->getWritablePath(), writable);
    EXPECT_TRUE(fu->isDirectoryExist(writable));

    const std::string nested = writable + "x/y/z";
    // None of x, y and z exists yet, so the missing parents are created too.
    EXPECT_TRUE(fu->createDirectory(nested));
    EXPECT_TRUE(fu->isDirectoryExist(nested));

    const std::string file = nested + "/note.txt";
    EXPECT_TRUE(fu->writeStringToFile("hello", file));
    EXPECT_TRUE(fu->isFileExist(file));
    EXPECT_FALSE(fu->isFileExist(nested));
    EXPECT_EQ(fu->getFileSize(file), 5);
    EXPECT_EQ(fu->getStringFromFile(file), "hello");

    // Holds a zero and a 255 to show that the bytes are not handled as text on the way.
    const std::vector<uint8_t> bytes = {0, 1, 2, 255};
    EXPECT_TRUE(fu->writeDataToFile(engine::Data(bytes), writable + "x/bin"));
    EXPECT_EQ(fu->getDataFromFile(writable + "x/bin").bytes(), bytes);

    // Entries come back as full paths, and a folder is marked by its closing slash.
    EXPECT_EQ(fu->listFiles(writable + "x"), (std::vector<std::string>{writable + "x/bin", writable + "x/y/"}));

    const std::string moved = writable + "moved.txt";
    EXPECT_TRUE(fu->renameFile(file, moved));
    EXPECT_FALSE(fu->isFileExist(file));
    EXPECT_EQ(fu->getStringFromFile(moved), "hello");

    EXPECT_TRUE(fu->removeFile(moved));
    EXPECT_FALSE(fu->removeFile(moved));
    // The folder still holds bin and y/z, so the removal has to be recursive.
    EXPECT_TRUE(fu->removeDirectory(writable + "x"));
    EXPECT_FALSE(fu->isDirectoryExist(writable + "x"));
    EXPECT_FALSE(fu->removeDirectory(writable + "x"));

    // Failures read as null data or an empty text.
    EXPECT_TRUE(fu->getDataFromFile(writable + "none").isNull());
    EXPECT_EQ(fu->getStringFromFile(writable + "none"), "");
    // The size is -1 for a missing file, which keeps it apart from an empty file of size 0.
    EXPECT_EQ(fu->getFileSize(writable + "none"), -1);
    // Unlike createDirectory(), a write does not create missing parent folders.
    EXPECT_FALSE(fu->writeStringToFile("x", writable + "no/such/folder/file"));
    // An empty file is read, not null.
    ASSERT_TRUE(fu->writeStringToFile("", writable + "empty"));
    EXPECT_FALSE(fu->getDataFromFile(writable + "empty").isNull());
}

TEST_F(FileUtilsTest, DefaultWritablePathIsAFreshFolder) {
    // Drops the instance set up by the fixture, since its writable path was given and not chosen
    // by default.
    FileUtils::destroyInstance();
    fu = FileUtils::getInstance();
    const std::string path = fu->getWritablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), '/');
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_TRUE(fs::is_empty(path));
    // The folder is chosen once for each instance; a new one on each call would lose files written
    // earlier.
    EXPECT_EQ(fu->getWritablePath(), path);
    // TearDown removes just the fixture's own folder, so this one has to be removed here.
    fs::remove_all(path);
}

TEST_F(FileUtilsTest, DataReadsDecodeButTextReadsDoNot) {
    const std::string plain = "<root><row id=\"1\"/></root>";
    ASSERT_TRUE(testsupport::writeEncodedFile(root + "enc.xml", plain));
    // The file was encoded by a separate call, so the raw comparison below relies on the encoder
    // giving the same bytes for the same text.
    const auto encoded = testsupport::encodeResource(plain);

    engine::Data data = fu->getDataFromFile("enc.xml");
    ASSERT_FALSE(data.isNull());
    EXPECT_EQ(asString(data), plain);
    EXPECT_EQ(fu->getStringFromFile("enc.xml"), std::string(encoded.begin(), encoded.end()));

    // Damaged encoded data cannot be loaded.
    ASSERT_TRUE(testsupport::writeEncodedFile(root + "bad.xml", plain, "abcdefghijklmnop"));
    EXPECT_TRUE(fu->getDataFromFile("bad.xml").isNull());
}

TEST_F(FileUtilsTest, ZipEntriesAreReadAndDecoded) {
    const std::string zipPath = root + "pack.zip";
    const auto encoded = testsupport::encodeResource("decoded entry");
    {
        zipFile zf = zipOpen(zipPath.c_str(), APPEND_STATUS_CREATE);
        ASSERT_NE(zf, nullptr);
        // A failed ASSERT leaves only this lambda, not the test. ASSERT needs a function returning
        // void, which holds here as the lambda returns nothing.
        auto add = [&](const char* name, const void* bytes, unsigned size) {
            zip_fileinfo info{};
            ASSERT_EQ(zipOpenNewFileInZip(zf, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION), ZIP_OK);
            ASSERT_EQ(zipWriteInFileInZip(zf, bytes, size), ZIP_OK);
            ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
        };
        // A run of one letter packs to far less than 5000 bytes, so the reader must go by the
        // unpacked size and really inflate the entry.
        const std::string text(5000, 'q');
        add("dir/plain.txt", text.data(), static_cast<unsigned>(text.size()));
        add("enc.plist", encoded.data(), static_cast<unsigned>(encoded.size()));
        // Closing writes the directory of the archive, so it has to happen before the first read.
        ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
    }
    EXPECT_EQ(asString(fu->getFileDataFromZip(zipPath, "dir/plain.txt")), std::string(5000, 'q'));
    // The zip name goes through the search paths too.
    EXPECT_EQ(asString(fu->getFileDataFromZip("pack.zip", "enc.plist")), "decoded entry");
    EXPECT_TRUE(fu->getFileDataFromZip(zipPath, "absent").isNull());
    EXPECT_TRUE(fu->getFileDataFromZip(root + "none.zip", "dir/plain.txt").isNull());
}

// A book package comes from the network: an entry whose header claims a size it does not
// hold must not make the reader allocate that size, and reads as damaged.
TEST_F(FileUtilsTest, ZipEntryClaimingAHugeSizeReadsAsDamaged) {
    std::vector<uint8_t> z;
    // The writers put the low byte first, as zip files require, and the wider ones build on u16:
    // u32(0x04034b50) gives the bytes 50 4b 03 04.
    auto u16 = [&z](uint32_t v) { z.push_back(v & 0xFF); z.push_back((v >> 8) & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    auto u64 = [&](uint64_t v) { u32(static_cast<uint32_t>(v)); u32(static_cast<uint32_t>(v >> 32)); };
    const std::string name = "big.bin", body = "hello";
    // The checksum is right for the 5 bytes, which leaves the claimed size as the thing that is
    // wrong.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), 5));
    // Local header: stored, sizes in a trailing descriptor (flag 8), so only the directory counts.
    u32(0x04034b50); u16(45); u16(8); u16(0); u16(0); u16(0); u32(0); u32(0); u32(0);
    u16(static_cast<uint32_t>(name.size())); u16(0);
    z.insert(z.end(), name.begin(), name.end());
    z.insert(z.end(), body.begin(), body.end());
    // The directory starts at 30 bytes of header + 7 of name + 5 of body = 42. The end record must
    // give this offset exactly, or the archive would fail to open for another reason.
    const uint32_t dirOffset = static_cast<uint32_t>(z.size());
    // Directory entry: 5 stored bytes said to unpack to 2^50 bytes (zip64 extra field).
    u32(0x02014b50); u16(45); u16(45); u16(8); u16(0); u16(0); u16(0); u32(crc); u32(5); u32(0xFFFFFFFFu);
    u16(static_cast<uint32_t>(name.size())); u16(12); u16(0); u16(0); u16(0); u32(0); u32(0);
    z.insert(z.end(), name.begin(), name.end());
    // The 32-bit size above is all ones, which sends the reader to this field for the real value.
    // The field is 2 + 2 + 8 = 12 bytes long, matching the extra length of 12 in the entry.
    u16(1); u16(8); u64(1ULL << 50);
    const uint32_t dirSize = static_cast<uint32_t>(z.size()) - dirOffset;
    // The end record lists one entry and a directory of 46 + 7 + 12 = 65 bytes. It comes last
    // because it needs the size and offset of the directory.
    u32(0x06054b50); u16(0); u16(0); u16(1); u16(1); u32(dirSize); u32(dirOffset); u16(0);
    const std::string zipPath = root + "lying.zip";
    std::ofstream(zipPath, std::ios::binary).write(reinterpret_cast<const char*>(z.data()), static_cast<std::streamsize>(z.size()));

    EXPECT_TRUE(fu->getFileDataFromZip(zipPath, "big.bin").isNull());
}

} // namespace
