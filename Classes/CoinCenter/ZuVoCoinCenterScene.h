#pragma once
// The coin centre's scene: zero-gravity physics for the garden's bubbles, a return button, the
// main layer, and the network-error boxes.
#include "scene/Scene.h"

namespace engine {
class EventListenerCustom;
}

namespace zuvo {

class ZuVoCoinCenterLayer;

class ZuVoCoinCenterScene : public engine::Scene {
public:
    static constexpr const char* kName = "ZuVoCoinCenterScene";
    static constexpr float kRetrySeconds = 15.0f;

    static ZuVoCoinCenterScene* create();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void cleanup() override;
    virtual bool init() override;

    void displayLayer();
    // The network-error box's answer: confirm leaves, cancel waits 15 s more.
    void onMessageBoxCallback(bool ok);
    // The error policy for one "httpRequestErrorTag" code.
    void onRequestError(int code);

    ZuVoCoinCenterLayer* getMainLayer() const { return _layer; }
    engine::Node* getReturnButton() const { return _returnButton; }

protected:
    ZuVoCoinCenterScene();
    ~ZuVoCoinCenterScene() override;

private:
    void removeListeners();

    long long _constructedAt = 0;
    ZuVoCoinCenterLayer* _layer = nullptr;
    engine::Node* _returnButton = nullptr;
    engine::EventListenerCustom* _errorListener = nullptr;
};

} // namespace zuvo
