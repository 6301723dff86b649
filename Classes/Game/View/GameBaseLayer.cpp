/*
 * Gives full-screen layers a common way to leave and to replace one another. On exit a layer drops
 * its event listeners and the cached pictures no longer in use. The helpers work on other nodes:
 * one sets a z-order through a tree, the other retires a replaced screen in two steps, hiding it
 * now and removing it later.
 */
#include "Game/View/GameBaseLayer.h"

#include <deque>

#include "Main/GameManager.h"
#include "App/ZuvoLog.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "visual/SpriteFrameCache.h"
#include "visual/TextureCache.h"

namespace zuvo {

bool GameBaseLayer::init() { return Layout::init(); }

void GameBaseLayer::onEnter() { Layout::onEnter(); }

void GameBaseLayer::onEnterTransitionDidFinish() { Layout::onEnterTransitionDidFinish(); }

void GameBaseLayer::onExit() {
    // This also drops what listenOnNode bound to the layer, so a layer that listens in onEnter
    // does not listen twice after coming back.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    Layout::onExit();
}

void GameBaseLayer::setNodeGlobalZorder(engine::Node* node, float z) {
    if (!node) return;
    // Refused before anything is changed, so the tree keeps its old order as a whole.
    if (node->getReferenceCount() >= 10001) {
        ZLOGD("%s function:%s line:%d", "Classes/Game/View/GameBaseLayer", "setNodeGlobalZorder", 56);
        return;
    }
    std::deque<engine::Node*> queue(node->getChildren().begin(), node->getChildren().end());
    while (!queue.empty()) {
        engine::Node* n = queue.front();
        queue.pop_front();
        n->setGlobalZOrder(z);
        for (engine::Node* child : n->getChildren()) queue.push_back(child);
    }
    node->setGlobalZOrder(z);
}

void GameBaseLayer::retireScreen(const std::string& name, const std::string& key) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    engine::Node* old = running ? running->getChildByName(name) : nullptr;
    if (!old) return;
    old->setVisible(false);
    // The task keeps the name, not the node pointer: the old screen may be gone after 0.1 s, so it
    // is looked up again in whichever scene runs then.
    scheduleOnce(
        [name](float) {
            engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
            engine::Node* gone = scene ? scene->getChildByName(name) : nullptr;
            if (gone && !gone->isVisible()) gone->removeFromParent();
        },
        0.1f, key);
}

const char* gameLayoutPath(const char* phone, const char* pad) {
    return GameManager::getInstance()->isPad ? pad : phone;
}

} // namespace zuvo
