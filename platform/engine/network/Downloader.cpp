/*
 * Downloads URLs into files, with transfers on a CurlWorker thread and reports on the GL thread.
 * createDownloadFileTask opens the temporary file, wraps it with a curl handle in a DownloadJob
 * and queues that. The job writes incoming bytes, watches for stalls, and at the end closes the
 * file and renames it or removes it. Both threads share a Progress record guarded by its mutex,
 * and reports reach the Downloader through a life watch that yields null once it is being
 * destroyed.
 */
#include "network/Downloader.h"

#include <curl/curl.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>

#include "network/CurlWorker.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"

namespace engine {
namespace network {

namespace {

using TaskPtr = std::shared_ptr<const DownloadTask>;
using LifePtr = LifeToken<Downloader>::Watch;

constexpr std::size_t kWriteBuffer = 1u << 20;

// Without a Director the function is dropped unrun.
void postToGl(std::function<void()> fn) {
    if (Director::exists()) Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(fn));
}

// Progress is coalesced: at most one report waits in the GL queue per task.
struct Progress {
    std::mutex mutex;
    // The worker adds to received; reported is the total at the last progress report, so their
    // difference is the next delta. An expected of -1 means the length is unknown.
    int64_t received = 0;
    int64_t expected = -1;
    int64_t reported = 0;
    bool posted = false;
    bool done = false;
};

// A task's last report (success or error): no progress report follows it.
void postEnd(const LifePtr& life, const std::shared_ptr<Progress>& progress, std::function<void(Downloader&)> report) {
    // done is set when this function runs, not when it is queued. A progress function that runs
    // earlier still reports; one that runs later returns without calling anything.
    postToGl([life, progress, report] {
        {
            std::lock_guard<std::mutex> lock(progress->mutex);
            progress->done = true;
        }
        if (Downloader* owner = life.get()) report(*owner);
    });
}

void postError(const LifePtr& life, const TaskPtr& task, const std::shared_ptr<Progress>& progress, int code,
               int internal, const std::string& text) {
    postEnd(life, progress, [task, code, internal, text](Downloader& d) {
        if (d.onTaskError) d.onTaskError(*task, code, internal, text);
    });
}

// Owns the temporary file until finished closes it. A non-null _file in the destructor therefore
// means that the transfer never reached its end.
class DownloadJob : public CurlJob {
public:
    DownloadJob(CURL* easy, TaskPtr task, LifePtr life, std::shared_ptr<Progress> progress, FILE* file,
                std::string tempPath, std::unique_ptr<char[]> buffer)
        : CurlJob(easy), _task(std::move(task)), _life(std::move(life)), _progress(std::move(progress)),
          _buffer(std::move(buffer)), _file(file), _tempPath(std::move(tempPath)) {
        // An empty text lets finished tell whether libcurl wrote a message.
        _error[0] = 0;
    }
    ~DownloadJob() override {
        // Aborted before the end: leave no partial file behind.
        if (_file) {
            std::fclose(_file);
            std::remove(_tempPath.c_str());
        }
    }

