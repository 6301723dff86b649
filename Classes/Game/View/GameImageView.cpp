/*
 * Shows a picture at once and swaps in a downloaded one when its event arrives. Path, callback and
 * listener are kept per view and replaced together by each new request.
 */
#include "Game/View/GameImageView.h"

#include <new>

#include "Network/ImageDownLoad.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "files/FileUtils.h"
#include "scene/Director.h"

namespace zuvo {

GameImageView* GameImageView::create(const std::string& path, TextureResType type) {
    auto* view = new (std::nothrow) GameImageView();
    if (view && view->init(path, type)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

GameImageView::~GameImageView() {
    if (!_listener) return;
    // The view may outlive the director; its own reference to the listener is released either way.
    if (engine::Director::exists()) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_listener);
    _listener->release();
}

bool GameImageView::init(const std::string& path, TextureResType type) { return ImageView::init(path, type); }

void GameImageView::downloadImage(const std::string& url, const std::string& path, const std::string& eventName,
                                  std::function<void()> loaded) {
    localPath = path;
    loadedCallback = std::move(loaded);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // One listener per view, bound to it: a view that is gone hears nothing.
    if (_listener) {
        dispatcher->removeEventListener(_listener);
        _listener->release();
    }
    _listener = engine::EventListenerCustom::create(eventName, [this](engine::EventCustom*) {
        // An event that comes without the file leaves the current picture in place and does not
        // call back.
        if (!engine::FileUtils::getInstance()->isFileExist(localPath)) return;
        loadTexture(localPath, TextureResType::LOCAL);
        if (loadedCallback) loadedCallback();
    });
    // Keeps the listener valid for the later removal, whatever the dispatcher does with its own
    // reference.
    _listener->retain();
    dispatcher->addEventListenerWithSceneGraphPriority(_listener, this);
    // Asked for after the listener is in place, so an event sent at once is not missed.
    ImageDownLoad::getInstance()->downloadImage(url, localPath, eventName);
}

} // namespace zuvo
