#pragma once
// The first scene of a book: the prepare screen (cover, package download, start).
#include "scene/Scene.h"

namespace zuvo {

class PrePareScene : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(PrePareScene)
    // Enters the player on the book that start-play has stored: the prepare scene becomes the
    // first scene when none runs yet, otherwise it replaces the running one.
    static void enterPlayer();
    void onEnter() override;
    void onExit() override;

private:
    PrePareScene() = default;
};

} // namespace zuvo
