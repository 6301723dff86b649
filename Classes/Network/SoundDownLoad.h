#pragma once
// Queued downloads of sounds into local files, as ImageDownLoad, and every progress report of
// every task is posted as "kUpdateDownLoadProgress" with a boxed float from 0 to 1.
#include "Network/ImageDownLoad.h"

namespace zuvo {

class SoundDownLoad : public NotifyingDownLoad {
public:
    static constexpr const char* kProgressEvent = "kUpdateDownLoadProgress";

    static SoundDownLoad* getInstance();
    static void purgeInstance();
    static bool hasInstance() { return s_instance != nullptr; }
    ~SoundDownLoad() override;

    void downloadSound(const std::string& url, const std::string& localPath, const std::string& notifyName) {
        request(url, localPath, notifyName, true);
    }
    // A queued request is then skipped; a running one still completes and posts its event.
    void cancelLoadSound(const std::string& url) { cancel(url); }

private:
    SoundDownLoad();
    bool isCurrent() const override { return s_instance == this; }
    static SoundDownLoad* s_instance;
};

} // namespace zuvo
