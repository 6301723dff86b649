/*
 * Shows a picture from a local file, or fetches it first and shows it when the download's event
 * arrives. showOrDownload tries showLocal and falls back to downloadImage, whose listener ends in
 * showLocal again.
 */
#include "CoinCenter/CoinImageView.h"

#include <new>

#include "Network/ImageDownLoad.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "files/FileUtils.h"
#include "scene/Director.h"

namespace zuvo {

CoinImageView* CoinImageView::create(const std::string& file) {
    auto* view = new (std::nothrow) CoinImageView();
    if (view && view->init(file)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool CoinImageView::showLocal(const std::string& path) {
    if (path.empty() || !engine::FileUtils::getInstance()->isFileExist(path)) return false;
    const std::string before = getRenderFile();
    loadTexture(path);
    // A file that holds no picture leaves the view without a size; the former file is then loaded
    // back.
    if (getVirtualRendererSize().width > 0 && getVirtualRendererSize().height > 0) return true;
    loadTexture(before);
    return false;
}

void CoinImageView::downloadImage(const std::string& url, const std::string& path, const std::string& eventName) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (_listener) dispatcher->removeEventListener(_listener);
    _listener = engine::EventListenerCustom::create(eventName, [this, path](engine::EventCustom*) { showLocal(path); });
    // Registered before the download is asked for, so an event sent at once is not missed.
    dispatcher->addEventListenerWithSceneGraphPriority(_listener, this);
    ImageDownLoad::getInstance()->downloadImage(url, path, eventName);
}

void CoinImageView::showOrDownload(const std::string& url, const std::string& suffix, const std::string& path) {
    // An empty url shows nothing, not even a file already in place.
    if (url.empty() || showLocal(path)) return;
    downloadImage(url + suffix, path, path);
}

} // namespace zuvo
