#pragma once
// Base of the game's full-screen layers: drops the pictures nothing uses when a screen leaves,
// and can push a whole node tree to one global z-order.
#include <string>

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

    // Hides the running scene's screen of that name, which this one has replaced, and removes
    // it 0.1 s later under the schedule key; a screen of that name opened meanwhile (shown)
    // stays.
    void retireScreen(const std::string& name, const std::string& key);
};

// The layout file of a game screen: its tablet twin when the tablet flag is set.
const char* gameLayoutPath(const char* phone, const char* pad);

} // namespace zuvo
