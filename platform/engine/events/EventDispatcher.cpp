#include "events/EventDispatcher.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include "base/Log.h"
#include "events/Touch.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace engine {

namespace {

constexpr const char* kLogTag = "EventDispatcher";

using Key = std::pair<EventListener::Type, std::string>;

Key keyOf(const EventListener* l) {
    if (l->getType() == EventListener::Type::CUSTOM)
        return {l->getType(), static_cast<const EventListenerCustom*>(l)->getEventName()};
    return {l->getType(), std::string()};
}

bool callable(const EventListener* l) { return l->isRegistered() && l->isEnabled() && !l->isPaused(); }

// Holds a reference for the length of a dispatch, so that listeners, nodes and touches
// removed by a callback stay valid until it returns.
class Holder {
public:
    explicit Holder(std::vector<Ref*> refs) : _refs(std::move(refs)) {
        for (Ref* r : _refs) r->retain();
    }
    ~Holder() {
        for (Ref* r : _refs) r->release();
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

private:
    std::vector<Ref*> _refs;
};

// One listener as a dispatch sees it: it is called only under the registration it had when
// the order was built, so one removed and added again by a callback waits for the next dispatch.
struct Slot {
    EventListener* listener;
    unsigned registration;
};

bool live(const Slot& s) { return s.listener->getRegistrations() == s.registration && callable(s.listener); }

using Slots = std::vector<Slot>;

// Where on screen a touch must begin for a listener to be asked: its node's box, widened by a
// point against rounding; everywhere for a listener that may claim outside its box.
struct Box {
    float x0, y0, x1, y1;
    static Box everywhere() {
        const float inf = std::numeric_limits<float>::infinity();
        return {-inf, -inf, inf, inf};
    }
    // Written so that a NaN on either side holds: only a point surely outside is skipped.
    bool holds(const Vec2& p) const { return !(p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1); }
};

// The boxes of one order with a coarse grid over them, so that a touch meets only the
// listeners near it: each cell lists, in calling order, the boxes that overlap it; boxes
// that are everywhere, huge or not finite are on a list of their own, asked for every touch.
class Boxes {
public:
    void build(std::vector<Box> boxes) {
        _boxes = std::move(boxes);
        _wide.clear();
        _cellStart.assign(kCells * kCells + 1, 0);
        _cellItems.clear();
        bool any = false;
        for (const Box& b : _boxes) {
            if (!finite(b)) continue;
            if (!any) {
                _x0 = b.x0, _y0 = b.y0, _x1 = b.x1, _y1 = b.y1;
                any = true;
            }
            _x0 = std::min(_x0, b.x0), _y0 = std::min(_y0, b.y0);
            _x1 = std::max(_x1, b.x1), _y1 = std::max(_y1, b.y1);
        }
        if (!any) _x0 = _y0 = _x1 = _y1 = 0;
        _cw = std::max((_x1 - _x0) / kCells, 1e-3f);
        _ch = std::max((_y1 - _y0) / kCells, 1e-3f);
        // Two passes: count per cell, then fill (indices stay in calling order).
        std::vector<uint32_t> count(kCells * kCells, 0);
        forEachCell([&](uint32_t, int cell) { ++count[static_cast<std::size_t>(cell)]; }, true);
        for (int c = 0; c < kCells * kCells; ++c) _cellStart[c + 1] = _cellStart[c] + count[c];
        _cellItems.resize(_cellStart.back());
        std::vector<uint32_t> fill(_cellStart.begin(), _cellStart.end() - 1);
        forEachCell([&](uint32_t i, int cell) { _cellItems[fill[static_cast<std::size_t>(cell)]++] = i; }, false);
    }

    const Box& at(std::size_t i) const { return _boxes[i]; }

