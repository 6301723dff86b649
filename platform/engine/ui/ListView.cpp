/*
 * Keeps a retained list of widgets, _items, beside the children of the inner container and places
 * them in a line. Additions reach insertCustomItem, which lists the widget, attaches it through
 * the base class and lays out. Removals just detach the child; the list catches up in pruneItems,
 * which compares each item's parent with _inner and runs before layouts and lookups. doLayout
 * sizes the inner container from the items and then positions them, and the jump and scroll calls
 * run it first so that their target rests on current sizes.
 */
#include "ui/ListView.h"
#include <algorithm>
#include <cmath>
#include <new>

namespace engine::ui {

ListView::ListView() = default;
ListView::~ListView() {
    safeRelease(_model);
    // Gives back the one reference that insertCustomItem took for each listed item.
    for (Widget* w : _items) w->release();
}

// The list's own reference keeps a detached widget alive, so asking for its parent here is valid.
// Releasing inside the predicate works because remove_if applies it exactly once per element. It
// is const, with _items mutable, so that getters can prune too.
void ListView::pruneItems() const {
    auto gone = [this](Widget* w) {
        if (w->getParent() == _inner) return false;
        w->release();
        return true;
    };
    _items.erase(std::remove_if(_items.begin(), _items.end(), gone), _items.end());
}

ListView* ListView::create() {
    auto* v = new (std::nothrow) ListView();
    if (v && v->init()) { v->autorelease(); return v; }
    // Covers both failures: a failed init, and a failed allocation, where deleting null does
    // nothing.
    delete v;
    return nullptr;
}

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

std::string ListView::getDescription() const { return "ListView " + _name; }

// A gravity of the other axis has no meaning after a switch, so it becomes the centre of the new
// cross axis. The old choice is not remembered: LEFT, switched to horizontal and back, ends as
// CENTER_HORIZONTAL.
void ListView::setDirection(Direction dir) {
    ScrollView::setDirection(dir);
    if (dir == Direction::HORIZONTAL && (_gravity == Gravity::LEFT || _gravity == Gravity::RIGHT || _gravity == Gravity::CENTER_HORIZONTAL))
        _gravity = Gravity::CENTER_VERTICAL;
    if (dir == Direction::VERTICAL && (_gravity == Gravity::TOP || _gravity == Gravity::BOTTOM || _gravity == Gravity::CENTER_VERTICAL))
        _gravity = Gravity::CENTER_HORIZONTAL;
    doLayout();
}

void ListView::setItemModel(Widget* model) {
    // Retain comes before release so that setting the current model again cannot destroy it in
    // between.
    if (model) model->retain();
    safeRelease(_model);
    _model = model;
}

void ListView::pushBackDefaultItem() { if (_model) pushBackCustomItem(_model->clone()); }
void ListView::insertDefaultItem(ssize_t index) { if (_model) insertCustomItem(_model->clone(), index); }

// The size may still count detached items; insertCustomItem prunes and then clamps. With 5 listed
// and 2 gone, index 5 becomes 3, the end.
void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, static_cast<ssize_t>(_items.size())); }

void ListView::insertCustomItem(Widget* item, ssize_t index) {
    if (!item) return;
    pruneItems();
    // Out-of-range indexes are clamped, not refused: with 3 items, -2 inserts at 0 and 9 appends
    // at 3.
    index = std::min(std::max<ssize_t>(index, 0), static_cast<ssize_t>(_items.size()));
    item->retain();
    _items.insert(_items.begin() + index, item);
    // The qualified call matters: this class's addChild would send the widget back here without
    // end.
    ScrollView::addChild(item, item->getLocalZOrder());
    doLayout();
}

void ListView::removeItem(ssize_t index) {
    pruneItems();
    if (index < 0 || index >= static_cast<ssize_t>(_items.size())) return;
    // The item is not erased here. removeChild detaches it and lays out, and the pruning in that
    // layout drops the entry and its reference.
    removeChild(_items[index], true);
}

void ListView::removeLastItem() { removeItem(static_cast<ssize_t>(_items.size()) - 1); }

void ListView::removeAllItems() { removeAllChildrenWithCleanup(true); }

Widget* ListView::getItem(ssize_t index) const {
    pruneItems();
    if (index < 0 || index >= static_cast<ssize_t>(_items.size())) return nullptr;
    return _items[index];
}

ssize_t ListView::getIndex(Widget* item) const {
    pruneItems();
    auto it = std::find(_items.begin(), _items.end(), item);
    return it == _items.end() ? -1 : it - _items.begin();
}

void ListView::setGravity(Gravity g) { _gravity = g; doLayout(); }
void ListView::setItemsMargin(float m) { _itemsMargin = m; doLayout(); }

void ListView::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }
void ListView::addChild(Node* child, int z) {
    // The z order travels on the widget itself, because insertCustomItem reads it back with
    // getLocalZOrder. Null and non-widget nodes fail the cast and go to the base class.
    if (auto* w = dynamic_cast<Widget*>(child)) { w->setLocalZOrder(z); pushBackCustomItem(w); }
    else ScrollView::addChild(child, z);
}
void ListView::addChild(Node* child, int z, int tag) { if (child) child->setTag(tag); addChild(child, z); }
void ListView::addChild(Node* child, int z, const std::string& name) { if (child) child->setName(name); addChild(child, z); }

