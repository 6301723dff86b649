/*
 * Runs the mascot's cycle: it takes the first unripe bubble from CoinBubbleData, plays
 * "blow_begin", "blowing" and "blow_end", then looks for the next one. The ripening timer and the
 * server's release both just set _freed; the animation callbacks notice it and move on to
 * "blow_end". The bubble node itself is made when the timeline sends "new_bb". Speech shares the
 * same timeline, so it is animated only when no bubble is being blown. The timer is an action on
 * the click button, so stopping that button's actions stops the ripening.
 */
#include "CoinCenter/CoinZuvoNPC.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "App/CommonFunction.h"
#include "App/GameUtils.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "App/ZuvoCoinSound.h"
#include "CoinCenter/CoinBubbleContainer.h"
#include "CoinCenter/CoinBubbleData.h"
#include "CoinCenter/ZuvoCoinControl.h"
#include "CoinCenter/ZuvoCoinLayer.h"
#include "CoinCenter/ZuvoCoinStaticData.h"
#include "Network/NetworkManager.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Utils.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "ui/Button.h"
#include "ui/layout/LayoutLoader.h"
#include "ui/timeline/Timeline.h"

namespace zuvo {

namespace {

constexpr const char* kTimelineFile = "animation/zuvo_ani/zuvo_npc.csb";
constexpr const char* kAniEndKey = "CoinZuvoNPC.aniEnd";
constexpr const char* kReleaseTag = "requestFreeBubble";
constexpr const char* kGreetingKey = "first_enter_every_day";

int rounded(float duration) { return static_cast<int>(std::lround(duration)); }

} // namespace

CoinZuvoNPC* CoinZuvoNPC::create() {
    auto* npc = new (std::nothrow) CoinZuvoNPC();
    if (npc && npc->init()) {
        npc->autorelease();
        return npc;
    }
    delete npc;
    return nullptr;
}

// The listener captures this, so it has to go even if onRemove did not run; onRemove clears the
// pointer, which prevents a second removal. The release matches the retain in initZuvoAni.
CoinZuvoNPC::~CoinZuvoNPC() {
    if (_errorListener) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_errorListener);
    if (_timeline) _timeline->release();
}

void CoinZuvoNPC::onAdd() {
    engine::Node* owner = getOwner();
    _clickBtn = dynamic_cast<engine::ui::Button*>(CommonFunction::TLSeekNodeByName(owner, "click_btn"));
    _mouth = CommonFunction::TLSeekNodeByName(owner, "bb_last");
    if (_clickBtn) _clickBtn->addClickEventListener([this](engine::Ref*) { onClick(); });
    // A release that fails in transport posts only the error event: its tag is gone by then.
    _errorListener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        NetworkManager::kErrorEvent, [this](engine::EventCustom*) {
            if (!_releasePending) return;
            // The error event is shared by all requests: while the release is still pending, the
            // error belongs to another one.
            if (NetworkManager::hasInstance() && NetworkManager::getInstance()->isPending(kReleaseTag)) return;
            freeBubbleFailed();
        });
    // The timeline must exist before the calls below, as playAni cannot play without it.
    initZuvoAni();
    normalAni();
    updateBubble();
    // Comes after updateBubble, so _blowing is already known: with a bubble under way the greeting
    // is heard but does not break the blow.
    if (!GameUtils::IfCurDayForKeyExisted(kGreetingKey)) {
        GameUtils::SetCurDayForKey(kGreetingKey);
        speakAni(0, 0, 0);
    }
}

void CoinZuvoNPC::onRemove() {
    if (_errorListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_errorListener);
        _errorListener = nullptr;
    }
    // The ripening action and the click handler both capture this, as do the timeline callbacks
    // below, so none may outlive the removal.
    if (_clickBtn) {
        _clickBtn->stopAllActions();
        _clickBtn->addClickEventListener(nullptr);
    }
    if (_timeline) {
        if (getOwner()) getOwner()->stopAction(_timeline);
        _timeline->clearFrameEndCallFuncs();
        _timeline->clearFrameEventCallFunc();
    }
}

void CoinZuvoNPC::onExit() {
    if (_speechEffect != 0) {
        SoundManager::stopEffect(_speechEffect);
        _speechEffect = 0;
    }
}

void CoinZuvoNPC::initZuvoAni() {
    engine::Timeline* timeline = engine::LayoutLoader::createTimeline(kTimelineFile);
    if (!timeline) return;
    // Retained so that the pointer stays valid after the owner stops the action.
    timeline->retain();
    _timeline = timeline;
    getOwner()->runAction(timeline);
    timeline->setFrameEventCallFunc([this](engine::FrameEvent* e) { onFrameEvent(e->getEvent()); });
}