    // Indices of the boxes that may hold one of the points, ascending.
    void candidates(const std::vector<Vec2>& points, std::vector<uint32_t>& out) const {
        out.clear();
        for (const Vec2& p : points) {
            const std::size_t from = out.size();
            // Off the grid (or not a number) only the wide list can hold the point.
            if (p.x >= _x0 && p.x <= _x1 && p.y >= _y0 && p.y <= _y1) {
                const std::size_t cell = static_cast<std::size_t>(cellY(p.y) * kCells + cellX(p.x));
                for (uint32_t k = _cellStart[cell]; k < _cellStart[cell + 1]; ++k)
                    if (_boxes[_cellItems[k]].holds(p)) out.push_back(_cellItems[k]);
            }
            const std::size_t mid = out.size();
            for (uint32_t i : _wide)
                if (_boxes[i].holds(p)) out.push_back(i);
            const auto begin = out.begin();
            std::inplace_merge(begin + static_cast<std::ptrdiff_t>(from), begin + static_cast<std::ptrdiff_t>(mid), out.end());
            if (from > 0) {
                std::inplace_merge(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(from), out.end());
                out.erase(std::unique(out.begin(), out.end()), out.end());
            }
        }
    }

private:
    static constexpr int kCells = 16;
    // Boxes over more cells than this are cheaper to ask every time.
    static constexpr int kWideCells = kCells * kCells / 4;

    static bool finite(const Box& b) {
        return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
    }
    int cellX(float x) const { return std::clamp(static_cast<int>((x - _x0) / _cw), 0, kCells - 1); }
    int cellY(float y) const { return std::clamp(static_cast<int>((y - _y0) / _ch), 0, kCells - 1); }

    // Calls fn(box index, cell) for every cell a grid box overlaps; puts the others on the wide list.
    template <typename Fn> void forEachCell(Fn fn, bool collectWide) {
        for (uint32_t i = 0; i < _boxes.size(); ++i) {
            const Box& b = _boxes[i];
            bool wide = !finite(b);
            int cx0 = 0, cx1 = 0, cy0 = 0, cy1 = 0;
            if (!wide) {
                cx0 = cellX(b.x0), cx1 = cellX(b.x1), cy0 = cellY(b.y0), cy1 = cellY(b.y1);
                wide = (cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kWideCells;
            }
            if (wide) {
                if (collectWide) _wide.push_back(i);
                continue;
            }
            for (int y = cy0; y <= cy1; ++y)
                for (int x = cx0; x <= cx1; ++x) fn(i, y * kCells + x);
        }
    }

    std::vector<Box> _boxes;
    std::vector<uint32_t> _wide;
    std::vector<uint32_t> _cellStart, _cellItems;
    float _x0 = 0, _y0 = 0, _x1 = 0, _y1 = 0, _cw = 1, _ch = 1;
};

constexpr float kBoxMargin = 1.0f;

} // namespace

struct EventDispatcher::Impl {
    EventDispatcher* owner = nullptr;
    std::map<Key, std::vector<EventListener*>> lists; // registration order; each retained
    std::map<int, Touch*> touches;                    // touches in progress by id; retained
    // Node-bound listeners by node: entering, leaving and cleaning up a node looks here only.
    std::unordered_map<Node*, std::vector<EventListener*>> byNode;
    // Touch listeners that said, when added, that they claim only inside their node.
    std::unordered_set<EventListener*> insideOnly;
    // One-by-one listeners that may hold claims (none outside it does): later phases and the
    // end of a touch look only here.
    std::vector<EventListenerTouchOneByOne*> claiming;

    // The calling order of a key, kept until a listener of the key comes or goes, or the tree or
    // a z-order changes; the boxes beside it are kept until any node's geometry changes.
    struct Order {
        std::shared_ptr<const Slots> slots;
        unsigned long long treeVersion = 0;
        Boxes boxes;
        unsigned long long geometryVersion = 0; // 0: no boxes yet
    };
    std::map<Key, Order> orders;
    std::vector<uint32_t> near; // scratch of touchCandidates

    void add(EventListener* l) {
        l->retain();
        l->setRegistered(true);
        lists[keyOf(l)].push_back(l);
        orders.erase(keyOf(l));
        if (Node* n = l->getAssociatedNode()) {
            owner->_ranksStale = true;
            byNode[n].push_back(l);
            EventDispatcher::countListener(n, 1);
            if (l->getType() == EventListener::Type::TOUCH_ONE_BY_ONE &&
                static_cast<EventListenerTouchOneByOne*>(l)->claimsOnlyInsideNode())
                insideOnly.insert(l);
        }
    }

