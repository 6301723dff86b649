#include "actions/ActionManager.h"

#include <algorithm>
#include "actions/Action.h"
#include "scene/Node.h"

namespace engine {

struct ActionManager::Element {
    Node* target = nullptr;          // retained while the element exists
    std::vector<Action*> actions;    // retained
    int actionIndex = 0;             // signed: removal before the cursor moves it back
    Action* currentAction = nullptr;
    bool currentActionSalvaged = false;
    bool paused = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
    for (Element* e : _elements) {
        e->target->release();
        delete e;
    }
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    for (Element* e : _elements)
        if (e->target == target) return e;
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        e = new Element;
        e->target = target;
        e->paused = paused;
        target->retain();
        _elements.push_back(e);
    }
    if (std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) return;
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

// Takes one action out of an element. The action being stepped is kept alive until its
// step returns; a removed action is stopped so containers go no further.
void ActionManager::detach(Element* e, std::size_t i) {
    Action* a = e->actions[i];
    e->actions.erase(e->actions.begin() + static_cast<long>(i));
    if (static_cast<int>(i) <= e->actionIndex) --e->actionIndex;
    a->stop();
    if (a == e->currentAction && !e->currentActionSalvaged)
        e->currentActionSalvaged = true; // the stepping loop releases it when its step returns
    else
        a->release();
}

void ActionManager::deleteElementIfEmpty(Element* e) {
    if (!e->actions.empty()) return;
    // While stepping, empty elements stay (their target retained) and are swept at the end.
    if (_updating > 0) return;
    auto it = std::find(_elements.begin(), _elements.end(), e);
    if (it != _elements.end()) _elements.erase(it);
    Node* target = e->target;
    delete e;
    target->release();
}

void ActionManager::removeAllActions() {
    // Copy: releasing a target may free another whose destructor removes its own actions.
    std::vector<Node*> targets;
    for (Element* e : _elements) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    while (!e->actions.empty())
        detach(e, e->actions.size() - 1);
    e->actionIndex = -1;
    deleteElementIfEmpty(e);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Element* e : _elements) {
        auto it = std::find(e->actions.begin(), e->actions.end(), action);
        if (it == e->actions.end()) continue;
        detach(e, static_cast<std::size_t>(it - e->actions.begin()));
        deleteElementIfEmpty(e);
        return;
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;
    Element* e = find(target);
    if (!e) return;
    for (std::size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i]->getTag() == tag) {
            detach(e, i);
            deleteElementIfEmpty(e);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;
    Element* e = find(target);
    if (!e) return;
    for (std::size_t i = e->actions.size(); i-- > 0;)
        if (e->actions[i]->getTag() == tag)
            detach(e, i);
    deleteElementIfEmpty(e);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::INVALID_TAG) return nullptr;
    Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a->getTag() == tag) return a;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    return e ? e->actions.size() : 0;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (Element* e : _elements) n += e->actions.size();
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    ++_updating;
    // Elements added during the loop are appended and stepped in this frame too.
    for (std::size_t i = 0; i < _elements.size(); ++i) {
        Element* e = _elements[i];
        if (e->paused) continue;
        for (e->actionIndex = 0; e->actionIndex < static_cast<int>(e->actions.size()); ++e->actionIndex) {
            Action* a = e->actions[static_cast<std::size_t>(e->actionIndex)];
            e->currentAction = a;
            e->currentActionSalvaged = false;
            a->step(dt);
            e->currentAction = nullptr;
            if (e->currentActionSalvaged) {
                // Removed during its own step: the list no longer holds it.
                a->release();
            } else if (a->isDone()) {
                auto it = std::find(e->actions.begin(), e->actions.end(), a);
                if (it != e->actions.end()) detach(e, static_cast<std::size_t>(it - e->actions.begin()));
            }
            if (e->paused) break;
        }
    }
    if (--_updating == 0) {
        // Sweep: release targets of emptied elements (this may free them).
        std::vector<Element*> empty;
        for (auto it = _elements.begin(); it != _elements.end();) {
            if ((*it)->actions.empty()) {
                empty.push_back(*it);
                it = _elements.erase(it);
            } else {
                ++it;
            }
        }
        for (Element* e : empty) {
            Node* target = e->target;
            delete e;
            target->release();
        }
    }
}

} // namespace engine
