#include "Medal/BaseLayer.h"

#include <algorithm>

#include "App/TimeUtil.h"
#include "audio/SimpleAudioEngine.h"
#include "files/UserDefault.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "visual/SpriteFrameCache.h"
#include "visual/TextureCache.h"

bool BaseLayer::init() {
    if (!Layer::init()) return false;
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) {
        const engine::Size frame = view->getFrameSize();
        const engine::Size design = view->getDesignResolutionSize();
        if (frame.width > 0 && frame.height > 0 && design.width > 0 && design.height > 0) {
            _fit = std::min(frame.width / design.width, frame.height / design.height);
            _horizontal = design.width / frame.width;
            _vertical = design.height / frame.height;
        }
    }
    return true;
}

void BaseLayer::adaptiveUI(engine::Node* node) const {
    if (!node) return;
    const float scale = node->getScale();
    node->setScaleX(scale * _horizontal * _fit);
    node->setScaleY(scale * _vertical * _fit);
}

engine::Size BaseLayer::getVisibleSize() const { return engine::Director::getInstance()->getVisibleSize(); }
engine::Vec2 BaseLayer::getVisibleOrigin() const { return engine::Director::getInstance()->getVisibleOrigin(); }
engine::Rect BaseLayer::getSafeAreaRect() const { return engine::Director::getInstance()->getSafeAreaRect(); }

void BaseLayer::playOpenBookAudio() {
    engine::SimpleAudioEngine::getInstance()->playEffect(kOpenBookAudio, false, 1.0f, 0.0f, 1.0f);
}

void BaseLayer::playWelcomeAudioOncePerDay() {
    const std::string today = zuvo::TimeUtil::getDateString();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (today == store->getStringForKey(kWelcomeDateKey, "")) return;
    scheduleOnce([](float) { engine::SimpleAudioEngine::getInstance()->playEffect(kWelcomeAudio); }, 0.1f,
                 "delayPlayWelcoeAudio");
    store->setStringForKey(kWelcomeDateKey, today);
    store->flush();
}

void BaseLayer::scheduleOpenBookAudio() {
    scheduleOnce([](float) { playOpenBookAudio(); }, 1.2f, "delayPlayOpenBookAudio");
}

void BaseLayer::switchAlbumTo(AlbumLayer layer) {
    if (BaseScene* scene = BaseScene::holding(this)) scene->showAlbumLayer(layer);
}

void dropUnusedAlbumPictures() {
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}