    void unindex(EventListener* l) {
        insideOnly.erase(l);
        claiming.erase(std::remove(claiming.begin(), claiming.end(), l), claiming.end());
        Node* n = l->getAssociatedNode();
        if (!n) return;
        auto it = byNode.find(n);
        if (it == byNode.end()) return;
        auto& v = it->second;
        const auto size = v.size();
        v.erase(std::remove(v.begin(), v.end(), l), v.end());
        if (v.size() != size) EventDispatcher::countListener(n, -1);
        if (v.empty()) byNode.erase(it);
    }

    const std::vector<EventListener*>* listenersOf(Node* n) const {
        auto it = byNode.find(n);
        return it == byNode.end() ? nullptr : &it->second;
    }

    // Takes every listener matching `pred` out of the lists; the caller drops them afterwards
    // (dropping may free objects whose destructors come back here).
    template <typename Pred>
    std::vector<EventListener*> take(Pred pred) {
        std::vector<EventListener*> out;
        for (auto it = lists.begin(); it != lists.end();) {
            auto& v = it->second;
            const std::size_t before = v.size();
            for (auto li = v.begin(); li != v.end();) {
                if (pred(*li)) {
                    out.push_back(*li);
                    unindex(*li);
                    li = v.erase(li);
                } else {
                    ++li;
                }
            }
            if (v.size() != before) orders.erase(it->first);
            it = v.empty() ? lists.erase(it) : std::next(it);
        }
        return out;
    }

