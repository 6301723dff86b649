/*
 * Builds touch-capable sprites and the carriers that lend a touch listener to an existing node.
 * Each object goes through make(), which pairs the allocation with an initialiser and either
 * autoreleases or deletes the result. The carriers retain their node.
 */
#include "Game/Puzzle/SpriteView.h"

#include <new>

#include "files/FileUtils.h"
#include "visual/SpriteFrameCache.h"

namespace zuvo {

namespace {

// An initialiser returning false rejects the object, which is deleted and answered as null.
template <typename T, typename Init>
T* make(Init init) {
    auto* object = new (std::nothrow) T();
    if (object && init(object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

} // namespace

SpriteView* SpriteView::create(engine::Texture2D* texture) {
    if (!texture) return nullptr;
    return make<SpriteView>([texture](SpriteView* s) { return s->initWithTexture(texture); });
}

SpriteView* SpriteView::create(const std::string& name) {
    if (name.empty()) return nullptr;
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        return make<SpriteView>([frame](SpriteView* s) { return s->initWithSpriteFrame(frame); });
    if (!engine::FileUtils::getInstance()->isFileExist(name)) return nullptr;
    return make<SpriteView>([&name](SpriteView* s) { return s->initWithFile(name); });
}

void SpriteView::cleanup() {
    stopAllActions();
    Sprite::cleanup();
}

NodeAttached* NodeAttached::attach(engine::Node* node) {
    return make<NodeAttached>([node](NodeAttached* a) {
        a->node = node;
        engine::safeRetain(node);
        return true;
    });
}

NodeAttached::~NodeAttached() {
    // The listener goes first, while the reference still keeps its node alive.
    releaseTouchListener();
    engine::safeRelease(node);
}

void NodeAttached::detach() { engine::safeRelease(node); }

SpriteAttached* SpriteAttached::attach(engine::Sprite* sprite) {
    return make<SpriteAttached>([sprite](SpriteAttached* a) {
        a->sprite = sprite;
        engine::safeRetain(sprite);
        // The sprite has to be set before this call, since getTouchableNode() answers with it.
        a->setupTouchListener();
        return true;
    });
}

SpriteAttached::~SpriteAttached() {
    releaseTouchListener();
    engine::safeRelease(sprite);
}

engine::Node* SpriteAttached::getTouchableNode() { return sprite; }

void SpriteAttached::detach() { engine::safeRelease(sprite); }

} // namespace zuvo
