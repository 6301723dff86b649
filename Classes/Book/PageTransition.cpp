/*
 * Builds both page turns through one template, differing only in class and in the backwards flag;
 * a turn that cannot be allocated or initialised comes back as nullptr, with nothing left behind.
 */
#include "Book/PageTransition.h"

#include <new>

namespace zuvo {

namespace {
template <typename T>
T* makeTurn(float seconds, engine::Scene* scene, bool backwards) {
    auto* t = new (std::nothrow) T();
    if (t && t->initWithDuration(seconds, scene, backwards)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}
} // namespace

PageTransitionForward* PageTransitionForward::create(float seconds, engine::Scene* scene) {
    return makeTurn<PageTransitionForward>(seconds, scene, false);
}

PageTransitionBackward* PageTransitionBackward::create(float seconds, engine::Scene* scene) {
    return makeTurn<PageTransitionBackward>(seconds, scene, true);
}

} // namespace zuvo