    static void drop(const std::vector<EventListener*>& taken) {
        for (EventListener* l : taken) {
            l->setRegistered(false);
            if (l->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
                static_cast<EventListenerTouchOneByOne*>(l)->claimedTouches().clear();
        }
        for (EventListener* l : taken) l->release();
    }

    // Listeners for a key in calling order: negative fixed priorities, then node-bound ones
    // topmost drawn first, then positive fixed priorities. Null when the key has none.
    Order* orderOf(const Key& key) {
        auto it = lists.find(key);
        if (it == lists.end()) return nullptr;
        Order& o = orders[key];
        if (o.slots && o.treeVersion == Node::s_treeVersion) return &o;
        std::vector<EventListener*> before, graph, after;
        for (EventListener* l : it->second) {
            if (l->getAssociatedNode())
                graph.push_back(l);
            else if (l->getFixedPriority() < 0)
                before.push_back(l);
            else
                after.push_back(l);
        }
        auto byPriority = [](EventListener* a, EventListener* b) { return a->getFixedPriority() < b->getFixedPriority(); };
        std::stable_sort(before.begin(), before.end(), byPriority);
        std::stable_sort(after.begin(), after.end(), byPriority);
        owner->sortByDrawing(graph);
        auto slots = std::make_shared<Slots>();
        slots->reserve(it->second.size());
        for (const auto* part : {&before, &graph, &after})
            for (EventListener* l : *part) slots->push_back({l, l->getRegistrations()});
        o.slots = std::move(slots);
        o.treeVersion = Node::s_treeVersion;
        o.geometryVersion = 0;
        return &o;
    }

    std::shared_ptr<const Slots> ordered(const Key& key) {
        Order* o = orderOf(key);
        return o ? o->slots : nullptr;
    }

    // The on-screen boxes beside an order, brought up to date with the nodes' geometry.
    const Boxes& boxesOf(Order& o) {
        if (o.geometryVersion == Node::s_geometryVersion) return o.boxes;
        std::vector<Box> boxes;
        boxes.reserve(o.slots->size());
        for (const Slot& s : *o.slots) {
            Node* n = s.listener->getAssociatedNode();
            if (!n || !insideOnly.count(s.listener)) {
                boxes.push_back(Box::everywhere());
                continue;
            }
            const Size& size = n->getContentSize();
            const Rect r = n->getNodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
            boxes.push_back({r.getMinX() - kBoxMargin, r.getMinY() - kBoxMargin, r.getMaxX() + kBoxMargin,
                               r.getMaxY() + kBoxMargin});
        }
        o.boxes.build(std::move(boxes));
        o.geometryVersion = Node::s_geometryVersion;
        return o.boxes;
    }

    // References for one dispatch: the listeners and their nodes.
    static std::vector<Ref*> refsOf(const Slots& ls) {
        std::vector<Ref*> refs;
        refs.reserve(ls.size() * 2);
        for (const Slot& s : ls) {
            refs.push_back(s.listener);
            if (s.listener->getAssociatedNode()) refs.push_back(s.listener->getAssociatedNode());
        }
        return refs;
    }

    void claim(EventListenerTouchOneByOne* l, Touch* t) {
        if (l->claimedTouches().empty() && std::find(claiming.begin(), claiming.end(), l) == claiming.end())
            claiming.push_back(l);
        l->claimedTouches().push_back(t);
    }

    void forgetClaims(const std::vector<Touch*>& ended) {
        for (auto it = claiming.begin(); it != claiming.end();) {
            auto& claims = (*it)->claimedTouches();
            for (Touch* t : ended) claims.erase(std::remove(claims.begin(), claims.end(), t), claims.end());
            it = claims.empty() ? claiming.erase(it) : std::next(it);
        }
    }

    // Tells the claimants these touches are over; the dispatch also drops every claim on them.
    void cancel(const std::vector<Touch*>& ts) {
        auto* ev = new EventTouch();
        ev->setEventCode(EventTouch::EventCode::CANCELLED);
        ev->setTouches(ts);
        dispatchTouchEvent(ev);
        ev->release();
    }

    // The one-by-one listeners that may hear these touches, each with the box a touch must
    // fall in: at the began phase those whose box holds one of them, later their claimants.
    void touchCandidates(const std::vector<Touch*>& touches, bool began, Slots& out, std::vector<Box>& boxes);

    void dispatchCustom(EventCustom* ev);
    void dispatchKeyboard(EventKeyboard* ev);
    void dispatchTouchEvent(EventTouch* ev);
};

void EventDispatcher::Impl::dispatchCustom(EventCustom* ev) {
    const auto ls = ordered({EventListener::Type::CUSTOM, ev->getEventName()});
    if (!ls || ls->empty()) return;
    Holder hold(refsOf(*ls));
    for (const Slot& s : *ls) {
        if (!live(s)) continue;
        auto* c = static_cast<EventListenerCustom*>(s.listener);
        ev->setCurrentTarget(s.listener->getAssociatedNode());
        if (c->onEvent) c->onEvent(ev);
        if (ev->isStopped()) break;
    }
    ev->setCurrentTarget(nullptr);
}

void EventDispatcher::Impl::dispatchKeyboard(EventKeyboard* ev) {
    const auto ls = ordered({EventListener::Type::KEYBOARD, std::string()});
    if (!ls || ls->empty()) return;
    Holder hold(refsOf(*ls));
    for (const Slot& s : *ls) {
        if (!live(s)) continue;
        auto* k = static_cast<EventListenerKeyboard*>(s.listener);
        ev->setCurrentTarget(s.listener->getAssociatedNode());
        const auto& fn = ev->isPressed() ? k->onKeyPressed : k->onKeyReleased;
        if (fn) fn(ev->getKeyCode(), ev);
        if (ev->isStopped()) break;
    }
    ev->setCurrentTarget(nullptr);
}

void EventDispatcher::Impl::touchCandidates(const std::vector<Touch*>& touches, bool began, Slots& out,
                                            std::vector<Box>& boxes) {
    Order* o = orderOf({EventListener::Type::TOUCH_ONE_BY_ONE, std::string()});
    if (!o) return;
    const Slots& slots = *o->slots;
    if (!began) {
        std::vector<EventListener*> mine;
        for (EventListenerTouchOneByOne* l : claiming) {
            const auto& claims = l->claimedTouches();
            for (Touch* t : touches) {
                if (std::find(claims.begin(), claims.end(), t) == claims.end()) continue;
                mine.push_back(l);
                break;
            }
        }
        if (mine.size() == 1) {
            out.push_back({mine[0], mine[0]->getRegistrations()});
            boxes.push_back(Box::everywhere());
        } else if (!mine.empty()) {
            // Several claimants hear it in calling order.
            for (const Slot& s : slots) {
                if (std::find(mine.begin(), mine.end(), s.listener) == mine.end()) continue;
                out.push_back(s);
                boxes.push_back(Box::everywhere());
            }
        }
        return;
    }
    const Boxes& all = boxesOf(*o);
    std::vector<Vec2> points;
    points.reserve(touches.size());
    for (Touch* t : touches) points.push_back(t->getLocation());
    all.candidates(points, near);
    for (uint32_t i : near) {
        out.push_back(slots[i]);
        boxes.push_back(all.at(i));
    }
}

void EventDispatcher::Impl::dispatchTouchEvent(EventTouch* ev) {
    const std::vector<Touch*> touches = ev->getTouches();
    const auto code = ev->getEventCode();
    // After the began phase only the claimants of these touches can hear them.
    Slots single;
    std::vector<Box> boxes;
    touchCandidates(touches, code == EventTouch::EventCode::BEGAN, single, boxes);
    const auto allPtr = ordered({EventListener::Type::TOUCH_ALL_AT_ONCE, std::string()});
    static const Slots kNone;
    const Slots& all = allPtr ? *allPtr : kNone;
    const bool ending = code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;
    std::vector<Ref*> refs = refsOf(single);
    for (Ref* r : refsOf(all)) refs.push_back(r);
    for (Touch* t : touches) refs.push_back(t);
    Holder hold(std::move(refs));

    std::vector<Touch*> unswallowed;
    bool stopped = false;
    for (Touch* touch : touches) {
        bool swallowed = false;
        for (std::size_t k = 0; k < single.size(); ++k) {
            if (!boxes[k].holds(touch->getLocation()) || !live(single[k])) continue;
            auto* one = static_cast<EventListenerTouchOneByOne*>(single[k].listener);
            auto& claims = one->claimedTouches();
            const bool held = std::find(claims.begin(), claims.end(), touch) != claims.end();
            bool claimed = false;
            ev->setCurrentTarget(one->getAssociatedNode());
            switch (code) {
            case EventTouch::EventCode::BEGAN:
                if (one->onTouchBegan && one->onTouchBegan(touch, ev)) {
                    claimed = true;
                    // A listener removed meanwhile (even if added again) claims nothing.
                    if (one->isRegistered() && one->getRegistrations() == single[k].registration) claim(one, touch);
                }
                break;
            case EventTouch::EventCode::MOVED:
                if (held) {
                    claimed = true;
                    if (one->onTouchMoved) one->onTouchMoved(touch, ev);
                }
                break;
            case EventTouch::EventCode::ENDED:
            case EventTouch::EventCode::CANCELLED:
                if (held) {
                    claimed = true;
                    claims.erase(std::remove(claims.begin(), claims.end(), touch), claims.end());
                    const auto& fn = code == EventTouch::EventCode::ENDED ? one->onTouchEnded : one->onTouchCancelled;
                    if (fn) fn(touch, ev);
                }
                break;
            }
            if (ev->isStopped()) {
                stopped = true;
                break;
            }
            if (claimed && one->isSwallowTouches()) {
                swallowed = true;
                break;
            }
        }
        if (stopped) break;
        if (!swallowed) unswallowed.push_back(touch);
    }

    if (!stopped && !unswallowed.empty()) {
        for (const Slot& s : all) {
            if (!live(s)) continue;
            auto* many = static_cast<EventListenerTouchAllAtOnce*>(s.listener);
            ev->setCurrentTarget(s.listener->getAssociatedNode());
            const std::function<void(const std::vector<Touch*>&, Event*)>* fn = nullptr;
            switch (code) {
            case EventTouch::EventCode::BEGAN: fn = &many->onTouchesBegan; break;
            case EventTouch::EventCode::MOVED: fn = &many->onTouchesMoved; break;
            case EventTouch::EventCode::ENDED: fn = &many->onTouchesEnded; break;
            case EventTouch::EventCode::CANCELLED: fn = &many->onTouchesCancelled; break;
            }
            if (*fn) (*fn)(unswallowed, ev);
            if (ev->isStopped()) break;
        }
    }
    ev->setCurrentTarget(nullptr);
    // A finished touch is nobody's any more, also for claimants that were not reached.
    if (ending) forgetClaims(touches);
    // A program's began may hand over a touch whose finger has already lifted: whoever
    // claimed it hears at once that it is over, and no claim outlives the finger.
    if (code == EventTouch::EventCode::BEGAN) {
        std::vector<Touch*> over;
        for (Touch* t : touches)
            if (t->isOver()) over.push_back(t);
        if (!over.empty()) cancel(over);
    }
}

// ---------------------------------------------------------------- drawing order

void EventDispatcher::countListener(Node* node, int delta) {
    node->_eventListenerCount = static_cast<unsigned int>(static_cast<int>(node->_eventListenerCount) + delta);
}

void EventDispatcher::rankDrawingOrder(Node* node, long& next) {
    // Same order as Node::visit, without a callback per node: this runs on every dispatch.
    node->sortAllChildren();
    const auto& children = node->_children;
    std::size_t i = 0;
    for (; i < children.size() && children[i]->_localZOrder < 0; ++i) rankDrawingOrder(children[i], next);
    if (node->_eventListenerCount) node->_eventDrawRank = next;
    ++next;
    for (; i < children.size(); ++i) rankDrawingOrder(children[i], next);
}

void EventDispatcher::sortByDrawing(std::vector<EventListener*>& graph) {
    if (graph.empty()) return;
    if (_ranksStale || _rankedTreeVersion != Node::s_treeVersion) {
        // Nodes outside the running scene keep -1 and come last.
        for (auto& kv : _impl->byNode) kv.first->_eventDrawRank = -1;
        long next = 0;
        Scene* scene = Director::exists() ? Director::getInstance()->getRunningScene() : nullptr;
        if (scene) rankDrawingOrder(scene, next);
        _rankedTreeVersion = Node::s_treeVersion;
        _ranksStale = false;
    }
    std::stable_sort(graph.begin(), graph.end(), [](EventListener* a, EventListener* b) {
        const Node* na = a->getAssociatedNode();
        const Node* nb = b->getAssociatedNode();
        if (na->getGlobalZOrder() != nb->getGlobalZOrder()) return na->getGlobalZOrder() > nb->getGlobalZOrder();
        return na->_eventDrawRank > nb->_eventDrawRank;
    });
}

// ---------------------------------------------------------------- registration

EventDispatcher::EventDispatcher() : _impl(new Impl) { _impl->owner = this; }

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    for (auto& kv : _impl->touches) kv.second->release();
    delete _impl;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->isRegistered()) {
        logPrint(LOG_WARN, kLogTag, "listener already registered");
        return;
    }
    listener->setAssociatedNode(node);
    listener->setFixedPriority(0);
    // Node-bound listeners wait for their node to be on stage.
    listener->setPaused(!node->isRunning());
    _impl->add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) return;
    if (listener->isRegistered()) {
        logPrint(LOG_WARN, kLogTag, "listener already registered");
        return;
    }
    if (fixedPriority == 0) {
        logPrint(LOG_WARN, kLogTag, "fixed priority 0 is kept for node-bound listeners");
        return;
    }
    listener->setAssociatedNode(nullptr);
    listener->setFixedPriority(fixedPriority);
    listener->setPaused(false);
    _impl->add(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* l = EventListenerCustom::create(eventName, callback);
    if (l) addEventListenerWithFixedPriority(l, 1);
    return l;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->isRegistered()) return;
    Impl::drop(_impl->take([listener](EventListener* l) { return l == listener; }));
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    Impl::drop(_impl->take([type](EventListener* l) { return l->getType() == type; }));
}

