/*
 * Builds the phone's closing screen once in init and starts the folding of the book picture on
 * every entrance. The skeleton runs through its own queued animations, independent of the fold,
 * while a separate touch panel takes the taps and switches the album to the open book. Leaving the
 * stage drops unused album pictures before the base class exits.
 */
#include "Medal/MedalCloseLayer.h"

#include <new>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "effects/SkeletonAnimation.h"
#include "ui/Layout.h"
#include "visual/Sprite.h"

MedalCloseLayer* MedalCloseLayer::create() {
    auto* layer = new (std::nothrow) MedalCloseLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool MedalCloseLayer::init() {
    if (!BaseLayer::init()) return false;
    displayUI();
    return true;
}

void MedalCloseLayer::displayUI() {
    const engine::Size size = getVisibleSize();
    const engine::Vec2 origin = getVisibleOrigin();
    const engine::Vec2 safe = getSafeAreaRect().origin;

    _skeleton = engine::SkeletonAnimation::createWithJsonFile("medal.json", "medal.atlas", 1.0f);
    if (_skeleton) {
        _skeleton->setPosition(safe);
        // setAnimation starts the closing on track 0 at once and addAnimation queues the loop
        // behind it, so the loop follows the closing without a listener.
        _skeleton->setAnimation(0, "animation2", false);
        _skeleton->addAnimation(0, "animation4", true);
        adaptiveUI(_skeleton);
        addChild(_skeleton, 2);
    }

    _panel = engine::ui::Layout::create();
    _panel->setContentSize(engine::Size(size.width, size.height / 1.7f));
    _panel->setAnchorPoint(engine::Vec2(0, 0));
    _panel->setPosition(origin.x, origin.y + 200);
    _panel->setTouchEnabled(true);
    _panel->addClickEventListener([this](engine::Ref*) { switchAlbumTo(AlbumLayer::OpenBook); });
    addChild(_panel, 2);

    // One level below the skeleton, so the skeleton draws over it. The picture may fail to load,
    // which is why playAnim checks for null as well.
    _book = engine::Sprite::create(kBookPicture);
    if (_book) {
        _book->setPosition(size.width / 2 + safe.x, size.height / 2 + safe.y - 90);
        adaptiveUI(_book);
        addChild(_book, 1);
    }
}

void MedalCloseLayer::onEnter() {
    BaseLayer::onEnter();
    playAnim();
}

void MedalCloseLayer::playAnim() {
    if (!_book) return;
    // The picture folds away while the skeleton shows the book closing.
    _book->runAction(engine::Sequence::create(engine::ScaleTo::create(0.6f, 0.95f, 0.7f),
                                              engine::ScaleTo::create(0.2f, 0.7f, 0.65f), engine::Hide::create()));
}

void MedalCloseLayer::onExit() {
    dropUnusedAlbumPictures();
    BaseLayer::onExit();
}
