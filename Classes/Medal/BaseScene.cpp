#include "Medal/BaseScene.h"

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "App/MedalShowcase.h"
#include "Medal/MedalControl.h"
#include "Medal/MedalLoadingLayer.h"
#include "Network/NetworkManager.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "ui/Button.h"

namespace {

constexpr const char* kReturnButton = "game/game_room_ui/button/btn_return.png";

} // namespace

void BaseScene::onExit() {
    removeAlbumListeners();
    if (!_delayKey.empty()) unschedule(_delayKey);
    MedalControl::clearLoading();
    Scene::onExit();
}

engine::Size BaseScene::getVisibleSize() const { return engine::Director::getInstance()->getVisibleSize(); }
engine::Vec2 BaseScene::getVisibleOrigin() const { return engine::Director::getInstance()->getVisibleOrigin(); }
engine::Rect BaseScene::getSafeAreaRect() const { return engine::Director::getInstance()->getSafeAreaRect(); }

BaseScene* BaseScene::holding(const engine::Node* node) {
    // The nearest album scene up the tree: a transition may hold the scene as its child.
    for (const engine::Node* n = node; n; n = n->getParent())
        if (auto* scene = dynamic_cast<const BaseScene*>(n)) return const_cast<BaseScene*>(scene);
    return nullptr;
}

void BaseScene::buildOnce() {
    if (_built) return;
    displayLayer();
    _built = true;
}

void BaseScene::addAlbumListeners(const char* delayKey) {
    _delayKey = delayKey;
    removeAlbumListeners();
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto add = [&](const char* name, std::function<void(engine::EventCustom*)> callback) {
        auto* listener = engine::EventListenerCustom::create(name, std::move(callback));
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
        _listeners.push_back(listener);
    };
    add("kRequestMedalInfoSuccess", [this](engine::EventCustom*) { onMedalInfo(); });
    add("httpRequestErrorTag", [this](engine::EventCustom*) { onRequestError(); });
    add("kClickMedalItem", [this](engine::EventCustom* e) { onClickMedal(e); });
    add("kRequestMedalDetailSuccess", [this](engine::EventCustom* e) { onMedalDetail(e); });
}

void BaseScene::removeAlbumListeners() {
    if (_listeners.empty() || !engine::Director::exists()) {
        _listeners.clear();
        return;
    }
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (engine::EventListenerCustom* listener : _listeners) dispatcher->removeEventListener(listener);
    _listeners.clear();
}

void BaseScene::addLoadingLayer(const engine::Size& size, const engine::Vec2& anchor, const engine::Vec2& position,
                                int z) {
    _loading = MedalLoadingLayer::create();
    _loading->setContentSize(size);
    _loading->setAnchorPoint(anchor);
    _loading->setPosition(position);
    zuvo::CommonFunction::AdaptiveUI(_loading);
    _loading->addClickRetryListener([this](engine::Ref*) { requestMedalList(); });
    addChild(_loading, z);
}

void BaseScene::addReturnButton(float scale, const engine::Vec2& windowFraction) {
    auto* button = engine::ui::Button::create(kReturnButton);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    button->setScale(scale);
    button->setPosition(engine::Vec2(win.width * windowFraction.x, win.height * windowFraction.y));
    zuvo::CommonFunction::AdaptiveUI(button);
    button->setTouchEnabled(true);
    button->setName("returnButton");
    button->addClickEventListener([](engine::Ref*) { zuvo::Interface::getInstance()->exitMedal(); });
    addChild(button, 10);
}

void BaseScene::requestMedalList() {
    if (hasListLayer() && listIsCurrent() && _loading) _loading->showLoadingView(false);
    MedalControl::getInstance()->requestMedalList();
}

void BaseScene::showListLoadingState() {
    if (!_loading) return;
    if (MedalControl::getInstance()->isLoading)
        _loading->showLoadingView(false);
    else if (listPageCount() < 1)
        _loading->showRetryView();
}

void BaseScene::onMedalInfo() {
    // Replies in one burst hand the pages over once.
    unschedule(_delayKey);
    scheduleOnce(
        [this](float) {
            MedalControl* control = MedalControl::getInstance();
            const std::vector<int> ids = control->categoryIdList;
            const std::vector<MedalCategoryVO> pages = control->medalPageList;
            if (!hasListLayer()) {
                if (_loading) _loading->showRetryView();
                return;
            }
            handPagesToList(ids, pages);
            if (!_loading) return;
            if (listPageCount() < 1)
                _loading->showRetryView();
            else
                _loading->hideAll();
        },
        0.1f, _delayKey);
}

void BaseScene::onRequestError() {
    MedalControl::clearLoading();
    if (!_loading) return;
    if (listIsCurrent() && (!hasListLayer() || listPageCount() < 1))
        _loading->showRetryView();
    else
        _loading->hideAll();
}

void BaseScene::onClickMedal(engine::EventCustom* event) {
    const auto* medal = event ? static_cast<const zuvo::MedalDetailVO*>(event->getUserData()) : nullptr;
    if (!medal || medal->medalId <= 0) return;
    _tappedMedalId = medal->medalId;
    _tappedUngain = medal->displayUngainStyle;
    if (_loading) _loading->showLoadingView(true);
    MedalControl::getInstance()->requestMedalDetail(static_cast<unsigned>(medal->medalId));
}

void BaseScene::onMedalDetail(engine::EventCustom* event) {
    const auto* medal = event ? static_cast<const zuvo::MedalDetailVO*>(event->getUserData()) : nullptr;
    if (!medal || medal->medalId != _tappedMedalId) {
        // A reply for no or another medal: the spinner stays only while the tapped one is awaited.
        const std::string awaited = "GetMedalDetailTag_" + std::to_string(_tappedMedalId);
        const bool pending = _tappedMedalId > 0 && zuvo::NetworkManager::hasInstance() &&
                             zuvo::NetworkManager::getInstance()->isPending(awaited);
        if (!pending && _loading) _loading->hideAll();
        return;
    }
    const zuvo::IPMedalDetailInfo info = medal->convertIPMedalDetailInfo();
    if (engine::Node* showcase = zuvo::createMedalShowcase(info, true, _tappedUngain)) addChild(showcase, kShowcaseZ);
    if (_loading) _loading->hideAll();
}
