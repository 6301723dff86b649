/*
 * Builds the scene transitions and the actions that play them. A create function makes and
 * initialises the object; startTransition later puts the scenes in their starting state and runs
 * timed actions on them, or on a helper child. Each of those action chains contains a callback to
 * finish(), which hands control back to the base class. Where a helper node or action cannot be
 * made, finish() is called at once, so the transition does not wait for an animation that never
 * runs.
 */
#include "visual/Transitions.h"

#include <new>
#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "scene/Director.h"
#include "visual/GridActions.h"
#include "visual/NodeGrid.h"

namespace engine {

namespace {

// Shared by the kinds that need only a duration and a scene. The object joins the autorelease pool
// only after a successful init; a failed one is deleted directly, and deleting null does nothing.
template <typename T>
T* makeTransition(float duration, Scene* scene) {
    auto* t = new (std::nothrow) T();
    if (t && t->initWithDuration(duration, scene)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

Size windowSize() { return Director::getInstance()->getWinSize(); }

// Turns a side given in window sizes into points: (-1, 0) on a 960 x 640 window gives (-960, 0).
Vec2 scaled(const Vec2& side, const Size& win) { return Vec2(side.x * win.width, side.y * win.height); }

} // namespace

// ---------------------------------------------------------------- page turn

TransitionPageTurn* TransitionPageTurn::create(float duration, Scene* scene, bool backwards) {
    auto* t = new (std::nothrow) TransitionPageTurn();
    if (t && t->initWithDuration(duration, scene, backwards)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

bool TransitionPageTurn::initWithDuration(float duration, Scene* scene, bool backwards) {
    _backwards = backwards;
    return TransitionScene::initWithDuration(duration, scene);
}

Size TransitionPageTurn::getGridSize() const {
    const Size win = windowSize();
    // The longer side gets 16 cells; a square window counts as portrait and gets 12 x 16.
    return win.width > win.height ? Size(16, 12) : Size(12, 16);
}

void TransitionPageTurn::startTransition() {
    if (!_gridNode) {
        _gridNode = NodeGrid::create();
        if (!_gridNode) {
            finish();
            return;
        }
        addChild(_gridNode);
    }
    // The page that moves is the outgoing scene going forwards, but the incoming one going
    // backwards, where the reversed action lays it down flat.
    _gridNode->setTarget(_backwards ? _inScene : _outScene);
    ActionInterval* turn = PageTurn3D::create(_duration, getGridSize());
    if (_backwards && turn) turn = turn->reverse();
    if (!turn) {
        finish();
        return;
    }
    // The callback captures this, so finish() runs on the transition itself once the turn has
    // played its full duration.
    _gridNode->runAction(Sequence::create(turn, CallFunc::create([this] { finish(); }), StopGrid::create()));
}

std::string TransitionPageTurn::getDescription() const {
    return _backwards ? "TransitionPageTurn backwards" : "TransitionPageTurn";
}

// ---------------------------------------------------------------- fade

TransitionFade* TransitionFade::create(float duration, Scene* scene) { return create(duration, scene, Color3B::BLACK); }

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new (std::nothrow) TransitionFade();
    if (t && t->initWithDuration(duration, scene, color)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    _color = color;
    return TransitionScene::initWithDuration(duration, scene);
}

void TransitionFade::startTransition() {
    const Size win = windowSize();
    if (!_layer) {
        _layer = LayerColor::create(Color4B(_color, 0), win.width, win.height);
        if (!_layer) {
            finish();
            return;
        }
        // Order 2 puts the colour above children added with a lower order, so it can cover the
        // scenes.
        addChild(_layer, 2);
    }
    // The layer starts transparent and the incoming scene hidden, so the first frame looks just
    // like the outgoing scene.
    _layer->setOpacity(0);
    _inScene->setVisible(false);
    // The scenes are swapped between the two halves, when the layer is opaque and hides the
    // change: for 1 second, 0.5 to cover, the swap, then 0.5 to uncover.
    const float half = _duration / 2;
    _layer->runAction(Sequence::create(FadeIn::create(half), CallFunc::create([this] {
                                           _outScene->setVisible(false);
                                           _inScene->setVisible(true);
                                       }),
                                       FadeOut::create(half), CallFunc::create([this] { finish(); })));
}

std::string TransitionFade::getDescription() const { return "TransitionFade"; }

// ---------------------------------------------------------------- cross-fade

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene) {
    return makeTransition<TransitionCrossFade>(duration, scene);
}

void TransitionCrossFade::startTransition() {
    // Saved before it is overwritten, because restoreScenes puts this value back. Without
    // cascading, the fade would change the scene's own opacity but not its children's.
    _outCascade = _outScene->isCascadeOpacityEnabled();
    _outScene->setCascadeOpacityEnabled(true);
    runOnScene(_outScene, Sequence::create(FadeOut::create(_duration), CallFunc::create([this] { finish(); })));
}

void TransitionCrossFade::restoreScenes() {
    TransitionScene::restoreScenes();
    // The fade ends at opacity 0, so the outgoing scene would stay invisible if it were shown
    // again later.
    _outScene->setOpacity(255);
    _outScene->setCascadeOpacityEnabled(_outCascade);
}

std::string TransitionCrossFade::getDescription() const { return "TransitionCrossFade"; }

// ---------------------------------------------------------------- slide in

TransitionSlideInL* TransitionSlideInL::create(float duration, Scene* scene) {
    return makeTransition<TransitionSlideInL>(duration, scene);
}
// The other directions differ only in type: they inherit startTransition, which asks the virtual
// side() where to begin.
TransitionSlideInR* TransitionSlideInR::create(float duration, Scene* scene) {
    return makeTransition<TransitionSlideInR>(duration, scene);
}
TransitionSlideInT* TransitionSlideInT::create(float duration, Scene* scene) {
    return makeTransition<TransitionSlideInT>(duration, scene);
}
TransitionSlideInB* TransitionSlideInB::create(float duration, Scene* scene) {
    return makeTransition<TransitionSlideInB>(duration, scene);
}

void TransitionSlideInL::startTransition() {
    // From the left on a 960-point window, start is (-960, 0). Moving both scenes by -start takes
    // the incoming one to (0, 0) and the outgoing one to (960, 0).
    const Vec2 start = scaled(side(), windowSize());
    _inScene->setPosition(start);
    _outScene->setPosition(Vec2::ZERO);
    // Both travel the same way: the incoming scene to the origin, the outgoing one off the far side.
    runOnScene(_outScene, EaseOut::create(MoveBy::create(_duration, -start), 2));
    // Duration and easing equal those of the outgoing scene, which keeps the two edge to edge; one
    // finish() callback therefore serves both.
    runOnScene(_inScene, Sequence::create(EaseOut::create(MoveBy::create(_duration, -start), 2),
                                          CallFunc::create([this] { finish(); })));
}

std::string TransitionSlideInL::getDescription() const { return "TransitionSlideIn"; }

// ---------------------------------------------------------------- move in

TransitionMoveInL* TransitionMoveInL::create(float duration, Scene* scene) {
    return makeTransition<TransitionMoveInL>(duration, scene);
}
TransitionMoveInR* TransitionMoveInR::create(float duration, Scene* scene) {
    return makeTransition<TransitionMoveInR>(duration, scene);
}
TransitionMoveInT* TransitionMoveInT::create(float duration, Scene* scene) {
    return makeTransition<TransitionMoveInT>(duration, scene);
}
TransitionMoveInB* TransitionMoveInB::create(float duration, Scene* scene) {
    return makeTransition<TransitionMoveInB>(duration, scene);
}

void TransitionMoveInL::startTransition() {
    // Only the incoming scene is placed and moved. MoveTo names the end point itself, so the scene
    // lands on the origin whatever side it came from.
    _inScene->setPosition(scaled(side(), windowSize()));
    runOnScene(_inScene, Sequence::create(EaseOut::create(MoveTo::create(_duration, Vec2::ZERO), 2),
                                          CallFunc::create([this] { finish(); })));
}

std::string TransitionMoveInL::getDescription() const { return "TransitionMoveIn"; }

} // namespace engine
