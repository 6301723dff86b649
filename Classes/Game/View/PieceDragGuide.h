#pragma once
// A full-screen hint of a hand dragging a piece from one point to another; a touch anywhere
// removes it.
#include "scene/Node.h"

namespace zuvo {

class PieceDragGuide : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "game_general/csb/piece_drag_guide.csb";

    // Null when the layout file is missing or lacks its hand, so no blocker is left behind.
    static PieceDragGuide* create(const engine::Vec2& from, const engine::Vec2& to);

    const engine::Vec2& getFrom() const { return from; }
    const engine::Vec2& getTo() const { return to; }

protected:
    bool initWithPoints(const engine::Vec2& from, const engine::Vec2& to);

    engine::Vec2 from;
    engine::Vec2 to;
};

} // namespace zuvo
