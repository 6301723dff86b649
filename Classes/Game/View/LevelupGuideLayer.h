#pragma once
// The room-unlock guide over the map: which rooms are done, the current room's introduction,
// the mascot reading it; on closing it either lets the map go on (its mascots come back) or,
// as the guided one, enters the current room.
#include <functional>

#include "scene/Node.h"

namespace engine {
class EventListenerKeyboard;
}

namespace zuvo {

class ZuvoNPCTip;

class LevelupGuideLayer : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "LevelupGuideLayer.csb";
    static constexpr float kNextDelay = 5.0f;

    // Null when its layout file is missing.
    static LevelupGuideLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void dismiss();
    // Opens the room of the current level (capped at the current room's last level).
    static void enterCurRoom();

    // Set by the map when it opens the guide at the guidance step of its mascot.
    bool guided = false;
    std::function<void()> endCallback;

    ZuvoNPCTip* getNpcTip() const { return npcTip; }

protected:
    void initView();
    void initIntroduce();
    void initNPC();

    unsigned roomId = 0;
    engine::Node* uiRoot = nullptr;
    ZuvoNPCTip* npcTip = nullptr;
    bool dismissed = false;

private:
    engine::EventListenerKeyboard* keyListener = nullptr;
};

} // namespace zuvo
