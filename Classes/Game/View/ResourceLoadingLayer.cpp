/*
 * Plays an opening animation while a bar follows game events, then announces that the map can be
 * entered. init builds the layout, starts the animation and notes the start time; onEnter attaches
 * the listeners and the opening timer. The map event and that timer both call halfReadyStep, which
 * counts them through halfReady and starts the closing on the second call. Load and download
 * progress reach the bar through setPercent.
 */
#include "Game/View/ResourceLoadingLayer.h"

#include <algorithm>
#include <new>

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "Game/Data/GameControl.h"
#include "Game/ResourcesManager.h"
#include "Game/View/GameEvents.h"
#include "Game/View/GameLoadingLayer.h"
#include "Main/GameManager.h"
#include "actions/ActionEase.h"
#include "actions/ActionInterval.h"
#include "base/Utils.h"
#include "events/Event.h"
#include "ui/LoadingBar.h"
#include "ui/layout/LayoutLoader.h"

namespace zuvo {

namespace {

using engine::FadeTo;
using engine::RotateBy;
using engine::ScaleTo;
using engine::Sequence;
using engine::Spawn;

engine::Node* seek(engine::Node* root, const char* name) { return CommonFunction::TLSeekNodeByName(root, name); }

// A null panel or a child the layout lacks is skipped, so a layout may leave out a decoration.
void run(engine::Node* panel, const char* name, engine::Action* action) {
    if (engine::Node* node = panel ? panel->getChildByName(name) : nullptr) node->runAction(action);
}

} // namespace

// The turns add up to zero (20 - 40 + 20), so repeating the swing for ever does not drift.
engine::ActionInterval* loadingMascotSwing() {
    return Sequence::create(RotateBy::create(0.55f, 20), RotateBy::create(1.1f, -40), RotateBy::create(0.55f, 20));
}

ResourceLoadingLayer* ResourceLoadingLayer::create() {
    auto* layer = new (std::nothrow) ResourceLoadingLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ResourceLoadingLayer::init() {
    if (!GameBaseLayer::init()) return false;
    uiRoot = engine::LayoutLoader::createNode(gameLayoutPath("loading/loading_layer.csb", "loading/pad/loading_layer_Pad.csb"));
    if (!uiRoot) return false;
    addChild(uiRoot);
    if (engine::Node* bg = uiRoot->getChildByName("bg"))
        loadingBar = dynamic_cast<engine::ui::LoadingBar*>(bg->getChildByName("loading_bar"));
    engine::Node* panel = seek(uiRoot, "loading_panel");
    CommonFunction::AdaptiveUI(panel);
    runOpening(panel);

    // The 0.1 s delay matters: played at once, the effect would be cut by the stopAllEffect call
    // just below.
    scheduleOnce([](float) { SoundManager::playEffectDirect("animation/sound/exit_transition.mp3"); }, 0.1f,
                 "delayPlaySound");
    SoundManager::stopBackgroundMusic();
    SoundManager::stopAllEffect();
    Interface::getInstance()->track("lv_loading", {"status=0"});
    startTime = getCurrentMillisecond();
    return true;
}

void ResourceLoadingLayer::runOpening(engine::Node* panel) {
    if (!panel) return;
    const bool pad = GameManager::getInstance()->isPad;
    if (engine::Node* zuvo = panel->getChildByName("zuvo")) {
        // The swing only rotates, while the action below moves and scales, so the two can run side
        // by side. The mascot goes to a fifth of its position, such as (300, 500) to (60, 100),
        // just as the opening timer ends.
        zuvo->runAction(engine::RepeatForever::create(loadingMascotSwing()));
        zuvo->runAction(Spawn::create(engine::MoveTo::create(kOpeningSeconds, zuvo->getPosition() * 0.2f),
                                      ScaleTo::create(kOpeningSeconds, zuvo->getScale() * 0.3f)));
    }
    // The zero-length fade sets the starting opacity. The whole takes 2.64 s, longer than the 2.2
    // s (1.76 + 0.44) after which "kEnterMap" can first be posted, so the light is still moving
    // then.
    run(panel, "light",
        Sequence::create(FadeTo::create(0, 39),
                         Spawn::create(FadeTo::create(0.8f, 140), RotateBy::create(0.8f, 142), ScaleTo::create(0.8f, 1.6f)),
                         Spawn::create(FadeTo::create(1.84f, 191), RotateBy::create(1.84f, 218),
                                       ScaleTo::create(1.84f, 3.6f))));
    run(panel, "light_point",
        Sequence::create(Spawn::create(FadeTo::create(0, 0), ScaleTo::create(0, 0)),
                         Spawn::create(FadeTo::create(0.8f, 255), RotateBy::create(0.8f, -73), ScaleTo::create(0.8f, 1.0f)),
                         RotateBy::create(1.84f, -287)));
    // This and the three effects below last 2.2 s each, ending at the earliest moment the map can
    // be entered.
    run(panel, "vortex",
        Spawn::create(RotateBy::create(2.2f, -360),
                      Sequence::create(engine::DelayTime::create(0.5f),
                                       Spawn::create(ScaleTo::create(1.7f, 3.0f), FadeTo::create(1.7f, 10)))));
    run(panel, "spiral",
        Sequence::create(Spawn::create(ScaleTo::create(0, 0.8f), FadeTo::create(0, 80)),
                         Spawn::create(FadeTo::create(2.2f, 180), ScaleTo::create(2.2f, 3.0f), RotateBy::create(2.2f, -360))));
    run(panel, "signs",
        Sequence::create(Spawn::create(ScaleTo::create(0, 0.05f), FadeTo::create(0, 0)),
                         Spawn::create(FadeTo::create(0.4f, 214), ScaleTo::create(0.4f, pad ? 0.3f : 0.2f)),
                         Spawn::create(FadeTo::create(1.3f, 232), ScaleTo::create(1.3f, pad ? 5.0f : 2.0f)),
                         Spawn::create(FadeTo::create(0.5f, 255), ScaleTo::create(0.5f, pad ? 8.0f : 3.5f))));
    run(panel, "whrite_light", engine::EaseIn::create(ScaleTo::create(2.2f, pad ? 18.0f : 13.0f), 4));
}

void ResourceLoadingLayer::onEnter() {
    GameBaseLayer::onEnter();
    GameControl::getInstance()->loadingScreenShown = true;
    listenOnNode(this, GameControl::kMapInfoTag, [this](engine::EventCustom* event) {
        // The scene shows the map on "kEnterMap", once this screen has played out.
        event->stopPropagation();
        halfReadyStep();
    });
    scheduleOnce([this](float) { halfReadyStep(); }, kOpeningSeconds, "delay_enter_map");
    // The bar opens at a small random value, which later progress events overwrite.
    setPercent(static_cast<float>(engine::Random48::nextInt(0, 20)));
    listenOnNode(this, GameControl::kProgressEvent, [this](engine::EventCustom* e) { onProgress(eventFloat(e)); });
    listenOnNode(this, "kUpdateDownLoadProgress",
                 [this](engine::EventCustom* e) { onDownloadProgress(eventFloat(e)); });
    listenOnNode(this, "kDownLoadResAndPatchError", [this](engine::EventCustom*) { scheduleLeaveGame(this); });
}

// The order of the two calls does not matter. A map reply at 0.9 s only marks, and the timer at
// 1.76 s starts the closing, with "kEnterMap" at 2.2 s; a reply at 3 s gives 3.44 s.
void ResourceLoadingLayer::halfReadyStep() {
    if (!halfReady) {
        halfReady = true;
        return;
    }
    halfReady = false;
    if (engine::Node* zuvo = seek(uiRoot, "zuvo"))
        zuvo->runAction(Spawn::create(ScaleTo::create(0.44f, 0), engine::MoveTo::create(0.44f, engine::Vec2(0, 0))));
    // Both timers are known by name; clearing them first means a pending closing is replaced, not
    // doubled.
    unschedule("delay_enter");
    unschedule("delay_set_percent");
    // The bar is filled at 0.2 s so that it shows full before the map is entered at 0.44 s, when
    // the mascot has finished shrinking.
    scheduleOnce([this](float) { setPercent(100); }, 0.2f, "delay_set_percent");
    scheduleOnce([](float) { postGameEvent("kEnterMap"); }, 0.44f, "delay_enter");
}

// A load that reaches 100 before either half has arrived shows a random value from 80 to 99, so
// the bar does not look finished while the screen still waits. halfReadyStep fills it later.
void ResourceLoadingLayer::onProgress(float value) {
    if (value != 100.f) {
        setPercent(value);
        return;
    }
    trackLoadingDone(startTime);
    setPercent(halfReady ? 100.f : static_cast<float>(engine::Random48::nextInt(80, 99)));
}

void ResourceLoadingLayer::onDownloadProgress(float progress) {
    // The downloader holds its next values back while this one shows.
    ResourcesManager::getInstance()->setIsUpdatingProgress(true);
    scheduleOnce(
        [](float) {
            if (ResourcesManager::hasInstance()) ResourcesManager::getInstance()->setIsUpdatingProgress(false);
        },
        0.1f, "delayUpdateProgress");
    // Downloads take the band from 50 to 60: a progress of 0.5 shows 55, and values above 1 stay
    // at 60.
    setPercent(50 + 10 * std::min(progress, 1.f));
}

void ResourceLoadingLayer::setPercent(float p) {
    // A layout without the bar is accepted: loadingBar stays null and progress is simply not
    // shown.
    if (loadingBar) loadingBar->setPercent(std::min(p, 100.f));
}

void ResourceLoadingLayer::dismiss() { removeFromParent(); }

} // namespace zuvo
