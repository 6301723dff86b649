#pragma once
// The page turns of the book player: scene transitions and the grid of a page curl.
#include <memory>

#include "base/Types.h"
#include "scene/Node.h"
#include "visual/Transitions.h"

namespace zuvo {

// Grid of the page-curl action on a page or screen.
inline const engine::Size kPageCurlGrid(15, 10);

// Keeps a node alive for as long as an action's callback may still use it.
inline std::shared_ptr<engine::Node> keepAlive(engine::Node* node) {
    if (node) node->retain();
    return std::shared_ptr<engine::Node>(node, [](engine::Node* n) {
        if (n) n->release();
    });
}

class PageTransitionForward : public engine::TransitionPageTurn {
public:
    static PageTransitionForward* create(float seconds, engine::Scene* scene);
};

class PageTransitionBackward : public engine::TransitionPageTurn {
public:
    static PageTransitionBackward* create(float seconds, engine::Scene* scene);
};

} // namespace zuvo