static void collectTree(Node* node, bool recursive, std::vector<Node*>& out) {
    out.push_back(node);
    if (!recursive) return;
    for (Node* child : node->getChildren()) collectTree(child, true, out);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    std::vector<Node*> nodes;
    collectTree(target, recursive, nodes);
    std::unordered_set<EventListener*> doomed;
    for (Node* n : nodes)
        if (const auto* ls = _impl->listenersOf(n)) doomed.insert(ls->begin(), ls->end());
    // Most nodes have no listeners of their own: leave the lists alone then.
    if (doomed.empty()) return;
    Impl::drop(_impl->take([&doomed](EventListener* l) { return doomed.count(l) != 0; }));
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    Impl::drop(_impl->take([&eventName](EventListener* l) {
        return l->getType() == EventListener::Type::CUSTOM &&
               static_cast<EventListenerCustom*>(l)->getEventName() == eventName;
    }));
}

void EventDispatcher::removeAllEventListeners() {
    Impl::drop(_impl->take([](EventListener*) { return true; }));
}

void EventDispatcher::setPausedForTarget(Node* target, bool recursive, bool paused) {
    if (!target) return;
    std::vector<Node*> nodes;
    collectTree(target, recursive, nodes);
    for (Node* n : nodes)
        if (const auto* ls = _impl->listenersOf(n))
            for (EventListener* l : *ls) l->setPaused(paused);
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, recursive, false);
}

