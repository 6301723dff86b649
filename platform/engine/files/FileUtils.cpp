/*
 * Finds files by name, reads and writes them, and unpacks zip entries. Reads turn a relative name
 * into a path through the cache, then the search paths in order, then the resource root; writing,
 * renaming, creating and removing use the path exactly as given. One mutex guards the root, search
 * paths, writable path and cache. Data reads, from disk or zip, pass through the resource decoder,
 * while string reads return the raw bytes. Failures come back as a null Data, an empty string,
 * false or -1.
 */
#include "files/FileUtils.h"

#include <unzip.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/Log.h"
#include "base/ResourcesDecode.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

FileUtils* g_instance = nullptr;
constexpr std::size_t kCacheLimit = 256;
// Bounds only the memory reserved up front (16 MiB); a larger zip entry still grows the buffer as
// it is read.
constexpr std::size_t kZipReserveLimit = 16u << 20;

// "res" becomes "res/" and "res/" is unchanged. An empty path stays empty, so an empty search path
// means the resource root itself.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Accepts regular files only. An empty file succeeds with no bytes, which is how it stays distinct
// from an unreadable one.
bool readBytes(const std::string& path, std::vector<uint8_t>& out) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > static_cast<std::uintmax_t>(PTRDIFF_MAX)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // Straight into the buffer in one sized read, no stdio copy on the way.
    std::setvbuf(f, nullptr, _IONBF, 0);
    out.resize(static_cast<std::size_t>(size));
    std::size_t got = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), f);
    // The file may have changed size since: take what is there, up to its end.
    if (got == out.size()) {
        uint8_t more[4096];
        std::size_t n;
        while ((n = std::fread(more, 1, sizeof more, f)) > 0) out.insert(out.end(), more, more + n);
        got = out.size();
    }
    // Trims the unread tail if the file shrank: sized for 100 bytes with 60 read, 60 remain. If it
    // grew to 130, the loop has already added the other 30.
    out.resize(got);
    // Must be read before fclose, which ends the stream's life.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return !failed;
}

bool writeBytes(const std::string& path, const char* bytes, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes, static_cast<std::streamsize>(size));
    // Closing flushes the buffered bytes, so a late failure such as a full disk shows only in the
    // check after it.
    out.close();
    return !out.fail();
}

// Runs bytes through the resource decoder; a damaged encoded buffer reads as null.
Data decoded(std::vector<uint8_t> bytes) {
    // The decoder takes an int length, so a larger buffer is returned as read. An empty one has
    // nothing to decode and gives an empty Data that is not null.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return Data(std::move(bytes));
    int outLength = 0;
    unsigned char* plain = ResourcesDecode::getInstance()->decodeData(bytes.data(), static_cast<int>(bytes.size()), &outLength);
    // Getting the same pointer back means there was no new buffer, so the bytes are moved out
    // without a copy. Any other non-null result is a separate array that is copied and then freed
    // here.
    if (plain == bytes.data()) return Data(std::move(bytes));
    if (!plain) return Data();
    Data result(plain, static_cast<std::size_t>(outLength));
    delete[] plain;
    return result;
}

} // namespace

FileUtils::FileUtils() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    _resourceRoot = withSlash(ec ? std::string("./") : cwd.string());
}

FileUtils* FileUtils::getInstance() {
    if (!g_instance) g_instance = new FileUtils();
    return g_instance;
}

// Pointers from getInstance() dangle after this; the next call builds a new instance with default
// paths and an empty cache.
void FileUtils::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    _resourceRoot = withSlash(path.empty() ? std::string("./") : path);
    // Relative search paths are joined to the root at lookup, so results found under the old root
    // no longer hold.
    _fullPathCache.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths.clear();
    for (const auto& p : paths) _searchPaths.push_back(withSlash(p));
    _fullPathCache.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(_mutex);
    const std::string entry = withSlash(path);
    // Compared with the slash added, so "res" and "res/" are one entry. A duplicate keeps its
    // present place, even when front is asked for.
    if (std::find(_searchPaths.begin(), _searchPaths.end(), entry) != _searchPaths.end()) return;
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), entry);
    } else {
        _searchPaths.push_back(entry);
    }
    // A file in the new path may now come before one already cached.
    _fullPathCache.clear();
}

// Needed after files are moved, deleted or added in an earlier search path, because a cached hit
// is returned without looking at the disk again.
void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(_mutex);
    _fullPathCache.clear();
}

// The caller must hold _mutex, as this reads the paths and changes the cache. With root "/app/"
// and search path "hd/", "a.png" is tried as "/app/hd/a.png" and then "/app/a.png". A name found
// nowhere comes back unchanged.
std::string FileUtils::resolveLocked(const std::string& filename) const {
    for (const auto& entry : _fullPathCache) {
        if (entry.first == filename) return entry.second;
    }
    std::string found;
    for (const auto& searchPath : _searchPaths) {
        const std::string dir = isAbsolutePath(searchPath) ? searchPath : _resourceRoot + searchPath;
        if (exists(dir + filename)) {
            found = dir + filename;
            break;
        }
    }
    if (found.empty() && exists(_resourceRoot + filename)) found = _resourceRoot + filename;
    // Misses are not cached: a downloaded file may appear later.
    if (found.empty()) return filename;
    // New entries go to the back, so the front one is the oldest; a hit does not move an entry.
    if (_fullPathCache.size() >= kCacheLimit) _fullPathCache.erase(_fullPathCache.begin());
    _fullPathCache.emplace_back(filename, found);
    return found;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty() || isAbsolutePath(filename)) return filename;
    std::lock_guard<std::mutex> lock(_mutex);
    return resolveLocked(filename);
}

