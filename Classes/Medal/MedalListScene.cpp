/*
 * Runs the phone album as one scene that swaps three views over a fixed backdrop. Entering builds
 * first, then shows a view, then requests the medal data. showLayer() is the one place that
 * changes the view: it sets the music, drops or creates the book layers, tells the list its new
 * state and stores the type. The base class reaches the list through the small overrides at the
 * end.
 */
#include "Medal/MedalListScene.h"

#include <new>

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "App/MediaManager.h"
#include "App/ZuvoLog.h"
#include "Medal/MedalCloseLayer.h"
#include "Medal/MedalDataFactory.h"
#include "Medal/MedalListLayer.h"
#include "Medal/MedalLoadingLayer.h"
#include "Medal/MedalOpenLayer.h"
#include "actions/ActionInterval.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "ui/ImageView.h"

namespace {

// Repeats a fade between `from` (an action) and full opacity for ever.
engine::Action* breathe(engine::ActionInterval* out) {
    // The given fade runs first, then two seconds back to full: with FadeTo(2, 80) one cycle lasts
    // four seconds and opacity goes 255, 80, 255.
    return engine::RepeatForever::create(engine::Sequence::create(out, engine::FadeIn::create(2.0f)));
}

} // namespace

// Returns an autoreleased scene, or null if allocation or init() fails; the caller must run or
// retain it to keep it.
MedalListScene* MedalListScene::create() {
    auto* scene = new (std::nothrow) MedalListScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

// Runs on every entry. _type is OpenBook the first time and the last shown view afterwards, so
// coming back while the list was up shows the list again; the ignore flag goes straight to the
// list.
void MedalListScene::onEnter() {
    BaseScene::onEnter();
    ZLOGD("MedalListScene::onEnter()");
    addAlbumListeners(kDelayShow);
    buildOnce();
    showLayer(MedalDataFactory::getInstance()->getIgnoreOpenMedalAniamte() ? List : _type);
    requestMedalList();
    // Once: the scene enters again when a pushed coin centre pops, and its listener stays.
    if (!_keys) {
        _keys = engine::EventListenerKeyboard::create();
        _keys->onKeyReleased = [](engine::EventKeyboard::KeyCode code, engine::Event* event) {
            const int key = static_cast<int>(code);
            // Other keys return before stopPropagation(), so they go on to further listeners.
            if (key != 6 && key != 7) return;
            zuvo::Interface::getInstance()->exitMedal();
            event->stopPropagation();
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_keys, this);
    }
}

void MedalListScene::onEnterTransitionDidFinish() {
    BaseScene::onEnterTransitionDidFinish();
    zuvo::Interface::getInstance()->noticeNativeInitialized();
}

void MedalListScene::onExit() { BaseScene::onExit(); }

void MedalListScene::displayLayer() {
    const engine::Size v = getVisibleSize();
    const engine::Vec2 o = getVisibleOrigin();
    const engine::Rect s = getSafeAreaRect();

    auto* background = engine::ui::ImageView::create("Medal/Image/medal_list_bg_android.jpg");
    const engine::Size picture = background->getContentSize();
    // Each axis has its own factor, so the picture fills a view of any shape: 720 x 1280 in a 1080
    // x 2160 view gets 1.5 and 1.6875. A picture without size gives 1 and avoids dividing by zero.
    const float sx = picture.width > 0 ? v.width / picture.width : 1.0f;
    const float sy = picture.height > 0 ? v.height / picture.height : 1.0f;
    background->setPosition(o + engine::Vec2(v.width / 2, v.height / 2));
    if (picture.width > 0) background->setScaleX(sx);
    if (picture.height > 0) background->setScaleY(sy);
    background->setTouchEnabled(true);
    background->setSwallowTouches(true);
    addChild(background, 0);

    auto* spot = engine::ui::ImageView::create("Medal/Image/medal_bg_spot.png");
    spot->setPosition(o + engine::Vec2(s.size.width / 2, s.size.height / 2));
    // Takes the background's factors, so the spot stretches along with it.
    spot->setScale(sx, sy);
    addChild(spot, 2);
    spot->runAction(breathe(engine::FadeTo::create(2.0f, 80)));

    const engine::Vec2 titleAt(v.width * 0.5f + 26, 134);
    auto* title = engine::ui::ImageView::create("Medal/Image/medal_title_normal.png");
    title->setPosition(titleAt);
    zuvo::CommonFunction::AdaptiveUI(title);
    addChild(title, 3);
    auto* glow = engine::ui::ImageView::create("Medal/Image/medal_title_highlight.png");
    glow->setPosition(titleAt);
    zuvo::CommonFunction::AdaptiveUI(glow);
    addChild(glow, 4);
    glow->runAction(breathe(engine::FadeOut::create(2.0f)));

    _list = MedalListLayer::create();
    _list->setVisible(false);
    addChild(_list, 5);

    addLoadingLayer(engine::Size(700, 1100), engine::Vec2(0, 0.5f),
                    engine::Vec2(0, s.origin.y + 0.5f * v.height - 20), 8);
    addReturnButton(1.0f, engine::Vec2(0.1f, 0.93f));
}

void MedalListScene::showLayer(int type) {
    switch (type) {
    // The opening book is made anew each time. The old one goes first, because overwriting _open
    // would leave it in the scene with nothing pointing to it.
    case OpenBook: {
        MediaManager::stopBackgroundMusic();
        dropLayer(_close);
        if (_list) _list->show(OpenBook);
        if (_loading) _loading->hideAll();
        dropLayer(_open);
        _open = MedalOpenLayer::create(false);
        if (_open) addChild(_open, 7);
        break;
    }
    case List: {
        MediaManager::playBackgroundMusic();
        // Both books lie above the list, at 6 and 7 against its 5, so they go before it shows.
        dropLayer(_open);
        dropLayer(_close);
        if (_list) {
            _list->show(List);
            _list->playAudioAndAnim(-1);
        }
        showListLoadingState();
        break;
    }
    case ClosedBook: {
        MediaManager::stopBackgroundMusic();
        if (_list) _list->show(ClosedBook);
        if (_loading) _loading->hideAll();
        dropLayer(_close);
        _close = MedalCloseLayer::create();
        if (_close) addChild(_close, 6);
        break;
    }
    default: break;
    }
    _firstShow = false;
    // Stored last: while the layers are being changed, listIsCurrent() still answers for the
    // previous view.
    _type = type;
}

void MedalListScene::showAlbumLayer(AlbumLayer layer) {
    switch (layer) {
    case AlbumLayer::OpenBook: showLayer(OpenBook); break;
    case AlbumLayer::List: showLayer(List); break;
    case AlbumLayer::ClosedBook: showLayer(ClosedBook); break;
    }
}

int MedalListScene::listPageCount() const { return _list ? _list->getDisplayPageCount() : 0; }

// Needs an existing list, as _list is used unchecked; hasListLayer() tells the base class whether
// there is one.
void MedalListScene::handPagesToList(const std::vector<int>& ids, const std::vector<MedalCategoryVO>& pages) {
    _list->setCategoryIdAndMedalList(ids, pages);
}
