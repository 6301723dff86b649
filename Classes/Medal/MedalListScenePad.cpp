/*
 * Runs the tablet album, which enters in two steps: onEnter() builds the scene and requests the
 * medal data, and a view is chosen when the transition has ended. showLayer() then switches
 * between the list and the two books, dropping one book before the other is made and replaying the
 * animation of a book that is still there. The base class hands over pages and asks for views
 * through the overrides at the end.
 */
#include "Medal/MedalListScenePad.h"

#include <algorithm>
#include <new>

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "App/MediaManager.h"
#include "App/ZuvoLog.h"
#include "Medal/MedalCloseLayerPad.h"
#include "Medal/MedalDataFactory.h"
#include "Medal/MedalListLayerPad.h"
#include "Medal/MedalLoadingLayer.h"
#include "Medal/MedalOpenLayerPad.h"
#include "actions/ActionInterval.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "ui/ImageView.h"
#include "visual/Sprite.h"

MedalListScenePad* MedalListScenePad::create() {
    auto* scene = new (std::nothrow) MedalListScenePad();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

// The request goes out before a view is chosen, so the medal data can load while the transition
// runs.
void MedalListScenePad::onEnter() {
    BaseScene::onEnter();
    ZLOGD("MedalListScenePad::onEnter()");
    addAlbumListeners(kDelayShow);
    buildOnce();
    requestMedalList();
}

// The view is shown before the native side is told that the scene is ready. Entering again returns
// to the view kept in _type, unless the ignore flag asks for the list.
void MedalListScenePad::onEnterTransitionDidFinish() {
    BaseScene::onEnterTransitionDidFinish();
    showLayer(MedalDataFactory::getInstance()->getIgnoreOpenMedalAniamte() ? List : _type);
    zuvo::Interface::getInstance()->noticeNativeInitialized();
}

void MedalListScenePad::onExit() { BaseScene::onExit(); }

void MedalListScenePad::displayLayer() {
    const engine::Size v = getVisibleSize();
    const engine::Vec2 o = getVisibleOrigin();
    // Without a GL view the visible size stands in, which makes both ratios below, and so m, equal
    // to 1.
    const engine::Size d = engine::Director::getInstance()->getOpenGLView()
                               ? engine::Director::getInstance()->getOpenGLView()->getDesignResolutionSize()
                               : v;
    // The smaller ratio, so that what is scaled by it fits on both axes. A 2048 x 1152 view on a
    // 1024 x 768 design has ratios 2 and 1.5, so m is 1.5.
    const float m = std::min(d.width > 0 ? v.width / d.width : 1.0f, d.height > 0 ? v.height / d.height : 1.0f);

    if (engine::Sprite* background = engine::Sprite::create("Medal/Image/medal_list_bg_pad.jpg")) {
        const engine::Size picture = background->getContentSize();
        background->setPosition(o + engine::Vec2(v.width / 2, v.height / 2));
        if (picture.width > 0) background->setScaleX(v.width / picture.width);
        if (picture.height > 0) background->setScaleY(v.height / picture.height);
        addChild(background, 1);
    }
    if (engine::Sprite* shadow = engine::Sprite::create("Medal/Image/medal_list_shadow_pad.png")) {
        shadow->setPosition(v.width * 0.5f, 130);
        // This is m divided by each axis's own ratio, so the tighter axis comes to 1 and the other
        // to no more than that. With the sizes above: 1024 / 2048 * 1.5 = 0.75 across and 768 /
        // 1152 * 1.5 = 1 upwards.
        shadow->setScale(v.width > 0 ? d.width / v.width * m : m, v.height > 0 ? d.height / v.height * m : m);
        addChild(shadow, 2);
    }
    auto* spot = engine::ui::ImageView::create("Medal/Image/medal_bg_spot_pad.png");
    spot->setPosition(o + engine::Vec2(v.width / 2, v.height / 2));
    zuvo::CommonFunction::AdaptiveUI(spot);
    addChild(spot, 3);
    spot->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(2.0f, 80), engine::FadeIn::create(2.0f))));

    // Measured down from the top edge. Title and glow share the point, so the fading glow stays
    // exactly over the title.
    const engine::Vec2 titleAt(v.width * 0.5f + 26, v.height - 240);
    auto* title = engine::ui::ImageView::create("Medal/Image/medal_title_normal_pad.png");
    title->setPosition(titleAt);
    zuvo::CommonFunction::AdaptiveUI(title);
    addChild(title, 4);
    auto* glow = engine::ui::ImageView::create("Medal/Image/medal_title_highlight_pad.png");
    glow->setPosition(titleAt);
    zuvo::CommonFunction::AdaptiveUI(glow);
    addChild(glow, 5);
    glow->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeOut::create(2.0f), engine::FadeIn::create(2.0f))));

    _list = MedalListLayerPad::create();
    _list->setVisible(false);
    addChild(_list, 6);

    addLoadingLayer(engine::Size(1800, 1080), engine::Vec2(0.5f, 0.5f), engine::Vec2(v.width / 2, v.height / 2 + 40), 9);
    addReturnButton(1.7f, engine::Vec2(0.05f, 0.93f));
}

void MedalListScenePad::showLayer(int type) {
    // Read before the flag is cleared below; it tells a new opening book whether this is the
    // scene's first view.
    const bool firstShow = _firstShow;
    switch (type) {
    case OpenBook:
        MediaManager::stopBackgroundMusic();
        if (_list) _list->setVisible(false);
        dropLayer(_close);
        if (_loading) _loading->hideAll();
        // A book still present is reused and just replays its animation. The other two views drop
        // it, so OpenBook twice running keeps one layer, while OpenBook, List, OpenBook makes a
        // second one with firstShow false.
        if (!_open) {
            _open = MedalOpenLayerPad::create(firstShow);
            if (_open) addChild(_open, 8);
        }
        if (_open) {
            _open->setVisible(true);
            _open->playAnim();
        }
        break;
    case List:
        MediaManager::playBackgroundMusic();
        dropLayer(_open);
        dropLayer(_close);
        if (_list) {
            _list->setVisible(true);
            _list->playAudio(-1);
        }
        showListLoadingState();
        break;
    case ClosedBook:
        MediaManager::stopBackgroundMusic();
        dropLayer(_open);
        if (_loading) _loading->hideAll();
        if (_list) _list->setVisible(false);
        // Same rule as for the opening book: create it if it is gone, then play it in either case.
        if (!_close) {
            _close = MedalCloseLayerPad::create();
            if (_close) addChild(_close, 7);
        }
        if (_close) {
            _close->setVisible(true);
            _close->playAnim();
        }
        break;
    default: break;
    }
    _firstShow = false;
    _type = type;
}

void MedalListScenePad::showAlbumLayer(AlbumLayer layer) {
    switch (layer) {
    case AlbumLayer::OpenBook: showLayer(OpenBook); break;
    case AlbumLayer::List: showLayer(List); break;
    case AlbumLayer::ClosedBook: showLayer(ClosedBook); break;
    }
}

int MedalListScenePad::listPageCount() const { return _list ? _list->getDisplayPageCount() : 0; }

// Call it when hasListLayer() is true; _list is not checked here.
void MedalListScenePad::handPagesToList(const std::vector<int>& ids, const std::vector<MedalCategoryVO>& pages) {
    _list->setCategoryIdAndMedalList(ids, pages);
}
