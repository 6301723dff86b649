#pragma once
// Dispatches custom, touch and keyboard events. Dispatch is synchronous; adding or removing
// listeners during a dispatch, and nested dispatches, are safe (changes apply afterwards
// for the lists being walked; a removed listener is not called again).
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "base/Ref.h"
#include "base/Types.h"
#include "events/Event.h"
#include "events/EventListener.h"

namespace engine {

class Node;
class Touch;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // The listener is retained; it is removed with its node.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Lower numbers first; 0 is reserved for scene-graph listeners.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    EventListenerCustom* addCustomEventListener(const std::string& eventName, const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForType(EventListener::Type type);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    bool hasEventListener(EventListener::Type type) const;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Input from the platform layer and tests, in design coordinates.
    void dispatchTouch(EventTouch::EventCode code, int id, const Vec2& location);
    void dispatchTouches(EventTouch::EventCode code, const std::vector<std::pair<int, Vec2>>& touches);
    void dispatchKey(EventKeyboard::KeyCode code, bool pressed);
    // Cancels every touch in progress (used when a transition starts).
    void cancelAllTouches();

    std::size_t getListenerCount() const;

private:
    void setPausedForTarget(Node* target, bool recursive, bool paused);
    // Node-bound listeners, topmost first: higher global z, then drawn later.
    void sortByDrawing(std::vector<EventListener*>& graph);
    static void rankDrawingOrder(Node* node, long& next);
    static void countListener(Node* node, int delta);
    struct Impl;
    Impl* _impl;
    bool _enabled = true;
    // The drawing ranks in the nodes are good while the tree is unchanged and no node-bound
    // listener has come since.
    unsigned long long _rankedTreeVersion = 0;
    bool _ranksStale = true;
};

} // namespace engine
