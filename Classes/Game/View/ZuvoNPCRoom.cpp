/*
 * Runs the room mascot: it tells single from double taps, swaps most animations for the sleeping
 * one while Antiaddiction reports sleep, and moves the figure along a curve for the walk-in. Taps
 * and sleep changes both end in playZuvoAni, which decides between the requested type and sleep.
 * The state kept between taps is firstTapPending together with the scheduled "delayCheckClick".
 */
#include "Game/View/ZuvoNPCRoom.h"

#include <new>

#include "App/CommonFunction.h"
#include "App/GameUtils.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "Game/Antiaddiction.h"
#include "Game/Data/GameControl.h"
#include "actions/ActionInterval.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"
#include "ui/Layout.h"

namespace zuvo {

namespace {

// Both ends count: 2001 and 2999 are introductions, 2000 and 3000 are not.
bool isRoomIntroduction(int type) { return type >= 2001 && type <= 2999; }

// A node of the parent, in the mascot's own space.
bool pointOf(engine::Node* mascot, const char* name, engine::Vec2& out) {
    engine::Node* parent = mascot->getParent();
    engine::Node* mark = parent ? CommonFunction::TLSeekNodeByName(parent, name) : nullptr;
    if (!mark || !mark->getParent()) return false;
    // A node's position is relative to its parent, so the mark's parent does the conversion to
    // world space, not the mark itself.
    out = mascot->convertToNodeSpace(mark->getParent()->convertToWorldSpace(mark->getPosition()));
    return true;
}

} // namespace

ZuvoNPCRoom* ZuvoNPCRoom::create() {
    auto* npc = new (std::nothrow) ZuvoNPCRoom();
    if (npc && npc->init()) {
        npc->autorelease();
        return npc;
    }
    delete npc;
    return nullptr;
}

bool ZuvoNPCRoom::init() {
    if (!GameZuvoNPC::init()) return false;
    if (touchPanel) touchPanel->addClickEventListener([this](engine::Ref*) { onTap(); });
    if (GameUtils::IfCurDayForKeyExisted("zuvo_enter") && Antiaddiction::getInstance()->IsSleeped()) {
        setClock(true);
        GameZuvoNPC::playZuvoAni(4);
    }
    return true;
}

void ZuvoNPCRoom::playZuvoAni(int type) {
    // Types 7, 8 and 2001 to 2999 get past sleep; type 3, for example, turns into 4 with the clock
    // shown and no row sound.
    if (Antiaddiction::getInstance()->IsSleeped() && !isRoomIntroduction(type) && type != 7 && type != 8) {
        setClock(true);
        GameZuvoNPC::playZuvoAni(4);
        return;
    }
    setClock(false);
    GameZuvoNPC::playZuvoAni(type);
    playNPCSound(currentRow);
}

void ZuvoNPCRoom::addAction(int type) {
    if (type != 7 || !figure) return;
    engine::Vec2 start, first, second;
    // All three marks are looked up before the figure is touched, so a missing one leaves it where
    // it is.
    if (!pointOf(this, "start_pos", start) || !pointOf(this, "control_point_1", first) ||
        !pointOf(this, "control_point_2", second))
        return;
    // The tag lets a repeated walk-in end the earlier one; otherwise two actions would set
    // position and scale at once.
    figure->stopActionByTag(7);
    figure->setPosition(start);
    figure->setScale(0.1f);
    engine::BezierConfig path;
    path.controlPoint_1 = first;
    path.controlPoint_2 = second;
    path.endPosition = engine::Vec2::ZERO;
    // Spawn runs both for the same 2.5 seconds, so the figure reaches full size just as it arrives
    // at the origin.
    engine::Action* walk =
        engine::Spawn::create(engine::BezierTo::create(2.5f, path), engine::ScaleTo::create(2.5f, 1.0f));
    walk->setTag(7);
    figure->runAction(walk);
}

void ZuvoNPCRoom::sleepStatusChange(bool asleep) {
    setClock(asleep);
    playZuvoAni(asleep ? 4 : 1);
    if (!asleep) return;
    stopSound();
    soundId = SoundManager::playEffect("SOUND_TIPS_17");
}

void ZuvoNPCRoom::onTap() {
    Interface::getInstance()->track("lv_zuvo");
    if (GameControl::getInstance()->longPressActive) return;
    if (Antiaddiction::getInstance()->IsSleeped()) {
        unschedule("delayCheckClick");
        // The event carries the address of this local, so a listener has to read it during the
        // dispatch.
        int from = 3;
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("kNoGiftBoxOpenBookListView", &from);
        return;
    }
    // A second tap inside the 0.25 second window cancels the waiting single tap, so each pair
    // counts as one ClickWidget.
    if (firstTapPending) {
        firstTapPending = false;
        unschedule("delayCheckClick");
        playZuvoAni(3);
        Antiaddiction::getInstance()->ClickWidget();
        return;
    }
    firstTapPending = true;
    // The single-tap reaction has to wait out the window: a lone tap plays 2 after 0.25 seconds,
    // while taps at 0 and 0.2 seconds play only 3.
    scheduleOnce(
        [this](float) {
            playZuvoAni(2);
            Antiaddiction::getInstance()->ClickWidget();
            firstTapPending = false;
        },
        kDoubleTapSeconds, "delayCheckClick");
}

} // namespace zuvo
