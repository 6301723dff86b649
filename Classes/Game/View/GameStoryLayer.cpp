/*
 * Shows one page of the story, with its own layout and music chosen by page number. The layer
 * never switches pages itself: the next button and a leftward swipe both end in turnPage, which
 * sends an event, and the return button sends another to close the story. Views are built once at
 * creation, while touch and key listeners live only between onEnter and onExit.
 */
#include "Game/View/GameStoryLayer.h"

#include <new>
#include <string>

#include "App/CommonFunction.h"
#include "Game/View/BackKeys.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "Game/Data/GameControl.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "scene/Director.h"
#include "ui/Button.h"
#include "ui/layout/LayoutLoader.h"

namespace zuvo {

namespace {

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

} // namespace

GameStoryLayer* GameStoryLayer::create(int page) {
    auto* layer = new (std::nothrow) GameStoryLayer();
    if (layer && layer->initWithPage(page)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// The page number selects everything by name: page 3 tracks lv_story_page_3, loads
// GameStoryLayer_3.csb or its pad variant and plays SOUND_STORY_3. If the layout cannot be loaded,
// creation still succeeds with uiRoot null, and onEnter then adds no swipe listener.
bool GameStoryLayer::initWithPage(int p) {
    if (!GameBaseLayer::init()) return false;
    page = p;
    // Lets the layer's opacity carry over to its children, so fading the layer fades the whole
    // page.
    setCascadeOpacityEnabled(true);
    setName(kName);
    setContentSize(engine::Director::getInstance()->getWinSize());
    Interface::getInstance()->track(numbered("lv_story_page_", page));
    initView();
    SoundManager::playBackgroundMusic(numbered("SOUND_STORY_", page), false);
    return true;
}

void GameStoryLayer::initView() {
    const std::string phone = numbered("GameStoryLayer_", page) + ".csb";
    const std::string pad = numbered("pad/GameStoryLayer_", page) + "_Pad.csb";
    uiRoot = engine::LayoutLoader::createNode(gameLayoutPath(phone.c_str(), pad.c_str()));
    if (!uiRoot) return;
    addChild(uiRoot);
    CommonFunction::AdaptiveUIWidth(CommonFunction::TLSeekNodeByName(uiRoot, "story_bg"));
    CommonFunction::AdaptiveUI(CommonFunction::TLSeekNodeByName(uiRoot, "stroy_label_bg"));

    if (auto* back = dynamic_cast<engine::ui::Button*>(CommonFunction::TLSeekNodeByName(uiRoot, "story_return_btn"))) {
        CommonFunction::AdaptiveUI(back);
        GameControl* game = GameControl::getInstance();
        // During the first story of the guidance there is no way back.
        if (game->currentLevel != 1 || game->getGuidanceStep() >= 3) {
            back->addClickEventListener([](engine::Ref*) { dispatcher()->dispatchCustomEvent("kCloseStoryLayer"); });
        } else {
            back->setVisible(false);
        }
    }
    if (auto* next = dynamic_cast<engine::ui::Button*>(CommonFunction::TLSeekNodeByName(uiRoot, "next_step_btn")))
        next->addClickEventListener([this](engine::Ref*) { turnPage(); });
}

void GameStoryLayer::turnPage() {
    Interface::getInstance()->track(numbered("lv_story_page_", page) + "_next");
    // The event carries the page being left, not the one to show next.
    dispatcher()->dispatchCustomEvent("kSwitchStoryLayer", engine::Integer::create(page));
}

void GameStoryLayer::onEnter() {
    GameBaseLayer::onEnter();
    if (engine::Node* touchNode = uiRoot ? CommonFunction::TLSeekNodeByName(uiRoot, "touch_node") : nullptr) {
        touchListener = engine::EventListenerTouchOneByOne::create();
        touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            touchDown = touch->getLocation();
            // Claiming the touch is required, as onTouchEnded is delivered only for touches
            // accepted here.
            return true;
        };
        touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
            // Start minus end is positive for a leftward drag: from x 600 to 350 it gives 250,
            // which is compared with kSwipeDistance. A rightward drag gives a negative value.
            if (touchDown.x - touch->getLocation().x > kSwipeDistance) turnPage();
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(touchListener, touchNode);
    }
    keyListener = listenBackKeys(this);
}

void GameStoryLayer::onExit() {
    if (touchListener) dispatcher()->removeEventListener(touchListener);
    // Cleared because the dispatcher may release the listener once it is removed; the next onEnter
    // creates a new one.
    touchListener = nullptr;
    stopListeningBackKeys(keyListener);
    GameBaseLayer::onExit();
}

} // namespace zuvo
