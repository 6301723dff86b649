#pragma once
// Base of the game's full-screen layers: drops the pictures nothing uses when a screen leaves,
// and can push a whole node tree to one global z-order.
#include "ui/Layout.h"

namespace zuvo {

class GameBaseLayer : public engine::ui::Layout {
public:
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Every descendant (breadth-first), then the node itself; nothing for null. A node with an
    // absurd reference count is refused with an assertion line in the log.
    static void setNodeGlobalZorder(engine::Node* node, float z);
};

// The layout file of a game screen: its tablet twin when the tablet flag is set.
const char* gameLayoutPath(const char* phone, const char* pad);

} // namespace zuvo
