#include "Book/PrePareScene.h"

#include "Book/BookPrepareLayer.h"
#include "audio/AudioEngine.h"

namespace zuvo {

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
