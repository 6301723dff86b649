#pragma once
// The collecting game's only scene: a loading screen while the start-up chain runs (resource
// version, a newer resource package when the server has one, the static tables, the child's
// profile, the map), then the map screen, and room screens on request. Every network error of
// the game becomes one message box on the running scene.
#include <string>

#include "scene/Scene.h"

namespace zuvo {

class GameScene : public engine::Scene {
public:
    // Child names the scene relies on.
    static constexpr const char* kLoadingLayerName = "ResourceLoadingLayer";
    static constexpr const char* kMapLayerName = "GameMapLayer";
    static constexpr const char* kRoomLayerName = "GameRoomLayer";
    // The time-out box comes back after this long unless a reply removed it.
    static constexpr float kTimeOutRearmSeconds = 15.f;

    static GameScene* create();
    ~GameScene() override;

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // The plain loading layer on a tablet that set isAndroidHD, else the animated one; named
    // "ResourceLoadingLayer" either way.
    void displayLoadingLayer();
    // Stores the resource version, loads the tables and asks for the profile; once per visit.
    void initData();
    void displayMapLayer();
    void displayRoomLayer(unsigned roomId, unsigned focusLevel);
    // The network error box's answer: confirm leaves the game; cancel or back waits on.
    void onMessageBoxCallback(bool confirm);
    // Fetches the patch named by the version reply into "<resource folder>game_patch.zip".
    void startDownLoadPatchZip();

private:
    GameScene() = default;
    // The version reply: a newer package is installed first; otherwise the data at once.
    void onResVersion();
    void onHttpRequestError(int code);
    void onRoomInfo(void* widgetRow);
    void postProgress(float percent);

    bool _dataInitialised = false;
    // Type of the network error box shown last.
    int _boxType = 0;
};

// The host and path of a package address "scheme://host[:port]/path"; false when it has no
// host or no path.
bool splitPackageAddress(const std::string& address, std::string& host, std::string& path);

} // namespace zuvo
