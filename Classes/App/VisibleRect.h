#pragma once
// Points of the GL view's visible rectangle, re-read on every call.
#include "base/Types.h"

namespace zuvo {

class VisibleRect {
public:
    static engine::Rect getVisibleRect();
    static engine::Vec2 left();
    static engine::Vec2 right();
    static engine::Vec2 top();
    static engine::Vec2 bottom();
    static engine::Vec2 center();
    static engine::Vec2 leftTop();
    static engine::Vec2 rightTop();
    static engine::Vec2 leftBottom();
    static engine::Vec2 rightBottom();

private:
    static void lazyInit();
    static engine::Rect s_visibleRect;
};

} // namespace zuvo
