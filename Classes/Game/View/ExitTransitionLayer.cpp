/*
 * Plays a closing animation and then asks the host to end the game. Everything starts in init: it
 * loads the loading screen's layout, sets its parts moving, blocks the keys and schedules the
 * exit. The motions and the exit share kCurtainSeconds, so they finish together. Leaving the stage
 * gives the key listener back.
 */
#include "Game/View/ExitTransitionLayer.h"

#include <new>
#include <string>

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "Game/View/GameBaseLayer.h"
#include "Game/View/ResourceLoadingLayer.h"
#include "Main/GameManager.h"
#include "actions/ActionEase.h"
#include "actions/ActionInterval.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "ui/layout/LayoutLoader.h"
#include "ui/timeline/Timeline.h"

namespace zuvo {

ExitTransitionLayer* ExitTransitionLayer::create() {
    auto* layer = new (std::nothrow) ExitTransitionLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ExitTransitionLayer::init() {
    if (!Node::init()) return false;
    const bool pad = GameManager::getInstance()->isPad;
    engine::Node* root =
        engine::LayoutLoader::createNode(gameLayoutPath("loading/loading_layer.csb", "loading/pad/loading_layer_Pad.csb"));
    // A failed init makes create delete the layer and return null, so the caller gets no curtain
    // and no scheduled exit.
    if (!root) return false;
    addChild(root);
    engine::Node* panel = CommonFunction::TLSeekNodeByName(root, "loading_panel");
    CommonFunction::AdaptiveUI(panel);

    if (engine::Node* zuvo = panel ? panel->getChildByName("zuvo") : nullptr) {
        // The layout's own scale and position are the goal, so they are read before the node is
        // collapsed. A node laid out at scale 0.8 grows from 0 to 0.8 in 2.2 s.
        const float scale = zuvo->getScale();
        const engine::Vec2 position = zuvo->getPosition();
        zuvo->setScale(0);
        zuvo->setPosition(engine::Vec2(0, 0));
        zuvo->runAction(engine::Spawn::create(engine::ScaleTo::create(kCurtainSeconds, scale),
                                              engine::MoveTo::create(kCurtainSeconds, position), loadingMascotSwing()));
    }
    if (engine::Node* light = panel ? panel->getChildByName("whrite_light") : nullptr) {
        const float scale = light->getScale();
        // Starts at scale 15 and shrinks to the layout's scale; the ease-out puts most of the
        // change early in the 2.2 s.
        light->setScale(15);
        light->runAction(engine::EaseOut::create(engine::ScaleTo::create(kCurtainSeconds, scale), 3));
    }
    for (const char* name : {"light", "light_point", "vortex", "signs", "spiral"}) {
        // "light" becomes loading/light.csb on a phone and loading/pad/light_pad.csb on a tablet.
        const std::string file = pad ? std::string("loading/pad/") + name + "_pad" + ".csb"
                                     : std::string("loading/") + name + ".csb";
        engine::Timeline* timeline = panel ? engine::LayoutLoader::createTimeline(file) : nullptr;
        // A timeline that does not load is skipped; the exit hangs on the schedule below, not on
        // these animations.
        if (!timeline) continue;
        panel->runAction(timeline);
        timeline->gotoFrameAndPlay(0, false);
    }
    for (const char* name : {"loading_bar_bg", "percent_txt"})
        if (engine::Node* node = CommonFunction::TLSeekNodeByName(root, name)) node->setVisible(false);

    SoundManager::playEffectDirect("animation/sound/exit_transition.mp3");
    // The back key does nothing while the curtain falls.
    keyListener = engine::EventListenerKeyboard::create();
    // Both handlers stop every key code, not just the back keys.
    keyListener->onKeyPressed = [](engine::EventKeyboard::KeyCode, engine::Event* event) { event->stopPropagation(); };
    keyListener->onKeyReleased = [](engine::EventKeyboard::KeyCode, engine::Event* event) { event->stopPropagation(); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener, this);
    scheduleOnce([this](float) { delayExitGame(); }, kCurtainSeconds, "delay_exit_game");
    return true;
}

void ExitTransitionLayer::onExit() {
    // The listener is made in init, not in onEnter, so a layer put back on the stage would have
    // none.
    if (keyListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener);
        keyListener = nullptr;
    }
    Node::onExit();
}

void ExitTransitionLayer::delayExitGame() { Interface::getInstance()->exitGame(); }

} // namespace zuvo