void CoinZuvoNPC::onFrameEvent(const std::string& event) {
    // An earlier exit than the end of a pass: a bubble freed midway goes to "blow_end" at this
    // frame.
    if (event == "check_blow") {
        if (_freed) blowBubbleEnd();
    } else if (event == "new_bb") {
        // Needs _curId, which endBlow resets to -1. The mouth's position is in its parent's space,
        // so the parent converts it.
        ZuvoCoinLayer* layer = ZuvoCoinLayer::getCurCoinLayer();
        CoinBubbleContainer* container = layer ? layer->getBubbleContainer() : nullptr;
        if (container && _mouth && _mouth->getParent())
            container->createBubbleWithPos(_curId, _mouth->getParent()->convertToWorldSpace(_mouth->getPosition()));
    } else if (event == "free_bom") {
        ZuvoCoinSound::playEffect("FREE_BB");
    }
}

// A loops value of -1 runs until another animation replaces it, calling back after each pass if
// fireWhenForever is set. Otherwise the callback comes after that many passes: with 3, the first
// two return early and the third fires; 0 acts like 1. Without the timeline or the named
// animation, the name and callback are stored but nothing fires.
void CoinZuvoNPC::playAni(const std::string& name, std::function<void()> callback, int loops, bool backToNormal,
                          bool fireWhenForever) {
    _loops = 0;
    _aniCallback = std::move(callback);
    _aniName = name;
    if (!_timeline || !_timeline->IsAnimationInfoExists(name)) return;
    _timeline->play(name, true);
    // Leaves one end callback at a time, so that of the previous animation cannot fire during this
    // one.
    _timeline->clearFrameEndCallFuncs();
    const int end = _timeline->getAnimationInfo(name).endIndex;
    _timeline->addFrameEndCallFunc(end, kAniEndKey, [this, loops, backToNormal, fireWhenForever] {
        if (loops == -1) {
            if (!fireWhenForever) return;
        } else if (++_loops < loops) {
            return;
        }
        // The callback may start another animation; a copy survives that.
        std::function<void()> fire = _aniCallback;
        const std::string playing = _aniName;
        if (fire) fire();
        // If the callback started another animation the name has changed, and going back to normal
        // would cut it off.
        if (loops != -1 && backToNormal && _aniName == playing) normalAni();
    });
}

void CoinZuvoNPC::normalAni() { playAni("normal", nullptr, -1, false, true); }

void CoinZuvoNPC::stopBlowBubble() {
    endBlow();
    normalAni();
}

// Resets the whole blow state together, so a leftover _freed or _releasePending cannot affect the
// next bubble. An id of -1 means no bubble.
void CoinZuvoNPC::endBlow() {
    _curId = -1;
    _blowing = false;
    _freed = false;
    _releasePending = false;
}

void CoinZuvoNPC::blowBubbleBegin(long long id) {
    const CoinBubbleModel record = CoinBubbleData::getInstance()->getBubble(id);
    _blowing = true;
    _curId = record.createTime;
    // A bubble freed during this single pass skips "blowing" altogether.
    playAni("blow_begin", [this] {
        if (_freed)
            blowBubbleEnd();
        else
            blowingBubble();
    }, 1, false, true);
}

void CoinZuvoNPC::blowingBubble() {
    playAni("blowing", [this] {
        if (_freed) blowBubbleEnd();
    }, -1, false, true);
}

void CoinZuvoNPC::blowBubbleEnd() {
    playAni("blow_end", [this] {
        // Cleared first, so updateBubble starts a new blow even if the first unripe record has the
        // same id.
        endBlow();
        updateBubble();
    }, 1, false, true);
}

void CoinZuvoNPC::updateBubble() {
    // A local copy, which keeps next valid while the calls below work on the stored data.
    const std::vector<CoinBubbleModel> records = CoinBubbleData::getInstance()->getBubbles();
    const CoinBubbleModel* next = nullptr;
    for (const CoinBubbleModel& record : records)
        if (!record.isRipe) {
            next = &record;
            break;
        }
    if (!next) {
        stopBlowBubble();
        return;
    }
    // A bubble already being blown keeps its animation; only its timer is set anew from the stored
    // seconds.
    if (!_blowing || _curId != next->createTime) {
        stopBlowBubble();
        blowBubbleBegin(next->createTime);
    }
    scheduleCurBubble();
}

