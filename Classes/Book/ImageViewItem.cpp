#include "Book/ImageViewItem.h"

#include <new>

#include "Network/ImageDownLoad.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "files/FileUtils.h"
#include "visual/SpriteFrameCache.h"
#include "visual/TextureCache.h"

namespace zuvo {

ImageViewItem* ImageViewItem::create(const std::string& file, TextureResType type) {
    auto* item = new (std::nothrow) ImageViewItem();
    if (item && item->init(file, type)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool ImageViewItem::init(const std::string& file, TextureResType type) {
    return engine::ui::ImageView::init(file, type);
}

void ImageViewItem::onEnter() {
    engine::ui::ImageView::onEnter();
    // A download that ended while the widget was off the stage (its screen made but not yet
    // entered) posted its event to a paused listener: the picture is taken now.
    showArrived();
}

void ImageViewItem::showArrived() {
    if (_targetFile.empty() || getRenderFile() == _targetFile) return;
    // Still on its way: its event will come to the listener, which runs again now. (A file
    // there meanwhile may be the broken one it replaces.)
    if (ImageDownLoad::hasInstance() && ImageDownLoad::getInstance()->isPending(_url)) return;
    if (!engine::FileUtils::getInstance()->isFileExist(_targetFile)) return;
    loadTexture(_targetFile);
    if (_completion) _completion();
}

void ImageViewItem::onEnterTransitionDidFinish() { engine::ui::ImageView::onEnterTransitionDidFinish(); }

void ImageViewItem::onExit() {
    getEventDispatcher()->removeEventListenersForTarget(this);
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::ui::ImageView::onExit();
}

void ImageViewItem::downloadImage(const std::string& url, const std::string& file, const std::string& eventName,
                                  const std::function<void()>& completion) {
    _url = url;
    _targetFile = file;
    _completion = completion;
    auto* listener = engine::EventListenerCustom::create(eventName, [this](engine::EventCustom*) {
        if (!engine::FileUtils::getInstance()->isFileExist(_targetFile)) return;
        loadTexture(_targetFile);
        if (_completion) _completion();
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    ImageDownLoad::getInstance()->downloadImage(url, file, eventName);
}

} // namespace zuvo
