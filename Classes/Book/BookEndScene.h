#pragma once
// The scene after the last page: the quiz screen and the end screen, switched by page curl.
#include "scene/Scene.h"

namespace engine { class NodeGrid; }

namespace zuvo {

class BookBaseLayer;

class BookEndScene : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(BookEndScene)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void displayQuestionLayer();
    void displayEndLayer();

    engine::NodeGrid* getBackGrid() const { return _backGrid; }
    engine::NodeGrid* getForwardGrid() const { return _forwardGrid; }

    static constexpr float kTurnSeconds = 0.5f;

private:
    BookEndScene() = default;
    // The quiz and end screens (null when one cannot be built).
    BookBaseLayer* newQuestionLayer();
    BookBaseLayer* newEndLayer();

    engine::NodeGrid* _backGrid = nullptr;
    engine::NodeGrid* _forwardGrid = nullptr;
};

} // namespace zuvo
