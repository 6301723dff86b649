/*
 * Turns the opened room's animation rows into running effects and sets its clouds drifting. All of
 * it happens in initWithRoomNode, which reads openedRoomId from GameControl, so that id must be
 * set before create. Plants, travellers and particles become children of this view, while
 * timelines and clouds act on nodes of the room itself. The cloud drift runs on this view's
 * scheduler and ends in onExit.
 */
#include "Game/View/RoomAnimationView.h"

#include <algorithm>
#include <new>
#include <string>

#include "App/CommonFunction.h"
#include "App/GameUtils.h"
#include "App/VisibleRect.h"
#include "Game/Data/GameControl.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Utils.h"
#include "effects/ParticleSystem.h"
#include "files/FileUtils.h"
#include "ui/layout/LayoutLoader.h"
#include "ui/timeline/Timeline.h"
#include "visual/Sprite.h"

namespace zuvo {

namespace {

// The values a row's aniType is matched against; rows with other values are ignored.
enum AniType { kSway = 1, kTravel = 2, kParticle = 6, kRoomTimeline = 7 };

bool exists(const std::string& file) { return !file.empty() && engine::FileUtils::getInstance()->isFileExist(file); }

// Bounds in the wrong order are swapped, so (5, 2) draws as (2, 5).
int randomIn(unsigned low, unsigned high) {
    if (low > high) std::swap(low, high);
    return engine::Random48::nextInt(static_cast<int>(low), static_cast<int>(high));
}

// Shifts each axis separately by up to 100, so copies sharing a table position spread out.
engine::Vec2 jitter(const engine::Vec2& p) {
    return p + engine::Vec2(static_cast<float>(engine::Random48::nextInt(-100, 100)),
                            static_cast<float>(engine::Random48::nextInt(-100, 100)));
}

} // namespace

RoomAnimationView* RoomAnimationView::create(engine::Node* roomNode) {
    auto* view = new (std::nothrow) RoomAnimationView();
    if (view && view->initWithRoomNode(roomNode)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool RoomAnimationView::initWithRoomNode(engine::Node* room) {
    if (!Node::init()) return false;
    roomNode = room;
    const unsigned roomId = GameControl::getInstance()->openedRoomId;
    // A row whose file is missing is dropped on its own; the other rows and the clouds still show.
    for (const auto& row : GameControl::getInstance()->getRoomAnimationByRoomId(roomId)) {
        if (!row) continue;
        switch (row->aniType) {
        case kSway: showSway(*row); break;
        case kTravel: showTravellers(*row); break;
        case kParticle: showParticle(*row); break;
        case kRoomTimeline: playRoomTimeline(*row); break;
        default: break;
        }
    }
    showClouds();
    return true;
}

void RoomAnimationView::onEnter() { Node::onEnter(); }

void RoomAnimationView::onExit() {
    // The drift callbacks hold plain pointers to clouds owned by the room, so they must not go on
    // once this view leaves. The room has to outlive the view's time on the stage.
    unscheduleAllCallbacks();
    Node::onExit();
}

void RoomAnimationView::showSway(const RoomAnimation& row) {
    // Only the first room has swaying plants.
    if (row.roomId != 1 || !exists(row.filePath)) return;
    engine::Sprite* plant = engine::Sprite::create(row.filePath);
    if (!plant) return;
    // The rotation below turns about the anchor, so the row's anchor decides the point the plant
    // sways around. The three turns add up to zero and take 12 s.
    plant->setAnchorPoint(engine::Vec2(row.anchorPointX, row.anchorPointY));
    plant->setPosition(engine::Vec2(row.beginPosX, row.beginPosY));
    addChild(plant);
    plant->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::RotateBy::create(3.f, 20.f), engine::RotateBy::create(6.f, -40.f), engine::RotateBy::create(3.f, 20.f))));
}

