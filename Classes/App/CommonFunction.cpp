#include "CommonFunction.h"

#include <cerrno>
#include <cfloat>
#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <unzip.h>
#include <zlib.h>

#include "base/ResourcesDecode.h"
#include "base/ThreadPool.h"
#include "base/Utils.h"
#include "files/Data.h"
#include "files/FileUtils.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Node.h"
#include "visual/ClippingNode.h"
#include "visual/DrawNode.h"

namespace zuvo {

engine::ThreadPool* CommonFunction::s_threadPool = nullptr;

namespace {
// Unpacks hand work to the pool from other threads than the one that tears it down.
std::mutex g_threadPoolMutex;
} // namespace

engine::Node* CommonFunction::TLSeekNodeByName(engine::Node* node, const char* name) {
    if (!node || !name) return nullptr;
    std::deque<engine::Node*> queue{node};
    while (!queue.empty()) {
        engine::Node* current = queue.front();
        queue.pop_front();
        if (current->getName() == name) return current;
        for (engine::Node* child : current->getChildren()) queue.push_back(child);
    }
    return nullptr;
}

void CommonFunction::AdaptiveUI(engine::Node* node) {
    if (!node) return;
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    const engine::Size frame = view->getFrameSize();
    const engine::Size design = view->getDesignResolutionSize();
    if (frame.width <= 0 || frame.height <= 0 || design.width <= 0 || design.height <= 0) return;
    const float m = std::min(frame.width / design.width, frame.height / design.height);
    // Each axis keeps its own scale on top.
    node->setScaleX(m * design.width / frame.width * node->getScaleX());
    node->setScaleY(m * design.height / frame.height * node->getScaleY());
}

void CommonFunction::AdaptiveUIWidth(engine::Node* node) {
    if (!node) return;
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    const engine::Size frame = view->getFrameSize();
    const engine::Size design = view->getDesignResolutionSize();
    if (frame.height <= 0 || design.width <= 0 || design.height <= 0) return;
    node->setScaleY((frame.width / design.width) / (frame.height / design.height));
}

std::string CommonFunction::MD5(const engine::Data& data) {
    return engine::utils::getDataMD5Hash(data.getBytes(), data.getSize());
}

std::string CommonFunction::MD5(const std::string& text) {
    return engine::utils::getStringMD5Hash(text);
}

std::string CommonFunction::MD5File(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "";
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) == 1;
    constexpr std::size_t kBlock = 1 << 20;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[kBlock]);
    while (ok) {
        const ssize_t n = ::read(fd, buffer.get(), kBlock);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        ok = EVP_DigestUpdate(ctx.get(), buffer.get(), static_cast<std::size_t>(n)) == 1;
    }
    ::close(fd);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!ok || EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) return "";
    static const char kHex[] = "0123456789abcdef";
    std::string out(length * 2, '0');
    for (unsigned int i = 0; i < length; ++i) {
        out[2 * i] = kHex[digest[i] >> 4];
        out[2 * i + 1] = kHex[digest[i] & 0xF];
    }
    return out;
}

