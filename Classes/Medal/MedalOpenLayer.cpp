/*
 * Plays the album's opening as two animations that playAnim starts together: a skeleton, whose
 * events switch the vibration, and a book sprite, whose action sequence ends by asking for the
 * list. init builds both, but nothing moves until the enter transition has finished. The switch to
 * the list hangs on the book's sequence and not on the skeleton, so a skeleton that fails to load
 * costs only its picture and the vibration.
 */
#include "Medal/MedalOpenLayer.h"

#include <new>

#include "App/Interface.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "effects/SkeletonAnimation.h"
#include "scene/Director.h"
#include "visual/Sprite.h"

MedalOpenLayer* MedalOpenLayer::create(bool firstShow) {
    auto* layer = new (std::nothrow) MedalOpenLayer(firstShow);
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool MedalOpenLayer::init() {
    if (!BaseLayer::init()) return false;
    displayUI();
    return true;
}

void MedalOpenLayer::displayUI() {
    _skeleton = engine::SkeletonAnimation::createWithJsonFile("medal.json", "medal.atlas", 1.0f);
    if (_skeleton) {
        _skeleton->setPosition(getSafeAreaRect().origin);
        addChild(_skeleton, 2);
        adaptiveUI(_skeleton);
        _skeleton->setEventListener([this](engine::TrackEntry*, const engine::SkeletonEvent& event) {
            if (event.name == "start") startVibration();
            else if (event.name == "over") stopVibration();
        });
    }
    // Without its picture the book still keeps the opening's timing, so the list comes.
    _book = engine::Sprite::create(kBookPicture);
    if (!_book) _book = engine::Sprite::create();
    _book->setAnchorPoint(engine::Vec2(0, 0.5f));
    _book->setPosition(0, engine::Director::getInstance()->getWinSize().height * 0.5f - 100);
    _book->setVisible(false);
    _book->setOpacity(0);
    addChild(_book, 1);
}

void MedalOpenLayer::onEnterTransitionDidFinish() {
    BaseLayer::onEnterTransitionDidFinish();
    playAnim();
}

void MedalOpenLayer::playAnim() {
    playWelcomeAudioOncePerDay();
    scheduleOpenBookAudio();
    const float h = getHorizontalFactor(), v = getVerticalFactor(), f = getFitFactor();
    // Clearing old actions keeps two sequences from running at once, which would ask for the list
    // twice.
    _book->stopAllActions();
    _book->setScale(h * 0.5f * f, v * 0.45f * f);
    // The list is asked for 3 + 1 + 0.4 + 0.1 = 4.5 s after the start. The sprite turns visible at
    // Show, 4 s in, then grows to h * f by v * f.
    _book->runAction(engine::Sequence::create(
        engine::DelayTime::create(3.0f), engine::FadeIn::create(1.0f), engine::Show::create(),
        engine::ScaleTo::create(0.4f, h * 0.9f * f, v * 0.7f * f), engine::ScaleTo::create(0.1f, h * f, v * f),
        engine::CallFunc::create([this] { openMedalScene(); }), engine::RemoveSelf::create()));
    if (_skeleton) _skeleton->setAnimation(0, "animation", false);
}

void MedalOpenLayer::openMedalScene() { switchAlbumTo(AlbumLayer::List); }

void MedalOpenLayer::startVibration() {
    _vibrating = true;
    zuvo::Interface::getInstance()->vibrator();
}

void MedalOpenLayer::stopVibration() {
    // onExit calls this too, so a vibration that never began, or has already ended, is not
    // cancelled again.
    if (!_vibrating) return;
    _vibrating = false;
    zuvo::Interface::getInstance()->cancelVibrator();
}

void MedalOpenLayer::onExit() {
    if (_firstShow) unschedule("MedalOpenLayer.delayPlayAnim");
    // The skeleton stops off stage, so its "over" would never come: the phone would go on buzzing.
    stopVibration();
    dropUnusedAlbumPictures();
    BaseLayer::onExit();
}