    void setUp(const DownloaderHints& hints) {
        long timeout = long(hints.timeoutInSeconds);
        curl_easy_setopt(easy, CURLOPT_URL, _task->requestURL.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, _error);
        // A status of 400 or more ends the transfer with an error, so an error page is not saved
        // as the download.
        curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 512L * 1024);
        // With a time-out of 0, libcurl's own connect limit applies and no stall check is
        // installed.
        if (timeout > 0) {
            _stallLimit = std::chrono::seconds(timeout);
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, timeout);
            // libcurl's low-speed check averages over several seconds, so a stall after a
            // burst would go unnoticed for long: we time the gap between bytes ourselves.
            curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
            // libcurl calls this only while CURLOPT_NOPROGRESS is 0.
            curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &DownloadJob::onTransferInfo);
            curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        }
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &DownloadJob::onWrite);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    }

    void finished(int result) override {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // Closing writes out what stdio still buffers, up to 1 MiB, so a full disk may show only
        // here. It must come before the rename, or the final name could appear on an incomplete
        // file.
        bool closed = std::fclose(_file) == 0;
        _file = nullptr;
        int code = DownloadTask::ERROR_NO_ERROR, internal = 0;
        std::string text;
        if (result == CURLE_HTTP_RETURNED_ERROR || (result == CURLE_OK && status >= 400)) {
            code = DownloadTask::ERROR_HTTP_STATUS;
            internal = int(status);
            text = "HTTP status " + std::to_string(status);
        } else if (result != CURLE_OK) {
            code = DownloadTask::ERROR_IMPL_INTERNAL;
            // The abort from onTransferInfo arrives as a callback error; it is reported as a
            // time-out instead, for example "no data for 15 s".
            if (_stalled) {
                internal = CURLE_OPERATION_TIMEDOUT;
                text = "no data for " + std::to_string(_stallLimit.count()) + " s";
            } else {
                internal = result;
                text = _error[0] ? _error : curl_easy_strerror(CURLcode(result));
            }
        } else if (!closed || !moveIntoPlace()) {
            // A failed close skips the rename. errno then comes from fclose, otherwise from
            // moveIntoPlace.
            code = DownloadTask::ERROR_FILE_OP_FAILED;
            internal = errno;
            text = "cannot write " + _task->storagePath;
        }
        if (code != DownloadTask::ERROR_NO_ERROR) {
            // The destructor no longer does this, since _file is already null.
            std::remove(_tempPath.c_str());
            postError(_life, _task, _progress, code, internal, text);
            return;
        }
        postEnd(_life, _progress, [task = _task](Downloader& d) {
            if (d.onFileTaskSuccess) d.onFileTaskSuccess(*task);
        });
    }

private:
    bool moveIntoPlace() {
        std::error_code ec;
        std::filesystem::rename(_tempPath, _task->storagePath, ec);
        // The error_code form of rename does not throw; its code is copied to errno, where
        // finished reads it.
        if (ec) errno = ec.value();
        return !ec;
    }

    // Worker thread; called about once a second even while nothing arrives.
    static int onTransferInfo(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* self = static_cast<DownloadJob*>(userdata);
        auto now = std::chrono::steady_clock::now();
        // The first call starts the clock, so a server that sends nothing at all is also timed.
        if (!self->_started) {
            self->_started = true;
            self->_lastData = now;
        }
        // With a limit of 15 s and the last bytes at second 3, the first call at or after second
        // 18 aborts.
        if (now - self->_lastData < self->_stallLimit) return 0;
        self->_stalled = true;
        return 1;  // aborts the transfer
    }

    static size_t onWrite(char* ptr, size_t size, size_t n, void* userdata) {
        auto* self = static_cast<DownloadJob*>(userdata);
        self->_started = true;
        self->_lastData = std::chrono::steady_clock::now();
        size_t bytes = size * n;
        // Returning a count other than the one given makes libcurl fail the transfer with a write
        // error.
        if (std::fwrite(ptr, 1, bytes, self->_file) != bytes) return 0;
        curl_off_t length = -1;
        curl_easy_getinfo(self->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        self->report(int64_t(bytes), int64_t(length));
        return bytes;
    }

    void report(int64_t bytes, int64_t length) {
        bool post = false;
        {
            std::lock_guard<std::mutex> lock(_progress->mutex);
            _progress->received += bytes;
            _progress->expected = length;
            // Three writes of 16384 bytes before the GL thread gets a turn queue one function,
            // which reports a delta of 49152. Later writes only add to the totals until it has
            // cleared posted.
            if (length > 0 && !_progress->posted) post = _progress->posted = true;
        }
        if (!post) return;
        auto life = _life;
        auto task = _task;
        auto progress = _progress;
        postToGl([life, task, progress] {
            int64_t delta, received, expected;
            {
                std::lock_guard<std::mutex> lock(progress->mutex);
                progress->posted = false;
                if (progress->done) return;
                received = progress->received;
                expected = progress->expected;
                delta = received - progress->reported;
                progress->reported = received;
            }
            Downloader* owner = life.get();
            // Called after the lock is released, so a slow callback does not hold up the worker's
            // next write.
            if (owner && owner->onTaskProgress) owner->onTaskProgress(*task, delta, received, expected);
        });
    }

    TaskPtr _task;
    LifePtr _life;
    std::shared_ptr<Progress> _progress;
    std::unique_ptr<char[]> _buffer; // the file's stdio buffer: outlives the file
    FILE* _file;
    std::string _tempPath;
    char _error[CURL_ERROR_SIZE];
    std::chrono::steady_clock::duration _stallLimit{};
    std::chrono::steady_clock::time_point _lastData;
    bool _started = false;
    bool _stalled = false;
};

} // namespace

