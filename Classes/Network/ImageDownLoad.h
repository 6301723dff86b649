#pragma once
// Queued downloads of pictures into local files. Requests run first in, first out, at most
// four at a time, and a URL is fetched once however often it is asked for while pending;
// each finished file is announced by the custom event the caller named, with the local path
// as a boxed string. A failure only frees its slot. GL thread only.
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "App/Singleton.h"
#include "base/Ref.h"

namespace engine { namespace network { class Downloader; struct DownloadTask; } }

namespace zuvo {

// The FIFO of URLs and the engine downloader shared by the queued downloaders. A URL that is
// running is never started again until it has ended: a request that comes back for it (after
// a cancel) waits in the queue.
class DownloadQueue {
public:
    static constexpr std::size_t kMaxRunning = 4;
    static constexpr unsigned kTimeoutSeconds = 15;

    DownloadQueue();
    // Detaches the downloader's callbacks first, so that tasks still running report nothing.
    ~DownloadQueue();
    DownloadQueue(const DownloadQueue&) = delete;
    DownloadQueue& operator=(const DownloadQueue&) = delete;

    engine::network::Downloader& downloader() { return *_downloader; }

    void push(const std::string& url) { _queue.push_back(url); }
    bool isQueued(const std::string& url) const;
    bool isRunning(const std::string& url) const { return _running.count(url) != 0; }
    std::size_t runningCount() const { return _running.size(); }
    std::size_t queuedCount() const { return _queue.size(); }

    // Where a URL still wanted goes, and the task's identifier; false when it was cancelled.
    using Lookup = std::function<bool(const std::string& url, std::string* path, std::string* identifier)>;
    // Starts queued URLs while fewer than four run; cancelled ones are dropped.
    void startQueued(const Lookup& lookup);
    // A running URL has ended, in success or failure.
    void finished(const std::string& url) { _running.erase(url); }

private:
    std::unique_ptr<engine::network::Downloader> _downloader;
    std::list<std::string> _queue;
    std::set<std::string> _running;
};

// The event-based downloaders: a URL's local path and notification name wait until its
// download ends; success posts the notification with the local path.
class NotifyingDownLoad : public engine::Ref {
public:
    ~NotifyingDownLoad() override;

    // For tests.
    std::size_t getRunningCount() const { return _queue.runningCount(); }
    bool isPending(const std::string& url);

protected:
    NotifyingDownLoad();
    // Ignored when an argument is empty or the URL is pending; appendOnce: the URL joins the
    // queue only when the queue does not hold it already.
    void request(const std::string& url, const std::string& localPath, const std::string& notifyName,
                 bool appendOnce);
    void cancel(const std::string& url);
    // Whether this is still the live singleton of its kind.
    virtual bool isCurrent() const = 0;

    DownloadQueue _queue;

private:
    bool lookup(const std::string& url, std::string* path, std::string* identifier);
    void startQueued();
    void onTaskEnded(const engine::network::DownloadTask& task, bool ok);

    struct Pending {
        std::string path;
        std::string notifyName;
    };
    std::map<std::string, Pending> _pending;  // by URL
    std::mutex _pendingMutex;
};

class ImageDownLoad : public NotifyingDownLoad, public Singleton<ImageDownLoad> {
public:
    ~ImageDownLoad() override;

    void downloadImage(const std::string& url, const std::string& localPath, const std::string& notifyName) {
        request(url, localPath, notifyName, false);
    }
    // A queued request is then skipped; a running one still completes and posts its event.
    void cancelLoadImage(const std::string& url) { cancel(url); }

private:
    friend Singleton<ImageDownLoad>;
    ImageDownLoad() = default;
    bool isCurrent() const override { return isInstance(this); }
};

} // namespace zuvo
