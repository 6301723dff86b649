#pragma once
// The application object: launch, background and foreground, screen-size changes.
#include "base/Types.h"
#include "scene/Application.h"

namespace zuvo {

class AppDelegate : public engine::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;
    void applicationScreenSizeChanged(int width, int height) override;

    // Design-space rectangle inside the safe-area insets.
    engine::Rect getDesignSafeAreaRect() const;
    void updateSafeAreaInsets(float top, float left, float bottom, float right);

    static const engine::Size kPhoneDesignSize;
    static const engine::Size kTabletDesignSize;

private:
    float _safeTop = 0, _safeLeft = 0, _safeBottom = 0, _safeRight = 0;
};

// The application object made by the start hook, or null.
AppDelegate* getAppDelegate();

} // namespace zuvo
