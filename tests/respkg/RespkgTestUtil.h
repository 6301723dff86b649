#pragma once
// Files, zips and hand-made patches for the package tests.
#include <bzlib.h>
#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/TestFiles.h"

namespace respkg {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() : _path(testsupport::makeTempFolder("zuvo-respkg-")) {}
    ~TempDir() {
        std::error_code ec;
        if (!_path.empty()) fs::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Ends with "/".
    std::string path() const { return _path; }
    std::string file(const std::string& name) const { return _path + name; }

private:
    std::string _path;
};

using testsupport::readFile;
using testsupport::writeFile;

inline bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Bytes that do not compress, so sizes on the wire are predictable.
inline std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen() & 0xFF);
    return s;
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// A zip with the given entries in order; a name ending in "/" is a folder entry. `stored`
// keeps entry bytes as they are (no deflate).
inline bool makeZip(const std::string& path, const Entries& entries, bool stored = false) {
    fs::create_directories(fs::path(path).parent_path());
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return false;
    bool ok = true;
    for (const auto& [name, data] : entries) {
        zip_fileinfo info{};
        ok = ok && zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                         stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
        if (ok && !data.empty())
            ok = zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zf) == ZIP_OK;
    }
    return zipClose(zf, nullptr) == ZIP_OK && ok;
}

inline std::string makeZipBytes(const std::string& scratch, const Entries& entries, bool stored = false) {
    if (!makeZip(scratch, entries, stored)) return {};
    std::string bytes = readFile(scratch);
    std::remove(scratch.c_str());
    return bytes;
}

// The 8-byte sign-and-magnitude numbers of a BSDIFF40 patch.
inline std::string offtout(int64_t value) {
    uint64_t magnitude = value < 0 ? static_cast<uint64_t>(-value) : static_cast<uint64_t>(value);
    std::string out(8, '\0');
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>((magnitude >> (8 * i)) & 0xFF);
    if (value < 0) out[7] = static_cast<char>(out[7] | 0x80);
    return out;
}

inline std::string bzip(const std::string& data) {
    unsigned int size = static_cast<unsigned int>(data.size() + data.size() / 100 + 1024);
    std::string out(size, '\0');
    std::string in = data;
    if (BZ2_bzBuffToBuffCompress(&out[0], &size, in.empty() ? nullptr : &in[0], static_cast<unsigned>(in.size()), 9,
                                 0, 0) != BZ_OK)
        return {};
    out.resize(size);
    return out;
}

struct Triple {
    int64_t x, y, z;
};

// A patch written by hand: the three blocks compressed, the header computed from them.
struct PatchParts {
    std::vector<Triple> control;
    std::string diff;
    std::string extra;
    int64_t newSize = 0;

    std::string controlBytes() const {
        std::string raw;
        for (const auto& t : control) raw += offtout(t.x) + offtout(t.y) + offtout(t.z);
        return raw;
    }
    std::string build() const {
        const std::string c = bzip(controlBytes());
        const std::string d = bzip(diff);
        const std::string e = bzip(extra);
        return "BSDIFF40" + offtout(static_cast<int64_t>(c.size())) + offtout(static_cast<int64_t>(d.size())) +
               offtout(newSize) + c + d + e;
    }
};

// Runs a command line; true when it exits with 0.
inline bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

} // namespace respkg