int CommonFunction::str2i(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

float CommonFunction::str2f(const std::string& text) {
    const double d = std::strtod(text.c_str(), nullptr);
    // Out-of-range narrowing is undefined; saturate to the infinities instead.
    if (d > FLT_MAX) return INFINITY;
    if (d < -FLT_MAX) return -INFINITY;
    return static_cast<float>(d);
}

std::vector<std::string> CommonFunction::stringSplit(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> pieces;
    if (delimiter.empty()) {
        if (!text.empty()) pieces.push_back(text);
        return pieces;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find(delimiter, start);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        if (stop > start) pieces.push_back(text.substr(start, stop - start));
        if (end == std::string::npos) break;
        start = end + delimiter.size();
    }
    return pieces;
}

tinyxml2::XMLDocument* CommonFunction::getXMLDocument(const std::string& path) {
    // A text read: the decoder is called here, not by the file layer.
    std::string raw = engine::FileUtils::getInstance()->getStringFromFile(path);
    if (raw.empty()) return nullptr;
    auto* input = reinterpret_cast<unsigned char*>(&raw[0]);
    int plainLength = 0;
    unsigned char* plain = engine::ResourcesDecode::getInstance()->decodeData(
        input, static_cast<int>(raw.size()), &plainLength);
    if (!plain) return nullptr;
    const std::size_t length = plain == input ? raw.size() : static_cast<std::size_t>(plainLength);

    auto* doc = new tinyxml2::XMLDocument(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLError err = doc->Parse(reinterpret_cast<const char*>(plain), length);
    if (plain != input) delete[] plain;
    if (err != tinyxml2::XML_SUCCESS) {
        delete doc;
        return nullptr;
    }
    return doc;
}

namespace {

// An entry may only land inside the target folder.
bool isSafeEntryName(const std::string& name) {
    if (name.empty()) return false;
    if (name[0] == '/' || name[0] == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // drive letter
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

bool makeDirectories(const std::string& path) {
    if (path.empty()) return true;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::string partial;
    partial.reserve(path.size());
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

struct UnzCloser {
    void operator()(void* zip) const { unzClose(zip); }
};

// The traditional zip encryption. The system's zip reader is built without it, so entries
// that carry the encryption flag are read raw and deciphered here.
class ZipCipher {
public:
    explicit ZipCipher(const std::string& password) {
        for (unsigned char c : password) update(c);
    }
    void decrypt(unsigned char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            const unsigned temp = (_keys[2] | 2u) & 0xFFFFu;
            data[i] = static_cast<unsigned char>(data[i] ^ ((temp * (temp ^ 1u)) >> 8));
            update(data[i]);
        }
    }

private:
    static uint32_t crcByte(uint32_t crc, unsigned char c) {
        static const z_crc_t* table = get_crc_table();
        return static_cast<uint32_t>(table[(crc ^ c) & 0xFF]) ^ (crc >> 8);
    }
    void update(unsigned char c) {
        _keys[0] = crcByte(_keys[0], c);
        _keys[1] = (_keys[1] + (_keys[0] & 0xFF)) * 134775813u + 1u;
        _keys[2] = crcByte(_keys[2], static_cast<unsigned char>(_keys[1] >> 24));
    }
    uint32_t _keys[3] = {0x12345678u, 0x23456789u, 0x34567890u};
};

constexpr std::size_t kZipChunk = 1 << 18;
// A longer name is refused, not cut: the cut name would land somewhere else.
constexpr uLong kMaxEntryName = 512;
// Staging folders of unpacks that were killed are found again, and removed, by this prefix.
constexpr const char kStagingPrefix[] = ".zuvo-unpack-";
// Below this, helper threads cost more than they save.
constexpr ZPOS64_T kParallelBytes = 1 << 21;
constexpr std::size_t kUnpackHelpers = 4;

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// An unencrypted entry through the zip reader, which also checks its CRC.
bool extractPlainEntry(void* zip, int out, char* buffer) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
    bool ok = true;
    for (;;) {
        const int n = unzReadCurrentFile(zip, buffer, kZipChunk);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        if (!writeAll(out, buffer, static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    // A CRC mismatch (damaged data) is a failure, not a success.
    if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
    return ok;
}

bool readRaw(void* zip, unsigned char* data, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const int n = unzReadCurrentFile(zip, data + got, static_cast<unsigned>(size - got));
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// An encrypted entry, stored or deflated: decipher the raw bytes, inflate, check the CRC.
bool extractEncryptedEntry(void* zip, const unz_file_info64& info, const std::string& password, int out,
                           char* buffer) {
    if (password.empty()) return false;
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) return false;
    if (info.compressed_size < 12) return false;
    int method = 0, level = 0;
    if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK) return false;

    ZipCipher cipher(password);
    unsigned char header[12];
    bool ok = readRaw(zip, header, sizeof header);
    if (ok) {
        cipher.decrypt(header, sizeof header);
        // With a trailing data descriptor the check byte comes from the time field instead.
        const unsigned check = (info.flag & 8) ? (info.dosDate >> 8) & 0xFF : (info.crc >> 24) & 0xFF;
        ok = header[11] == check;  // wrong password
    }

    auto* raw = reinterpret_cast<unsigned char*>(buffer);
    uLong crc = crc32(0L, Z_NULL, 0);
    ZPOS64_T written = 0;
    auto emit = [&](const unsigned char* data, std::size_t size) {
        crc = crc32(crc, data, static_cast<uInt>(size));
        written += size;
        return writeAll(out, data, size);
    };

    if (ok && info.compression_method == 0) {
        for (;;) {
            const int n = unzReadCurrentFile(zip, raw, kZipChunk);
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            cipher.decrypt(raw, static_cast<std::size_t>(n));
            if (!(ok = emit(raw, static_cast<std::size_t>(n)))) break;
        }
    } else if (ok) {
        z_stream stream{};
        ok = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
        if (ok) {
            std::unique_ptr<unsigned char[]> plain(new unsigned char[kZipChunk]);
            bool ended = false;
            while (ok && !ended) {
                if (stream.avail_in == 0) {
                    const int n = unzReadCurrentFile(zip, raw, kZipChunk);
                    if (n <= 0) {
                        ok = false;  // read error, or the data ends before the stream does
                        break;
                    }
                    cipher.decrypt(raw, static_cast<std::size_t>(n));
                    stream.next_in = raw;
                    stream.avail_in = static_cast<uInt>(n);
                }
                stream.next_out = plain.get();
                stream.avail_out = static_cast<uInt>(kZipChunk);
                const int status = inflate(&stream, Z_NO_FLUSH);
                if (status == Z_STREAM_END) {
                    ended = true;
                } else if (status != Z_OK) {
                    ok = false;
                    break;
                }
                ok = emit(plain.get(), kZipChunk - stream.avail_out);
            }
            inflateEnd(&stream);
        }
    }
    unzCloseCurrentFile(zip);
    return ok && written == info.uncompressed_size && crc == info.crc;
}

// One file entry, as its central directory describes it.
struct ZipItem {
    std::string path;  // where it lands, relative: "/"-separated, without empty or "." parts
    unz64_file_pos position{};
    unz_file_info64 info{};
};

// Everything an archive will write, read and checked before anything is written.
struct ZipPlan {
    std::vector<ZipItem> files;     // one per path; of two entries with one name the later wins
    std::set<std::string> folders;  // folder entries and the parents of every file, sorted
};

// The path a name lands at, "" for the destination itself.
std::string entryPath(const std::string& name) {
    std::string path;
    std::size_t start = 0;
    while (start < name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const bool dot = end - start == 1 && name[start] == '.';
        if (end > start && !dot) {
            if (!path.empty()) path += '/';
            path.append(name, start, end - start);
        }
        start = end + 1;
    }
    return path;
}

bool readPlan(void* zip, ZipPlan& plan) {
    std::map<std::string, std::size_t> byPath;
    char name[kMaxEntryName + 1];
    int status = unzGoToFirstFile(zip);
    while (status == UNZ_OK) {
        ZipItem item;
        if (unzGetCurrentFileInfo64(zip, &item.info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
        if (item.info.size_filename == 0 || item.info.size_filename > kMaxEntryName) return false;
        const std::string entry(name, item.info.size_filename);
        // A NUL byte would cut the name short on its way to the file system.
        if (entry.find('\0') != std::string::npos || !isSafeEntryName(entry)) return false;
        if (unzGetFilePos64(zip, &item.position) != UNZ_OK) return false;
        item.path = entryPath(entry);
        if (entry.back() == '/' || entry.back() == '\\') {
            if (!item.path.empty()) plan.folders.insert(item.path);
        } else {
            if (item.path.empty()) return false;
            const auto found = byPath.find(item.path);
            if (found != byPath.end()) {
                plan.files[found->second] = std::move(item);
            } else {
                byPath.emplace(item.path, plan.files.size());
                plan.files.push_back(std::move(item));
            }
        }
        status = unzGoToNextFile(zip);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) return false;
    // Many archivers write no folder entries: every parent is made anyway.
    for (const ZipItem& file : plan.files) {
        for (std::size_t at = file.path.find('/'); at != std::string::npos; at = file.path.find('/', at + 1))
            plan.folders.insert(file.path.substr(0, at));
    }
    // One path cannot be a file and a folder at once.
    for (const ZipItem& file : plan.files) {
        if (plan.folders.count(file.path)) return false;
    }
    return true;
}

// Removes a file or a folder with everything in it; true when it is gone.
bool removeTree(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return ::unlink(path.c_str()) == 0;
    bool ok = true;
    if (DIR* dir = ::opendir(path.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
            ok = removeTree(path + "/" + entry->d_name) && ok;
        }
        ::closedir(dir);
    }
    return ::rmdir(path.c_str()) == 0 && ok;
}

// What an unpack that was killed left behind.
void removeStaleStaging(const std::string& destination) {
    std::vector<std::string> stale;
    if (DIR* dir = ::opendir(destination.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strncmp(entry->d_name, kStagingPrefix, sizeof kStagingPrefix - 1) == 0)
                stale.push_back(destination + "/" + entry->d_name);
        }
        ::closedir(dir);
    }
    for (const std::string& path : stale) removeTree(path);
}

// One unpack's entries, shared by the calling thread and the pool's helpers. The caller
// takes entries too, so the unpack ends even when no helper ever runs.
struct UnpackJob {
    std::string zipPath, password, staging;
    ZipPlan plan;
    std::vector<std::size_t> order;  // largest first, so the last entries taken are small
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::condition_variable idle;
    int helpers = 0;      // helpers taking entries now
    bool closed = false;  // the caller has moved on: a helper that starts now does nothing
};

bool extractItem(void* zip, const ZipItem& item, const UnpackJob& job, char* buffer) {
    unz64_file_pos position = item.position;
    if (unzGoToFilePos64(zip, &position) != UNZ_OK) return false;
    const std::string target = job.staging + "/" + item.path;
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) return false;
    const bool ok = (item.info.flag & 1) ? extractEncryptedEntry(zip, item.info, job.password, out, buffer)
                                         : extractPlainEntry(zip, out, buffer);
    return ::close(out) == 0 && ok;
}

// Takes entries until none is left; each thread reads through a zip handle of its own. A
// helper leaves early when its pool is being stopped.
void takeEntries(UnpackJob& job, const engine::ThreadPool* pool) {
    std::unique_ptr<void, UnzCloser> zip;
    std::unique_ptr<char[]> buffer;
    while (!job.failed.load(std::memory_order_relaxed)) {
        if (pool && pool->isStopped()) return;
        const std::size_t i = job.next.fetch_add(1);
        if (i >= job.order.size()) return;
        if (!zip) {
            zip.reset(unzOpen64(job.zipPath.c_str()));
            buffer.reset(new char[kZipChunk]);
        }
        if (!zip || !extractItem(zip.get(), job.plan.files[job.order[i]], job, buffer.get())) job.failed = true;
    }
}

void helpWith(const std::shared_ptr<UnpackJob>& job, const engine::ThreadPool* pool) {
    {
        std::lock_guard<std::mutex> lock(job->mutex);
        if (job->closed) return;
        ++job->helpers;
    }
    takeEntries(*job, pool);
    {
        std::lock_guard<std::mutex> lock(job->mutex);
        --job->helpers;
    }
    job->idle.notify_all();
}

// Makes the staging folders and orders the entries; the helpers that are worth starting.
bool prepareStaging(UnpackJob& job, std::size_t& helpers) {
    for (const std::string& folder : job.plan.folders) {  // a parent sorts before its children
        if (::mkdir((job.staging + "/" + folder).c_str(), 0777) != 0) return false;
    }
    const std::vector<ZipItem>& files = job.plan.files;
    job.order.resize(files.size());
    ZPOS64_T total = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        job.order[i] = i;
        total += files[i].info.uncompressed_size;
    }
    std::stable_sort(job.order.begin(), job.order.end(), [&files](std::size_t a, std::size_t b) {
        return files[a].info.uncompressed_size > files[b].info.uncompressed_size;
    });
    helpers = total < kParallelBytes ? 0 : std::min(kUnpackHelpers, files.size() / 2);
    return true;
}

// The caller's share: entries until none is left, then until every helper has let go.
bool finishEntries(UnpackJob& job) {
    takeEntries(job, nullptr);
    std::unique_lock<std::mutex> lock(job.mutex);
    job.idle.wait(lock, [&job] { return job.helpers == 0; });
    job.closed = true;
    return !job.failed && job.next.load() >= job.order.size();
}

// Moves the staged entries into place: a folder missing there moves whole; a file replaces
// the one there, which is deleted first, so its old blocks are dropped instead of being
// written over. Nothing moves until every target is known to be free or replaceable.
bool commitStaged(const UnpackJob& job, const std::string& destination) {
    std::set<std::string> movedWhole;
    auto underMovedFolder = [&movedWhole](const std::string& path) {
        for (std::size_t at = path.find('/'); at != std::string::npos; at = path.find('/', at + 1)) {
            if (movedWhole.count(path.substr(0, at))) return true;
        }
        return false;
    };
    std::vector<const std::string*> folderMoves;
    std::vector<std::pair<const std::string*, bool>> fileMoves;  // path, replaces a file
    struct stat st;
    for (const std::string& folder : job.plan.folders) {  // a parent sorts before its children
        if (underMovedFolder(folder)) continue;
        if (::stat((destination + "/" + folder).c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return false;
        } else {
            if (errno != ENOENT) return false;
            movedWhole.insert(folder);
            folderMoves.push_back(&folder);
        }
    }
    for (const ZipItem& file : job.plan.files) {
        if (underMovedFolder(file.path)) continue;
        if (::lstat((destination + "/" + file.path).c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) return false;
            fileMoves.emplace_back(&file.path, true);
        } else {
            if (errno != ENOENT) return false;
            fileMoves.emplace_back(&file.path, false);
        }
    }

    for (const std::string* folder : folderMoves) {
        if (std::rename((job.staging + "/" + *folder).c_str(), (destination + "/" + *folder).c_str()) != 0) return false;
    }
    for (const auto& [path, replaces] : fileMoves) {
        const std::string target = destination + "/" + *path;
        if (replaces && ::unlink(target.c_str()) != 0 && errno != ENOENT) return false;
        if (std::rename((job.staging + "/" + *path).c_str(), target.c_str()) != 0) return false;
    }
    return true;
}

} // namespace

// Every name is checked first; the entries are then unpacked into a staging folder beside
// the destination, in parallel, and moved into place only when all of them are complete,
// so a failed unpack leaves the destination as it was.
bool CommonFunction::unCompress(const char* zipPath, const std::string& password, bool removeZip) {
    if (!zipPath) return false;
    const std::string fullPath = engine::FileUtils::getInstance()->fullPathForFilename(zipPath);
    auto job = std::make_shared<UnpackJob>();
    {
        std::unique_ptr<void, UnzCloser> zip(unzOpen64(fullPath.c_str()));
        if (!zip) return false;
        unz_global_info64 global;
        if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK) return false;
        if (!readPlan(zip.get(), job->plan)) return false;
    }
    const std::size_t slash = fullPath.rfind('/');
    const std::string destination = slash == std::string::npos ? std::string(".") : fullPath.substr(0, slash);

    if (!job->plan.files.empty() || !job->plan.folders.empty()) {
        removeStaleStaging(destination);
        std::string staging = destination + "/" + kStagingPrefix + "XXXXXX";
        if (!::mkdtemp(&staging[0])) return false;
        job->zipPath = fullPath;
        job->password = password;
        job->staging = staging;
        std::size_t helpers = 0;
        bool ok = prepareStaging(*job, helpers);
        if (ok && helpers > 0) {
            std::lock_guard<std::mutex> lock(g_threadPoolMutex);
            if (!s_threadPool) s_threadPool = engine::ThreadPool::getDefault();
            engine::ThreadPool* pool = s_threadPool;
            for (std::size_t i = 0; i < helpers; ++i) pool->pushTask([job, pool] { helpWith(job, pool); });
        }
        ok = ok && finishEntries(*job) && commitStaged(*job, destination);
        removeTree(staging);
        if (!ok) return false;
    }
    if (removeZip && std::remove(fullPath.c_str()) != 0) return false;
    return true;
}

engine::ClippingNode* CommonFunction::drawRoundRect(engine::Node* node, float radius, unsigned segments) {
    if (!node) return nullptr;
    if (segments == 0) segments = 1;  // the quarter circle needs at least its two ends
    const engine::Vec2 position = node->getPosition();
    const engine::Size size = node->getContentSize();
    const float minX = std::min(position.x, position.x + size.width);
    const float maxX = std::max(position.x, position.x + size.width);
    const float minY = std::min(position.y, position.y + size.height);
    const float maxY = std::max(position.y, position.y + size.height);

    // Quarter circle from (radius, 0) to (0, radius), each offset cut to a whole number.
    std::vector<engine::Vec2> quarter(segments + 1);
    const double step = (M_PI / 2) / segments;
    for (unsigned i = 0; i <= segments; ++i) {
        const double angle = step * (segments - i);
        quarter[i] = engine::Vec2(static_cast<float>(static_cast<int>(std::sin(angle) * radius)),
                                  static_cast<float>(static_cast<int>(std::cos(angle) * radius)));
    }

    // Counter-clockwise: top-right, top-left, bottom-left, bottom-right corners.
    std::vector<engine::Vec2> polygon;
    polygon.reserve(4 * (segments + 1));
    for (const engine::Vec2& o : quarter) polygon.emplace_back(maxX - radius + o.x, maxY - radius + o.y);
    for (const engine::Vec2& o : quarter) polygon.emplace_back(minX + radius - o.y, maxY - radius + o.x);
    for (const engine::Vec2& o : quarter) polygon.emplace_back(minX + radius - o.x, minY + radius - o.y);
    for (const engine::Vec2& o : quarter) polygon.emplace_back(maxX - radius + o.y, minY + radius - o.x);

    engine::DrawNode* stencil = engine::DrawNode::create(2);
    stencil->drawSolidPolygon(polygon.data(), static_cast<int>(polygon.size()), engine::Color4F::WHITE);
    stencil->setPosition(engine::Vec2::ZERO);

    engine::ClippingNode* clipper = engine::ClippingNode::create(stencil);
    clipper->setInverted(false);
    clipper->setAnchorPoint(engine::Vec2::ZERO);
    clipper->addChild(node, 1);
    clipper->setContentSize(size);
    return clipper;
}

int CommonFunction::countNum(const char* text, int& wide, int& narrow, int limit) {
    wide = 0;
    narrow = 0;
    if (!text) return 0;
    int total = 0;  // bytes so far; always a character boundary
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        if (total >= limit) return limit;
        const unsigned char lead = *p;
        int length = 1;
        if (lead >= 0xC0 && lead < 0xF8) {
            const int declared = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            // A cut-short sequence counts only the bytes it really has.
            while (length < declared && (p[length] & 0xC0) == 0x80) ++length;
        }
        if (length == 1) {
            // ASCII, and stray bytes that start no sequence, count one byte each.
            ++narrow;
            ++total;
            ++p;
            continue;
        }
        if (total + length > limit) return total;
        ++wide;
        total += length;
        p += length;
    }
    return total >= limit ? limit : total;
}

engine::ThreadPool* CommonFunction::getThreadPool() {
    std::lock_guard<std::mutex> lock(g_threadPoolMutex);
    if (!s_threadPool) s_threadPool = engine::ThreadPool::getDefault();
    return s_threadPool;
}

bool CommonFunction::hasThreadPool() {
    std::lock_guard<std::mutex> lock(g_threadPoolMutex);  // an unpack may be making it
    return s_threadPool != nullptr;
}

void CommonFunction::destroyThreadPool() {
    std::lock_guard<std::mutex> lock(g_threadPoolMutex);
    if (!s_threadPool) return;
    s_threadPool->stop();
    engine::ThreadPool::destroyDefault();
    s_threadPool = nullptr;
}

void CommonFunction::dfsFolder(const std::string& folder, std::vector<std::string>& names) {
    // Walks by full paths rather than changing the process's working directory.
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (dirent* item = ::readdir(dir)) {
        const std::string name = item->d_name;
        if (name == "." || name == "..") continue;
        const std::string full = folder + "/" + name;
        struct stat st;
        if (::lstat(full.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            dfsFolder(full, names);
        } else {
            names.push_back(name);
        }
    }
    ::closedir(dir);
}

bool CommonFunction::createDirectory(const std::string& path) {
    return makeDirectories(path);
}

bool CommonFunction::copyFile(const std::string& path) {
    // From the resources to the same relative name under the writable folder.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    return copyFile(files->fullPathForFilename(path), files->getWritablePath() + path);
}

bool CommonFunction::copyFile(const std::string& from, const std::string& to) {
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    FILE* out = std::fopen(to.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    constexpr std::size_t kChunk = 1 << 16;
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    bool ok = true;
    std::size_t n;
    while ((n = std::fread(buffer.get(), 1, kChunk, in)) > 0) {
        if (std::fwrite(buffer.get(), 1, n, out) != n) {
            ok = false;
            break;
        }
    }
    if (std::ferror(in)) ok = false;
    std::fclose(in);
    if (std::fclose(out) != 0) ok = false;
    return ok;
}

long long CommonFunction::getTickCount() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace zuvo
