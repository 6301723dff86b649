/*
 * Shows the guide for the current room and lets its spoken text or a delayed "next" button end it.
 * init() loads the layout, hides the mascots by event and builds the view; onEnter() then starts
 * the room's music. Both endings meet in dismiss(), which runs once, stops the music and either
 * enters the room or brings the mascots back. roomId is read once in initView() and selects the
 * texts, symbols, voice and music, so it must be set before any of them is built.
 */
#include "Game/View/LevelupGuideLayer.h"

#include <algorithm>
#include <new>
#include <string>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "App/ZuvoLog.h"
#include "Game/Data/GameControl.h"
#include "Game/Data/GameWidgetControl.h"
#include "Game/View/BackKeys.h"
#include "Game/View/GameBaseLayer.h"
#include "Game/View/ZuvoNPCTip.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"
#include "ui/Widget.h"
#include "ui/layout/LayoutLoader.h"
#include "visual/Label.h"

namespace zuvo {

namespace {

// The voice's animation type is this base plus the room, so room 3 plays type 6003.
constexpr int kGuideVoiceBase = 6000;

// The event carries the address of the parameter, which is valid only during the dispatch; a
// handler must read it at once and not keep the pointer.
void postZuvoVisible(bool visible) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("kZuvoVisible", &visible);
}

std::string numbered(const char* prefix, unsigned n) { return prefix + std::to_string(n); }

} // namespace

