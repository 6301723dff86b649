/*
 * Adds a reading layer when the scene is entered and uncaches all audio when it is left.
 */
#include "Book/PlayBookScene.h"

#include "Book/BookPlayLayer.h"
#include "audio/AudioEngine.h"

namespace zuvo {

void PlayBookScene::onEnter() {
    engine::Scene::onEnter();
    if (auto* layer = BookPlayLayer::create()) addChild(layer);
}

void PlayBookScene::onExit() {
    engine::AudioEngine::uncacheAll();
    engine::Scene::onExit();
}

} // namespace zuvo
