#pragma once
// The plain loading screen (a percentage bar), shown on tablets that set isAndroidHD. At 100 %
// it posts "kEnterMap". After a failed package install it offers the way out of the game.
#include "Game/View/GameBaseLayer.h"

namespace engine {
class Node;
namespace ui {
class LoadingBar;
class Text;
} // namespace ui
} // namespace engine

namespace zuvo {

class GameLoadingLayer : public GameBaseLayer {
public:
    static GameLoadingLayer* create();
    ~GameLoadingLayer() override;
    bool init() override;
    void onEnter() override;

    // Shows p, at most 100, as "%.0f%" and on the bar.
    void setPercent(float p);

private:
    GameLoadingLayer() = default;
    void onProgress(float value);
    void offerWayOut();

    engine::Node* uiRoot = nullptr;
    engine::ui::LoadingBar* loadingBar = nullptr;
    engine::ui::Text* percentLabel = nullptr;
    long long startTime = 0;
};

// The analytics of a finished loading screen: "lv_loading" status 1 and its duration.
void trackLoadingDone(long long startMillis);
// Leaves the game 0.1 s later, as the loading screens do after a failed install.
void scheduleLeaveGame(engine::Node* node);

} // namespace zuvo
