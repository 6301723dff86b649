/*
 * Shows loading progress that arrives as events and moves on to the map when it is complete. init
 * finds the widgets and notes the start time; onEnter begins listening, and from then on each
 * progress event goes through setPercent. The end is either the value 100, which reports the
 * duration and posts the map event, or an error event, which opens a box whose answer leaves the
 * game. The two free functions depend on no state of this layer.
 */
#include "Game/View/GameLoadingLayer.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "App/Interface.h"
#include "Game/Data/GameControl.h"
#include "Game/View/GameEvents.h"
#include "Game/View/MessageBoxLayer.h"
#include "base/Utils.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"
#include "ui/layout/LayoutLoader.h"

namespace zuvo {

void trackLoadingDone(long long startMillis) {
    Interface* host = Interface::getInstance();
    host->track("lv_loading", {"status=1"});
    // If the clock was set back meanwhile, the difference would be negative and turn into a huge
    // unsigned number: start 5000 and now 4000 give 0 instead.
    const long long elapsed = std::max(0LL, getCurrentMillisecond() - startMillis);
    host->track("lv_loading_time", {"duration=" + std::to_string(static_cast<unsigned long long>(elapsed))});
}

void scheduleLeaveGame(engine::Node* node) {
    // A repeated call starts the 0.1 s again instead of adding a second exit. The task sits on the
    // node, so it depends on that node's scheduling.
    node->unschedule("delayExitGame");
    node->scheduleOnce(
        [](float) {
            Interface::getInstance()->needCloseIntroduceView();
            Interface::getInstance()->exitGame();
        },
        0.1f, "delayExitGame");
}

GameLoadingLayer* GameLoadingLayer::create() {
    auto* layer = new (std::nothrow) GameLoadingLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

GameLoadingLayer::~GameLoadingLayer() { engine::LayoutLoader::destroyInstance(); }

bool GameLoadingLayer::init() {
    if (!GameBaseLayer::init()) return false;
    uiRoot = engine::LayoutLoader::createNode(
        gameLayoutPath("loading/GameLoadingLayer.csb", "loading/pad/GameLoadingLayer_Pad.csb"));
    if (!uiRoot) return false;
    addChild(uiRoot);
    CommonFunction::AdaptiveUI(CommonFunction::TLSeekNodeByName(uiRoot, "loading_bar_bg"));
    CommonFunction::AdaptiveUI(CommonFunction::TLSeekNodeByName(uiRoot, "loading_title"));
    // Either widget may be missing or of another type; the pointer is then null, and setPercent
    // checks each one by itself.
    percentLabel = dynamic_cast<engine::ui::Text*>(CommonFunction::TLSeekNodeByName(uiRoot, "loading_percent_label"));
    loadingBar = dynamic_cast<engine::ui::LoadingBar*>(CommonFunction::TLSeekNodeByName(uiRoot, "loading_bar"));
    Interface::getInstance()->track("lv_loading", {"status=0"});
    // Taken once the layout is built, so the reported duration leaves out the building of this
    // screen.
    startTime = getCurrentMillisecond();
    return true;
}

void GameLoadingLayer::onEnter() {
    GameBaseLayer::onEnter();
    GameControl::getInstance()->loadingScreenShown = true;
    // A random start value fills the bar until the first progress event overwrites it.
    setPercent(static_cast<float>(engine::Random48::nextInt(0, 20)));
    // Bound on each entry; the base layer's onExit removes the listeners again, so they do not
    // pile up.
    listenOnNode(this, GameControl::kProgressEvent, [this](engine::EventCustom* e) { onProgress(eventFloat(e)); });
    listenOnNode(this, "kDownLoadResAndPatchError", [this](engine::EventCustom*) { offerWayOut(); });
}

void GameLoadingLayer::onProgress(float value) {
    setPercent(value);
    // The value must be exactly 100. At 99.6 the label already reads "100%" by rounding, but the
    // loading goes on.
    if (value != 100.f) return;
    trackLoadingDone(startTime);
    // Posted by the scheduler a moment later, not from inside the progress event that is still
    // being handled.
    scheduleOnce([](float) { postGameEvent("kEnterMap"); }, 0.02f, "delayEnterMapLayer");
}

void GameLoadingLayer::setPercent(float p) {
    // Capped at the top alone: 130 is shown as 100%, while a value below 0 passes through.
    const float q = std::min(p, 100.f);
    char text[32];
    std::snprintf(text, sizeof text, "%.0f%%", q);
    if (percentLabel) percentLabel->setString(text);
    if (loadingBar) loadingBar->setPercent(q);
}

void GameLoadingLayer::offerWayOut() {
    // Without the package or the tables the loading would never end: any answer leaves.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return;
    // A box already found under this name gives way, so that repeated errors do not stack boxes.
    if (engine::Node* old = running->getChildByName("MessageBoxLayer")) old->removeFromParent();
    MessageBoxLayer* box = MessageBoxLayer::create();
    if (!box) return;
    running->addChild(box, 5000);
    // The answer is ignored: whichever value comes, the exit is scheduled.
    box->displayMessageBox(this, [this](bool) { scheduleLeaveGame(this); }, kBoxConfirmOnly,
                           GameDataManager::getInstance()->getLocalString("HTTP_REQUEST_ERROR"), "", false, false);
}

} // namespace zuvo
