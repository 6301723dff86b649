#pragma once
// The headless GL view: frame size, design resolution and the visible area.
// Policies: EXACT_FIT stretches the design to the frame on each axis; SHOW_ALL fits it whole
// (bars); NO_BORDER fills the frame (the visible area is a centred part of the design);
// FIXED_HEIGHT / FIXED_WIDTH keep that axis and widen the design on the other to the frame.
#include <string>
#include "base/Ref.h"
#include "base/Types.h"

namespace engine {

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH, UNKNOWN };

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

class GLView : public Ref {
public:
    static GLView* create(const std::string& title);
    static GLView* createWithRect(const std::string& title, const Rect& rect);
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getTitle() const { return _title; }
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Frame (screen) point, y down from the top, to design space, y up.
    Vec2 convertFramePointToDesign(const Vec2& framePoint) const;
    bool isOpenGLReady() const { return !_ended; }
    void end() { _ended = true; }
    bool isEnded() const { return _ended; }

    // The viewport of the design area in frame pixels (y down from the top).
    const Rect& getViewportRect() const { return _viewport; }

private:
    GLView() = default;
    void updateDesignResolution();
    std::string _title;
    Size _frameSize{750, 1334};
    // As asked; the fixed-width and fixed-height policies widen the effective one.
    Size _requestedDesignSize{750, 1334};
    Size _designSize{750, 1334};
    ResolutionPolicy _policy = ResolutionPolicy::EXACT_FIT;
    float _scaleX = 1, _scaleY = 1;
    Rect _viewport{0, 0, 750, 1334};
    bool _ended = false;
};

} // namespace engine
