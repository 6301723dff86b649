#pragma once
// The engine's file downloader over libcurl. Each task fetches one URL into a file; the
// bytes go to "<storagePath><tempFileNameSuffix>" and the file gets its final name only when
// complete. Callbacks run on the GL thread, each task ends with exactly one of success or
// error, and clearing a callback (or destroying the downloader) silences tasks still running.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/LifeToken.h"

namespace engine {
namespace network {

class CurlWorker;

struct DownloaderHints {
    uint32_t countOfMaxProcessingTasks = 4;
    // Connect time-out, and the longest stall without data.
    uint32_t timeoutInSeconds = 15;
    std::string tempFileNameSuffix = ".tmp";
};

class DownloadTask {
public:
    enum ErrorCode {
        ERROR_NO_ERROR = 0,
        ERROR_INVALID_PARAMS = -1,
        ERROR_FILE_OP_FAILED = -2,  // internal code: errno
        ERROR_IMPL_INTERNAL = -3,   // transfer failed; internal code: the CURLcode (28: time-out)
        ERROR_HTTP_STATUS = -4,     // status >= 400; internal code: the status
    };
    std::string identifier;
    std::string requestURL;
    std::string storagePath;
};

class Downloader {
public:
    Downloader();
    explicit Downloader(const DownloaderHints& hints);
    // Aborts running tasks (their partial files are removed); reports nothing more.
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // Missing parent folders of storagePath are created.
    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& srcUrl,
                                                               const std::string& storagePath,
                                                               const std::string& identifier = "");

    // bytesReceived: since the last report; totalBytesExpected from the reply's length.
    // Reported only when the length is known.
    std::function<void(const DownloadTask& task, int64_t bytesReceived, int64_t totalBytesReceived,
                       int64_t totalBytesExpected)>
        onTaskProgress;
    std::function<void(const DownloadTask& task)> onFileTaskSuccess;
    std::function<void(const DownloadTask& task, int errorCode, int errorCodeInternal, const std::string& errorStr)>
        onTaskError;

    const DownloaderHints& getHints() const { return _hints; }

private:
    DownloaderHints _hints;
    // Watched by the reports of tasks in flight; ends when the downloader is destroyed.
    LifeToken<Downloader> _life{this};
    std::unique_ptr<CurlWorker> _worker;
};

} // namespace network
} // namespace engine
