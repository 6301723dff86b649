#pragma once
// The pop-up that sends a child without membership to the host's membership page.
#include "scene/Node.h"

namespace zuvo {

class GameVipBuyLayer : public engine::Node {
public:
    static GameVipBuyLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

private:
    unsigned effectId = 0;  // its spoken hint
};

} // namespace zuvo
