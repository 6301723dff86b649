#pragma once
// The page-turn scene transitions of the book player.
#include "visual/Transitions.h"

namespace zuvo {

class PageTransitionForward : public engine::TransitionPageTurn {
public:
    static PageTransitionForward* create(float seconds, engine::Scene* scene);
};

class PageTransitionBackward : public engine::TransitionPageTurn {
public:
    static PageTransitionBackward* create(float seconds, engine::Scene* scene);
};

} // namespace zuvo
