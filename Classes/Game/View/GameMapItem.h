#pragma once
// One room's page of the map: the animated background, the level buttons with their numbers
// and states, the clouds over a room not yet reached and the tappable buildings. Taps on an
// unlocked level or building ask for the room; on a locked one the mascot reacts.
#include <map>
#include <vector>

#include "base/Types.h"
#include "ui/Layout.h"

namespace engine {
class EventListenerTouchOneByOne;
namespace ui {
class Button;
}
} // namespace engine

namespace zuvo {

class GameMapItem : public engine::ui::Layout {
public:
    // A move further than this up or down is a drag, not a tap.
    static constexpr float kTapSlop = 10.f;
    // How far the clouds move out of the page.
    static constexpr float kCloudTravel = 2000.f;
    static constexpr const char* kLightName = "levelLight";
    static constexpr int kBreathTag = 7301;

    // A page of the window's size; a room without its layout file is an empty page.
    static GameMapItem* create(unsigned roomId);
    void onEnter() override;
    void onExit() override;

    // The level's button (the ui panel's child tagged with the level), or null.
    engine::ui::Button* getSpriteByLevel(unsigned level) const;
    // Shows the level's button as the current level and starts its breathing.
    void updateLevelSprite(unsigned level);
    void showSignBreathAni(unsigned level);
    // The room's clouds move out (hidden at the end; at once below 0.1 s) or back in to where
    // they were built. The first room has none.
    void showCloudOutAni(unsigned roomId, float seconds);
    void showCloudInAni(unsigned roomId, float seconds);

    unsigned getRoomId() const { return roomId; }
    engine::Node* getUiPanel() const { return uiPanel; }
    bool isTapArmed() const { return tapArmed; }

protected:
    bool initWithRoom(unsigned roomId);
    bool displayUI();
    void addLevelButtons();
    void addFinalArrow();
    void addMapBuildingClickEvent();
    void onLevelClick(unsigned level);
    void onBuildingClick();
    void setLevelState(engine::ui::Button* button, int state);
    // The first room's clouds are never shown or moved.
    bool hasClouds(unsigned room) const;
    // A touch that begins on a level button or a building is theirs, not the page's.
    bool touchesChild(const engine::Vec2& worldPoint) const;

    unsigned roomId = 0;
    engine::Node* uiPanel = nullptr;
    bool tapArmed = false;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::Vec2 touchDown;

private:
    struct Cloud {
        engine::Node* node;
        engine::Vec2 home;
        float side;  // -1 left, +1 right
    };
    std::vector<Cloud> clouds;
    std::vector<engine::ui::Widget*> buildings;
    // Each button's designed scale, which its breathing returns to.
    std::map<unsigned, float> breathBase;
};

} // namespace zuvo
