/*
 * Loads pictures into sprites and fits those sprites to a widget's box. A load yields the natural
 * size, which the fitting functions later take back to work out scales; a natural size of zero
 * marks a missing picture and keeps them from dividing by it.
 */
#include "ui/Renderers.h"
#include "visual/Label.h"
#include "visual/Sprite.h"
#include "visual/Texture2D.h"

namespace engine::ui::detail {

Size loadPicture(Sprite* sprite, const std::string& file, Widget::TextureResType type) {
    sprite->setScale(1.0f);
    // Dropping the old texture first is what empties the sprite for an empty file name, since
    // neither loading branch runs then.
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

const Size& Picture::load(Sprite* sprite, const std::string& name, Widget::TextureResType resType) {
    size = loadPicture(sprite, name, resType);
    file = name;
    type = resType;
    return size;
}

void fitRenderer(Sprite* sprite, const Size& natural, const Size& size, bool scale9, bool adapt) {
    sprite->setPosition(size.width / 2, size.height / 2);
    if (!adapt || natural.width <= 0 || natural.height <= 0) {
        sprite->setScale(1.0f);
        if (natural.width > 0 && natural.height > 0) sprite->setContentSize(natural);
        return;
    }
    // A 40x20 picture fitted to 80x60 gets content size 80x60 at scale 1 when nine-slice, else
    // scales 2 and 3. Both branches set scale and content size, since an earlier fit may have used
    // the other mode.
    if (scale9) {
        sprite->setScale(1.0f);
        sprite->setContentSize(size);
    } else {
        sprite->setContentSize(natural);
        sprite->setScaleX(size.width / natural.width);
        sprite->setScaleY(size.height / natural.height);
    }
}

void fitProgress(Sprite* sprite, const Size& natural, const Size& size, float part, float whole, bool scale9,
                 bool fromRight) {
    // The shown part is anchored at the edge it grows from.
    sprite->setAnchorPoint(fromRight ? Vec2(1, 0.5f) : Vec2(0, 0.5f));
    sprite->setPosition(fromRight ? size.width : 0, size.height / 2);
    if (natural.width <= 0 || natural.height <= 0) return;
    sprite->setScale(1.0f);
    if (scale9) {
        sprite->setContentSize(Size(size.width * part / whole, size.height));
    } else {
        // With natural width 100, size width 200 and 25 of 100 shown, the content is 25 wide and
        // scale 2 makes it 50, the width nine-slice gets directly.
        sprite->setContentSize(Size(natural.width * part / whole, natural.height));
        sprite->setScaleX(size.width / natural.width);
        sprite->setScaleY(size.height / natural.height);
    }
}

void switchScale9(Widget* widget, bool enabled, bool& scale9, bool& prevIgnoreSize) {
    // Without this return a second enable would store the already cleared adaptation flag as the
    // one to bring back.
    if (enabled == scale9) return;
    scale9 = enabled;
    if (enabled) {
        bool before = widget->isIgnoreContentAdaptWithSize();
        widget->ignoreContentAdaptWithSize(false);
        prevIgnoreSize = before;
    } else {
        widget->ignoreContentAdaptWithSize(prevIgnoreSize);
    }
}

void setLabelFont(Label* label, const std::string& name) {
    if (!label->setTTFFontFile(name)) label->setSystemFontName(name);
}

} // namespace engine::ui::detail
