/*
 * Drives an animated figure from table rows: playZuvoAni() draws a row and starts its timeline
 * section, onRowEnd() counts the passes and chains to the row's next type. Custom events
 * registered in onEnter() and dropped in onExit() trigger this from elsewhere, and also control
 * visibility, sleep changes and the clock text. Each play begins with resetTimeline(), because
 * frame callbacks of the earlier row would otherwise still fire. The figure and timeline may be
 * null, and the methods that use them check for that.
 */
#include "Game/View/GameZuvoNPC.h"

#include <cstdio>

#include "App/GameUtils.h"
#include "App/SoundManager.h"
#include "App/ZuvoLog.h"
#include "Game/Antiaddiction.h"
#include "Game/Data/GameControl.h"
#include "base/Utils.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "files/FileUtils.h"
#include "scene/Director.h"
#include "ui/Layout.h"
#include "ui/layout/LayoutLoader.h"
#include "ui/timeline/Timeline.h"
#include "visual/Label.h"
#include "visual/Sprite.h"

namespace zuvo {

namespace {

constexpr const char* kFigureFile = "zuvo_npc.csb";
// The frame callbacks are registered under these keys, so resetTimeline() can remove exactly what
// playZuvoAni() added.
constexpr const char* kStartKey = "startFrameFunc";
constexpr const char* kEndKey = "endFramFunc";
constexpr int kSleepType = 4;

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

} // namespace

bool GameZuvoNPC::init() {
    if (!Node::init()) return false;
    showNPC();
    return true;
}

// Does nothing once a figure exists, so a second call can't stack another one. If the figure file
// is missing, init() still succeeds and the node stays empty.
void GameZuvoNPC::showNPC() {
    if (figure || !engine::FileUtils::getInstance()->isFileExist(kFigureFile)) return;
    figure = engine::LayoutLoader::createNode(kFigureFile);
    if (!figure) return;
    addChild(figure);
    timeline = engine::LayoutLoader::createTimeline(kFigureFile);
    // The figure has to run the timeline as an action, or its frames would not advance.
    if (timeline) figure->runAction(timeline);
    touchPanel = dynamic_cast<engine::ui::Layout*>(figure->getChildByName("touch_panel"));
}

void GameZuvoNPC::setCurAniEndCallFunc(std::function<void(int)> callback) { endCallback = std::move(callback); }

void GameZuvoNPC::setTouchEnable(bool enabled) {
    if (touchPanel) touchPanel->setTouchEnabled(enabled);
}

std::shared_ptr<GameNPCModel> GameZuvoNPC::chooseRow(const std::vector<std::shared_ptr<GameNPCModel>>& rows,
                                                     int draw) {
    if (rows.empty()) return nullptr;
    if (rows.size() == 1) return rows.front();
    // With probabilities 30, 50 and 20, a draw of 30 takes the first row, 31 to 80 the second and
    // 81 to 100 the third. If the shares add up to only 80, a draw of 90 matches no row and falls
    // through to the last one.
    long long before = 0;
    for (const auto& row : rows) {
        const long long after = before + row->probability;
        if (before < draw && draw <= after) return row;
        before = after;
    }
    return rows.back();
}

void GameZuvoNPC::resetTimeline() {
    if (!timeline) return;
    timeline->pause();
    timeline->clearLastFrameCallFunc();
    timeline->removeFrameEndCallFuncs(kStartKey);
    timeline->removeFrameEndCallFuncs(kEndKey);
}

void GameZuvoNPC::playZuvoAni(int type) {
    repeatCounter = 0;
    currentType = type;
    const auto rows = GameControl::getInstance()->getNpcAnisByType(static_cast<unsigned>(type));
    std::shared_ptr<GameNPCModel> row =
        chooseRow(rows, rows.size() > 1 ? engine::Random48::nextInt(1, 100) : 1);
    // With no row for the type, the earlier animation and effect go on, although currentType and
    // repeatCounter have already been set.
    if (!row) return;

    resetTimeline();
    if (effectSoundId) SoundManager::stopEffect(effectSoundId);
    effectSoundId = 0;
    if (timeline) {
        const engine::AnimationInfo info = timeline->getAnimationInfo(row->name);
        // An unknown animation leaves the timeline paused by resetTimeline(), but the row still
        // becomes currentRow below.
        if (info.name.empty()) {
            ZLOGD("GameZuvoNPC: no animation %s", row->name.c_str());
        } else {
            // The section itself loops without end; onRowEnd() decides when to move on. The start
            // callback therefore replays the row's effect on each pass.
            timeline->play(row->name, true);
            timeline->addFrameEndCallFunc(info.startIndex + 1, kStartKey, [this, row] {
                if (!row->effect.empty()) effectSoundId = SoundManager::playEffect(row->effect);
            });
            timeline->addFrameEndCallFunc(info.endIndex, kEndKey, [this, row] { onRowEnd(row); });
        }
    }
    // Runs before currentRow is updated, so an override still sees the previous row there.
    addAction(type);
    currentRow = row;
}

// The row is taken by value because playZuvoAni() removes the frame callback that holds another
// reference to it. With a playCount of 3, the first two passes return early and the third starts
// nextAniType. A row that loops for ever returns before counting, so it reaches neither its next
// type nor endCallback.
void GameZuvoNPC::onRowEnd(std::shared_ptr<GameNPCModel> row) {
    if (row->playCount == kLoopForever) return;
    ++repeatCounter;
    // A count of 0 plays once, like 1, instead of never reaching its end.
    const unsigned plays = row->playCount == 0 ? 1 : row->playCount;
    if (repeatCounter < plays) return;
    retain();  // the chain or the callback may remove the mascot
    playZuvoAni(static_cast<int>(row->nextAniType));
    if (row->isFinal == 1 && endCallback) {
        // Moved out before the call, so it fires once and may itself install a new callback. It
        // runs after the chained type has started, so an animation it plays replaces the chained
        // one.
        auto callback = std::move(endCallback);
        endCallback = nullptr;
        callback(static_cast<int>(row->type));
    }
    autorelease();
}

void GameZuvoNPC::addAction(int) {}

void GameZuvoNPC::stopSound() {
    if (soundId) SoundManager::stopEffect(soundId);
    soundId = 0;
}

void GameZuvoNPC::playNPCSound(std::shared_ptr<GameNPCModel> row) {
    stopSound();
    if (!row || row->soundList.empty()) return;
    // For a list of three sounds the bounds are 0 and 2; the empty list was ruled out above, as it
    // would give an upper bound of -1.
    const int pick = engine::Random48::nextInt(0, static_cast<int>(row->soundList.size()) - 1);
    soundId = SoundManager::playEffect(row->soundList[static_cast<std::size_t>(pick)]);
}

// The child named "clock" marks whether the clock is shown, so repeated calls with the same value
// change nothing. clockLabel is a child of that node and must be nulled whenever it is removed.
void GameZuvoNPC::setClock(bool show) {
    engine::Node* clock = getChildByName("clock");
    if (!show) {
        if (clock) clock->removeFromParent();
        clockLabel = nullptr;
        return;
    }
    if (clock) return;
    clock = engine::Sprite::create("game_general/image/clockBg.png");
    if (!clock) {
        // Without its picture the clock still counts.
        clock = engine::Node::create();
        clock->setContentSize(engine::Size(150, 150));
        clock->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    }
    clock->setPosition(engine::Vec2(0, 350));
    addChild(clock, 1, "clock");
    clockLabel = engine::Label::createWithSystemFont("00:00", "Arial", 35, engine::Size::ZERO,
                                                     engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    clockLabel->setNormalizedPosition(engine::Vec2(0.43f, 0.48f));
    clock->addChild(clockLabel);
    updateTime();
    // The callback handed to the countdown takes the clock down again.
    GameUtils::CountDown(clockLabel, [this] { setClock(false); }, 1.0f, 0.0f, 0, ':');
}

void GameZuvoNPC::updateTime() {
    if (!clockLabel) return;
    const int left = Antiaddiction::getInstance()->getTimeRestore();
    char text[32];
    // 125 seconds gives "02:05"; minutes are not split into hours, so 3700 gives "61:40".
    std::snprintf(text, sizeof text, "%02d:%02d", left / 60, left % 60);
    clockLabel->setString(text);
}

void GameZuvoNPC::sleepStatusChange(bool) {}

void GameZuvoNPC::listen(const char* event, const std::function<void(engine::EventCustom*)>& handler) {
    engine::EventListenerCustom* listener = engine::EventListenerCustom::create(event, handler);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // Kept so that onExit() can remove it; otherwise entering again would leave two handlers for
    // the same event.
    listeners.push_back(listener);
}

void GameZuvoNPC::onEnter() {
    Node::onEnter();
    listen("kZuvoNPCAniPlayEvent", [this](engine::EventCustom* event) {
        auto* boxed = static_cast<engine::Integer*>(event->getUserData());
        // An event without a payload plays type 1.
        const int type = boxed ? boxed->getValue() : 1;
        playZuvoAni(type);
        if (Antiaddiction::getInstance()->IsSleeped()) {
            // The sound comes from the first row of the type, which need not be the row the
            // weighted draw chose for the animation.
            const auto rows = GameControl::getInstance()->getNpcAnisByType(static_cast<unsigned>(type));
            if (!rows.empty()) playNPCSound(rows.front());
        }
    });
    listen("kSleepStatusChange", [this](engine::EventCustom* event) {
        const bool* asleep = static_cast<const bool*>(event->getUserData());
        if (!asleep) return;
        // Waking does not cut into what the mascot plays while it is awake anyway.
        if (!*asleep && currentRow && currentRow->type != kSleepType) return;
        sleepStatusChange(*asleep);
    });
    listen("kUpdateZuvoTime", [this](engine::EventCustom*) { updateTime(); });
    listen("kZuvoVisible", [this](engine::EventCustom* event) {
        const bool* visible = static_cast<const bool*>(event->getUserData());
        if (!visible) return;
        setVisible(*visible);
        // Hiding only silences the row's sound; the timeline keeps running.
        if (!*visible) stopSound();
    });
}

void GameZuvoNPC::onExit() {
    for (engine::EventListenerCustom* listener : listeners) dispatcher()->removeEventListener(listener);
    listeners.clear();
    stopSound();
    Node::onExit();
}

} // namespace zuvo
