#pragma once
// The curtain the map shows when the child leaves the game: the loading screen's mascot and
// lights played backwards into view, keys swallowed, then the game ends after 2.2 s.
#include "scene/Node.h"

namespace engine {
class EventListenerKeyboard;
}

namespace zuvo {

class ExitTransitionLayer : public engine::Node {
public:
    static constexpr float kCurtainSeconds = 2.2f;

    static ExitTransitionLayer* create();
    bool init() override;
    void onExit() override;

    void delayExitGame();

private:
    ExitTransitionLayer() = default;

    engine::EventListenerKeyboard* keyListener = nullptr;
};

} // namespace zuvo
