#pragma once
// The animated loading screen with the mascot. It posts "kEnterMap" once both the map reply has
// come and its 1.76 s opening has played, whichever is later; after a failed package install
// or table load it leaves the game.
#include "Game/View/GameBaseLayer.h"

namespace engine {
class ActionInterval;
class Node;
namespace ui {
class LoadingBar;
}
} // namespace engine

namespace zuvo {

class ResourceLoadingLayer : public GameBaseLayer {
public:
    static constexpr float kOpeningSeconds = 1.76f;

    static ResourceLoadingLayer* create();
    bool init() override;
    void onEnter() override;

    // Shows p, at most 100, on the bar.
    void setPercent(float p);
    void dismiss();

    bool isHalfReady() const { return halfReady; }

private:
    ResourceLoadingLayer() = default;
    void runOpening(engine::Node* panel);
    // The map reply and the end of the opening: the first marks, the second leaves.
    void halfReadyStep();
    void onProgress(float value);
    void onDownloadProgress(float progress);

    engine::Node* uiRoot = nullptr;
    engine::ui::LoadingBar* loadingBar = nullptr;
    long long startTime = 0;
    bool halfReady = false;
};

// The loading mascot's swing: 20 degrees one way, 40 back, 20 again, over 2.2 s.
engine::ActionInterval* loadingMascotSwing();

} // namespace zuvo
