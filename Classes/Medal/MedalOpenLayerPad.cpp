/*
 * Plays the tablet's opening: init places the skeleton, the end of the enter transition leads to
 * playAnim, and a named timer set there switches the album to the list. The timer runs apart from
 * the skeleton, so the list comes even when the skeleton failed to load.
 */
#include "Medal/MedalOpenLayerPad.h"

#include <new>

#include "effects/SkeletonAnimation.h"

MedalOpenLayerPad* MedalOpenLayerPad::create(bool firstShow) {
    auto* layer = new (std::nothrow) MedalOpenLayerPad(firstShow);
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool MedalOpenLayerPad::init() {
    if (!BaseLayer::init()) return false;
    displayUI();
    return true;
}

void MedalOpenLayerPad::displayUI() {
    _skeleton = engine::SkeletonAnimation::createWithJsonFile("medal_iPad.json", "medal_iPad.atlas", 1.0f);
    if (!_skeleton) return;
    const engine::Size size = getVisibleSize();
    const engine::Vec2 origin = getVisibleOrigin();
    _skeleton->setPosition(origin.x + size.width * 0.5f, origin.y);
    _skeleton->setScale(1.5f);
    adaptiveUI(_skeleton);
    addChild(_skeleton, 2);
}

void MedalOpenLayerPad::onEnterTransitionDidFinish() {
    BaseLayer::onEnterTransitionDidFinish();
    // On the album's first showing the scene's own transition has only just ended.
    if (_firstShow)
        scheduleOnce([this](float) { playAnim(); }, 0.1f, "MedalOpenLayer.delayPlayAnim");
    else
        playAnim();
}

void MedalOpenLayerPad::playAnim() {
    playWelcomeAudioOncePerDay();
    scheduleOpenBookAudio();
    if (_skeleton) _skeleton->setAnimation(0, "animation", false);
    // The delay is fixed and not tied to the end of the animation, so an animation of another
    // length needs kShowListAfter changed with it.
    scheduleOnce([this](float) { switchAlbumTo(AlbumLayer::List); }, kShowListAfter,
                 "MedalOpenLayerPad.DelayShowListLayer");
}

void MedalOpenLayerPad::onExit() {
    if (_firstShow) unschedule("MedalOpenLayerPad.DelayShowListLayer");
    dropUnusedAlbumPictures();
    BaseLayer::onExit();
}
