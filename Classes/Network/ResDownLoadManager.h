#pragma once
// Fetches a zip package over plain HTTP/1.1 on a worker thread, resuming from "<file>.td" with
// a byte range, optionally applies it as a BSDIFF40 patch to the installed game package,
// checks the result's MD5 and unpacks it beside itself. Progress, success and failure are
// custom events on the GL thread: "kUpdateDownLoadProgress" (boxed float), "kDownLoadSuccess",
// "kDownLoadResAndPatchError"; failures also show a toast with a local string.
//
// A second, light operation fetches one small file through the engine's HTTP client.
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "base/Ref.h"

namespace engine {
namespace network {
class HttpClient;
class HttpResponse;
} // namespace network
} // namespace engine

namespace zuvo {

// State of one package download, owned by its worker.
struct DownloadInfo {
    std::string tempPath;
    // Bytes of the package received so far, counting what the temporary file held before.
    int64_t received = 0;
    // Append to the temporary file; off when the server ignored the range and sent everything.
    bool resume = true;
};

// The parsed reply header.
struct HttpResponseEx {
    std::string version;
    int statusCode = 0;
    std::string header;
    std::string contentType;
    std::string lastModified;
    int64_t contentLength = 0;
    int64_t totalLength = 0;
    int64_t rangeStart = 0;
};

// What patch mode needs, handed over by the game before it downloads a patch: the folder of
// the installed "game.zip", the digest the patched package must have, the patcher, and the
// clean-up after a failed install (run on the GL thread).
struct PackagePatch {
    std::string folder;
    std::string md5Sum;
    // argv = {program, old file, new file, patch file}; negative on failure.
    int (*apply)(int argc, const char* const argv[]) = nullptr;
    std::function<void()> clearTempRes;
};

class ResDownLoadManager : public engine::Ref {
public:
    static ResDownLoadManager* getInstance();
    // Aborts a running download; the manager goes once its worker has let go of it.
    static void purgeInstance();
    static bool hasInstance();
    // True while a package download's worker runs; there is at most one at a time.
    static bool isDownloading();
    virtual ~ResDownLoadManager();

    // The game's part of patch mode; GetHttpFile in patch mode refuses to start without it.
    void setPackagePatch(PackagePatch patch) { _patchSetup = std::move(patch); }
    // Asked on the GL thread before each progress event: true holds the event back.
    void setProgressHold(std::function<bool()> hold) { _progressHold = std::move(hold); }
    // A connection that brings no data for this long ends the download with "DownLoadError"
    // (a connect that does not finish: "NetWorkError"); the temporary file stays. 15 s; tests
    // set it short, before the download starts.
    void setStallTimeOut(std::chrono::milliseconds limit) { _stallTimeOut = limit; }
    // The most bytes a package may have (below 2 GiB); tests set it small.
    void setPackageLimit(int64_t bytes) { _packageLimit = bytes; }

    // Installs a package already present or starts its download (GL thread). False when
    // patching a present package fails, or when the download cannot start: another one runs,
    // the host or path holds a line break, the file's folder cannot be made, or patch mode
    // was asked without the game's part.
    bool GetHttpFile(const std::string& host, const std::string& path, const std::string& localFile, bool isPatch);
    void GetHttpFileThread();
    // Applies the downloaded patch to the installed game package into a temporary package,
    // out; negative on failure, which removes the patch and leaves the installed package.
    int resBsPatch(std::string& out);
    bool unCompress(const char* zipPath, const std::string& password);
    // Parses the header ending at headerEnd ("\r\n\r\n") and strips it from chunk; false
    // unless the reply is HTTP with status 200 or 206.
    bool AnalyseHeader(HttpResponseEx& header, std::string& chunk, int headerEnd);
    bool WriteFile(const std::string& tempPath, int64_t offset, std::string& chunk, DownloadInfo* info);
    // Size of an existing file, 0 when it cannot be opened: the resume offset.
    int64_t GetTempFileRange(const std::string& path);
    bool checkIsWholeFile(std::string& folder, unsigned count);

    // Fetches url into localPath, then posts tag with the path as a boxed string; with a
    // status other than 200 nothing is written and the payload is "".
    void lightResDownLoad(const std::string& url, const std::string& localPath, const std::string& tag);
    void onResDownLoadComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);

    int64_t getTotalLength() const { return _totalLength; }
    float getLastProgress() const { return _lastProgress; }

private:
    ResDownLoadManager() = default;
    ResDownLoadManager(const ResDownLoadManager&) = delete;
    ResDownLoadManager& operator=(const ResDownLoadManager&) = delete;

    // Runs fn on the GL thread: at once when called there, else through the main-thread queue.
    void onGlThread(std::function<void()> fn) const;
    // Error event and the toast of a local string key.
    void reportError(const char* toastKey);
    // Only the game's own package resets the stored version and its files.
    void clearGameTempRes() const;
    // Replaces the installed package with the patched one, out, if it has the expected digest;
    // work then names the installed package. False (reported) otherwise.
    bool installPatched(const std::string& out, std::string& work);
    static void workerMain(ResDownLoadManager* manager);

    int64_t _totalLength = 0;
    std::string _host;
    std::string _path;
    std::string _localFile;
    float _lastProgress = 0.f;
    std::atomic<bool> _abort{false};
    bool _patch = false;
    std::map<std::string, std::string> _lightDownloads;

    PackagePatch _patchSetup;
    std::function<bool()> _progressHold;
    // Taken on the GL thread when the download starts: the worker reads these copies only.
    PackagePatch _activePatch;
    std::function<bool()> _activeHold;
    std::chrono::milliseconds _stallTimeOut{15000};
    std::chrono::milliseconds _activeStallTimeOut{15000};
    int64_t _packageLimit = INT_MAX;
    int64_t _activeLimit = INT_MAX;
    std::thread::id _glThread;
    // The worker's closing event, posted only once the worker counts as ended, so that its
    // listeners may start the next download.
    std::function<void()> _lastNotice;

    static ResDownLoadManager* s_instance;
};

} // namespace zuvo
