#pragma once
// The reading scene: holds the reading screen.
#include "scene/Scene.h"

namespace zuvo {

class PlayBookScene : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(PlayBookScene)
    void onEnter() override;
    void onExit() override;

private:
    PlayBookScene() = default;
};

} // namespace zuvo
