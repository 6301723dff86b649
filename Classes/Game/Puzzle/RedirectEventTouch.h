#pragma once
// A touch event that hands a running touch to another node: a copy of a live event's touches
// with a code of its own and the node meant to hear it.
#include "events/Event.h"

namespace engine {
class Node;
}

namespace zuvo {

class RedirectEventTouch : public engine::EventTouch {
public:
    // Autoreleased; null without a source event.
    static RedirectEventTouch* create(engine::EventTouch* sourceEvent, EventCode code, engine::Node* target);
    ~RedirectEventTouch() override;

    // The dispatcher overwrites the current target per listener, so the node meant is kept
    // here: listeners of other nodes refuse a redirected began.
    engine::Node* getRedirectTarget() const { return redirectTarget; }

private:
    RedirectEventTouch() = default;
    engine::Node* redirectTarget = nullptr; // retained
};

} // namespace zuvo
