/*
 * Draws a number as one digit node per figure inside a clipped window, and animates an increase by
 * sliding strips of digits upward. onAdd builds the clipping node and the container under the
 * owner, and digit clones the template into that container. setCoinCount draws the digits at rest,
 * while changeCoinCount lays out the moving strips or falls back to setCoinCount. Both store the
 * number in _text, from which the next roll starts.
 */
#include "CoinCenter/CoinCountNode.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "scene/Node.h"
#include "ui/Layout.h"
#include "ui/TextAtlas.h"
#include "visual/ClippingNode.h"
#include "visual/Sprite.h"

namespace zuvo {

namespace {
constexpr const char* kTemplate = "lab_stencil";
constexpr const char* kStencil = "animation/coin_shell/stencil.png";
constexpr std::size_t kUnscaledDigits = 6;
} // namespace

CoinCountNode* CoinCountNode::create() {
    auto* c = new (std::nothrow) CoinCountNode();
    if (c && c->init()) {
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

void CoinCountNode::onAdd() {
    engine::Node* owner = getOwner();
    _template = dynamic_cast<engine::ui::TextAtlas*>(owner->getChildByName(kTemplate));
    if (_template) _template->setVisible(false);
    _clipping = engine::ClippingNode::create();
    if (!_clipping) return;
    const engine::Size size = owner->getContentSize();
    // Centred on the owner, with the container's anchor at its middle, so a longer number grows
    // evenly to both sides.
    _clipping->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    owner->addChild(_clipping);
    if (engine::Sprite* stencil = engine::Sprite::create(kStencil)) _clipping->setStencil(stencil);
    _clipping->setAlphaThreshold(0.5f);
    _container = engine::ui::Layout::create();
    if (!_container) return;
    _container->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Lets the size set by disposeContainer stand instead of one the layout works out itself.
    _container->ignoreContentAdaptWithSize(false);
    _clipping->addChild(_container);
}

void CoinCountNode::onRemove() {
    // Rolling digits carry callbacks that capture this component, so they are taken out while the
    // container is still known.
    if (_container) _container->removeAllChildren();
    if (_clipping) _clipping->removeFromParent();
    _clipping = nullptr;
    _container = nullptr;
    _template = nullptr;
}

engine::ui::TextAtlas* CoinCountNode::digit(char c, float x, float y) {
    if (!_template || !_container) return nullptr;
    auto* d = dynamic_cast<engine::ui::TextAtlas*>(_template->clone());
    if (!d) return nullptr;
    d->setVisible(true);
    d->setString(std::string(1, c));
    d->setPosition(engine::Vec2(x, y));
    _container->addChild(d);
    return d;
}

void CoinCountNode::setCoinCount(int n) {
    _text = std::to_string(n);
    disposeContainer();
    if (!_container) return;
    _container->removeAllChildren();
    for (std::size_t m = 0; m < _text.size(); ++m) digit(_text[m], kPitch / 2 + kPitch * m, kDigitY);
}

void CoinCountNode::disposeContainer() {
    if (!_container) return;
    const std::size_t digits = _text.size();
    _container->setContentSize(engine::Size(kPitch * digits, kHeight));
    // Eight digits are 216 wide and get the scale 162 / 216 = 0.75.
    _container->setScale(digits <= kUnscaledDigits ? 1.0f : kPitch * kUnscaledDigits / (kPitch * digits));
}

void CoinCountNode::changeCoinCount(int n) {
    // An empty _text counts as 0, so a first call with 5 rolls up from nothing. An equal number is
    // simply redrawn.
    if (std::strtoll(_text.c_str(), nullptr, 10) >= n || !_container) {
        setCoinCount(n);
        return;
    }
    const std::string s = std::to_string(n), o = _text;
    const std::size_t length = s.size(), oldLength = o.size();
    _container->removeAllChildren();
    for (std::size_t i = 0; i < length; ++i) {
        const int a = s[length - 1 - i] - '0';
        const int b = i < oldLength ? o[oldLength - 1 - i] - '0' : 0;
        // A column turns forward only, through 9 to 0 where needed. From 95 to 103 the units go
        // from 5 to 3 in 8 steps over 2.4 seconds, and the tens from 9 to 0 in 1 step.
        const int steps = (a - b + 10) % 10;
        const float seconds = std::min(kStepSeconds * steps, 10.0f);
        const float x = kPitch / 2 + kPitch * (length - 1 - i);
        // A new leading digit rolls in from below without showing an old 0.
        for (int j = i < oldLength ? 0 : 1; j <= steps; ++j) {
            // The strip hangs downward: the digit for b + j starts j steps below the window's
            // line, and the whole strip rises by steps, so its last digit stops at kDigitY.
            engine::ui::TextAtlas* d = digit(static_cast<char>('0' + (b + j) % 10), x, kDigitY - kRollStep * j);
            if (!d) continue;
            engine::FiniteTimeAction* roll = engine::MoveBy::create(seconds, engine::Vec2(0, kRollStep * steps));
            if (j < steps - 1) {
                // A column that passes above the window ends with the number drawn still.
                d->runAction(engine::Sequence::create(roll, engine::CallFunc::create([this, d, n] {
                                                          d->removeFromParent();
                                                          setCoinCount(n);
                                                      }),
                                                      nullptr));
            } else {
                d->runAction(roll);
            }
        }
    }
    _text = s;
    disposeContainer();
}

} // namespace zuvo