LevelupGuideLayer* LevelupGuideLayer::create() {
    auto* layer = new (std::nothrow) LevelupGuideLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LevelupGuideLayer::init() {
    if (!Node::init()) return false;
    // Without its layout nothing could close the guide: no guide, and the mascots stay.
    uiRoot = engine::LayoutLoader::createNode(gameLayoutPath(kLayoutFile, "pad/LevelupGuideLayer_Pad.csb"));
    if (!uiRoot) return false;
    postZuvoVisible(false);
    initView();
    return true;
}

void LevelupGuideLayer::initView() {
    roomId = GameControl::getInstance()->currentRoomId;
    Interface::getInstance()->track(numbered("lv_guidance_", roomId));
    addChild(uiRoot);
    CommonFunction::AdaptiveUI(CommonFunction::TLSeekNodeByName(uiRoot, "bg"));

    // In room 4, symbols 1 to 3 show as done, 4 as current, and 5 to 9 show neither mark. A symbol
    // absent from the layout is skipped.
    for (unsigned i = 1; i <= 9; ++i) {
        if (engine::Node* done = CommonFunction::TLSeekNodeByName(uiRoot, numbered("symbolize_", i).c_str()))
            done->setVisible(i < roomId);
        if (engine::Node* current =
                CommonFunction::TLSeekNodeByName(uiRoot, numbered("symbolize_current_", i).c_str()))
            current->setVisible(i == roomId);
    }

    if (auto* next = dynamic_cast<engine::ui::Widget*>(CommonFunction::TLSeekNodeByName(uiRoot, "next_txt"))) {
        next->setTouchEnabled(true);
        next->addClickEventListener([this](engine::Ref*) {
            Interface::getInstance()->track(numbered("lv_guidance_nxet_", roomId));
            dismiss();
            SoundManager::playEffect("SOUND_CLICK_BTN");
        });
        // Hidden for the first kNextDelay seconds, so the guide can't be skipped the moment it
        // opens.
        next->setVisible(false);
        scheduleOnce([next](float) { next->setVisible(true); }, kNextDelay, "delay_show_nextTxt");
    }
    initIntroduce();
    initNPC();
}

// Swaps the layout's text for a label, copying font, area, alignment, anchor, position and colour
// first, since the design node is removed afterwards. The label takes over the name, so a search
// for "introduce_txt" now finds it.
void LevelupGuideLayer::initIntroduce() {
    auto* design = dynamic_cast<engine::ui::Text*>(CommonFunction::TLSeekNodeByName(uiRoot, "introduce_txt"));
    if (!design || !design->getParent()) return;
    const std::string text = GameDataManager::getInstance()->getLocalString(numbered("LEVELUP_INTRODUCE_", roomId));
    // A system-font label that grows downwards with its text, in the design text's place.
    engine::Label* label = engine::Label::createWithSystemFont(
        text, design->getFontName(), design->getFontSize(), design->getTextAreaSize(),
        design->getTextHorizontalAlignment(), design->getTextVerticalAlignment());
    label->setAnchorPoint(design->getAnchorPoint());
    label->setPosition(design->getPosition());
    label->setTextColor(design->getTextColor());
    label->setOverflow(engine::Label::Overflow::RESIZE_HEIGHT);
    label->setName("introduce_txt");
    engine::Node* parent = design->getParent();
    design->removeFromParent();
    parent->addChild(label);

    if (auto* scroll =
            dynamic_cast<engine::ui::ScrollView*>(CommonFunction::TLSeekNodeByName(uiRoot, "introduce_scroll_view"))) {
        const engine::Size own = scroll->getContentSize();
        const engine::Size text = label->getContentSize();
        // The inner area is never smaller than the view: with a view 400 high, a text of 650 gives
        // 650 and can be scrolled, while a text of 200 keeps 400.
        scroll->setInnerContainerSize(
            engine::Size(std::max(own.width, text.width), std::max(own.height, text.height)));
        scroll->setScrollBarEnabled(false);
    }
}

void LevelupGuideLayer::initNPC() {
    engine::Node* placeholder = CommonFunction::TLSeekNodeByName(uiRoot, "zuvo");
    if (!placeholder || !placeholder->getParent()) return;
    placeholder->setVisible(false);
    npcTip = ZuvoNPCTip::create();
    if (!npcTip) return;
    npcTip->setPosition(placeholder->getPosition());
    // A placeholder scale of 0.85 gives the mascot a scale of 1.
    npcTip->setScale(placeholder->getScale() / 0.85f);
    placeholder->getParent()->addChild(npcTip);
    npcTip->playZuvoAni(12);
    // The end callback is set only with the voice, so the opening type 12 can't close the guide
    // during the first half second. It has to be in place before the voice starts, as that is the
    // play whose end it waits for.
    scheduleOnce(
        [this](float) {
            // The guide's voice for this room ends the guide when its final row has played.
            npcTip->setCurAniEndCallFunc([this](int) { dismiss(); });
            npcTip->playZuvoAni(kGuideVoiceBase + static_cast<int>(roomId));
        },
        0.5f, "delay_zuvo_ani");
}

void LevelupGuideLayer::onEnter() {
    Node::onEnter();
    keyListener = listenBackKeys(this);
    SoundManager::stopBackgroundMusic();
    // Played without looping, so the music ends by itself if the guide stays open.
    SoundManager::playBackgroundMusic(numbered("SOUND_LEVELUP_GUIDE_", roomId), false);
}

void LevelupGuideLayer::onExit() {
    stopListeningBackKeys(keyListener);
    Node::onExit();
}

void LevelupGuideLayer::dismiss() {
    // The voice's end and the "next" button may both ask.
    if (dismissed) return;
    dismissed = true;
    // endCallback or the removal may drop the last reference, so the layer is held until the
    // autorelease at the end.
    retain();
    SoundManager::stopBackgroundMusic();
    if (guided) {
        // The guided route goes straight into the room and does not post the mascots' return; only
        // the other route does.
        enterCurRoom();
    } else {
        postZuvoVisible(true);
    }
    // Called while the layer is still attached to its parent.
    if (endCallback) endCallback();
    removeFromParent();
    autorelease();
}

void LevelupGuideLayer::enterCurRoom() {
    GameControl* game = GameControl::getInstance();
    // Each room spans five levels. In room 1 at level 7 this gives 5, the room's last level; in
    // room 2 at level 7 it stays 7.
    const unsigned level = std::min(game->currentLevel, game->currentRoomId * 5);
    std::shared_ptr<GameWidgetProperty> widget = game->getPuzzlingWidgetPtrByLevel(level);
    if (widget) {
        // Only the player's actual level is focused; a capped level sets 0.
        widget->focusLevel = level == game->currentLevel ? level : 0;
        GameWidgetControl::getInstance()->requestGameRoomInfo(game->currentRoomId, widget);
    } else {
        // No puzzle widget of that level: a request without one would open no room.
        ZLOGD("LevelupGuideLayer: no puzzle widget of level %u", level);
    }
    // Moves the guidance on from the map's mascot step to the room introduction, whether or not a
    // widget was found above.
    if (game->currentLevel == 1 && game->getGuidanceStep() == 3) game->setGuidanceStep(4);
}

} // namespace zuvo
