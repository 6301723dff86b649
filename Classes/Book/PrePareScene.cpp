/*
 * Adds the prepare layer on entry; on exit it empties the audio cache and then ends the audio
 * engine, both before the base class does its own exit work.
 */
#include "Book/PrePareScene.h"

#include "Book/BookPrepareLayer.h"
#include "audio/AudioEngine.h"
#include "scene/Director.h"

namespace zuvo {

void PrePareScene::enterPlayer() {
    auto* scene = PrePareScene::create();
    if (!scene) return;
    auto* director = engine::Director::getInstance();
    if (director->getRunningScene()) director->replaceScene(scene);
    else director->runWithScene(scene);
}

void PrePareScene::onEnter() {
    engine::Scene::onEnter();
    if (auto* layer = BookPrepareLayer::create()) addChild(layer);
}

void PrePareScene::onExit() {
    engine::AudioEngine::uncacheAll();
    engine::AudioEngine::end();
    engine::Scene::onExit();
}

} // namespace zuvo
