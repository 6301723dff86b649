#pragma once
// Steps the running actions of every target. Targets are retained while they have actions,
// so a target removed or freed from inside a callback stays valid until the step ends.
#include <cstddef>
#include <vector>
#include "base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // Called by the scheduler every frame.
    void update(float dt);

private:
    struct Element;
    Element* find(const Node* target) const;
    void deleteElementIfEmpty(Element* e);
    static void detach(Element* e, std::size_t index);
    std::vector<Element*> _elements;
    int _updating = 0;
};

} // namespace engine
