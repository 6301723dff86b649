#pragma once
// What the renderer's natives do on the host's GL thread: surface, frames, pause and resume,
// touches (frame pixels, y down) and keys (Android key codes).
#include <vector>

namespace engine {

class AndroidRenderer {
public:
    // First surface (no GL view yet): runs `startHook` (which makes the application object),
    // creates the GL view at the surface size and launches the application.
    static void surfaceCreated(int width, int height, void (*startHook)());
    static void drawFrame();
    static void surfaceChanged(int width, int height);
    // Only while a GL view exists.
    static void pause();
    // Only while a GL view exists; the first resume after launch is not passed on.
    static void resume();

    static void touchesBegin(int id, float x, float y);
    static void touchesMove(const std::vector<int>& ids, const std::vector<float>& xs, const std::vector<float>& ys);
    static void touchesEnd(int id, float x, float y);
    static void touchesCancel(const std::vector<int>& ids, const std::vector<float>& xs, const std::vector<float>& ys);
    // True when the key is one the engine handles (back, menu).
    static bool keyEvent(int androidKeyCode, bool pressed);

    static constexpr float kFrameInterval = 1.0f / 60;
};

} // namespace engine