Downloader::Downloader() : Downloader(DownloaderHints()) {}

Downloader::Downloader(const DownloaderHints& hints) : _hints(hints) {
    // CurlWorker reads 0 as no cap, so 0 is raised to 1 here.
    if (_hints.countOfMaxProcessingTasks == 0) _hints.countOfMaxProcessingTasks = 1;
    _worker.reset(new CurlWorker(_hints.countOfMaxProcessingTasks));
}

Downloader::~Downloader() {
    // Ended first, so reports already queued find no owner. Resetting the worker then joins its
    // thread and destroys the remaining jobs, which delete their partial files.
    _life.end();
    _worker.reset();
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& srcUrl,
                                                                       const std::string& storagePath,
                                                                       const std::string& identifier) {
    auto task = std::make_shared<DownloadTask>();
    task->requestURL = srcUrl;
    task->storagePath = storagePath;
    task->identifier = identifier;
    auto progress = std::make_shared<Progress>();
    if (srcUrl.empty() || storagePath.empty()) {
        // The failure goes through the queue like the others, and the caller still gets a task
        // object.
        postError(_life.watch(), task, progress, DownloadTask::ERROR_INVALID_PARAMS, 0, "empty URL or storage path");
        return task;
    }
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(storagePath).parent_path();
    // The error is not examined here; if the folder is missing, fopen fails and reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // "a/b.zip" with the suffix ".tmp" gives "a/b.zip.tmp", in the same folder as the final name.
    std::string tempPath = storagePath + _hints.tempFileNameSuffix;
    FILE* file = std::fopen(tempPath.c_str(), "wb");
    if (!file) {
        // Saved at once, because building the message could change errno.
        int err = errno;
        postError(_life.watch(), task, progress, DownloadTask::ERROR_FILE_OP_FAILED, err,
                  "cannot create " + tempPath + ": " + std::strerror(err));
        return task;
    }
    // libcurl hands over at most 16 KiB a call; stdio's default buffer would turn each into
    // one or two write() calls. (glibc ignores the size unless it is given the buffer.)
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kWriteBuffer]);
    // Must precede any write to the file. If the allocation failed, stdio's default buffer is
    // used.
    if (buffer) std::setvbuf(file, buffer.get(), _IOFBF, kWriteBuffer);
    CURL* easy = curl_easy_init();
    if (!easy) {
        std::fclose(file);
        std::remove(tempPath.c_str());
        postError(_life.watch(), task, progress, DownloadTask::ERROR_IMPL_INTERNAL, 0, "curl_easy_init failed");
        return task;
    }
    std::unique_ptr<DownloadJob> job(
        new DownloadJob(easy, task, _life.watch(), progress, file, tempPath, std::move(buffer)));
    // Set up before add, since the worker thread may use the handle as soon as the job is queued.
    job->setUp(_hints);
    _worker->add(std::move(job));
    return task;
}

} // namespace network
} // namespace engine
