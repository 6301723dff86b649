/*
 * Shows pictures in image views, at once from a local file or after a queued download. Three maps
 * carry a request: _paths from URL to file, _keys from URL to the views waiting for it, and
 * _callbacks from a view's key to the code that loads its picture. Many views can wait for a URL,
 * but a view waits for one URL at most. Each map has its own mutex; no two are held together, and
 * no callback runs under one.
 */
#include "Network/ImageDownLoadAndroid.h"

#include <algorithm>
#include <cstdio>

#include "files/FileUtils.h"
#include "network/Downloader.h"
#include "ui/ImageView.h"

using engine::FileUtils;
using engine::network::DownloadTask;

namespace zuvo {

ImageDownLoadAndroid::ImageDownLoadAndroid() {
    auto& d = _queue.downloader();
    d.onFileTaskSuccess = [this](const DownloadTask& task) { onTaskEnded(task, true); };
    d.onTaskError = [this](const DownloadTask& task, int, int, const std::string&) { onTaskEnded(task, false); };
}

ImageDownLoadAndroid::~ImageDownLoadAndroid() = default;

// The key is the view's address as text, so it names a view only while that view lives; one built
// later at the same address gets the same key. cancelLoadImage must therefore run before a view
// that still waits is destroyed.
std::string ImageDownLoadAndroid::keyOf(const engine::ui::ImageView* view) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", static_cast<const void*>(view));
    return buf;
}

bool ImageDownLoadAndroid::isPending(const std::string& url) {
    std::lock_guard<std::mutex> lock(_pathsMutex);
    return _paths.count(url) != 0;
}

std::vector<std::string> ImageDownLoadAndroid::getWaitingKeys(const std::string& url) {
    std::lock_guard<std::mutex> lock(_keysMutex);
    auto it = _keys.find(url);
    return it == _keys.end() ? std::vector<std::string>() : it->second;
}

void ImageDownLoadAndroid::loadImage(const std::string& url, const std::string& localPath,
                                     engine::ui::ImageView* view) {
    if (!localPath.empty() && FileUtils::getInstance()->isFileExist(localPath)) {
        showNow(view, localPath);
        return;
    }
    downloadImage(url, localPath, view);
}

void ImageDownLoadAndroid::showNow(engine::ui::ImageView* view, const std::string& path) {
    if (!view) return;
    // A download the view waited for before must not replace this picture when it ends.
    cancelLoadImage(view);
    view->loadTexture(path);
}

// The caller holds _keysMutex, which must not be locked again here. If views 1 and 2 wait for A
// and view 1 also stands under B, forgetting 1 leaves A with 2 and removes B's entry.
void ImageDownLoadAndroid::forgetKeyLocked(const std::string& key) {
    for (auto it = _keys.begin(); it != _keys.end();) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), key), list.end());
        it = list.empty() ? _keys.erase(it) : std::next(it);
    }
}

void ImageDownLoadAndroid::downloadImage(const std::string& url, const std::string& localPath,
                                         engine::ui::ImageView* view) {
    if (url.empty() || localPath.empty()) return;
    if (FileUtils::getInstance()->isFileExist(localPath)) {
        showNow(view, localPath);
        return;
    }
    if (view) {
        const std::string key = keyOf(view);
        {
            std::lock_guard<std::mutex> lock(_callbacksMutex);
            // The view is captured as a bare pointer and not retained. A failed task, or one whose
            // file is not there, leaves its picture as it was.
            _callbacks[key] = [view](const std::string&, const std::string& path, bool ok) {
                if (ok && FileUtils::getInstance()->isFileExist(path)) view->loadTexture(path);
            };
        }
        std::lock_guard<std::mutex> lock(_keysMutex);
        // The view now waits for this URL only.
        forgetKeyLocked(key);
        _keys[url].push_back(key);
    }
    {
        std::lock_guard<std::mutex> lock(_pathsMutex);
        // Already requested: the view has joined the waiting list above, and the path of the first
        // request stands.
        if (_paths.count(url)) return;
        _paths[url] = localPath;
    }
    _queue.push(url);
    startQueued();
}

// Only the view stops waiting. _paths keeps the URL, so a queued or running download still goes
// ahead.
void ImageDownLoadAndroid::cancelLoadImage(engine::ui::ImageView* view) {
    if (!view) return;
    const std::string key = keyOf(view);
    {
        std::lock_guard<std::mutex> lock(_callbacksMutex);
        _callbacks.erase(key);
    }
    std::lock_guard<std::mutex> lock(_keysMutex);
    forgetKeyLocked(key);
}

void ImageDownLoadAndroid::startQueued() {
    _queue.startQueued([this](const std::string& url, std::string* path, std::string* identifier) {
        std::lock_guard<std::mutex> lock(_pathsMutex);
        auto it = _paths.find(url);
        if (it == _paths.end()) return false;
        *path = it->second;
        // The views are found by URL when the task ends, so the identifier has nothing to carry.
        identifier->clear();
        return true;
    });
}

void ImageDownLoadAndroid::onTaskEnded(const DownloadTask& task, bool ok) {
    retain();  // a view's load may end up purging us
    const std::string& url = task.requestURL;
    if (!url.empty()) {
        std::vector<std::string> keys;
        {
            std::lock_guard<std::mutex> lock(_keysMutex);
            auto it = _keys.find(url);
            if (it != _keys.end()) {
                // Moving the list out lets the lock go before the callbacks run; one that came
                // back into this class would otherwise block on it.
                keys = std::move(it->second);
                _keys.erase(it);
            }
        }
        for (const std::string& key : keys) {
            LoadCallback cb;
            {
                std::lock_guard<std::mutex> lock(_callbacksMutex);
                auto it = _callbacks.find(key);
                // An earlier callback in this loop may have cancelled this view.
                if (it == _callbacks.end()) continue;
                cb = std::move(it->second);
                _callbacks.erase(it);
            }
            cb(url, task.storagePath, ok);
        }
        std::lock_guard<std::mutex> lock(_pathsMutex);
        // The entry goes after a failure too, so a later request can queue the URL again.
        _paths.erase(url);
    } else {
        // No URL to go by: every request for this file is dropped, its views uncalled.
        std::vector<std::string> urls;
        {
            std::lock_guard<std::mutex> lock(_pathsMutex);
            for (auto it = _paths.begin(); it != _paths.end();) {
                if (it->second == task.storagePath) {
                    urls.push_back(it->first);
                    it = _paths.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (const std::string& u : urls) {
            std::vector<std::string> keys;
            {
                std::lock_guard<std::mutex> lock(_keysMutex);
                auto it = _keys.find(u);
                if (it == _keys.end()) continue;
                keys = std::move(it->second);
                _keys.erase(it);
            }
            std::lock_guard<std::mutex> lock(_callbacksMutex);
            for (const std::string& key : keys) _callbacks.erase(key);
        }
    }
    // A callback may have led to a purge; then this object starts nothing more.
    if (isInstance(this)) {
        _queue.finished(url);
        startQueued();
    }
    release();
}

} // namespace zuvo