void ListView::removeChild(Node* child, bool cleanup) {
    ScrollView::removeChild(child, cleanup);
    doLayout();
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    doLayout();
}

void ListView::doLayout() {
    // Resizing the container or moving items may call back into layout; _inLayout turns such
    // nested calls into no-ops.
    if (!_inner || _inLayout) return;
    pruneItems();
    _inLayout = true;
    const bool vertical = _direction != Direction::HORIZONTAL;
    auto sizeOf = [](Widget* w) {
        // The absolute scale makes a mirrored item, scaled by -1, take up the same room as an
        // unmirrored one.
        return Size(w->getContentSize().width * std::fabs(w->getScaleX()), w->getContentSize().height * std::fabs(w->getScaleY()));
    };
    float total = 0;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        Size s = sizeOf(_items[i]);
        // The margin goes between items, not around them: heights 30, 50 and 20 with margin 10
        // give 120.
        total += (vertical ? s.height : s.width) + (i ? _itemsMargin : 0);
    }
    Size view = _contentSize;
    setInnerContainerSize(vertical ? Size(view.width, total) : Size(total, view.height));
    // Read back instead of reusing total, so that placement follows the size the container really
    // has.
    Size inner = _inner->getContentSize();
    float cursor = vertical ? inner.height : 0;
    for (Widget* w : _items) {
        Size s = sizeOf(w);
        Vec2 ap = w->getAnchorPoint();
        Vec2 p;
        if (vertical) {
            // Y grows upwards, so the cursor starts at the top edge and falls. With inner height
            // 120, margin 10 and a first item 30 high anchored at 0.5, y is 105 and the cursor
            // drops to 80, the top of the next item.
            p.y = cursor - (1 - ap.y) * s.height;
            cursor -= s.height + _itemsMargin;
            // For an inner width of 200 and an item 60 wide anchored at 0.5, x is 30 for LEFT, 170
            // for RIGHT and 100 when centred.
            if (_gravity == Gravity::LEFT) p.x = ap.x * s.width;
            else if (_gravity == Gravity::RIGHT) p.x = inner.width - (1 - ap.x) * s.width;
            else p.x = (inner.width - s.width) / 2 + ap.x * s.width;
        } else {
            p.x = cursor + ap.x * s.width;
            cursor += s.width + _itemsMargin;
            if (_gravity == Gravity::BOTTOM) p.y = ap.y * s.height;
            else if (_gravity == Gravity::TOP) p.y = inner.height - (1 - ap.y) * s.height;
            else p.y = (inner.height - s.height) / 2 + ap.y * s.height;
        }
        w->setPosition(p);
    }
    _inLayout = false;
}

Vec2 ListView::itemTargetPosition(ssize_t index, const Vec2& ratio, const Vec2& anchor) const {
    Widget* item = getItem(index);
    // With no such item the target is the present position, so a jump or scroll leads nowhere.
    if (!item) return _inner->getPosition();
    Size s(item->getContentSize().width * std::fabs(item->getScaleX()), item->getContentSize().height * std::fabs(item->getScaleY()));
    Vec2 bottomLeft = item->getPosition() - Vec2(item->getAnchorPoint().x * s.width, item->getAnchorPoint().y * s.height);
    Vec2 itemPoint = bottomLeft + Vec2(anchor.x * s.width, anchor.y * s.height);
    Vec2 viewPoint(ratio.x * _contentSize.width, ratio.y * _contentSize.height);
    // The container must move by the gap between the two points. For a view 100 high, an item 40
    // high with its bottom at 120, and both fractions 0.5, the points are 50 and 140, giving y =
    // -90 before clamping.
    Vec2 target = restrictToDirection(viewPoint - itemPoint);
    Vec2 pos = _inner->getPosition();
    // On a single-axis list the other coordinate keeps its current value.
    if (_direction == Direction::VERTICAL) pos.y = target.y;
    else if (_direction == Direction::HORIZONTAL) pos.x = target.x;
    else pos = target;
    return clampPosition(pos);
}

void ListView::jumpToItem(ssize_t index, const Vec2& ratio, const Vec2& anchor) {
    // Ends a running scroll first, so that it does not carry the container away from the new
    // place.
    stopAutoScroll();
    doLayout();
    moveInnerTo(itemTargetPosition(index, ratio, anchor));
}

void ListView::scrollToItem(ssize_t index, const Vec2& ratio, const Vec2& anchor, float seconds) {
    doLayout();
    startAutoScroll(itemTargetPosition(index, ratio, anchor), seconds, true);
}

Widget* ListView::createCloneInstance() { return ListView::create(); }

void ListView::copySpecialProperties(Widget* model) {
    ScrollView::copySpecialProperties(model);
    auto* v = dynamic_cast<ListView*>(model);
    if (!v) return;
    // The template is shared with the source, not cloned; each list holds its own reference.
    setItemModel(v->_model);
    _gravity = v->_gravity;
    _itemsMargin = v->_itemsMargin;
}

void ListView::copyClonedWidgetChildren(Widget* model) {
    auto* v = dynamic_cast<ListView*>(model);
    if (!v) return ScrollView::copyClonedWidgetChildren(model);
    // Copies are appended in list order, which preserves the item sequence whatever the z orders
    // are.
    for (Widget* item : v->_items)
        if (Widget* copy = item->clone()) pushBackCustomItem(copy);
}

} // namespace engine::ui