void RoomAnimationView::showTravellers(const RoomAnimation& row) {
    if (!exists(row.filePath)) return;
    engine::Vec2 start(row.beginPosX, row.beginPosY);
    engine::Vec2 end(row.endPosX, row.endPosY);
    // name only switches the lookup on; aniName forms the node names, so "bird" looks for
    // "birdStart" and "birdEnd". Each mark found replaces its own end, and the other keeps the
    // table's value.
    if (!row.name.empty() && roomNode) {
        // Marks in the room layout take the table's place when the layout has them.
        engine::Node* from = CommonFunction::TLSeekNodeByName(roomNode, (row.aniName + "Start").c_str());
        engine::Node* to = CommonFunction::TLSeekNodeByName(roomNode, (row.aniName + "End").c_str());
        // A mark's position is relative to its parent, hence the way through the parent's world
        // space into this view's.
        if (from && from->getParent()) start = convertToNodeSpace(from->getParent()->convertToWorldSpace(from->getPosition()));
        if (to && to->getParent()) end = convertToNodeSpace(to->getParent()->convertToWorldSpace(to->getPosition()));
    }
    for (unsigned i = 0; i < row.maxNum; ++i) {
        engine::Node* copy = engine::LayoutLoader::createNode(row.filePath);
        if (!copy) return;
        addChild(copy);
        copy->setPosition(jitter(start));
        engine::Timeline* timeline = engine::LayoutLoader::createTimeline(row.filePath);
        if (timeline) copy->runAction(timeline);
        // The field is overwritten by each copy, but the actions below take the value when they
        // are created, so each copy keeps its own duration.
        travelTime = static_cast<float>(randomIn(row.minTime, row.maxTime));
        const float minScale = std::min(row.minScale, row.maxScale);
        const float maxScale = std::max(row.minScale, row.maxScale);
        // With scales 0.5 and 0.8, a draw of 0.5 gives 0.65.
        const float scale = minScale + static_cast<float>(engine::Random48::nextDouble()) * (maxScale - minScale);
        const unsigned minNum = row.minNum, maxNum = row.maxNum;

        // A random number of the copies is out in each cycle: copy i when the count exceeds i.
        auto choose = engine::CallFunc::create([copy, timeline, i, minNum, maxNum] {
            // Each copy draws for itself at the start of its cycle. With minNum 1 and maxNum 3,
            // copy 0 goes out each time, while copy 2 needs a draw of 3.
            const bool out = static_cast<unsigned>(randomIn(minNum, maxNum)) > i;
            if (timeline) {
                if (out) timeline->gotoFrameAndPlay(0, true);
                else timeline->gotoFrameAndPause(0);
            }
            copy->setVisible(out);
        });
        // Runs after the fade-out, so the jump back and the scale reset are not seen. The start is
        // jittered anew each cycle.
        auto back = engine::CallFunc::create([copy, start] {
            copy->setScale(1.f);
            copy->setPosition(jitter(start));
        });
        // A copy that is not out still goes through the whole cycle unseen: a travel of 8 s makes
        // 9 s with both fades. The jittered end is worked out once here, so a copy keeps the same
        // destination.
        copy->runAction(engine::RepeatForever::create(engine::Sequence::create(
            choose, engine::FadeIn::create(0.5f),
            engine::Spawn::create(engine::MoveTo::create(travelTime, jitter(end)), engine::ScaleTo::create(travelTime, scale)),
            engine::FadeOut::create(0.5f), back)));
    }
}

void RoomAnimationView::showParticle(const RoomAnimation& row) {
    if (!exists(row.filePath)) return;
    engine::ParticleSystem* particle = engine::ParticleSystem::create(row.filePath);
    if (!particle) return;
    particle->setPosition(engine::Vec2(row.beginPosX, row.beginPosY));
    addChild(particle);
}

void RoomAnimationView::playRoomTimeline(const RoomAnimation& row) {
    if (!roomNode || !exists(row.filePath)) return;
    engine::Node* target = CommonFunction::TLSeekNodeByName(roomNode, row.aniName.c_str());
    // The timeline is loaded only when the room has the named node to play it on.
    engine::Timeline* timeline = target ? engine::LayoutLoader::createTimeline(row.filePath) : nullptr;
    if (!timeline) return;
    target->runAction(timeline);
    timeline->gotoFrameAndPlay(0, true);
}

void RoomAnimationView::showClouds() {
    if (!roomNode) return;
    const float visibleWidth = VisibleRect::getVisibleRect().size.width;
    GameUtils::TraversalNodeTree(roomNode, [this, visibleWidth](engine::Node* clouds) {
        if (clouds->getName() != "clouds") return true;
        for (engine::Node* cloud : clouds->getChildren()) {
            if (cloud->getName() != "cloud") continue;
            // Read before the pulse starts, so the cloud returns to its layout scale after each
            // dip of 0.02.
            const float scale = cloud->getScale();
            cloud->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(1.f, scale - 0.02f), engine::ScaleTo::create(1.f, scale))));
            schedule(
                [cloud, visibleWidth](float dt) {
                    const float r = static_cast<float>(engine::Random48::nextDouble());
                    // Read on each tick because the pulse keeps changing the scale.
                    const float width = cloud->getContentSize().width * cloud->getScaleX();
                    // Drifts left at 10 to 15 units a second, drawn afresh each tick.
                    float x = cloud->getPositionX() - dt * (10.f + r * 5.f);
                    // For a cloud 200 wide with a centred anchor and a visible width of 750,
                    // passing -100 moves it to 850, so it is outside the view at both ends of the
                    // jump.
                    if (x < -width / 2) x = visibleWidth + width / 2;
                    cloud->setPositionX(x);
                },
                "cloudAni_" + std::to_string(cloudCount++));
        }
        return true;
    });
}

} // namespace zuvo
