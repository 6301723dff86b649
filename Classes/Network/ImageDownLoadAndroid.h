#pragma once
// Queued picture downloads loaded straight into waiting image views (the medal album's
// cells). FIFO, at most four at a time, one download per pending URL. A view waits for one
// picture at a time: asking again for the same view (even for a file already on disk), or
// cancelling it, takes the view off every URL it waited for, so a reused cell never shows
// another medal's picture. A view calls cancelLoadImage before it is destroyed. GL thread only.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Network/ImageDownLoad.h"

namespace engine { namespace ui { class ImageView; } }

#include "App/Singleton.h"

namespace zuvo {

class ImageDownLoadAndroid : public engine::Ref, public Singleton<ImageDownLoadAndroid> {
public:
    using LoadCallback = std::function<void(const std::string& url, const std::string& path, bool ok)>;

    ~ImageDownLoadAndroid() override;

    // The local file when it exists, else a download.
    void loadImage(const std::string& url, const std::string& localPath, engine::ui::ImageView* view);
    void downloadImage(const std::string& url, const std::string& localPath, engine::ui::ImageView* view);
    void downloadImage(const std::string& url, const std::string& localPath) { downloadImage(url, localPath, nullptr); }
    // Drops the view's callback; the download itself goes on.
    void cancelLoadImage(engine::ui::ImageView* view);

    // For tests.
    std::size_t getRunningCount() const { return _queue.runningCount(); }
    bool isPending(const std::string& url);
    // The views (by key) waiting for a URL.
    std::vector<std::string> getWaitingKeys(const std::string& url);
    static std::string keyOf(const engine::ui::ImageView* view);

private:
    friend Singleton<ImageDownLoadAndroid>;
    ImageDownLoadAndroid();
    void startQueued();
    // Loads a file already on disk into the view, which then waits for nothing else.
    void showNow(engine::ui::ImageView* view, const std::string& path);
    void onTaskEnded(const engine::network::DownloadTask& task, bool ok);
    // Under the key-list mutex.
    void forgetKeyLocked(const std::string& key);

    DownloadQueue _queue;
    std::map<std::string, std::string> _paths;  // URL -> local path
    std::mutex _pathsMutex;
    std::map<std::string, std::vector<std::string>> _keys;  // URL -> view keys
    std::mutex _keysMutex;
    std::map<std::string, LoadCallback> _callbacks;  // view key -> load callback
    std::mutex _callbacksMutex;
};

} // namespace zuvo
