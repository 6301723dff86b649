#pragma once
// A temporary folder per test and small file helpers.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include "support/TestFiles.h"

namespace apptest {

class TempDir {
public:
    // The folder's name is kept without its trailing "/".
    TempDir() : _path(std::filesystem::path(testsupport::makeTempFolder("zuvo_app_")).parent_path()) {}
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path() const { return _path.string(); }
    std::string file(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

using testsupport::readFile;
using testsupport::writeFile;

using Entries = std::vector<std::pair<std::string, std::string>>;

// Writes a zip with the given entries in order; a name ending in "/" is a folder entry. The
// entry named badCrc is stored with a wrong CRC, as in a damaged download.
inline void makeZip(const std::string& path, const Entries& entries, const std::string& badCrc = "") {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    for (const auto& [name, data] : entries) {
        zip_fileinfo info{};
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
        const bool damaged = name == badCrc;
        ASSERT_EQ(zipOpenNewFileInZip3_64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                          damaged ? 0 : Z_DEFLATED, damaged ? 0 : Z_DEFAULT_COMPRESSION, damaged ? 1 : 0,
                                          -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, crc, 0),
                  ZIP_OK);
        if (!data.empty()) {
            ASSERT_EQ(zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size())), ZIP_OK);
        }
        ASSERT_EQ(damaged ? zipCloseFileInZipRaw64(zf, data.size(), crc ^ 1) : zipCloseFileInZip(zf), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

} // namespace apptest
