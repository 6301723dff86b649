/*
 * Turns requests into at most four running downloads and an event for each file that arrives.
 * request records a URL's path and event name in _pending and queues the URL; startQueued looks
 * the record up again, so a cancel only has to erase it; the end of a task posts the event, frees
 * the slot and starts what waits. _pendingMutex guards _pending alone and is never held across a
 * call into the queue or to a listener.
 */
#include "Network/ImageDownLoad.h"

#include <algorithm>

#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "network/Downloader.h"
#include "scene/Director.h"

using engine::network::Downloader;
using engine::network::DownloaderHints;
using engine::network::DownloadTask;

namespace zuvo {

// --- DownloadQueue ---

DownloadQueue::DownloadQueue() {
    DownloaderHints hints;
    hints.countOfMaxProcessingTasks = kMaxRunning;
    hints.timeoutInSeconds = kTimeoutSeconds;
    hints.tempFileNameSuffix = ".tmp";
    _downloader.reset(new Downloader(hints));
}

// Members die in reverse order, so in NotifyingDownLoad _pending and its mutex are already gone
// when this runs; a callback arriving now would use them.
DownloadQueue::~DownloadQueue() {
    _downloader->onTaskProgress = nullptr;
    _downloader->onFileTaskSuccess = nullptr;
    _downloader->onTaskError = nullptr;
    _downloader.reset();
}

bool DownloadQueue::isQueued(const std::string& url) const {
    return std::find(_queue.begin(), _queue.end(), url) != _queue.end();
}

void DownloadQueue::startQueued(const Lookup& lookup) {
    for (auto it = _queue.begin(); it != _queue.end() && _running.size() < kMaxRunning;) {
        // A copy, because the list nodes that hold the string are removed below.
        const std::string url = *it;
        if (isRunning(url)) {
            ++it;  // waits for the running one to end
            continue;
        }
        std::string path, identifier;
        if (!lookup(url, &path, &identifier)) {
            it = _queue.erase(it);
            continue;
        }
        // This start serves every queued copy of the URL.
        _queue.remove(url);
        // remove has freed the node the iterator stood on, so the scan starts over. With A, B, A
        // queued and B running, A starts once, both its copies go, and B stays queued.
        it = _queue.begin();
        _running.insert(url);
        _downloader->createDownloadFileTask(url, path, identifier);
    }
}

// --- NotifyingDownLoad ---

NotifyingDownLoad::NotifyingDownLoad() {
    Downloader& d = _queue.downloader();
    d.onFileTaskSuccess = [this](const DownloadTask& task) { onTaskEnded(task, true); };
    d.onTaskError = [this](const DownloadTask& task, int, int, const std::string&) { onTaskEnded(task, false); };
}

NotifyingDownLoad::~NotifyingDownLoad() = default;

bool NotifyingDownLoad::isPending(const std::string& url) {
    std::lock_guard<std::mutex> lock(_pendingMutex);
    return _pending.count(url) != 0;
}

void NotifyingDownLoad::request(const std::string& url, const std::string& localPath,
                                const std::string& notifyName, bool appendOnce) {
    if (url.empty() || localPath.empty() || notifyName.empty()) return;
    {
        std::lock_guard<std::mutex> lock(_pendingMutex);
        // emplace keeps the first record: a second request for a pending URL is dropped, even with
        // another path or event name.
        if (!_pending.emplace(url, Pending{localPath, notifyName}).second) return;
    }
    if (!appendOnce || !_queue.isQueued(url)) _queue.push(url);
    startQueued();
}

void NotifyingDownLoad::cancel(const std::string& url) {
    if (url.empty()) return;
    std::lock_guard<std::mutex> lock(_pendingMutex);
    _pending.erase(url);
}

bool NotifyingDownLoad::lookup(const std::string& url, std::string* path, std::string* identifier) {
    std::lock_guard<std::mutex> lock(_pendingMutex);
    auto it = _pending.find(url);
    if (it == _pending.end()) return false;
    *path = it->second.path;
    *identifier = it->second.notifyName;
    return true;
}

void NotifyingDownLoad::startQueued() {
    _queue.startQueued([this](const std::string& url, std::string* path, std::string* identifier) {
        return lookup(url, path, identifier);
    });
}

void NotifyingDownLoad::onTaskEnded(const DownloadTask& task, bool ok) {
    retain();  // a listener of the event may purge us
    if (ok && !task.storagePath.empty() && !task.requestURL.empty() && !task.identifier.empty()) {
        auto* events = engine::Director::getInstance()->getEventDispatcher();
        events->setEnabled(true);
        events->dispatchCustomEvent(task.identifier, engine::String::create(task.storagePath));
    }
    // Once a listener has purged the singleton, the queue is left alone and no new download starts
    // from the old object.
    if (isCurrent()) {
        _queue.finished(task.requestURL);
        // A request made again after a cancel waits in the queue with its own entries.
        if (!_queue.isQueued(task.requestURL)) {
            std::lock_guard<std::mutex> lock(_pendingMutex);
            _pending.erase(task.requestURL);
        }
        startQueued();
    }
    release();
}

// --- ImageDownLoad ---

ImageDownLoad::~ImageDownLoad() = default;

} // namespace zuvo
