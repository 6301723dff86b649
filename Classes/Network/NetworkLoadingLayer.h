#pragma once
// The full-window blocker shown while a server request is under way: it swallows touches and
// the back keys, shows a turning spinner after half a second (unless invisible), and after
// 15 s posts "httpRequestErrorTag" with -2. Shown and hidden only through NetworkManager.
#include "events/Event.h"
#include "ui/Layout.h"

namespace engine {
class EventListenerKeyboard;
}

namespace zuvo {

class NetworkLoadingLayer : public engine::ui::Layout {
public:
    static constexpr const char* kName = "NetworkLoadingLayer";
    static constexpr int kZOrder = 4000;
    static constexpr const char* kTimeOutKey = "httpConnectTimeOut";
    static constexpr float kTimeOutSeconds = 15.0f;
    static constexpr const char* kSpinnerFile = "game/game_general/image/jzq.png";

    static NetworkLoadingLayer* create(bool invisible);

    virtual bool init(bool invisible);
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    void onEnter() override;
    void onExit() override;

    // For tests: the spinner sprite and whether this overlay was made invisible.
    engine::Node* getSpinner() const { return _spinner; }
    bool isInvisible() const { return _invisible; }

protected:
    NetworkLoadingLayer() = default;
    using engine::ui::Layout::init;

private:
    engine::Node* _spinner = nullptr;
    bool _invisible = false;
    engine::EventListenerKeyboard* _keyListener = nullptr;
};

} // namespace zuvo
