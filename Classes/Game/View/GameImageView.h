#pragma once
// An image widget that can download its picture and show it when the download has finished.
#include <functional>
#include <string>

#include "ui/ImageView.h"

namespace engine {
class EventListenerCustom;
}

namespace zuvo {

class GameImageView : public engine::ui::ImageView {
public:
    static GameImageView* create(const std::string& path = "", TextureResType type = TextureResType::LOCAL);
    ~GameImageView() override;
    bool init(const std::string& path, TextureResType type = TextureResType::LOCAL) override;

    // Downloads url into localPath; when eventName comes and the file is there, shows it and
    // calls loaded. Asked again, the view keeps one listener: the last request's.
    void downloadImage(const std::string& url, const std::string& localPath, const std::string& eventName,
                       std::function<void()> loaded);

    const std::string& getLocalPath() const { return localPath; }

protected:
    std::function<void()> loadedCallback;
    std::string localPath;

private:
    engine::EventListenerCustom* _listener = nullptr;
};

} // namespace zuvo
