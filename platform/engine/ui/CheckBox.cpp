/*
 * Draws a check box from five sprites, two of them crosses laid over three backgrounds. Loading a
 * part, a press-state change and a selection change all end in refreshRenderers(), which works out
 * visibility afresh from _bright, _highlight, _selected and the textures present. A tap arrives
 * through releaseUpEvent(), which toggles the state and then tells the callback.
 */
#include "ui/CheckBox.h"
#include <new>
#include "ui/Renderers.h"
#include "visual/Sprite.h"

namespace engine::ui {

CheckBox::CheckBox() = default;

CheckBox* CheckBox::create() {
    auto* w = new (std::nothrow) CheckBox();
    if (w && w->init()) { w->autorelease(); return w; }
    delete w;
    return nullptr;
}

CheckBox* CheckBox::create(const std::string& background, const std::string& cross, TextureResType type) {
    return create(background, "", cross, "", "", type);
}

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
                           const std::string& backgroundDisabled, const std::string& crossDisabled, TextureResType type) {
    CheckBox* c = create();
    if (c) c->loadTextures(background, backgroundSelected, cross, backgroundDisabled, crossDisabled, type);
    return c;
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    for (int i = 0; i < kParts; ++i) {
        // Crosses get the higher z order so that they are drawn over whichever background is
        // visible.
        _sprites[i] = addRenderer<Sprite>(i == kCross || i == kCrossDisabled ? -1 : -2);
        if (!_sprites[i]) return false;
    }
    setTouchEnabled(true);
    // Hides the spare sprites from the start; both crosses stay hidden while _selected is false.
    refreshRenderers();
    return true;
}

std::string CheckBox::getDescription() const { return "CheckBox " + _name; }
Node* CheckBox::getVirtualRenderer() { return _sprites[kBack]; }

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
                            const std::string& backgroundDisabled, const std::string& crossDisabled, TextureResType type) {
    loadPart(kBack, background, type);
    loadPart(kBackSelected, backgroundSelected, type);
    loadPart(kCross, cross, type);
    loadPart(kBackDisabled, backgroundDisabled, type);
    loadPart(kCrossDisabled, crossDisabled, type);
}

void CheckBox::loadTextureBackGround(const std::string& f, TextureResType t) { loadPart(kBack, f, t); }
void CheckBox::loadTextureBackGroundSelected(const std::string& f, TextureResType t) { loadPart(kBackSelected, f, t); }
void CheckBox::loadTextureFrontCross(const std::string& f, TextureResType t) { loadPart(kCross, f, t); }
void CheckBox::loadTextureBackGroundDisabled(const std::string& f, TextureResType t) { loadPart(kBackDisabled, f, t); }
void CheckBox::loadTextureFrontCrossDisabled(const std::string& f, TextureResType t) { loadPart(kCrossDisabled, f, t); }

void CheckBox::loadPart(Part part, const std::string& file, TextureResType type) {
    _pictures[part].load(_sprites[part], file, type);
    // Only the plain background sets the widget's size; the other parts are fitted to the size
    // already there.
    if (part == kBack) updateContentSizeWithTextureSize(_pictures[kBack].size);
    else onSizeChanged();
    // A newly loaded texture can change which sprite is chosen, since refreshRenderers() falls
    // back when a part has none.
    refreshRenderers();
}

void CheckBox::setSelected(bool selected) {
    if (selected == _selected) return;
    _selected = selected;
    refreshRenderers();
}

void CheckBox::refreshRenderers() {
    // The sprites do not exist before init() creates them, so an earlier state change is ignored.
    if (!_sprites[kBack]) return;
    const bool disabled = !_bright;
    // Disabled wins over pressed: a highlighted box that is not bright never shows the selected
    // background, even when it has no disabled one and falls back to kBack.
    const bool pressed = _highlight && !disabled;
    auto has = [this](Part p) { return _sprites[p]->getTexture() != nullptr; };
    Part back = kBack;
    if (disabled && has(kBackDisabled)) back = kBackDisabled;
    else if (pressed && has(kBackSelected)) back = kBackSelected;
    for (Part p : {kBack, kBackSelected, kBackDisabled}) _sprites[p]->setVisible(p == back);
    // A selected, disabled box without a disabled cross keeps the ordinary cross, so its state can
    // still be seen.
    Part cross = disabled && has(kCrossDisabled) ? kCrossDisabled : kCross;
    _sprites[kCross]->setVisible(_selected && cross == kCross);
    _sprites[kCrossDisabled]->setVisible(_selected && cross == kCrossDisabled);
}

void CheckBox::releaseUpEvent() {
    // Holds the box through the listeners, which may drop the last other reference. The matching
    // release() must stay last, as it may destroy the object.
    retain();
    Widget::releaseUpEvent();
    // A listener may have disabled or removed the box; the toggle still belongs to this tap.
    _selected = !_selected;
    refreshRenderers();
    // Calls a copy, so a callback that replaces itself through addEventListener() does not destroy
    // the function being run.
    if (_callback) { auto cb = _callback; cb(this, _selected ? EventType::SELECTED : EventType::UNSELECTED); }
    release();
}

void CheckBox::onSizeChanged() {
    if (!_sprites[kBack]) return;
    // The plain background gets true only when the size is not taken from it; the other parts
    // always get true, to match its area.
    for (int i = 0; i < kParts; ++i) detail::fitRenderer(_sprites[i], _pictures[i].size, _contentSize, false, i == kBack ? !_ignoreSize : true);
}

void CheckBox::onFlipChanged() {
    for (Sprite* s : _sprites) { s->setFlippedX(_flippedX); s->setFlippedY(_flippedY); }
}

Widget* CheckBox::createCloneInstance() { return CheckBox::create(); }

void CheckBox::copySpecialProperties(Widget* model) {
    auto* c = dynamic_cast<CheckBox*>(model);
    if (!c) return;
    // kBack is part 0, so the size is settled before the remaining parts are fitted to it.
    for (int i = 0; i < kParts; ++i) loadPart(static_cast<Part>(i), c->_pictures[i].file, c->_pictures[i].type);
    setSelected(c->_selected);
    _callback = c->_callback;
}

} // namespace engine::ui
