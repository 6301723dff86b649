#include "Medal/BaseScene.h"

#include "Medal/MedalControl.h"
#include "scene/Director.h"

void BaseScene::onExit() {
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
