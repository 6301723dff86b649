/*
 * Turns a JSON layout document into a tree of nodes, and its "timeline" object into a Timeline.
 * Each description object goes through buildNode(): makeNode() creates the node for its type and
 * reads the type's own keys from a table, applyCommon() sets the keys shared by nodes and widgets,
 * and addChildren() recurses. The readers at the top leave their target untouched when a key is
 * missing or of the wrong kind, so a damaged entry costs one property or one node instead of the
 * whole screen. Table order and the order of the steps matter, because some setters change what
 * others have set. Recursion is bounded by the loader's depth counter and by the list of layout
 * files currently open.
 */
#include "ui/layout/LayoutLoader.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>
#include <nlohmann/json.hpp>
#include "base/JsonDepth.h"
#include "base/Log.h"
#include "effects/ParticleSystem.h"
#include "effects/SkeletonAnimation.h"
#include "files/FileUtils.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/ListView.h"
#include "ui/LoadingBar.h"
#include "ui/PageView.h"
#include "ui/PageViewIndicator.h"
#include "ui/Renderers.h"
#include "ui/ScrollView.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/TextAtlas.h"
#include "ui/TextBMFont.h"
#include "ui/TextField.h"
#include "ui/layout/PlaceholderNode.h"
#include "ui/timeline/Timeline.h"
#include "visual/Sprite.h"
#include "visual/SpriteFrameCache.h"

