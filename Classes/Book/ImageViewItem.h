#pragma once
// A picture widget that shows a placeholder until its picture file has been downloaded.
#include <functional>
#include <string>
#include "ui/ImageView.h"

namespace zuvo {

class ImageViewItem : public engine::ui::ImageView {
public:
    static ImageViewItem* create(const std::string& file, TextureResType type = TextureResType::LOCAL);

    using engine::ui::ImageView::init;
    bool init(const std::string& file, TextureResType type = TextureResType::LOCAL) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Downloads url into file; when eventName is posted and the file exists, shows it and runs
    // the completion (when one is given).
    void downloadImage(const std::string& url, const std::string& file, const std::string& eventName,
                       const std::function<void()>& completion = nullptr);
    const std::string& getTargetFile() const { return _targetFile; }

private:
    ImageViewItem() = default;
    // Shows the downloaded picture when it is there but not shown yet.
    void showArrived();
    std::string _url;
    std::string _targetFile;
    std::function<void()> _completion;
};

} // namespace zuvo
