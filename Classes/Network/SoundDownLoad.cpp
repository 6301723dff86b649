#include "Network/SoundDownLoad.h"

#include <algorithm>

#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "network/Downloader.h"
#include "scene/Director.h"

namespace zuvo {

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

SoundDownLoad::~SoundDownLoad() = default;

} // namespace zuvo
