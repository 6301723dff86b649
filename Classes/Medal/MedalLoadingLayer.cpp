/*
 * Covers its area with either a turning spinner or a retry panel, or hides altogether. The public
 * show and hide methods build the children on first use, so they may be called in any order. The
 * spinner's turn and its delayed appearance are two tagged actions, which are stopped together
 * whenever the spinner is hidden.
 */
#include "Medal/MedalLoadingLayer.h"

#include <new>

#include "Medal/BaseLayer.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "ui/Button.h"
#include "visual/Sprite.h"

MedalLoadingLayer* MedalLoadingLayer::create() {
    auto* layer = new (std::nothrow) MedalLoadingLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Each entry starts hidden, so a caller that wants the spinner or the panel must ask for it after
// the layer has entered.
void MedalLoadingLayer::onEnter() {
    Layout::onEnter();
    buildOnce();
    hideAll();
}

// Positions are worked out once from the content size, so that size must be set before the first
// entry or show call.
void MedalLoadingLayer::buildOnce() {
    if (_spinner) return;
    const engine::Size size = getContentSize();
    setTouchEnabled(true);
    setSwallowTouches(true);

    _spinner = engine::Sprite::create(kSpinnerPicture);
    // An empty sprite replaces a picture that fails to load, so the other methods can use _spinner
    // unchecked.
    if (!_spinner) _spinner = engine::Sprite::create();
    _spinner->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _spinner->setPosition(size.width / 2, size.height / 2);
    _spinner->setVisible(false);
    addChild(_spinner);

    _retryPanel = engine::ui::Layout::create();
    _retryPanel->setContentSize(size);
    _retryPanel->setVisible(false);
    _retryPanel->setTouchEnabled(true);
    if (_retry) _retryPanel->addClickEventListener(_retry);
    addChild(_retryPanel);

    auto* retry = engine::ui::Button::create();
    retry->setTitleText(kRetryTitle);
    retry->setTitleColor(engine::Color3B(203, 134, 35));
    retry->setTitleFontSize(40);
    retry->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    // Only a caption: a tap on it must reach the panel, which reloads.
    retry->setTouchEnabled(false);
    _retryPanel->addChild(retry);
}

// Works before or after the build: the callback is kept, and buildOnce() attaches it if the panel
// does not exist yet.
void MedalLoadingLayer::addClickRetryListener(const RetryCallback& callback) {
    _retry = callback;
    if (_retryPanel) _retryPanel->addClickEventListener(_retry);
}

void MedalLoadingLayer::showLoadingView(bool delayed) {
    buildOnce();
    setVisible(true);
    _retryPanel->setVisible(false);
    // A visible spinner keeps turning undisturbed. One still waiting out its delay is not visible,
    // so a new call restarts it: delayed calls at 0 and 1.5 seconds show it at 3.5.
    if (_spinner->isVisible()) return;
    _spinner->stopActionByTag(kSpinnerShowTag);
    // One turn a second; a rotation left from an earlier showing stops so they never add up.
    _spinner->stopActionByTag(kSpinnerTurnTag);
    engine::Action* turn = engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360));
    turn->setTag(kSpinnerTurnTag);
    _spinner->runAction(turn);
    engine::Action* show = delayed ? static_cast<engine::Action*>(engine::Sequence::create(
                                         engine::Hide::create(), engine::DelayTime::create(2.0f), engine::Show::create()))
                                   : engine::Sequence::create(engine::Show::create());
    show->setTag(kSpinnerShowTag);
    _spinner->runAction(show);
}

void MedalLoadingLayer::showRetryView() {
    buildOnce();
    setVisible(true);
    hideSpinner();
    _retryPanel->setVisible(true);
}

void MedalLoadingLayer::hideAll() {
    buildOnce();
    hideSpinner();
    _retryPanel->setVisible(false);
    setVisible(false);
}

// Stopping the show action matters as much as hiding: a delayed Show left running would bring the
// spinner back over the retry panel.
void MedalLoadingLayer::hideSpinner() {
    _spinner->stopActionByTag(kSpinnerShowTag);
    _spinner->stopActionByTag(kSpinnerTurnTag);
    _spinner->setVisible(false);
}

void MedalLoadingLayer::onExit() {
    dropUnusedAlbumPictures();
    Layout::onExit();
}
