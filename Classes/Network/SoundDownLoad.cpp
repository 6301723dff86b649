#include "Network/SoundDownLoad.h"

#include <algorithm>

#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "network/Downloader.h"
#include "scene/Director.h"

namespace zuvo {

SoundDownLoad* SoundDownLoad::s_instance = nullptr;

SoundDownLoad* SoundDownLoad::getInstance() {
    if (!s_instance) s_instance = new SoundDownLoad();
    return s_instance;
}

void SoundDownLoad::purgeInstance() {
    SoundDownLoad* old = s_instance;
    s_instance = nullptr;
    if (old) old->release();
}

SoundDownLoad::SoundDownLoad() {
    _queue.downloader().onTaskProgress = [](const engine::network::DownloadTask&, int64_t, int64_t received,
                                            int64_t expected) {
        // Without a known length there is no fraction to report.
        if (expected <= 0) return;
        float fraction = std::min(1.0f, std::max(0.0f, float(double(received) / double(expected))));
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            kProgressEvent, engine::Float::create(fraction));
    };
}

SoundDownLoad::~SoundDownLoad() {
    if (s_instance == this) s_instance = nullptr;
}

} // namespace zuvo