// Without a path set, the first call makes a unique temporary folder and later calls return the
// same one. A failure is not remembered, so the next call tries again.
std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_writablePath.empty()) {
        std::error_code ec;
        std::string base = fs::temp_directory_path(ec).string();
        if (ec || base.empty()) base = "/tmp";
        std::string pattern = withSlash(base) + "engine-writable-XXXXXX";
        // mkdtemp replaces the X characters in place, so afterwards the pattern holds the real
        // folder name.
        if (mkdtemp(pattern.data())) {
            _writablePath = withSlash(pattern);
        } else {
            logPrint(LOG_ERROR, "FileUtils", "cannot create a writable folder under %s", base.c_str());
            return "";
        }
    }
    return _writablePath;
}

// An empty path clears the setting, and the next getWritablePath() makes a new temporary folder.
void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    _writablePath = withSlash(path);
    if (!_writablePath.empty()) {
        std::error_code ec;
        fs::create_directories(_writablePath, ec);
    }
}

bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

bool FileUtils::isFileExist(const std::string& filename) const {
    if (filename.empty()) return false;
    std::error_code ec;
    return fs::is_regular_file(fullPathForFilename(filename), ec);
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    if (dirPath.empty()) return false;
    std::error_code ec;
    return fs::is_directory(fullPathForFilename(dirPath), ec);
}

// Gives the size on disk, before any decoding, so it can differ from the size of the Data read
// from the same file. Missing files and directories give -1.
long FileUtils::getFileSize(const std::string& filepath) const {
    std::error_code ec;
    const std::string path = fullPathForFilename(filepath);
    if (!fs::is_regular_file(path, ec)) return -1;
    auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<long>(size);
}

Data FileUtils::getDataFromFile(const std::string& filename) const {
    if (filename.empty()) return Data();
    std::vector<uint8_t> bytes;
    if (!readBytes(fullPathForFilename(filename), bytes)) return Data();
    return decoded(std::move(bytes));
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    if (filename.empty()) return "";
    std::vector<uint8_t> bytes;
    if (!readBytes(fullPathForFilename(filename), bytes)) return "";
    return std::string(bytes.begin(), bytes.end());
}

Data FileUtils::getFileDataFromZip(const std::string& zipFilePath, const std::string& filename) const {
    if (zipFilePath.empty() || filename.empty()) return Data();
    const std::string path = fullPathForFilename(zipFilePath);
    unzFile zip = unzOpen(path.c_str());
    if (!zip) return Data();
    std::vector<uint8_t> bytes;
    bool ok = false;
    // The last argument asks for a case-sensitive match of the entry name.
    if (unzLocateFile(zip, filename.c_str(), 1) == UNZ_OK) {
        unz_file_info info;
        if (unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
            unzOpenCurrentFile(zip) == UNZ_OK) {
            // The header's size is a claim from the package, not a promise: reserve at most a little.
            bytes.reserve(std::min<std::size_t>(info.uncompressed_size, kZipReserveLimit));
            unsigned char buffer[16384];
            int n;
            // A positive result is a byte count, 0 is the end of the entry and a negative value is
            // an error, which the check after the loop turns into a null Data.
            while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
                bytes.insert(bytes.end(), buffer, buffer + n);
            }
            // A CRC mismatch shows up on close.
            const int closed = unzCloseCurrentFile(zip);
            // An entry shorter than its header says is damaged too (no CRC is checked then).
            ok = n == 0 && closed == UNZ_OK && bytes.size() == info.uncompressed_size;
        }
    }
    unzClose(zip);
    if (!ok) return Data();
    return decoded(std::move(bytes));
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return writeBytes(fullPath, data.data(), data.size());
}

bool FileUtils::writeDataToFile(const Data& data, const std::string& fullPath) const {
    return writeBytes(fullPath, reinterpret_cast<const char*>(data.getBytes()), data.getSize());
}

bool FileUtils::removeFile(const std::string& filepath) const {
    std::error_code ec;
    // Checked first because fs::remove would also delete an empty directory. A file that does not
    // exist gives false too.
    if (fs::is_directory(filepath, ec)) return false;
    return fs::remove(filepath, ec) && !ec;
}

// Deletes the directory with everything below it.
bool FileUtils::removeDirectory(const std::string& dirPath) const {
    std::error_code ec;
    if (dirPath.empty() || !fs::is_directory(dirPath, ec)) return false;
    fs::remove_all(dirPath, ec);
    return !ec;
}

bool FileUtils::renameFile(const std::string& oldFullPath, const std::string& newFullPath) const {
    std::error_code ec;
    fs::rename(oldFullPath, newFullPath, ec);
    return !ec;
}

bool FileUtils::createDirectory(const std::string& dirPath) const {
    if (dirPath.empty()) return false;
    std::error_code ec;
    fs::create_directories(dirPath, ec);
    // Judged by the outcome, so a directory that already existed counts as success.
    return fs::is_directory(dirPath, ec);
}

// Lists one level only, as paths that begin with the resolved directory; subdirectories end in a
// slash.
std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> result;
    const std::string dir = fullPathForFilename(dirPath);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return result;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string path = it->path().string();
        if (it->is_directory(ec)) path = withSlash(path);
        result.push_back(path);
    }
    // Directory iteration has no defined order, so sorting keeps the result stable between runs.
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace engine
