/*
 * Fetches a package over plain HTTP into a ".td" file on a detached worker thread, renames it when
 * whole, applies it as a patch if asked, and unpacks it. GetHttpFile uses a finished file already
 * on disk, or copies the settings and starts the worker. The worker sends progress through the
 * scheduler and leaves its outcome as one last notice, scheduled after it has marked itself ended.
 * One download runs at a time, since the save stream and worker marks are shared; s_lifeMutex
 * settles who deletes a purged manager. Small files take a separate path through the engine's HTTP
 * client.
 */
#include "Network/ResDownLoadManager.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "App/Interface.h"
#include "App/ZuvoLog.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "files/FileUtils.h"
#include "network/HttpClient.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"

namespace zuvo {

namespace {

const char* const kProgressEvent = "kUpdateDownLoadProgress";
const char* const kSuccessEvent = "kDownLoadSuccess";
const char* const kErrorEvent = "kDownLoadResAndPatchError";

constexpr std::size_t kReadSize = 256 * 1024;
// A reply header larger than this is not one we can use.
constexpr std::size_t kMaxHeaderSize = 64 * 1024;
// How far into a patch body the "BSDIFF40" magic is looked for.
constexpr std::size_t kMagicSearchLimit = 64 * 1024;
// How often a read waiting for data looks at the abort flag.
constexpr int kAbortPollMs = 100;

// The one file stream of the package download; only one download runs at a time.
std::ofstream f_ofsSave;

// Closes the temporary file on every way out of the worker.
struct SaveStreamCloser {
    ~SaveStreamCloser() {
        if (f_ofsSave.is_open()) f_ofsSave.close();
        f_ofsSave.clear();
    }
};

// Guards the hand-over between a purge and a worker still running.
std::mutex s_lifeMutex;
bool s_workerRunning = false;
// The manager whose worker is running.
ResDownLoadManager* s_workerOwner = nullptr;
// A purged manager whose worker had not ended; the worker deletes it when it does.
ResDownLoadManager* s_orphan = nullptr;

void post(const std::string& name, void* data = nullptr) {
    if (!engine::Director::exists()) return;
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, data);
}

void toast(const std::string& key) {
    Interface::getInstance()->showToast(GameDataManager::getInstance()->getLocalString(key));
}

bool hasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void removeFile(const std::string& path) { std::remove(path.c_str()); }

bool startsWithNoCase(const std::string& line, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    if (line.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// from must not be past the end of line, or substr throws; the callers pass the length of a part
// they have already matched. "Content-Length: 1024" with 15 gives "1024".
std::string trimmedValue(const std::string& line, std::size_t from) {
    std::size_t start = from;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
    std::size_t end = line.size();
    while (end > start && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r')) --end;
    return line.substr(start, end - start);
}

// Read like atoi (no digits give 0), but a value beyond a 32-bit length is refused rather
// than left to overflow: packages stay below 2 GiB.
bool parseLength(const std::string& text, int64_t& value) {
    // strtoll sets errno only on failure, so an old value must be cleared first. "3000000000" is
    // above INT_MAX and is refused, with value left untouched.
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed > INT_MAX || parsed < INT_MIN) return false;
    value = parsed;
    return true;
}

bool sameDigest(const std::string& a, const std::string& b) {
    // An empty digest matches nothing, not even another empty one, so a patch setup without an MD5
    // sum installs no package. The letter case of the hex digits does not matter.
    if (a.size() != b.size() || a.empty()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Connects to the first endpoint that answers within the time-out, watching the abort flag.
bool connectWithin(boost::asio::ip::tcp::socket& socket, const boost::asio::ip::tcp::resolver::results_type& endpoints,
                   std::chrono::milliseconds limit, const std::atomic<bool>& abort) {
    for (const auto& entry : endpoints) {
        if (abort) return false;
        const auto endpoint = entry.endpoint();
        boost::system::error_code ec;
        // Drops the socket of a failed earlier attempt; the next endpoint may need another
        // protocol, such as IPv6 after IPv4.
        socket.close(ec);
        socket.open(endpoint.protocol(), ec);
        if (ec) continue;
        // The library's own connect waits without limit: connect by hand, without blocking.
        socket.native_non_blocking(true, ec);
        if (ec) continue;
        const int fd = socket.native_handle();
        bool connected = ::connect(fd, endpoint.data(), static_cast<socklen_t>(endpoint.size())) == 0;
        if (!connected && errno == EINPROGRESS) {
            // The limit counts per endpoint, not for the whole call: two silent endpoints with a
            // 10 s limit take about 20 s.
            const auto deadline = std::chrono::steady_clock::now() + limit;
            while (!abort && std::chrono::steady_clock::now() < deadline) {
                pollfd waiting{fd, POLLOUT, 0};
                const int ready = ::poll(&waiting, 1, kAbortPollMs);
                if (ready < 0 && errno != EINTR) break;
                if (ready <= 0) continue;
                // Writable only means that the attempt has ended; SO_ERROR tells whether it
                // succeeded.
                int error = 0;
                socklen_t length = sizeof error;
                connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
                break;
            }
        }
        if (connected) {
            socket.native_non_blocking(false, ec);
            if (!ec) return true;
        }
    }
    boost::system::error_code ignored;
    socket.close(ignored);
    return false;
}

} // namespace

ResDownLoadManager* ResDownLoadManager::s_instance = nullptr;

ResDownLoadManager* ResDownLoadManager::getInstance() {
    if (!s_instance) s_instance = new ResDownLoadManager();
    return s_instance;
}

bool ResDownLoadManager::hasInstance() { return s_instance != nullptr; }

void ResDownLoadManager::purgeInstance() {
    if (!s_instance) return;
    ResDownLoadManager* manager = s_instance;
    s_instance = nullptr;
    manager->_abort = true;
    {
        // Under this lock either the worker has already marked itself ended and the delete below
        // is right, or it will find s_orphan later. A manager that does not own the running
        // worker, such as one made after an earlier purge, is deleted at once.
        std::lock_guard<std::mutex> lock(s_lifeMutex);
        if (s_workerRunning && s_workerOwner == manager) {
            // The worker still reads the manager: it deletes it on its way out.
            s_orphan = manager;
            return;
        }
    }
    delete manager;
}

bool ResDownLoadManager::isDownloading() {
    std::lock_guard<std::mutex> lock(s_lifeMutex);
    return s_workerRunning;
}

ResDownLoadManager::~ResDownLoadManager() {
    // An orphan may be deleted after getInstance has made a new manager, which must then stay
    // registered. The destructor must not lock s_lifeMutex: the worker holds it while deleting.
    if (s_instance == this) s_instance = nullptr;
}

// From the worker, fn runs later, maybe after the manager is gone, so it must hold copies of what
// it needs and not capture this.
void ResDownLoadManager::onGlThread(std::function<void()> fn) const {
    if (std::this_thread::get_id() == _glThread) {
        fn();
        return;
    }
    if (engine::Director::exists())
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(fn));
}

// On the GL thread the error goes out at once. On the worker it is stored, and workerMain
// schedules it after clearing the running mark, so a listener that retries at once is not refused
// as busy. A null key posts the event without a toast.
void ResDownLoadManager::reportError(const char* toastKey) {
    const std::string key = toastKey ? toastKey : "";
    auto notice = [key] {
        post(kErrorEvent);
        if (!key.empty()) toast(key);
    };
    // On the worker every error ends the download.
    if (std::this_thread::get_id() == _glThread) notice();
    else _lastNotice = notice;
}

void ResDownLoadManager::clearGameTempRes() const {
    if (!_patch || !_activePatch.clearTempRes) return;
    onGlThread(_activePatch.clearTempRes);
}

// Must be called on the GL thread, whose id is kept to tell later calls from the worker. A package
// already at localFile is patched and unpacked right here without any network; otherwise the
// worker starts and the call returns before the transfer. A false result comes after an error
// event; a started download reports its outcome as an event too, unless it is aborted.
bool ResDownLoadManager::GetHttpFile(const std::string& host, const std::string& path, const std::string& localFile,
                                     bool isPatch) {
    // The worker owns the fields of the download it runs, and the file stream is shared.
    if (isDownloading()) {
        ZLOGD("package download refused: another one is running");
        post(kErrorEvent);
        return false;
    }
    // A line break would let the caller's text add lines to the request.
    if (hasLineBreak(host) || hasLineBreak(path)) {
        ZLOGD("package download refused: line break in host or path");
        post(kErrorEvent);
        return false;
    }
    if (isPatch && !_patchSetup.apply) {
        ZLOGD("package download refused: patch mode without a patcher");
        post(kErrorEvent);
        return false;
    }

    _glThread = std::this_thread::get_id();
    _host = host;
    _path = path;
    _localFile = localFile;
    _patch = isPatch;
    _totalLength = 0;
    _lastProgress = 0.f;
    // The worker reads these copies, so settings changed while it runs take effect with the next
    // download.
    _activePatch = isPatch ? _patchSetup : PackagePatch{};
    _activeHold = _progressHold;
    _activeStallTimeOut = _stallTimeOut;
    _activeLimit = _packageLimit;

    if (fileExists(_localFile)) {
        std::string work = _localFile;
        if (_patch) {
            std::string out;
            if (resBsPatch(out) < 0) return false;
            // A patched package other than the one the server meant is never installed.
            if (!installPatched(out, work)) return true;
        }
        if (unCompress(work.c_str(), "")) {
            post(kSuccessEvent);
            return true;
        }
        removeFile(_localFile);
    }

    // The directory must exist before the worker opens its file: "/res/pkg/a.zip" needs
    // "/res/pkg". A name without a slash, or directly under "/", needs none.
    const std::size_t slash = _localFile.rfind('/');
    if (slash != std::string::npos && slash > 0 &&
        !engine::FileUtils::getInstance()->createDirectory(_localFile.substr(0, slash))) {
        post(kErrorEvent);
        toast("WriteFileError");
        return false;
    }

    _abort = false;
    {
        // Marked before the thread starts; set afterwards, the marks could overwrite those of a
        // worker that has already ended, and every later download would be refused.
        std::lock_guard<std::mutex> lock(s_lifeMutex);
        s_workerRunning = true;
        s_workerOwner = this;
    }
    try {
        std::thread(&ResDownLoadManager::workerMain, this).detach();
    } catch (const std::system_error&) {
        {
            // No worker will come to clear the marks, so they are taken back here.
            std::lock_guard<std::mutex> lock(s_lifeMutex);
            s_workerRunning = false;
            s_workerOwner = nullptr;
        }
        post(kErrorEvent);
        toast("NetWorkError");
        return false;
    }
    return true;
}

void ResDownLoadManager::workerMain(ResDownLoadManager* manager) {
    manager->_lastNotice = nullptr;
    manager->GetHttpFileThread();
    std::function<void()> notice = std::move(manager->_lastNotice);
    std::lock_guard<std::mutex> lock(s_lifeMutex);
    // Cleared before the notice is scheduled, so the listener finds the way free for another
    // download.
    s_workerRunning = false;
    s_workerOwner = nullptr;
    if (notice && engine::Director::exists())
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(notice));
    if (s_orphan == manager) {
        s_orphan = nullptr;
        // Purged meanwhile: the worker was the last user of the manager, and nothing may touch it
        // after this.
        delete manager;
    }
}

// Runs the whole transfer on the worker: connect, ask for the part still missing, split header
// from body, append to the ".td" file, then check, rename, patch and unpack. Failures before the
// reply, an abort and a stall keep the partial file for a resume; bad headers, cut bodies and
// write errors go through failAndDrop, which deletes it.
void ResDownLoadManager::GetHttpFileThread() {
    namespace asio = boost::asio;
    using asio::ip::tcp;

    SaveStreamCloser closeStream;
    DownloadInfo info;
    info.tempPath = _localFile + ".td";
    // True also without a partial file: append mode creates it, and an offset of 0 adds nothing.
    info.resume = true;

    std::string hostName = _host;
    std::string service = "http";
    const std::size_t colon = _host.find(':');
    if (colon != std::string::npos) {
        hostName = _host.substr(0, colon);
        service = _host.substr(colon + 1);
    }

    asio::io_context io;
    tcp::socket socket(io);
    boost::system::error_code ec;
    tcp::resolver resolver(io);
    const auto endpoints = resolver.resolve(hostName, service, ec);
    if (ec) {
        reportError("NetWorkClose");
        return;
    }
    if (!connectWithin(socket, endpoints, _activeStallTimeOut, _abort)) {
        // An abort ends quietly; the temporary file stays for a later resume either way.
        if (!_abort) reportError("NetWorkError");
        return;
    }

    int64_t offset = GetTempFileRange(info.tempPath);
    std::string request = "GET " + _path + " HTTP/1.1\r\n";
    request += "Host: " + _host + "\r\n";
    request += "Accept: */*\r\n";
    request += "Pragma: no-cache\r\n";
    request += "Cache-Control: no-cache\r\n";
    // Has the server close the connection after the reply, so that the end of the stream marks the
    // end of the body.
    request += "Connection: close\r\n";
    // Byte positions count from 0: with 1000 bytes on disk, "bytes=1000-" asks for the first one
    // missing. With none the header is left out and the whole package is requested.
    if (offset >= 1) request += "Range: bytes=" + std::to_string(offset) + "- \r\n";
    request += "\r\n";
    asio::write(socket, asio::buffer(request), ec);
    if (ec) {
        reportError("NetWorkClose");
        return;
    }

    auto shutdownSocket = [&socket] {
        boost::system::error_code ignored;
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    };
    // For damage that a resume could not mend: the next try starts from nothing. The caller must
    // return after it.
    auto failAndDrop = [&](const char* key) {
        if (f_ofsSave.is_open()) f_ofsSave.close();
        removeFile(info.tempPath);
        shutdownSocket();
        reportError(key);
    };

    std::vector<char> buffer(kReadSize);
    std::string headerBytes;  // gathered until the blank line that ends the header
    bool headerDone = false;
    // A patch body may carry bytes before its magic; only its very start is searched.
    bool lookForMagic = false;
    std::string patchStart;
    boost::system::error_code readError;

    auto lastData = std::chrono::steady_clock::now();
    bool stalled = false;
    for (;;) {
        if (_abort) break;
        pollfd waiting{socket.native_handle(), POLLIN, 0};
        const int ready = ::poll(&waiting, 1, kAbortPollMs);
        // The short wait keeps the abort flag watched; silence for the full stall time-out counts
        // as a stall. Other poll errors fall through to read_some, which reports them.
        if (ready == 0 || (ready < 0 && errno == EINTR)) {
            if (std::chrono::steady_clock::now() - lastData < _activeStallTimeOut) continue;
            stalled = true;
            break;
        }
        const std::size_t n = socket.read_some(asio::buffer(buffer), readError);
        if (readError) break;
        if (_abort) break;
        lastData = std::chrono::steady_clock::now();

        std::string chunk;
        if (!headerDone) {
            headerBytes.append(buffer.data(), n);
            // The blank line may be split between two reads, so the search covers all bytes
            // gathered so far.
            const std::size_t end = headerBytes.find("\r\n\r\n");
            if (end == std::string::npos) {
                if (headerBytes.size() > kMaxHeaderSize) {
                    failAndDrop("AnalyseHeaderError");
                    return;
                }
                continue;
            }
            HttpResponseEx header;
            if (end > static_cast<std::size_t>(INT_MAX) - 4 ||
                !AnalyseHeader(header, headerBytes, static_cast<int>(end))) {
                failAndDrop("AnalyseHeaderError");
                return;
            }
            headerDone = true;
            if (header.statusCode == 200 && offset > 0) {
                // The server ignored the range: this body is the whole package.
                info.resume = false;
                // With resume off, WriteFile truncates the old partial file instead of appending a
                // whole package to it.
                offset = 0;
            } else if (header.statusCode == 206 && header.rangeStart != offset) {
                // Appending a part that starts elsewhere would leave a gap or an overlap, for
                // example a reply from 1200 on to 1000 bytes on disk.
                failAndDrop("AnalyseHeaderError");
                return;
            }
            lookForMagic = _patch && offset == 0;
            chunk.swap(headerBytes);
        } else {
            chunk.assign(buffer.data(), n);
        }

        if (lookForMagic) {
            // Held back until the magic shows up or 64 KB have gathered, as the magic may be split
            // between reads. Without a find the bytes are written unchanged.
            patchStart.append(chunk);
            const std::size_t at = patchStart.find("BSDIFF40");
            if (at == std::string::npos && patchStart.size() < kMagicSearchLimit) continue;
            lookForMagic = false;
            if (at != std::string::npos && at > 0) {
                // The dropped bytes are not saved but still counted, because the announced length
                // includes them: with the magic at 16, received starts at 16.
                info.received += static_cast<int64_t>(at);
                patchStart.erase(0, at);
            }
            chunk.swap(patchStart);
            patchStart.clear();
        }
        if (!WriteFile(info.tempPath, offset, chunk, &info)) {
            failAndDrop("WriteFileError");
            return;
        }
    }

    if (_abort || stalled) {
        // The temporary file stays for a later resume.
        if (f_ofsSave.is_open()) f_ofsSave.close();
        shutdownSocket();
        if (stalled) reportError("DownLoadError");
        return;
    }
    shutdownSocket();
    const bool endOfStream = readError == asio::error::eof;
    if (!headerDone) {
        failAndDrop(endOfStream ? "AnalyseHeaderError" : "DownLoadError");
        return;
    }
    // Whatever is still held from the start of the body, and the file itself for an empty body.
    if (!patchStart.empty() || !f_ofsSave.is_open()) {
        if (!WriteFile(info.tempPath, offset, patchStart, &info)) {
            failAndDrop("WriteFileError");
            return;
        }
    }
    f_ofsSave.close();
    // Read after the close, which flushes the last buffered bytes and sets the fail bit when that
    // goes wrong.
    const bool written = !f_ofsSave.fail();
    // A body shorter than announced is a cut connection, even when it ended cleanly.
    if (!endOfStream || (_totalLength > 0 && info.received < _totalLength)) {
        // With 1000 bytes announced and 900 received the file is dropped. When the server
        // announced no length, the clean end is the one test.
        failAndDrop("DownLoadError");
        return;
    }
    if (!written) {
        failAndDrop("WriteFileError");
        return;
    }
    // WriteFile reports in steps of more than 1 %, so its last value may be short of the end; this
    // one is sent regardless of the progress hold.
    onGlThread([] { post(kProgressEvent, engine::Float::create(1.0f)); });
    // The worker gives the file its final name only after a complete body, which is why
    // GetHttpFile may use a file found there without asking the server.
    if (std::rename(info.tempPath.c_str(), _localFile.c_str()) != 0) {
        failAndDrop("WriteFileError");
        return;
    }

    std::string work = _localFile;
    if (_patch) {
        std::string out;
        if (resBsPatch(out) < 0 || !installPatched(out, work)) return;
    }
    if (!unCompress(work.c_str(), "")) {
        // Without a patch the package stays at _localFile; the next GetHttpFile tries it once
        // more, and deletes and downloads it again if that fails too.
        clearGameTempRes();
        reportError("UnCompressZipError");
        return;
    }
    _lastProgress = 0.f;
    _lastNotice = [] { post(kSuccessEvent); };
}

// headerEnd is the index of the blank line. On success the header and that line are cut from
// chunk, which then holds body bytes; on failure chunk is unchanged. Statuses other than 200 and
// 206 are refused, so an error page is not saved as a package.
bool ResDownLoadManager::AnalyseHeader(HttpResponseEx& header, std::string& chunk, int headerEnd) {
    if (headerEnd < 0 || static_cast<std::size_t>(headerEnd) > chunk.size()) return false;
    header.header = chunk.substr(0, static_cast<std::size_t>(headerEnd));

    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= header.header.size()) {
        std::size_t end = header.header.find("\r\n", start);
        if (end == std::string::npos) end = header.header.size();
        lines.push_back(header.header.substr(start, end - start));
        start = end + 2;
    }
    {
        const std::string& first = lines.front();
        const std::size_t space = first.find(' ');
        header.version = first.substr(0, space);
        // "HTTP/1.1 200 OK" gives version "HTTP/1.1" and code 200; without a blank the code is 0
        // and is refused below.
        header.statusCode = space == std::string::npos ? 0 : std::atoi(first.c_str() + space + 1);
    }

    bool lengthsOk = true;
    int64_t rangeTotal = 0;
    for (std::size_t i = 1; i < lines.size() && !lines[i].empty(); ++i) {
        const std::string& line = lines[i];
        if (startsWithNoCase(line, "Content-Type:")) {
            header.contentType = trimmedValue(line, 13);
        } else if (startsWithNoCase(line, "Content-Length:")) {
            if (!parseLength(trimmedValue(line, 15), header.contentLength)) lengthsOk = false;
        } else if (startsWithNoCase(line, "Last-Modified:")) {
            header.lastModified = trimmedValue(line, 14);
        } else if (startsWithNoCase(line, "Content-Range:")) {
            std::string range = trimmedValue(line, 14);
            if (!startsWithNoCase(range, "bytes")) continue;
            range = trimmedValue(range, 5);
            if (!range.empty() && range[0] == '=') range = trimmedValue(range, 1);
            const std::size_t dash = range.find('-');
            const std::size_t slash = range.find('/');
            if (dash == std::string::npos || slash == std::string::npos || slash < dash) continue;
            if (!parseLength(range.substr(0, dash), header.rangeStart)) lengthsOk = false;
            int64_t total = 0;
            // "*" (unknown total) reads as 0 and leaves the length to Content-Length.
            if (!parseLength(range.substr(slash + 1), total)) lengthsOk = false;
            else if (total != 0) rangeTotal = total;
        }
    }
    // The full size comes from Content-Range when it has one, wherever the line stands.
    header.totalLength = rangeTotal != 0 ? rangeTotal : header.contentLength;
    // Compared with received, which includes the bytes already on disk. For the part 500-999/1000
    // Content-Length is just 500, and measuring against that would refuse a good file.
    _totalLength = header.totalLength;

    if (!lengthsOk || header.version.compare(0, 5, "HTTP/") != 0) return false;
    if (header.statusCode != 200 && header.statusCode != 206) return false;
    chunk.erase(0, static_cast<std::size_t>(headerEnd) + 4);
    return true;
}

// Opens the file with the first call and then appends, so calls must come in body order. False
// means the disk failed, the package limit was passed or more came than was announced; the caller
// then drops the file.
bool ResDownLoadManager::WriteFile(const std::string& tempPath, int64_t offset, std::string& chunk,
                                   DownloadInfo* info) {
    if (!f_ofsSave.is_open()) {
        f_ofsSave.clear();
        if (info->resume) {
            f_ofsSave.open(tempPath, std::ios::out | std::ios::app | std::ios::binary);
            // Added to, not set: bytes skipped before a patch's magic may already be counted.
            info->received += offset;
        } else {
            f_ofsSave.open(tempPath, std::ios::out | std::ios::trunc | std::ios::binary);
        }
        if (!f_ofsSave.is_open()) return false;
    }
    if (!chunk.empty()) {
        f_ofsSave.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        if (!f_ofsSave) return false;
    }
    info->received += static_cast<int64_t>(chunk.size());
    // Without a length from the server, the package limit still bounds the file.
    if (info->received > _activeLimit) return false;

    if (_totalLength > 0) {
        if (info->received > _totalLength) return false;
        const float progress = static_cast<float>(static_cast<double>(info->received) / _totalLength);
        // Steps above one per cent keep this to about a hundred events at most, however small the
        // reads are.
        if (progress > _lastProgress + 0.01f) {
            _lastProgress = progress;
            // hold is asked on the GL thread at the moment of posting; a step held back is not
            // sent later.
            onGlThread([hold = _activeHold, progress] {
                if (hold && hold()) return;
                post(kProgressEvent, engine::Float::create(progress));
            });
        }
    }
    return true;
}

int ResDownLoadManager::resBsPatch(std::string& out) {
    const std::string oldPackage = _activePatch.folder + "game" + ".zip";
    out = _activePatch.folder + "game" + "_new.zip";
    // The order bspatch expects: program name, old file, new file, patch file.
    const char* argv[] = {"bspatch", oldPackage.c_str(), out.c_str(), _localFile.c_str()};
    const int result = _activePatch.apply ? _activePatch.apply(4, argv) : -1;
    if (result < 0) {
        // The installed package and its version stay; a patch that does not apply is fetched anew.
        removeFile(out);
        removeFile(_localFile);
        reportError("ResBsPatchError");
    }
    return result;
}

bool ResDownLoadManager::installPatched(const std::string& out, std::string& work) {
    const std::string installed = _activePatch.folder + "game" + ".zip";
    if (!sameDigest(CommonFunction::MD5File(out), _activePatch.md5Sum)) {
        removeFile(out);
        removeFile(_localFile);
        reportError("MD5CheckError");
        return false;
    }
    // One rename: the installed package is the old one or the new one, never neither.
    if (std::rename(out.c_str(), installed.c_str()) != 0) {
        // The patch file is kept here, so the next GetHttpFile can apply it again without a
        // download.
        removeFile(out);
        reportError("ResBsPatchError");
        return false;
    }
    // The patch fits the old package alone; were it left in place, the next GetHttpFile would
    // apply it to the new one.
    removeFile(_localFile);
    work = installed;
    return true;
}

bool ResDownLoadManager::unCompress(const char* zipPath, const std::string& password) {
    if (!CommonFunction::unCompress(zipPath, password)) return false;
    // The game keeps its package: it is the base of the next patch.
    if (!_patch) removeFile(zipPath);
    return true;
}

int64_t ResDownLoadManager::GetTempFileRange(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<int64_t>(st.st_size);
}

bool ResDownLoadManager::checkIsWholeFile(std::string& folder, unsigned count) {
    std::vector<std::string> names;
    CommonFunction::dfsFolder(folder, names);
    // Compares the count of names only; which files they are and what they hold is not looked at.
    return names.size() == count;
}

void ResDownLoadManager::lightResDownLoad(const std::string& url, const std::string& localPath,
                                          const std::string& tag) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Goes first, so that a failed download does not leave an old file that looks like the new
    // one.
    if (files->isFileExist(localPath)) files->removeFile(localPath);
    // The tag has two uses: it finds the path when the reply comes, and it is the name of the
    // event that reports the result.
    _lightDownloads.emplace(tag, localPath);

