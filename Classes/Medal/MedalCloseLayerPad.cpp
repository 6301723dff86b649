/*
 * Builds the tablet's closing screen on first need, on entrance or from playAnim, whichever comes
 * first. playAnim locks the touch panel, runs the closing once and, when that track completes,
 * starts a looping animation and unlocks the panel. Entering alone starts no animation and leaves
 * the panel open to taps.
 */
#include "Medal/MedalCloseLayerPad.h"

#include <new>

#include "effects/SkeletonAnimation.h"
#include "ui/Layout.h"

MedalCloseLayerPad* MedalCloseLayerPad::create() {
    auto* layer = new (std::nothrow) MedalCloseLayerPad();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

void MedalCloseLayerPad::onEnter() {
    BaseLayer::onEnter();
    buildOnce();
}

void MedalCloseLayerPad::buildOnce() {
    if (_built) return;
    // Set before building, so a nested call cannot build a second set of children.
    _built = true;
    displayUI();
}

void MedalCloseLayerPad::displayUI() {
    const engine::Size size = getVisibleSize();
    const engine::Vec2 origin = getVisibleOrigin();

    _skeleton = engine::SkeletonAnimation::createWithJsonFile("medal_iPad.json", "medal_iPad.atlas", 1.0f);
    if (_skeleton) {
        _skeleton->setPosition(origin.x + size.width * 0.5f, origin.y);
        _skeleton->setScale(1.5f);
        adaptiveUI(_skeleton);
        addChild(_skeleton, 2);
    }

    _panel = engine::ui::Layout::create();
    _panel->setContentSize(engine::Size(size.width * 0.44f, size.height * 0.66f));
    _panel->setAnchorPoint(engine::Vec2(0.5f, 0));
    _panel->setPosition(origin.x + size.width * 0.5f, origin.y + 110);
    _panel->setTouchEnabled(true);
    _panel->addClickEventListener([this](engine::Ref*) { switchAlbumTo(AlbumLayer::OpenBook); });
    addChild(_panel, 3);
}

void MedalCloseLayerPad::playAnim() {
    buildOnce(); // also when asked to play before the layer entered the stage
    _panel->setTouchEnabled(false);
    // Without a skeleton no completion would ever arrive, so the panel must be unlocked here; the
    // same holds for a null track below.
    if (!_skeleton) {
        _panel->setTouchEnabled(true);
        return;
    }
    engine::TrackEntry* closing = _skeleton->setAnimation(0, "animation2", false);
    if (!closing) {
        _panel->setTouchEnabled(true);
        return;
    }
    // Bound to the closing's own track entry, so the repeats of the loop do not run it.
    _skeleton->setTrackCompleteListener(closing, [this](engine::TrackEntry*) {
        _skeleton->setAnimation(0, "animation3", true);
        _panel->setTouchEnabled(true);
    });
}

void MedalCloseLayerPad::onExit() {
    dropUnusedAlbumPictures();
    BaseLayer::onExit();
}
