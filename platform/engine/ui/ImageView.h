#pragma once
// A picture widget. Its size follows the picture while content adaptation is ignored (the
// default); otherwise, or with nine-slice on, the picture is stretched to the widget's size.
#include <string>
#include "ui/Renderers.h"
#include "ui/Widget.h"

namespace engine { class Sprite; }

namespace engine::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& file, TextureResType type = TextureResType::LOCAL);
    ~ImageView() override;
    bool init() override;
    virtual bool init(const std::string& file, TextureResType type = TextureResType::LOCAL);

    void loadTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getRenderFile() const { return _picture.file; }
    TextureResType getRenderFileType() const { return _picture.type; }
    // Nine-slice stretching; turning it on stops content adaptation (the size set is kept).
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Rect& insets) { _capInsets = insets; }
    const Rect& getCapInsets() const { return _capInsets; }

    Size getVirtualRendererSize() const override { return _picture.size; }
    Node* getVirtualRenderer() override;
    Sprite* getImageRenderer() const { return _renderer; }
    std::string getDescription() const override;

protected:
    ImageView();
    void onSizeChanged() override;
    void onFlipChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    Sprite* _renderer = nullptr;
    detail::Picture _picture;
    bool _scale9 = false;
    bool _prevIgnoreSize = true;
    Rect _capInsets;
};

} // namespace engine::ui
