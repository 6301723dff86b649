#pragma once
// The first scene of a book: the prepare screen (cover, package download, start).
#include "scene/Scene.h"

namespace zuvo {

class PrePareScene : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(PrePareScene)
    void onEnter() override;
    void onExit() override;

private:
    PrePareScene() = default;
};

} // namespace zuvo
