/*
 * Switches between the quiz and the end screen under one scene by curling a page with two grid
 * nodes. The forward grid turns the quiz away over an end screen that is already in place, while
 * the back grid plays the same turn in reverse to bring the quiz in. Custom events start the
 * switches, and a third event goes back to the reading scene. The shared layerSwitching flag drops
 * a request that arrives while a page is still turning.
 */
#include "Book/BookEndScene.h"

#include <memory>

#include "Book/BookBaseLayer.h"
#include "Book/BookEndLayer.h"
#include "Book/BookQuestionLayer.h"
#include "Book/BookLoadControl.h"
#include "Book/PageTransition.h"
#include "Book/PlayBookScene.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "audio/AudioEngine.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "visual/GridActions.h"
#include "visual/NodeGrid.h"

namespace zuvo {

bool BookEndScene::init() {
    if (!engine::Scene::init()) return false;
    _backGrid = engine::NodeGrid::create();
    _forwardGrid = engine::NodeGrid::create();
    addChild(_backGrid);
    addChild(_forwardGrid);
    auto* control = BookLoadControl::getInstance();
    // Automatic play goes straight to the end screen even when the book has questions, since
    // nobody may be there to answer them.
    if (!control->hasQuiz || control->autoPlay) displayEndLayer();
    else displayQuestionLayer();
    return true;
}

void BookEndScene::onEnter() {
    engine::Scene::onEnter();
    auto* dispatcher = getEventDispatcher();
    // Each listener is tied to this scene, so the single removal by target in onExit drops them
    // all before the captured this goes stale.
    auto listen = [&](const char* name, std::function<void()> fn) {
        auto* l = engine::EventListenerCustom::create(name, [fn](engine::EventCustom*) { fn(); });
        dispatcher->addEventListenerWithSceneGraphPriority(l, this);
    };
    listen("kShowBookEndLayer", [this] { displayEndLayer(); });
    listen("kShowBookQuestionLayer", [this] { displayQuestionLayer(); });
    listen("kShowBookLastPage", [] {
        BookLoadControl::getInstance()->showLastPage = true;
        if (auto* scene = PlayBookScene::create())
            engine::Director::getInstance()->replaceScene(PageTransitionBackward::create(kTurnSeconds, scene));
    });
}

void BookEndScene::onExit() {
    getEventDispatcher()->removeEventListenersForTarget(this);
    // A switch cut short by leaving must not leave the host told that pages still turn.
    BookLoadControl::getInstance()->layerSwitching = false;
    engine::AudioEngine::uncacheAll();
    engine::AudioEngine::end();
    engine::Scene::onExit();
}

BookBaseLayer* BookEndScene::newQuestionLayer() { return BookQuestionLayer::create(); }

BookBaseLayer* BookEndScene::newEndLayer() { return BookEndLayer::create(); }

void BookEndScene::displayQuestionLayer() {
    auto* control = BookLoadControl::getInstance();
    // Tested before the quiz is built, so a repeated event during a turn creates nothing.
    if (control->layerSwitching) return;
    BookBaseLayer* quiz = newQuestionLayer();
    if (!quiz) return;
    quiz->setName("BookQuestionLayer");
    engine::Node* end = getChildByName("BookEndLayer");
    // With no end screen to turn away from, as when called from init, the quiz is added at once
    // without a curl.
    if (!end) {
        addChild(quiz);
        return;
    }
    _backGrid->setLocalZOrder(3);
    _backGrid->setTarget(quiz);
    _backGrid->setVisible(false);
    control->layerSwitching = true;
    // The quiz is not a child of the scene until the turn ends, so the callback holds it, along
    // with the outgoing end screen.
    auto keptQuiz = keepAlive(quiz);
    auto keptEnd = keepAlive(end);
    _backGrid->runAction(engine::Sequence::create(
        engine::Show::create(),
        engine::ReverseTime::create(engine::PageTurn3D::create(kTurnSeconds, kPageCurlGrid)),
        engine::CallFunc::create([this, keptQuiz, keptEnd] {
            engine::AudioEngine::uncacheAll();
            keptEnd->removeFromParent();
            addChild(keptQuiz.get());
            _backGrid->setVisible(false);
            _backGrid->setTarget(nullptr);
            BookLoadControl::getInstance()->layerSwitching = false;
        }),
        engine::StopGrid::create()));
}

void BookEndScene::displayEndLayer() {
    auto* control = BookLoadControl::getInstance();
    if (control->layerSwitching) return;
    if (engine::Node* quiz = getChildByName("BookQuestionLayer")) {
        _forwardGrid->setLocalZOrder(3);
        _forwardGrid->setVisible(true);
        _forwardGrid->setTarget(quiz);
        control->layerSwitching = true;
        auto keptQuiz = keepAlive(quiz);
        _forwardGrid->runAction(engine::Sequence::create(
            engine::PageTurn3D::create(kTurnSeconds, kPageCurlGrid),
            engine::CallFunc::create([this, keptQuiz] {
                keptQuiz->removeFromParent();
                _forwardGrid->setVisible(false);
                _forwardGrid->setTarget(nullptr);
                BookLoadControl::getInstance()->layerSwitching = false;
            }),
            engine::StopGrid::create()));
    }
    // Added at order 0 right after the curl starts, so it lies beneath the grid at order 3 and
    // shows as the quiz peels off.
    if (BookBaseLayer* end = newEndLayer()) addChild(end, 0, "BookEndLayer");
}

} // namespace zuvo