bool EventDispatcher::hasEventListener(EventListener::Type type) const {
    for (auto& kv : _impl->lists)
        if (kv.first.first == type && !kv.second.empty()) return true;
    return false;
}

std::size_t EventDispatcher::getListenerCount() const {
    std::size_t n = 0;
    for (auto& kv : _impl->lists) n += kv.second.size();
    return n;
}

// ---------------------------------------------------------------- dispatch

void EventDispatcher::dispatchEvent(Event* event) {
    if (!_enabled || !event) return;
    switch (event->getType()) {
    case Event::Type::CUSTOM:
        if (auto* e = dynamic_cast<EventCustom*>(event)) _impl->dispatchCustom(e);
        break;
    case Event::Type::KEYBOARD:
        if (auto* e = dynamic_cast<EventKeyboard*>(event)) _impl->dispatchKeyboard(e);
        break;
    case Event::Type::TOUCH:
        if (auto* e = dynamic_cast<EventTouch*>(event)) _impl->dispatchTouchEvent(e);
        break;
    case Event::Type::OTHER:
        break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    if (!_enabled) return;
    auto* ev = new EventCustom(eventName);
    ev->setUserData(userData);
    dispatchEvent(ev);
    ev->release();
}

void EventDispatcher::dispatchKey(EventKeyboard::KeyCode code, bool pressed) {
    if (!_enabled) return;
    auto* ev = new EventKeyboard(code, pressed);
    dispatchEvent(ev);
    ev->release();
}

void EventDispatcher::dispatchTouch(EventTouch::EventCode code, int id, const Vec2& location) {
    dispatchTouches(code, {{id, location}});
}

void EventDispatcher::dispatchTouches(EventTouch::EventCode code, const std::vector<std::pair<int, Vec2>>& points) {
    auto& active = _impl->touches;
    const bool ending = code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;
    std::vector<Touch*> touches; // each holds one reference of ours until the end
    for (const auto& [id, location] : points) {
        auto it = active.find(id);
        if (code == EventTouch::EventCode::BEGAN) {
            if (!_enabled) continue;
            if (it != active.end()) {
                // The platform lost the end of this finger: close it before reusing the id.
                Touch* stale = it->second;
                active.erase(it);
                stale->_over = true;
                _impl->cancel({stale});
                stale->release();
            }
            auto* t = new Touch();
            t->setTouchInfo(id, location);
            // A claim left by a program event on a touch now freed may share its address.
            _impl->forgetClaims({t});
            active[id] = t;
            t->retain();
            touches.push_back(t);
        } else {
            if (it == active.end()) continue;
            Touch* t = it->second;
            t->moveTo(location);
            t->retain();
            touches.push_back(t);
            if (ending) {
                active.erase(it);
                t->_over = true;
                t->release();
            }
        }
    }
    if (touches.empty()) return;
    if (_enabled) {
        auto* ev = new EventTouch();
        ev->setEventCode(code);
        ev->setTouches(touches);
        dispatchEvent(ev);
        ev->release();
    }
    // Touches that ended, or that a callback cancelled, are forgotten by every listener.
    std::vector<Touch*> gone;
    for (Touch* t : touches) {
        auto it = active.find(t->getId());
        if (ending || it == active.end() || it->second != t) gone.push_back(t);
    }
    if (!gone.empty()) _impl->forgetClaims(gone);
    for (Touch* t : touches) t->release();
}

void EventDispatcher::cancelAllTouches() {
    auto& active = _impl->touches;
    if (active.empty()) return;
    std::vector<Touch*> touches;
    for (auto& kv : active) touches.push_back(kv.second); // our references move here
    active.clear();
    for (Touch* t : touches) t->_over = true;
    // Delivered even while dispatch is switched off: claimants must hear that their touch is over.
    _impl->cancel(touches);
    for (Touch* t : touches) t->release();
}

} // namespace engine