    auto* request = new engine::network::HttpRequest();
    request->setRequestType(engine::network::HttpRequest::Type::GET);
    request->setUrl(url);
    request->setTag(tag);
    request->setHeaders({"RDI:" + Interface::getInstance()->getRDIString(),
                         "User-Agent:" + Interface::getInstance()->getUserAgentString(),
                         "Content-Type:application/x-www-form-urlencoded; charset=utf-8"});
    // The manager may be purged before the reply comes; the reply then finds nobody.
    request->setResponseCallback([](engine::network::HttpClient* client, engine::network::HttpResponse* response) {
        if (s_instance) s_instance->onResDownLoadComplete(client, response);
    });
    engine::network::HttpClient::getInstance()->send(request);
    request->release();
}

void ResDownLoadManager::onResDownLoadComplete(engine::network::HttpClient*, engine::network::HttpResponse* response) {
    if (!response || !response->getHttpRequest()) return;
    const auto found = _lightDownloads.find(response->getHttpRequest()->getTag());
    if (found == _lightDownloads.end()) return;
    const std::string tag = found->first;
    std::string path = found->second;
    _lightDownloads.erase(found);

    // An error page or a failed transfer is not the file: listeners get "" instead of a path.
    bool written = false;
    if (response->getResponseCode() == 200) {
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos || slash == 0 ||
            engine::FileUtils::getInstance()->createDirectory(path.substr(0, slash))) {
            if (std::FILE* file = std::fopen(path.c_str(), "wb+")) {
                const std::vector<char>& body = *response->getResponseData();
                written = body.empty() || std::fwrite(body.data(), 1, body.size(), file) == body.size();
                // fclose flushes buffered bytes, so a full disk may show up only here.
                if (std::fclose(file) != 0) written = false;
                if (!written) removeFile(path);
            }
        }
    }
    if (!written) path.clear();
    if (!engine::Director::exists()) return;
    // Captures copies alone, so the event can still go out if the manager is purged first.
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [tag, path] { post(tag, engine::String::create(path)); });
}

} // namespace zuvo
