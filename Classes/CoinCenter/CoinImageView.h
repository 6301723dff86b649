#pragma once
// The coin centre's picture view: a local file, or a download into it that the view shows when
// its event comes. The coin centre keeps its own, as it may not reach into the game.
#include <string>

#include "ui/ImageView.h"

namespace engine {
class EventListenerCustom;
}

namespace zuvo {

class CoinImageView : public engine::ui::ImageView {
public:
    static CoinImageView* create(const std::string& file);

    // Shows the file; false when it is missing or holds no picture (the old picture stays).
    bool showLocal(const std::string& path);
    // Downloads url into path and shows it when eventName comes with the file in place. Asked
    // again, the view keeps one listener: the last request's.
    void downloadImage(const std::string& url, const std::string& path, const std::string& eventName);
    // The local file when it shows, else the download of url + suffix, announced by the
    // local path itself.
    void showOrDownload(const std::string& url, const std::string& suffix, const std::string& path);

private:
    CoinImageView() = default;
    engine::EventListenerCustom* _listener = nullptr;  // owned by the dispatcher, bound to the view
};

} // namespace zuvo