namespace engine {

using nlohmann::json;
using ui::Widget;

namespace {

const char* kTag = "LayoutLoader";
LayoutLoader* s_instance = nullptr;

// --- tolerant readers: a missing key or a value of the wrong kind gives nothing ---

const json* field(const json& j, const char* key) {
    // The result points into the document, so it is valid only while the json value it came from
    // lives and is not modified.
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// On failure out keeps its old value, and callers rely on that by presetting their default. Values
// are clamped to plus or minus 1e9 before the narrowing to float.
bool readFloat(const json& j, const char* key, float& out) {
    const json* v = field(j, key);
    if (!v || !v->is_number()) return false;
    double d = v->get<double>();
    if (!std::isfinite(d)) return false;
    out = static_cast<float>(std::min(std::max(d, -1e9), 1e9));
    return true;
}

// Out-of-range numbers are clamped: a file must not make a conversion overflow.
int clampToInt(double d) {
    // Converting NaN to int is undefined, so a non-finite value becomes 0 before the cast can see
    // it.
    if (!std::isfinite(d)) return 0;
    // Both int limits are exact as doubles, so the cast is in range after the clamp: 3e9 gives
    // 2147483647. A fraction is cut toward zero, so 2.7 gives 2.
    return static_cast<int>(std::min(std::max(d, static_cast<double>(INT_MIN)), static_cast<double>(INT_MAX)));
}

bool readInt(const json& j, const char* key, int& out) {
    const json* v = field(j, key);
    if (!v || !v->is_number()) return false;
    // is_number_integer() is true for signed and unsigned numbers alike, so the unsigned case is
    // asked first. 18446744073709551615 read as long long would turn into -1; read as unsigned it
    // clamps to INT_MAX.
    out = v->is_number_integer() && v->is_number_unsigned() ? clampToInt(static_cast<double>(v->get<unsigned long long>()))
        : v->is_number_integer()                            ? clampToInt(static_cast<double>(v->get<long long>()))
                                                            : clampToInt(v->get<double>());
    return true;
}

// Only true and false count: 0, 1 and "true" are of the wrong kind and leave out as it was.
bool readBool(const json& j, const char* key, bool& out) {
    const json* v = field(j, key);
    if (!v || !v->is_boolean()) return false;
    out = v->get<bool>();
    return true;
}

bool readString(const json& j, const char* key, std::string& out) {
    const json* v = field(j, key);
    if (!v || !v->is_string()) return false;
    out = v->get<std::string>();
    return true;
}

// The array must have exactly n finite numbers. A bad element can be found after earlier ones were
// written, so out may be half filled on failure; callers pass a local array and copy it only on
// success.
bool numbersOf(const json* v, std::size_t n, float* out) {
    if (!v || !v->is_array() || v->size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const json& e = (*v)[i];
        if (!e.is_number() || !std::isfinite(e.get<double>())) return false;
        out[i] = static_cast<float>(std::min(std::max(e.get<double>(), -1e9), 1e9));
    }
    return true;
}

bool readVec2(const json& j, const char* key, Vec2& out) {
    float v[2];
    if (!numbersOf(field(j, key), 2, v)) return false;
    out = Vec2(v[0], v[1]);
    return true;
}

// Negative sides become 0, so [-5, 20] gives a size of 0 by 20.
bool readSize(const json& j, const char* key, Size& out) {
    float v[2];
    if (!numbersOf(field(j, key), 2, v)) return false;
    out = Size(std::max(v[0], 0.f), std::max(v[1], 0.f));
    return true;
}

// The four numbers are x, y, width and height. Negative extents are kept here, unlike in
// readSize(), and the margin reader depends on getting its four numbers unchanged.
bool readRect(const json& j, const char* key, Rect& out) {
    float v[4];
    if (!numbersOf(field(j, key), 4, v)) return false;
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

// Clamps first and rounds second, so the result always fits a byte: 254.6 gives 255, 300 gives 255
// and -3 gives 0.
uint8_t byteOf(double d) { return static_cast<uint8_t>(std::lround(std::min(std::max(d, 0.0), 255.0))); }

// Accepts "#RRGGBB" in either letter case or an array of three numbers. "#FF8000" accumulates to
// 0xFF8000, which the shifts split into 255, 128 and 0. Short forms such as "#FFF" fail the length
// test, and out is written only once the whole value has proved valid.
bool colorOf(const json* v, Color3B& out) {
    if (!v) return false;
    if (v->is_string()) {
        std::string s = v->get<std::string>();
        if (s.size() != 7 || s[0] != '#') return false;
        unsigned rgb = 0;
        for (std::size_t i = 1; i < 7; ++i) {
            char c = s[i];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return false;
            rgb = rgb * 16 + static_cast<unsigned>(d);
        }
        out = Color3B((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        return true;
    }
    float c[3];
    if (!numbersOf(v, 3, c)) return false;
    out = Color3B(byteOf(c[0]), byteOf(c[1]), byteOf(c[2]));
    return true;
}

bool readColor(const json& j, const char* key, Color3B& out) { return colorOf(field(j, key), out); }

// One number scales both axes, so 2 gives sx = sy = 2; a pair such as [2, 0.5] sets them apart.
// Neither output is touched on failure.
bool readScale(const json& j, const char* key, float& sx, float& sy) {
    const json* v = field(j, key);
    if (!v) return false;
    if (v->is_number()) {
        float s;
        if (!readFloat(j, key, s)) return false;
        sx = sy = s;
        return true;
    }
    float p[2];
    if (!numbersOf(v, 2, p)) return false;
    sx = p[0];
    sy = p[1];
    return true;
}

struct Texture {
    std::string name;
    Widget::TextureResType type = Widget::TextureResType::LOCAL;
};

// A string is a picture file; an object with "frame" is a sprite frame. A "plist" given beside it
// is added to the frame cache here, before the name is handed on, so that the frame can be found
// by name. Without a "plist" the frame has to be in the cache already.
bool textureOf(const json* v, Texture& out) {
    if (!v) return false;
    if (v->is_string()) {
        out.name = v->get<std::string>();
        out.type = Widget::TextureResType::LOCAL;
        return true;
    }
    std::string frame, plist;
    if (!v->is_object() || !readString(*v, "frame", frame)) return false;
    if (readString(*v, "plist", plist) && !plist.empty()) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
    out.name = frame;
    out.type = Widget::TextureResType::PLIST;
    return true;
}

bool readTexture(const json& j, const char* key, Texture& out) { return textureOf(field(j, key), out); }

// --- widget properties by type: a table of keys per type, read in order ---

// A key read as the kind of value its setter takes; a missing key or a value of the wrong
// kind leaves the widget as it is.
bool readValue(const json& j, const char* key, bool& out) { return readBool(j, key, out); }
// The type of out picks the overload, so a setter's parameter type decides what the file may
// contain: for 2.7 an int setter gets 2 and a float setter gets 2.7. A setter with a new parameter
// type needs an overload here before key() can use it.
bool readValue(const json& j, const char* key, int& out) { return readInt(j, key, out); }
bool readValue(const json& j, const char* key, float& out) { return readFloat(j, key, out); }
bool readValue(const json& j, const char* key, std::string& out) { return readString(j, key, out); }
bool readValue(const json& j, const char* key, Vec2& out) { return readVec2(j, key, out); }
bool readValue(const json& j, const char* key, Size& out) { return readSize(j, key, out); }
bool readValue(const json& j, const char* key, Rect& out) { return readRect(j, key, out); }
bool readValue(const json& j, const char* key, Color3B& out) { return readColor(j, key, out); }

// Colours in a file have no alpha: text colours are opaque.
bool readValue(const json& j, const char* key, Color4B& out) {
    Color3B c;
    if (!readColor(j, key, c)) return false;
    out = Color4B(c, 255);
    return true;
}

// Opacities: a whole number clamped to 0..255.
bool readValue(const json& j, const char* key, uint8_t& out) {
    // Reading through int cuts a fraction before the clamp: 127.9 gives 127 and 300 gives 255.
    int i;
    if (!readInt(j, key, i)) return false;
    out = byteOf(i);
    return true;
}

// Margins are written as [left, top, right, bottom].
bool readValue(const json& j, const char* key, ui::Margin& out) {
    // The rectangle only carries the four numbers: for [1, 2, 3, 4] its width holds the right
    // margin, 3, and its height the bottom margin, 4.
    Rect r;
    if (!readRect(j, key, r)) return false;
    out = ui::Margin(r.origin.x, r.origin.y, r.size.width, r.size.height);
    return true;
}

// One step of a table. It receives the whole description object and looks up its own key, so a
// step may also read several keys or a nested object.
template <typename W>
using Property = std::function<void(W*, const json&)>;
template <typename W>
using Properties = std::vector<Property<W>>;

// A key for a setter of one value.
template <typename W, typename Arg>
Property<W> key(const char* name, void (W::*set)(Arg)) {
    // Arg may be a const reference, and decay_t gives the plain type to read into. The name is
    // captured as a pointer, so it must outlive the table, as a string literal does. Calling
    // through the member pointer still dispatches virtually, so a derived widget's override of the
    // setter runs.
    return [name, set](W* w, const json& j) {
        std::decay_t<Arg> value{};
        if (readValue(j, name, value)) (w->*set)(value);
    };
}

// A texture key for a loader of a file and its kind.
template <typename W>
Property<W> texture(const char* name, void (W::*load)(const std::string&, Widget::TextureResType)) {
    return [name, load](W* w, const json& j) {
        Texture t;
        if (readTexture(j, name, t)) (w->*load)(t.name, t.type);
    };
}

template <typename E>
using Names = std::vector<std::pair<std::string, E>>;

// The match is exact and case-sensitive. Nothing found is reported as nullopt, which lets choice()
// decide between its fallback and no change.
template <typename E>
std::optional<E> named(const Names<E>& names, const std::string& s) {
    for (const auto& [n, value] : names)
        if (n == s) return value;
    return std::nullopt;
}

// Keeps the compiler from deducing E from the last argument of choice(). A bare enum value such as
// Color::NONE is not an optional, so deduction from it would fail; with E fixed by the setter and
// the names, the value simply converts.
template <typename T>
struct NotDeduced {
    using type = T;
};

// A key naming one of a few values: another name gives `other`, or changes nothing
// without one.
template <typename W, typename E>
Property<W> choice(const char* name, void (W::*set)(E), Names<E> names,
                   std::optional<typename NotDeduced<E>::type> other = std::nullopt) {
    // The fallback applies only to a string that is present but not in the list; a missing key or
    // a number returns before it. Tables use this to leave the default's name out: "vertical" is
    // not listed for a scroll view's direction and reaches VERTICAL through the fallback, as would
    // a misspelt name.
    return [name, set, names = std::move(names), other](W* w, const json& j) {
        std::string s;
        if (!readString(j, name, s)) return;
        std::optional<E> value = named(names, s);
        if (!value) value = other;
        if (value) (w->*set)(*value);
    };
}

// W may be a base of T: the widget pointer converts, so a table written for Layout serves a
// ScrollView too. Steps run in table order.
template <typename W, typename T>
void apply(T* w, const json& j, const Properties<W>& properties) {
    for (const Property<W>& p : properties) p(w, j);
}

// Makes a widget and reads the keys of each table in turn (a base type's first).
template <typename T, typename... W>
T* makeWidget(const json& j, const Properties<W>&... tables) {
    // The fold over the comma operator runs the tables from left to right, so a derived type's
    // keys are set after those of its base. A failed create() returns null, and buildNode() then
    // puts a plain node in its place.
    T* w = T::create();
    if (w) (apply(w, j, tables), ...);
    return w;
}

const Properties<ui::Layout>& layoutKeys() {
    using L = ui::Layout;
    using Color = L::BackGroundColorType;
    // Built once on first use and shared by each later load, so the steps must not keep anything
    // about a particular widget.
    static const Properties<L> keys = {
        choice("backgroundColorType", &L::setBackGroundColorType,
               Names<Color>{{"solid", Color::SOLID}, {"gradient", Color::GRADIENT}}, Color::NONE),
        key("backgroundColor", &L::setBackGroundColor),
        [](L* l, const json& j) {
            // key() takes a setter of one value, so the overload with two colours needs its own
            // step. One end of the gradient without the other changes nothing.
            Color3B start, end;
            if (readColor(j, "backgroundStartColor", start) && readColor(j, "backgroundEndColor", end))
                l->setBackGroundColor(start, end);
        },
        key("backgroundOpacity", &L::setBackGroundColorOpacity),
        key("backgroundScale9", &L::setBackGroundImageScale9Enabled),
        key("capInsets", &L::setBackGroundImageCapInsets),
        texture("backgroundImage", &L::setBackGroundImage),
        key("clipping", &L::setClippingEnabled),
        choice("layoutType", &L::setLayoutType,
               Names<L::Type>{{"vertical", L::Type::VERTICAL}, {"horizontal", L::Type::HORIZONTAL}}, L::Type::ABSOLUTE),
    };
    return keys;
}

const Properties<ui::ScrollView>& scrollViewKeys() {
    using S = ui::ScrollView;
    using D = S::Direction;
    static const Properties<S> keys = {
        choice("direction", &S::setDirection,
               Names<D>{{"horizontal", D::HORIZONTAL}, {"both", D::BOTH}, {"none", D::NONE}}, D::VERTICAL),
        key("bounce", &S::setBounceEnabled),
        key("inertia", &S::setInertiaScrollEnabled),
        key("scrollBar", &S::setScrollBarEnabled),
    };
    return keys;
}

const Properties<ui::ListView>& listViewKeys() {
    using G = ui::ListView::Gravity;
    // Gravity has no fallback value, so an unknown name keeps the list's current gravity, unlike
    // the direction of a scroll view.
    static const Properties<ui::ListView> keys = {
        choice("gravity", &ui::ListView::setGravity,
               Names<G>{{"left", G::LEFT}, {"right", G::RIGHT}, {"centerHorizontal", G::CENTER_HORIZONTAL},
                        {"top", G::TOP}, {"bottom", G::BOTTOM}, {"centerVertical", G::CENTER_VERTICAL}}),
        key("itemMargin", &ui::ListView::setItemsMargin),
    };
    return keys;
}

const Properties<ui::Button>& buttonKeys() {
    using B = ui::Button;
    // The title's font, size and colour come before its text, so they are in place when the text
    // is set.
    static const Properties<B> keys = {
        texture("normal", &B::loadTextureNormal),
        texture("pressed", &B::loadTexturePressed),
        texture("disabled", &B::loadTextureDisabled),
        key("scale9", &B::setScale9Enabled),
        key("capInsets", &B::setCapInsets),
        key("titleFont", &B::setTitleFontName),
        key("titleFontSize", &B::setTitleFontSize),
        key("titleColor", &B::setTitleColor),
        key("title", &B::setTitleText),
        key("pressedAction", &B::setPressedActionEnabled),
    };
    return keys;
}

const Properties<ui::ImageView>& imageViewKeys() {
    using I = ui::ImageView;
    static const Properties<I> keys = {
        texture("image", &I::loadTexture),
        key("scale9", &I::setScale9Enabled),
        key("capInsets", &I::setCapInsets),
    };
    return keys;
}

const Properties<ui::Text>& textKeys() {
    using T = ui::Text;
    static const Properties<T> keys = {
        key("font", &T::setFontName),
        key("fontSize", &T::setFontSize),
        key("textColor", &T::setTextColor),
        key("areaSize", &T::setTextAreaSize),
        choice("hAlign", &T::setTextHorizontalAlignment,
               Names<TextHAlignment>{{"center", TextHAlignment::CENTER}, {"right", TextHAlignment::RIGHT}},
               TextHAlignment::LEFT),
        choice("vAlign", &T::setTextVerticalAlignment,
               Names<TextVAlignment>{{"center", TextVAlignment::CENTER}, {"bottom", TextVAlignment::BOTTOM}},
               TextVAlignment::TOP),
        [](T* t, const json& j) {
            // The object's presence switches the outline on: an empty object gives a black outline
            // of size 1, and a size of 0 or less is raised to 1. For no outline the key has to be
            // left out.
            const json* o = field(j, "outline");
            if (!o || !o->is_object()) return;
            Color3B color = Color3B::BLACK;
            readColor(*o, "color", color);
            int size = 1;
            readInt(*o, "size", size);
            t->enableOutline(Color4B(color, 255), std::max(size, 1));
        },
        key("text", &T::setString),
    };
    return keys;
}

const Properties<ui::TextField>& textFieldKeys() {
    using F = ui::TextField;
    static const Properties<F> keys = {
        key("font", &F::setFontName),
        key("fontSize", &F::setFontSize),
        key("textColor", &F::setTextColor),
        [](F* f, const json& j) {
            // Zero or a negative length sets no limit. The step stands before "text", so the limit
            // is already in force when the initial string is set.
            int n;
            if (readInt(j, "maxLength", n) && n > 0) {
                f->setMaxLengthEnabled(true);
                f->setMaxLength(n);
            }
        },
        key("placeholder", &F::setPlaceHolder),
        key("text", &F::setString),
    };
    return keys;
}

const Properties<ui::CheckBox>& checkBoxKeys() {
    using C = ui::CheckBox;
    // The selected state comes last, once the textures for both states have been loaded.
    static const Properties<C> keys = {
        texture("background", &C::loadTextureBackGround),
        texture("backgroundSelected", &C::loadTextureBackGroundSelected),
        texture("cross", &C::loadTextureFrontCross),
        texture("backgroundDisabled", &C::loadTextureBackGroundDisabled),
        texture("crossDisabled", &C::loadTextureFrontCrossDisabled),
        key("selected", &C::setSelected),
    };
    return keys;
}

const Properties<ui::LoadingBar>& loadingBarKeys() {
    using L = ui::LoadingBar;
    static const Properties<L> keys = {
        texture("texture", &L::loadTexture),
        key("scale9", &L::setScale9Enabled),
        key("capInsets", &L::setCapInsets),
        choice("direction", &L::setDirection, Names<L::Direction>{{"right", L::Direction::RIGHT}}, L::Direction::LEFT),
        key("percent", &L::setPercent),
    };
    return keys;
}

const Properties<ui::Slider>& sliderKeys() {
    using S = ui::Slider;
    // The bar and its progress part have separate cap insets, "capInsets" and "progressCapInsets".
    // The percent is set last, after the textures, the scale9 switch and the insets.
    static const Properties<S> keys = {
        texture("bar", &S::loadBarTexture),
        texture("progressBar", &S::loadProgressBarTexture),
        texture("ballNormal", &S::loadSlidBallTextureNormal),
        texture("ballPressed", &S::loadSlidBallTexturePressed),
        texture("ballDisabled", &S::loadSlidBallTextureDisabled),
        key("scale9", &S::setScale9Enabled),
        key("capInsets", &S::setCapInsetsBarRenderer),
        key("progressCapInsets", &S::setCapInsetProgressBarRenderer),
        key("percent", &S::setPercent),
    };
    return keys;
}

// The keys inside a page view's "indicator" object, once it is enabled.
const Properties<ui::PageView>& indicatorKeys() {
    using P = ui::PageView;
    static const Properties<P> keys = {
        key("position", &P::setIndicatorPositionAsAnchorPoint),
        key("space", &P::setIndicatorSpaceBetweenIndexNodes),
        key("scale", &P::setIndicatorIndexNodesScale),
        key("selectedColor", &P::setIndicatorSelectedIndexColor),
        key("color", &P::setIndicatorIndexNodesColor),
        key("selectedOpacity", &P::setIndicatorSelectedIndexOpacity),
        key("opacity", &P::setIndicatorIndexNodesOpacity),
        texture("texture", &P::setIndicatorIndexNodesTexture),
    };
    return keys;
}

// An "indicator" object turns the indicator on unless it says "enabled": false, in which case its
// other keys are not read. Without the object the page view's own setting stands.
void applyIndicator(ui::PageView* pv, const json& j) {
    const json* ind = field(j, "indicator");
    if (!ind || !ind->is_object()) return;
    bool on = true;
    readBool(*ind, "enabled", on);
    pv->setIndicatorEnabled(on);
    if (on) apply(pv, *ind, indicatorKeys());
}

// Keys every node takes, after its size.
const Properties<Node>& nodeKeys() {
    // setPosition() is overloaded, so the cast names the version taking a Vec2; the address alone
    // would be ambiguous.
    static const Properties<Node> keys = {
        key("anchor", &Node::setAnchorPoint),
        key("position", static_cast<void (Node::*)(const Vec2&)>(&Node::setPosition)),
        [](Node* n, const json& j) {
            float sx, sy;
            if (readScale(j, "scale", sx, sy)) {
                n->setScaleX(sx);
                n->setScaleY(sy);
            }
        },
        key("rotation", &Node::setRotation),
        key("visible", &Node::setVisible),
        key("opacity", &Node::setOpacity),
        key("color", &Node::setColor),
        key("z", &Node::setLocalZOrder),
        key("cascadeOpacity", &Node::setCascadeOpacityEnabled),
        key("cascadeColor", &Node::setCascadeColorEnabled),
    };
    return keys;
}

// Keys every widget takes, after its flips.
const Properties<Widget>& widgetKeys() {
    using G = ui::LinearGravity;
    // "bright" must follow "enabled", because setEnabled() also switches bright on or off. With
    // "enabled": false and "bright": true the widget ends up disabled but keeps its normal look;
    // in the other order the bright key would be lost.
    static const Properties<Widget> keys = {
        key("touchEnabled", &Widget::setTouchEnabled),
        key("swallowTouches", &Widget::setSwallowTouches),
        key("enabled", &Widget::setEnabled),
        key("bright", &Widget::setBright),
        key("layoutMargin", &Widget::setLayoutMargin),
        choice("layoutGravity", &Widget::setLayoutGravity,
               Names<G>{{"left", G::LEFT}, {"top", G::TOP}, {"right", G::RIGHT}, {"bottom", G::BOTTOM},
                        {"centerVertical", G::CENTER_VERTICAL}, {"centerHorizontal", G::CENTER_HORIZONTAL}},
               G::NONE),
    };
    return keys;
}

// --- timelines ---

bool propertyOf(const std::string& s, TimelineProperty& out) {
    static const std::map<std::string, TimelineProperty> names = {
        {"position", TimelineProperty::POSITION}, {"scale", TimelineProperty::SCALE},
        {"rotation", TimelineProperty::ROTATION}, {"visible", TimelineProperty::VISIBLE},
        {"opacity", TimelineProperty::OPACITY},   {"color", TimelineProperty::COLOR},
        {"texture", TimelineProperty::TEXTURE},   {"event", TimelineProperty::EVENT}};
    auto it = names.find(s);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

// False means the caller must drop k, which may be partly filled. A frame number of 0 or more and
// a "value" are required, while "tween" is optional and otherwise keeps what the caller preset.
// The property decides which fields carry the value: x, y and z for numbers, flag for visibility,
// text for a texture or an event.
bool keyFrameOf(const json& f, TimelineProperty property, TimelineKeyFrame& k) {
    if (!readInt(f, "frame", k.frame) || k.frame < 0) return false;
    readBool(f, "tween", k.tween);
    const json* v = field(f, "value");
    if (!v) return false;
    float p[2];
    switch (property) {
    case TimelineProperty::POSITION:
        if (!numbersOf(v, 2, p)) return false;
        k.x = p[0]; k.y = p[1];
        return true;
    case TimelineProperty::SCALE: return readScale(f, "value", k.x, k.y);
    case TimelineProperty::ROTATION: return readFloat(f, "value", k.x);
    case TimelineProperty::OPACITY:
        if (!readFloat(f, "value", k.x)) return false;
        // The opacity stays a float and is not rounded, so 127.5 survives as a key value.
        k.x = std::min(std::max(k.x, 0.f), 255.f);
        return true;
    case TimelineProperty::COLOR: {
        Color3B c;
        if (!colorOf(v, c)) return false;
        k.x = c.r; k.y = c.g; k.z = c.b;
        return true;
    }
    case TimelineProperty::VISIBLE: return readBool(f, "value", k.flag);
    case TimelineProperty::TEXTURE: {
        Texture t;
        // A frame given with a plist loads that plist now, while the timeline is being read, and
        // not when the key frame is reached.
        if (!textureOf(v, t)) return false;
        k.text = t.name;
        k.spriteFrame = t.type == Widget::TextureResType::PLIST;
        return true;
    }
    case TimelineProperty::EVENT: return readString(f, "value", k.text);
    }
    return false;
}

std::shared_ptr<TimelineData> timelineOf(const json& j, const std::string& file) {
    auto data = std::make_shared<TimelineData>();
    // The highest frame in use, from the ends of animations and the last key of each track. It
    // serves as the duration when the file gives none: an animation ending at 60 and a last key at
    // 75 make 75.
    int lastUsed = 0;
    if (const json* anims = field(j, "animations"); anims && anims->is_array()) {
        for (const json& a : *anims) {
            AnimationInfo info;
            // The tests run in order, so the range is compared only after both ends were read.
            // Start and end may be equal, which gives an animation of a single frame.
            if (!readString(a, "name", info.name) || info.name.empty() || !readInt(a, "start", info.startIndex) ||
                !readInt(a, "end", info.endIndex) || info.startIndex < 0 || info.endIndex < info.startIndex) {
                logPrint(LOG_WARN, kTag, "%s: skipped an animation without a valid name and frame range", file.c_str());
                continue;
            }
            lastUsed = std::max(lastUsed, info.endIndex);
            data->animations.push_back(info);
        }
    }
    if (const json* tracks = field(j, "tracks"); tracks && tracks->is_array()) {
        for (const json& t : *tracks) {
            TimelineTrack track;
            std::string property;
            readInt(t, "actionTag", track.actionTag);
            if (!readString(t, "property", property) || !propertyOf(property, track.property)) {
                logPrint(LOG_WARN, kTag, "%s: skipped a track of unknown property \"%s\"", file.c_str(), property.c_str());
                continue;
            }
            track.frames.clear();
            if (const json* frames = field(t, "frames"); frames && frames->is_array()) {
                for (const json& f : *frames) {
                    TimelineKeyFrame k;
                    // Numeric properties blend between keys by default, while visibility, textures
                    // and events have nothing to blend. This is set before keyFrameOf(), so a
                    // "tween" in the file still overrides it.
                    k.tween = track.property != TimelineProperty::VISIBLE && track.property != TimelineProperty::TEXTURE &&
                              track.property != TimelineProperty::EVENT;
                    if (keyFrameOf(f, track.property, k)) track.frames.push_back(k);
                }
            }
            // The sort has to be stable: keys on the same frame stay in file order, which the
            // merge below needs to find the later one, and which keeps events of one frame in the
            // order written.
            std::stable_sort(track.frames.begin(), track.frames.end(),
                             [](const TimelineKeyFrame& a, const TimelineKeyFrame& b) { return a.frame < b.frame; });
            // Events are exempt from the merge, since several may belong to one frame.
            if (track.property != TimelineProperty::EVENT) {
                // One key frame per frame: the later one in the file wins.
                std::vector<TimelineKeyFrame> unique;
                // Duplicates are neighbours after the sort, so comparing with the last kept key is
                // enough: frames 0, 10 (a), 10 (b), 20 become 0, 10 (b), 20.
                for (const TimelineKeyFrame& k : track.frames) {
                    if (!unique.empty() && unique.back().frame == k.frame) unique.back() = k;
                    else unique.push_back(k);
                }
                track.frames.swap(unique);
            }
            // The frames are sorted, so the last one is the highest. A track left without a valid
            // key frame is still added, but does not extend the duration.
            if (!track.frames.empty()) lastUsed = std::max(lastUsed, track.frames.back().frame);
            data->tracks.push_back(std::move(track));
        }
    }
    int duration = lastUsed;
    // A given duration wins even if it is shorter than the content: 30 stays 30 with a last key at
    // 75. A negative one falls back to the last frame in use.
    if (readInt(j, "duration", duration) && duration < 0) duration = lastUsed;
    data->duration = duration;
    float speed = 1;
    // A speed of 0 is accepted; a negative one is ignored and the data keeps its default.
    if (readFloat(j, "speed", speed) && speed >= 0) data->speed = speed;
    return data;
}

// The engine's own effect types: a particle system from its list, a skeleton from its JSON and
// atlas (playing "animation" on track 0 when given); null when the files do not load.
Node* makeEffect(const std::string& type, const std::string& file, const json& desc) {
    // A particle system takes nothing but its file. Whatever else arrives here is built as a
    // skeleton, so callers must pass only these two types.
    if (type == "Particle") return ParticleSystem::create(file);
    std::string atlas, animation;
    float scale = 1;
    bool loop = true;
    readString(desc, "atlas", atlas);
    readString(desc, "animation", animation);
    readFloat(desc, "scale", scale);
    readBool(desc, "loop", loop);
    SkeletonAnimation* skeleton = SkeletonAnimation::createWithJsonFile(file, atlas, scale);
    if (skeleton && !animation.empty()) skeleton->setAnimation(0, animation, loop);
    return skeleton;
}

} // namespace

// --- LayoutNodeDesc ---

std::string LayoutNodeDesc::getString(const std::string& key, const std::string& fallback) const {
    // The readers leave their target alone on a missing key or another kind of value, so the
    // fallback survives. The other getters work the same way, and a float also gets the clamp of
    // readFloat().
    std::string s = fallback;
    readString(_props, key.c_str(), s);
    return s;
}

float LayoutNodeDesc::getFloat(const std::string& key, float fallback) const {
    float f = fallback;
    readFloat(_props, key.c_str(), f);
    return f;
}

bool LayoutNodeDesc::getBool(const std::string& key, bool fallback) const {
    bool b = fallback;
    readBool(_props, key.c_str(), b);
    return b;
}

// --- the singleton ---

LayoutLoader* LayoutLoader::getInstance() {
    // Made on first use, and made anew by the next call after destroyInstance(). Registered node
    // types are held outside the instance and survive that.
    if (!s_instance) s_instance = new LayoutLoader();
    return s_instance;
}

// Asks without creating the instance, which getInstance() would do.
bool LayoutLoader::exists() { return s_instance != nullptr; }

void LayoutLoader::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

std::map<std::string, LayoutLoader::NodeBuilder>& LayoutLoader::builders() {
    // A static inside the function is constructed at the first call, so types can be registered
    // from static initialisers in other source files, whatever order those run in.
    static std::map<std::string, NodeBuilder> map;
    return map;
}

// An empty builder removes the type. makeNode() asks this map first, so registering a built-in
// name such as "Button" replaces the built-in, and removing it brings the built-in back.
void LayoutLoader::registerNodeType(const std::string& type, const NodeBuilder& builder) {
    if (builder) builders()[type] = builder;
    else builders().erase(type);
}

void LayoutLoader::unregisterNodeType(const std::string& type) { builders().erase(type); }

Node* LayoutLoader::createNode(const std::string& file) { return getInstance()->loadNode(file); }
Timeline* LayoutLoader::createTimeline(const std::string& file) { return getInstance()->loadTimeline(file); }

bool LayoutLoader::readDocument(const std::string& file, json& out) const {
    FileUtils* files = FileUtils::getInstance();
    if (file.empty() || !files->isFileExist(file)) {
        logPrint(LOG_WARN, kTag, "layout file not found: %s", file.c_str());
        return false;
    }
    std::string text = files->getStringFromFile(file);
    // With exceptions turned off, malformed text yields a discarded value, tested below, instead
    // of throwing. out is overwritten even when the call fails.
    out = json::parse(text, nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        logPrint(LOG_WARN, kTag, "layout file is not valid: %s", file.c_str());
        return false;
    }
    return true;
}

Node* LayoutLoader::loadNode(const std::string& file) {
    json doc;
    if (!readDocument(file, doc)) return nullptr;
    const json* root = field(doc, "root");
    if (!root || !root->is_object()) {
        logPrint(LOG_WARN, kTag, "layout file has no root node: %s", file.c_str());
        return nullptr;
    }
    // The chain of layout files being built, starting with this one. Full paths are stored so that
    // different spellings resolving to one file count as the same file.
    std::vector<std::string> open{FileUtils::getInstance()->fullPathForFilename(file)};
    return buildNode(*root, open);
}

// Null means that the file could not be read or its timeline is not an object. A valid layout
// without a timeline gives an empty Timeline instead, so callers can tell the two apart.
Timeline* LayoutLoader::loadTimeline(const std::string& file) {
    json doc;
    if (!readDocument(file, doc)) return nullptr;
    const json* tl = field(doc, "timeline");
    if (!tl) return Timeline::create();
    if (!tl->is_object()) {
        logPrint(LOG_WARN, kTag, "layout file has a timeline that is not an object: %s", file.c_str());
        return nullptr;
    }
    return Timeline::create(timelineOf(*tl, file));
}

Node* LayoutLoader::buildNode(const json& desc, std::vector<std::string>& openFiles) {
    std::string type = "Node";
    readString(desc, "type", type);
    // Set by makeNode() when the node is the root of another layout file. That root has been
    // through buildNode() once with its own keys, and the steps below then apply the "File"
    // entry's keys on top: an inner position of [0, 0] under an entry with [100, 50] ends at [100,
    // 50]. Children of the entry are added after the inner ones.
    bool nested = false;
    Node* node = makeNode(type, desc, openFiles, nested);
    // A plain node stands in for whatever could not be made, so its name, position and children
    // still appear in the tree.
    if (!node) node = Node::create();
    applyCommon(node, desc, nested);
    addChildren(node, desc, openFiles);
    return node;
}

Node* LayoutLoader::makeNode(const std::string& type, const json& desc, std::vector<std::string>& openFiles, bool& nested) {
    if (auto it = builders().find(type); it != builders().end()) {
        // The builder is copied before the call, so it stays alive even if it registers or removes
        // types while running. A null result falls through to the built-in type of the same name,
        // if there is one.
        NodeBuilder builder = it->second;
        if (Node* n = builder(LayoutNodeDesc(type, desc))) return n;
    }
    if (type == "Node") return Node::create();
    if (type == "Sprite") {
        Sprite* s = Sprite::create();
        Texture t;
        if (s && readTexture(desc, "file", t)) ui::detail::loadPicture(s, t.name, t.type);
        return s;
    }
    if (type == "Layout" || type == "Panel") return makeWidget<ui::Layout>(desc, layoutKeys());
    // Tables are listed from base to derived. A ScrollView, ListView or PageView thus takes the
    // layout keys first, then the scrolling keys, and the list's own keys apply to ListView only.
    if (type == "ScrollView") return makeWidget<ui::ScrollView>(desc, layoutKeys(), scrollViewKeys());
    if (type == "ListView") return makeWidget<ui::ListView>(desc, layoutKeys(), scrollViewKeys(), listViewKeys());
    if (type == "PageView") return makeWidget<ui::PageView>(desc, layoutKeys(), scrollViewKeys());
    if (type == "Button") return makeWidget<ui::Button>(desc, buttonKeys());
    if (type == "ImageView") return makeWidget<ui::ImageView>(desc, imageViewKeys());
    if (type == "Text") return makeWidget<ui::Text>(desc, textKeys());
    // Atlas and bitmap-font texts get their values together through create(), so they have no
    // table. A missing "startChar" means "0".
    if (type == "TextAtlas") {
        std::string text, charMap, start = "0";
        int w = 0, h = 0;
        readString(desc, "text", text);
        readString(desc, "charMap", charMap);
        readString(desc, "startChar", start);
        readInt(desc, "itemWidth", w);
        readInt(desc, "itemHeight", h);
        return ui::TextAtlas::create(text, charMap, w, h, start);
    }
    if (type == "TextBMFont") {
        std::string text, fnt;
        readString(desc, "text", text);
        readString(desc, "fntFile", fnt);
        return ui::TextBMFont::create(text, fnt);
    }
    if (type == "TextField") return makeWidget<ui::TextField>(desc, textFieldKeys());
    if (type == "CheckBox") return makeWidget<ui::CheckBox>(desc, checkBoxKeys());
    if (type == "LoadingBar") return makeWidget<ui::LoadingBar>(desc, loadingBarKeys());
    if (type == "Slider") return makeWidget<ui::Slider>(desc, sliderKeys());
    if (type == "Particle" || type == "Skeleton") {
        std::string file;
        readString(desc, "file", file);
        if (Node* effect = makeEffect(type, file, desc)) return effect;
        // A missing or damaged effect file keeps its place and name in the tree.
        // The dump recurses once per level: a description nested deeper is left out.
        if (!jsonValueDepthWithin(desc)) {
            logPrint(LOG_WARN, kTag, "%s node description nested deeper than %d; its properties are left out",
                     type.c_str(), kMaxJsonDepth);
            return PlaceholderNode::create(type, file, std::string());
        }
        // Indent -1 writes the description on one line, its children included. The replace handler
        // substitutes bytes that are not valid UTF-8, where the default one would throw. The
        // children are also built as nodes under the placeholder by addChildren().
        return PlaceholderNode::create(type, file, desc.dump(-1, ' ', false, json::error_handler_t::replace));
    }
    if (type == "File") {
        std::string file;
        readString(desc, "file", file);
        json doc;
        if (!readDocument(file, doc)) return nullptr;
        const json* root = field(doc, "root");
        if (!root || !root->is_object()) {
            logPrint(LOG_WARN, kTag, "nested layout file has no root node: %s", file.c_str());
            return nullptr;
        }
        std::string full = FileUtils::getInstance()->fullPathForFilename(file);
        // Only files still being built are in the list, so one layout may be used twice side by
        // side, but not inside itself: with A holding B holding A, the list is A, B when the inner
        // A is met, and it is refused. Returning null leaves a plain node carrying this entry's
        // keys.
        if (std::find(openFiles.begin(), openFiles.end(), full) != openFiles.end() ||
            static_cast<int>(openFiles.size()) >= kMaxNesting) {
            logPrint(LOG_WARN, kTag, "layout file nested in itself or too deep: %s", file.c_str());
            return nullptr;
        }
        openFiles.push_back(full);
        Node* inner = buildNode(*root, openFiles);
        // The pop must match the push, or a later sibling using the same file would be taken for a
        // cycle.
        openFiles.pop_back();
        nested = true;
        return inner;
    }
    logPrint(LOG_WARN, kTag, "unknown node type \"%s\" loaded as a plain node", type.c_str());
    return Node::create();
}

void LayoutLoader::applyCommon(Node* node, const json& j, bool nested) {
    std::string s;
    // An empty name on a "File" entry keeps the name of the inner root; on other nodes an empty
    // name is set as written.
    if (readString(j, "name", s) && (!nested || !s.empty())) node->setName(s);
    int i;
    if (readInt(j, "tag", i)) node->setTag(i);
    if (readInt(j, "actionTag", i)) node->setActionTag(i);

    auto* widget = dynamic_cast<Widget*>(node);
    Size size;
    bool hasSize = readSize(j, "size", size);
    if (widget) {
        bool ignore;
        // An explicit "ignoreSize" wins. Otherwise a given size turns content adaptation off,
        // because a widget that ignores it takes its size from its renderer and not from the file.
        // This has to happen before setContentSize(), as with a text that has "size": [200, 40]
        // and no "ignoreSize".
        if (readBool(j, "ignoreSize", ignore)) widget->ignoreContentAdaptWithSize(ignore);
        else if (hasSize && widget->isIgnoreContentAdaptWithSize()) widget->ignoreContentAdaptWithSize(false);
    }
    if (hasSize) node->setContentSize(size);
    if (auto* v = dynamic_cast<ui::ScrollView*>(node)) {
        Size inner;
        // The inner container is sized after the view itself, so that the outer size is already
        // set when it is fitted.
        if (readSize(j, "innerSize", inner)) v->setInnerContainerSize(inner);
        if (auto* pv = dynamic_cast<ui::PageView*>(node)) applyIndicator(pv, j);
    }

    apply(node, j, nodeKeys());

    bool flipX = false, flipY = false;
    // Presence is kept apart from the value, so a missing flip does not reset one made by a nested
    // file's root. Widgets and sprites have separate setters, and other nodes ignore both keys.
    bool hasFlipX = readBool(j, "flipX", flipX), hasFlipY = readBool(j, "flipY", flipY);
    if (widget) {
        if (hasFlipX) widget->setFlippedX(flipX);
        if (hasFlipY) widget->setFlippedY(flipY);
        apply(widget, j, widgetKeys());
    } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        if (hasFlipX) sprite->setFlippedX(flipX);
        if (hasFlipY) sprite->setFlippedY(flipY);
    }
}

void LayoutLoader::addChildren(Node* node, const json& desc, std::vector<std::string>& openFiles) {
    const json* children = field(desc, "children");
    if (!children || !children->is_array()) return;
    // Widgets under a page view become pages, while plain nodes are added as ordinary children.
    auto* pageView = dynamic_cast<ui::PageView*>(node);
    // A tree this deep is a broken file, not a screen; stop before the stack runs out.
    if (_depth >= kMaxDepth) {
        logPrint(LOG_WARN, kTag, "layout nodes nested deeper than %d; the rest is skipped", kMaxDepth);
        return;
    }
    // Counts the addChildren() calls in progress, across nested files as well. It belongs to the
    // loader, so a registered builder that loads another layout through the same loader adds to
    // the same count. The early return above comes before the increment, which keeps the two
    // balanced.
    ++_depth;
    for (const json& c : *children) {
        if (!c.is_object()) continue;
        Node* child = buildNode(c, openFiles);
        auto* w = dynamic_cast<Widget*>(child);
        // buildNode() has already applied "z", so the child's own order is passed on explicitly.
        // Pages are added without one.
        if (pageView && w) pageView->addPage(w);
        else node->addChild(child, child->getLocalZOrder());
    }
    --_depth;
    // Runs once the children are in place with their sizes and margins. Each child's own subtree
    // has been laid out by then, so layouts settle from the innermost outwards.
    if (auto* layout = dynamic_cast<ui::Layout*>(node)) layout->forceDoLayout();
}

// --- placeholder ---

PlaceholderNode* PlaceholderNode::create(const std::string& kind, const std::string& file, const std::string& properties) {
    auto* n = new (std::nothrow) PlaceholderNode();
    // Deleting a null pointer does nothing, so one branch covers both failures. On success the
    // node is autoreleased, and a caller that wants to keep it must retain it or add it to a
    // parent.
    if (!n || !n->init()) { delete n; return nullptr; }
    n->_kind = kind;
    n->_file = file;
    n->_properties = properties;
    n->autorelease();
    return n;
}

} // namespace engine
