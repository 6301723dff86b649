#include "ui/Renderers.h"
#include "visual/Sprite.h"
#include "visual/Texture2D.h"

namespace engine::ui::detail {

Size loadPicture(Sprite* sprite, const std::string& file, Widget::TextureResType type) {
    sprite->setScale(1.0f);
    sprite->setTexture(static_cast<Texture2D*>(nullptr));
    if (!file.empty()) {
        if (type == Widget::TextureResType::PLIST) sprite->setSpriteFrame(file);
        else sprite->setTexture(file);
    }
    if (!sprite->getTexture()) {
        sprite->setContentSize(Size::ZERO);
        return Size::ZERO;
    }
    return sprite->getContentSize();
}

void fitRenderer(Sprite* sprite, const Size& natural, const Size& size, bool scale9, bool adapt) {
    sprite->setPosition(size.width / 2, size.height / 2);
    if (!adapt || natural.width <= 0 || natural.height <= 0) {
        sprite->setScale(1.0f);
        if (natural.width > 0 && natural.height > 0) sprite->setContentSize(natural);
        return;
    }
    if (scale9) {
        sprite->setScale(1.0f);
        sprite->setContentSize(size);
    } else {
        sprite->setContentSize(natural);
        sprite->setScaleX(size.width / natural.width);
        sprite->setScaleY(size.height / natural.height);
    }
}

} // namespace engine::ui::detail
