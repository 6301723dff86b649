#pragma once
// The application base: the program derives from it; the platform layer drives it.
#include "base/Types.h"

namespace engine {

enum class Platform { Linux, Android, IPhone, IPad, Windows, Mac };

class Application {
public:
    Application();
    virtual ~Application();
    // The current application object (the most recently constructed one still alive).
    static Application* getInstance();

    // Called once when the first surface exists; return false to abort.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void initGLContextAttrs() {}
    virtual void applicationScreenSizeChanged(int width, int height) { (void)width; (void)height; }

    // What the platform says it is. Android by default here; tests may pretend an iPad.
    Platform getTargetPlatform() const;
    static void setTargetPlatformForTesting(Platform p);

private:
    static Application* s_instance;
};

} // namespace engine
