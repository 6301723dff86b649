#include "events/EventDispatcher.h"

#include <algorithm>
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

} // namespace

struct EventDispatcher::Impl {
    EventDispatcher* owner = nullptr;
    std::map<Key, std::vector<EventListener*>> lists; // registration order; each retained
    std::map<int, Touch*> touches;                    // touches in progress by id; retained
    // Node-bound listeners by node: entering, leaving and cleaning up a node looks here only.
    std::unordered_map<Node*, std::vector<EventListener*>> byNode;

    void add(EventListener* l) {
        l->retain();
        l->setRegistered(true);
        lists[keyOf(l)].push_back(l);
        if (Node* n = l->getAssociatedNode()) {
            owner->_ranksStale = true;
            byNode[n].push_back(l);
            EventDispatcher::countListener(n, 1);
        }
    }

    void unindex(EventListener* l) {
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
            for (auto li = v.begin(); li != v.end();) {
                if (pred(*li)) {
                    out.push_back(*li);
                    unindex(*li);
                    li = v.erase(li);
                } else {
                    ++li;
                }
            }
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
    // topmost drawn first, then positive fixed priorities.
    // `keep`, when given, narrows the listeners before they are ordered.
    template <typename Keep = std::nullptr_t>
    std::vector<EventListener*> ordered(const Key& key, Keep keep = nullptr) {
        auto it = lists.find(key);
        if (it == lists.end()) return {};
        std::vector<EventListener*> before, graph, after;
        for (EventListener* l : it->second) {
            if constexpr (!std::is_same_v<Keep, std::nullptr_t>) {
                if (!keep(l)) continue;
            }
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
        before.insert(before.end(), graph.begin(), graph.end());
        before.insert(before.end(), after.begin(), after.end());
        return before;
    }

    // References for one dispatch: the listeners and their nodes.
    static std::vector<Ref*> refsOf(const std::vector<EventListener*>& ls) {
        std::vector<Ref*> refs;
        refs.reserve(ls.size() * 2);
        for (EventListener* l : ls) {
            refs.push_back(l);
            if (l->getAssociatedNode()) refs.push_back(l->getAssociatedNode());
        }
        return refs;
    }

    void forgetClaims(const std::vector<Touch*>& ended) {
        auto it = lists.find(Key{EventListener::Type::TOUCH_ONE_BY_ONE, std::string()});
        if (it == lists.end()) return;
        for (EventListener* l : it->second) {
            auto& claims = static_cast<EventListenerTouchOneByOne*>(l)->claimedTouches();
            for (Touch* t : ended) claims.erase(std::remove(claims.begin(), claims.end(), t), claims.end());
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

    void dispatchCustom(EventCustom* ev);
    void dispatchKeyboard(EventKeyboard* ev);
    void dispatchTouchEvent(EventTouch* ev);
};

void EventDispatcher::Impl::dispatchCustom(EventCustom* ev) {
    const auto ls = ordered({EventListener::Type::CUSTOM, ev->getEventName()});
    if (ls.empty()) return;
    Holder hold(refsOf(ls));
    for (EventListener* l : ls) {
        if (!callable(l)) continue;
        auto* c = static_cast<EventListenerCustom*>(l);
        ev->setCurrentTarget(l->getAssociatedNode());
        if (c->onEvent) c->onEvent(ev);
        if (ev->isStopped()) break;
    }
    ev->setCurrentTarget(nullptr);
}

void EventDispatcher::Impl::dispatchKeyboard(EventKeyboard* ev) {
    const auto ls = ordered({EventListener::Type::KEYBOARD, std::string()});
    if (ls.empty()) return;
    Holder hold(refsOf(ls));
    for (EventListener* l : ls) {
        if (!callable(l)) continue;
        auto* k = static_cast<EventListenerKeyboard*>(l);
        ev->setCurrentTarget(l->getAssociatedNode());
        const auto& fn = ev->isPressed() ? k->onKeyPressed : k->onKeyReleased;
        if (fn) fn(ev->getKeyCode(), ev);
        if (ev->isStopped()) break;
    }
    ev->setCurrentTarget(nullptr);
}

void EventDispatcher::Impl::dispatchTouchEvent(EventTouch* ev) {
    const std::vector<Touch*> touches = ev->getTouches();
    const auto code = ev->getEventCode();
    // After the began phase only the claimants of these touches can hear them.
    const auto single = code == EventTouch::EventCode::BEGAN
        ? ordered({EventListener::Type::TOUCH_ONE_BY_ONE, std::string()})
        : ordered({EventListener::Type::TOUCH_ONE_BY_ONE, std::string()}, [&touches](EventListener* l) {
              const auto& claims = static_cast<EventListenerTouchOneByOne*>(l)->claimedTouches();
              for (Touch* t : touches)
                  if (std::find(claims.begin(), claims.end(), t) != claims.end()) return true;
              return false;
          });
    const auto all = ordered({EventListener::Type::TOUCH_ALL_AT_ONCE, std::string()});
    const bool ending = code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED;
    std::vector<Ref*> refs = refsOf(single);
    for (Ref* r : refsOf(all)) refs.push_back(r);
    for (Touch* t : touches) refs.push_back(t);
    Holder hold(std::move(refs));

    std::vector<Touch*> unswallowed;
    bool stopped = false;
    for (Touch* touch : touches) {
        bool swallowed = false;
        for (EventListener* l : single) {
            if (!callable(l)) continue;
            auto* one = static_cast<EventListenerTouchOneByOne*>(l);
            auto& claims = one->claimedTouches();
            const bool held = std::find(claims.begin(), claims.end(), touch) != claims.end();
            bool claimed = false;
            ev->setCurrentTarget(l->getAssociatedNode());
            switch (code) {
            case EventTouch::EventCode::BEGAN:
                if (one->onTouchBegan && one->onTouchBegan(touch, ev)) {
                    claimed = true;
                    if (one->isRegistered()) one->claimedTouches().push_back(touch);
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
        for (EventListener* l : all) {
            if (!callable(l)) continue;
            auto* many = static_cast<EventListenerTouchAllAtOnce*>(l);
            ev->setCurrentTarget(l->getAssociatedNode());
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
    bool any = false;
    for (EventListener* l : graph) any = any || callable(l);
    if (!any) return;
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
