/*
 * Starts the application and carries the platform's lifecycle calls to the engine. Launch sets up
 * the view, design size, resource decoding and search paths in that order, and only then creates
 * the scene for the run type held by GameManager. Later calls pause and resume drawing and sound,
 * refit the view when the screen size changes, and store the insets from which the safe area is
 * computed. androidAppInit makes the one object that s_app owns, so getAppDelegate returns null
 * before it has run.
 */
#include "Main/AppDelegate.h"

#include <android/log.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "Main/GameManager.h"
#include "App/SoundManager.h"
#include "base/ResourcesDecode.h"
#include "base/Utils.h"
#include "events/EventDispatcher.h"
#include "files/FileUtils.h"
#include "jni/AppInit.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "scene/Scene.h"

namespace zuvo {

const engine::Size AppDelegate::kPhoneDesignSize(750, 1334);
const engine::Size AppDelegate::kTabletDesignSize(2048, 1536);

namespace {

// The one owner of the application object; a new one replaces (and deletes) the old.
std::unique_ptr<AppDelegate> s_app;

bool isIPad(const engine::Application* app) { return app->getTargetPlatform() == engine::Platform::IPad; }

} // namespace

AppDelegate* getAppDelegate() { return s_app.get(); }

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

void AppDelegate::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    engine::GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Random48::seed(static_cast<long>(std::time(nullptr)));

    auto* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    // A view the director already has is kept; one is created only when there is none.
    if (!view) {
        view = engine::GLView::create("zuvo");
        director->setOpenGLView(view);
    }

    GameManager* manager = GameManager::getInstance();
    engine::Size design = kPhoneDesignSize;
    // Either source is enough, and the result is written back because the scene class below is
    // chosen by the same flag.
    if (isIPad(this) || manager->isPad) {
        manager->isPad = true;
        design = kTabletDesignSize;
    }
    // EXACT_FIT fills the whole screen by scaling each axis on its own, so a screen of another
    // shape stretches the picture.
    view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::EXACT_FIT);

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    engine::ResourcesDecode::getInstance()->setDecodeConfig(engine::ResourcesDecode::defaultKey(),
                                                            engine::ResourcesDecode::defaultSign(), true);

    auto* files = engine::FileUtils::getInstance();
    std::vector<std::string> paths = files->getSearchPaths();
    // The new folders go behind the existing paths, so a file found in an earlier path wins over
    // one of the same name here.
    for (const char* p : {"animation", "game", "game/animation", "game/game_sound", "game/doc", "Medal",
                          "zuvoCoinCenter", "zuvoCoinCenter/coin_sound"})
        paths.emplace_back(p);
    files->setSearchPaths(paths);

    // Type 1 (book player) and unset types run no scene here.
    int type = manager->getRunSceneType();
    const char* className = GameManager::moduleSceneClass(type, manager->isPad);
    // Without a class name, or when the scene cannot be created, no scene runs and pushedModules
    // stays unchanged, yet launching still reports success.
    if (className) {
        if (engine::Scene* scene = GameManager::createModuleScene(className)) {
            // The type is merged in as bits, so modules recorded before stay recorded.
            manager->pushedModules |= type;
            director->runWithScene(scene);
        }
    }
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    SoundManager::pauseSound();
}

void AppDelegate::applicationWillEnterForeground() {
    auto* director = engine::Director::getInstance();
    director->startAnimation();
    SoundManager::resumeSound();
    director->getEventDispatcher()->dispatchCustomEvent("kEnterForegroundEvent");
}

void AppDelegate::applicationScreenSizeChanged(int width, int height) {
    // Asked first, so a size change that arrives without a director returns before getInstance is
    // called.
    if (!engine::Director::exists()) return;
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    // Only the book player follows the device's rotation.
    if (!view || GameManager::getInstance()->getRunSceneType() != GameManager::kSceneBook) return;
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    // The phone size is used both ways round: 750 by 1334 when upright, 1334 by 750 when wide.
    // Equal sides count as wide.
    if (width < height)
        view->setDesignResolutionSize(kPhoneDesignSize.width, kPhoneDesignSize.height, engine::ResolutionPolicy::EXACT_FIT);
    else
        view->setDesignResolutionSize(kPhoneDesignSize.height, kPhoneDesignSize.width, engine::ResolutionPolicy::EXACT_FIT);
}

void AppDelegate::updateSafeAreaInsets(float top, float left, float bottom, float right) {
    _safeTop = top;
    _safeLeft = left;
    _safeBottom = bottom;
    _safeRight = right;
}

// Turns the stored insets into a rectangle with its origin at the bottom left. On the phone size,
// top 88 and bottom 68 with no side insets give y1 = 1266 and y2 = 88, flipped to 68 and 1246, so
// the result is (0, 68, 750, 1178). Negative insets are clamped to the screen's edge.
engine::Rect AppDelegate::getDesignSafeAreaRect() const {
    engine::Size design = isIPad(this) ? kTabletDesignSize : kPhoneDesignSize;
    // Corners in UI coordinates (y down), then flipped to engine coordinates (y up).
    float x1 = std::max(_safeLeft, 0.0f);
    float y1 = std::min(design.height - _safeBottom, design.height);
    float x2 = std::min(design.width - _safeRight, design.width);
    float y2 = std::max(_safeTop, 0.0f);
    // Corners are rounded rather than the size, so width and height come out as whole numbers that
    // match them.
    float gx1 = std::round(x1), gy1 = std::round(design.height - y1);
    float gx2 = std::round(x2), gy2 = std::round(design.height - y2);
    return engine::Rect(gx1, gy1, gx2 - gx1, gy2 - gy1);
}

} // namespace zuvo

void androidAppInit() {
    __android_log_print(ANDROID_LOG_DEBUG, "main", "creating the application");
    // The old object is destroyed before the new one is built; a single reset with the new object
    // would have both alive for a moment.
    zuvo::s_app.reset();
    zuvo::s_app.reset(new zuvo::AppDelegate());
}
