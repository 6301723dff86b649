#pragma once
// The game's two-page introduction story. A swipe to the left or "next_step_btn" posts
// "kSwitchStoryLayer" with the page; the return button (shown once the map's guidance is past
// the story) posts "kCloseStoryLayer". The map decides what they mean.
#include "Game/View/GameBaseLayer.h"

namespace engine {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
} // namespace engine

namespace zuvo {

class GameStoryLayer : public GameBaseLayer {
public:
    static constexpr const char* kName = "GameStoryLayer";
    // A swipe must move further than this to the left.
    static constexpr float kSwipeDistance = 10;

    static GameStoryLayer* create(int page);
    void onEnter() override;
    void onExit() override;

    int getPage() const { return page; }

protected:
    bool initWithPage(int page);
    void initView();
    void turnPage();

    int page = 1;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::Vec2 touchDown;

private:
    engine::Node* uiRoot = nullptr;
    engine::EventListenerKeyboard* keyListener = nullptr;
};

} // namespace zuvo