void CoinZuvoNPC::scheduleCurBubble() {
    if (_curId == -1 || !_clickBtn) return;
    const CoinBubbleModel record = CoinBubbleData::getInstance()->getBubble(_curId);
    _clickBtn->stopAllActions();
    // Copied, so the timer marks the bubble it was started for even if _curId has changed by then.
    const long long id = _curId;
    auto* ripen = engine::CallFunc::create([this, id] {
        CoinBubbleData* data = CoinBubbleData::getInstance();
        // A bubble that has left the data is not added again.
        if (data->haveBubble(id)) {
            CoinBubbleModel ripe = data->getBubble(id);
            ripe.isRipe = true;
            ripe.remainSeconds = 0;
            data->addOrModifyBubble(ripe);
        }
        if (_blowing) _freed = true;
    });
    // Negative seconds count as 0, so an overdue bubble ripens without a wait.
    const float delay = static_cast<float>(std::max(record.remainSeconds, 0));
    _clickBtn->runAction(engine::Sequence::create(engine::DelayTime::create(delay), ripen, nullptr));
}

void CoinZuvoNPC::freeBubble() {
    _releasePending = false;
    if (_blowing) _freed = true;
}

void CoinZuvoNPC::freeBubbleFailed() {
    // onClick stopped the timer, so it is restarted here, but only if a release was really
    // waiting.
    if (!_releasePending) return;
    _releasePending = false;
    scheduleCurBubble();
}

void CoinZuvoNPC::setTouchEnable(bool enabled) {
    if (_clickBtn) _clickBtn->setTouchEnabled(enabled);
}

void CoinZuvoNPC::onClick() {
    if (!_blowing || _curId == -1) {
        Interface::getInstance()->track("gold_zuvo_nobobble");
        speakAni(1, 0, 0);
        return;
    }
    // One release per blow: a second request would be refused as pending and take the
    // first one's loading overlay with it.
    if (_freed || _releasePending) return;
    // The timer rests while the server decides, so the bubble does not ripen here meanwhile. The
    // flag is set before the request, so a failure reported during the call is still recognised.
    if (_clickBtn) _clickBtn->stopAllActions();
    Interface::getInstance()->track("gold_zuvo_bobble");
    _releasePending = true;
    ZuvoCoinControl::requestFreeBubble(_curId);
}

// Up to 300 s left the hour is ignored. At 02:00 UTC h is 10, so 600 s gives "_2" and 20000 s
// gives "_3"; at 10:00 UTC h is 18, giving "_3" and "_4".
std::string CoinZuvoNPC::uncompletedBubbleKey(long long remaining, long long time) {
    if (remaining == 0 || time == 0) return "";
    // Not wrapped: 16 to 23 o'clock UTC give 24 to 31.
    const long long h = (time / 3600) % 24 + 8;
    if (remaining <= 300) return "CLICK_UNCOMPLETED_BB_1";
    if (remaining <= 14400) {
        if (h <= 11) return "CLICK_UNCOMPLETED_BB_2";
        if (h <= 18) return "CLICK_UNCOMPLETED_BB_3";
        return "CLICK_UNCOMPLETED_BB_4";
    }
    return h <= 11 ? "CLICK_UNCOMPLETED_BB_3" : "CLICK_UNCOMPLETED_BB_4";
}

const SpeakAniModel* CoinZuvoNPC::chooseSpeech(const std::vector<SpeakAniModel>& rows, int type, long long remaining,
                                               long long time, double r) {
    // A tapped unripe bubble picks its row by name, without chance; if either number is 0, the
    // weighted draw below is used.
    if (type == 2 && remaining != 0 && time != 0) {
        const std::string key = uncompletedBubbleKey(remaining, time);
        for (const SpeakAniModel& row : rows)
            if (row.name == key) return &row;
        return nullptr;
    }
    // Each row takes its share of r. With weights 0.2, 0.5 and 0.3, r = 0.6 leaves 0.4 after the
    // first row and picks the second. If the weights sum to less than r, nothing is said.
    for (const SpeakAniModel& row : rows) {
        if (r <= row.probability) return &row;
        r -= row.probability;
    }
    return nullptr;
}

void CoinZuvoNPC::speakAni(int type, long long remaining, long long time) {
    if (!ZuvoCoinStaticData::hasInstance()) return;
    const std::vector<SpeakAniModel>& rows = ZuvoCoinStaticData::getInstance()->getSpeakModelVec(type);
    const SpeakAniModel* row = chooseSpeech(rows, type, remaining, time, engine::Random48::nextDouble());
    if (!row || row->type == -1) return;
    _lastSpeech = row->name;
    playSound(row->name, false);
    // While blowing only the sound plays.
    if (!_blowing) playAni("speak", nullptr, rounded(row->duration), true, true);
}

void CoinZuvoNPC::playSound(const std::string& name, bool loop) {
    // One speech at a time: a new one cuts off the last. The id is kept so that onExit can stop it
    // too.
    if (_speechEffect != 0) SoundManager::stopEffect(_speechEffect);
    _speechEffect = ZuvoCoinSound::playEffect(name, loop);
}

} // namespace zuvo
