#pragma once
// Queued downloads of sounds into local files, as ImageDownLoad, and every progress report of
// every task is posted as "kUpdateDownLoadProgress" with a boxed float from 0 to 1.
#include "Network/ImageDownLoad.h"

#include "App/Singleton.h"

namespace zuvo {

class SoundDownLoad : public NotifyingDownLoad, public Singleton<SoundDownLoad> {
public:
    static constexpr const char* kProgressEvent = "kUpdateDownLoadProgress";

    ~SoundDownLoad() override;

    void downloadSound(const std::string& url, const std::string& localPath, const std::string& notifyName) {
        request(url, localPath, notifyName, true);
    }
    // A queued request is then skipped; a running one still completes and posts its event.
    void cancelLoadSound(const std::string& url) { cancel(url); }

private:
    friend Singleton<SoundDownLoad>;
    SoundDownLoad();
    bool isCurrent() const override { return isInstance(this); }
};

} // namespace zuvo
