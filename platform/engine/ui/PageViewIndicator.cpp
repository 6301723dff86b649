/*
 * Draws a centred line of nodes, one per page, with one highlighted. reset matches the node count
 * to the total, rearrange spaces the nodes and refresh colours them by _selected. PageView calls
 * reset and then indicate whenever its pages or current page change.
 */
#include "ui/PageViewIndicator.h"
#include <new>
#include "ui/Renderers.h"
#include "visual/Sprite.h"

namespace engine::ui {

namespace {
// Size of an index node without a texture.
const Size kDefaultIndexNodeSize(20, 20);
}

PageViewIndicator* PageViewIndicator::create() {
    auto* p = new (std::nothrow) PageViewIndicator();
    if (p && p->init()) { p->autorelease(); return p; }
    delete p;
    return nullptr;
}

bool PageViewIndicator::init() {
    if (!Node::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void PageViewIndicator::setDirection(ScrollView::Direction dir) { _direction = dir; rearrange(); }
void PageViewIndicator::setSpaceBetweenIndexNodes(float space) { _space = space; rearrange(); }

void PageViewIndicator::setIndexNodesScale(float s) {
    _scale = s;
    // Updates existing nodes, while _scale serves those made later in reset. Spacing depends on
    // the scale, hence the rearranging.
    for (Node* n : _indexNodes) n->setScale(s);
    rearrange();
}

void PageViewIndicator::setIndexNodesTexture(const std::string& file, Widget::TextureResType type) {
    _texture = file;
    _textureType = type;
    std::size_t count = _indexNodes.size();
    // The texture is read when a node is created, so the nodes are dropped and built anew.
    reset(0);
    reset(count);
}

void PageViewIndicator::reset(std::size_t total) {
    // Adds or removes only the difference, at the back, so the remaining nodes are reused.
    while (_indexNodes.size() > total) {
        removeChild(_indexNodes.back(), true);
        _indexNodes.pop_back();
    }
    while (_indexNodes.size() < total) {
        Node* n = nullptr;
        if (!_texture.empty()) {
            Sprite* s = Sprite::create();
            detail::loadPicture(s, _texture, _textureType);
            n = s;
        } else {
            n = Node::create();
            n->setContentSize(kDefaultIndexNodeSize);
        }
        // The middle anchor lets rearrange work with node centres.
        n->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        n->setScale(_scale);
        addChild(n);
        _indexNodes.push_back(n);
    }
    if (_selected >= total) _selected = 0;
    rearrange();
    refresh();
}

void PageViewIndicator::indicate(std::size_t index) {
    // An index without a node leaves the highlight where it was.
    if (index >= _indexNodes.size()) return;
    _selected = index;
    refresh();
}

void PageViewIndicator::rearrange() {
    // Also protects the lines below, which read the first node and subtract 1 from an unsigned
    // size.
    if (_indexNodes.empty()) return;
    const bool horizontal = _direction != ScrollView::Direction::VERTICAL;
    Size s = _indexNodes[0]->getContentSize() * _scale;
    // Distance between centres, taken from the first node's scaled size for the whole line. Three
    // nodes of 20 at scale 1 with a space of 10 give a step of 30, a total of 60 and offsets -30,
    // 0 and 30.
    float step = (horizontal ? s.width : s.height) + _space;
    float total = step * (_indexNodes.size() - 1);
    for (std::size_t i = 0; i < _indexNodes.size(); ++i) {
        float off = -total / 2 + step * i;
        // Vertical indicators count from the top.
        _indexNodes[i]->setPosition(horizontal ? Vec2(off, 0) : Vec2(0, -off));
    }
}

// Sets colour and opacity on every node, so the previously selected one returns to the normal look
// without being tracked.
void PageViewIndicator::refresh() {
    for (std::size_t i = 0; i < _indexNodes.size(); ++i) {
        bool sel = i == _selected;
        _indexNodes[i]->setColor(sel ? _selectedColor : _nodesColor);
        _indexNodes[i]->setOpacity(sel ? _selectedOpacity : _nodesOpacity);
    }
}

} // namespace engine::ui
