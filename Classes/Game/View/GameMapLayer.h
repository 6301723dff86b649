#pragma once
// The collecting game's home: a vertical scroll of room pages (bottom room first) loaded a page
// a frame around the room shown first, with the map mascot, the level badge and widget list,
// the story, the activity entry, the gift boxes earned since the last visit flying in, the
// room-unlock animation after a room was completed, the map's guidance steps and the way out.
#include <vector>

#include "Game/View/AdActivityEntry.h"
#include "Game/View/GameBaseLayer.h"
#include "events/Event.h"

namespace engine {
class EventListenerKeyboard;
class ParticleSystem;
namespace ui {
class ScrollView;
}
} // namespace engine

namespace zuvo {

class GameMapItem;
class GameStoryLayer;
class ZuvoNPCMap;

class GameMapLayer : public GameBaseLayer {
public:
    static constexpr const char* kName = "GameMapLayer";
    static constexpr const char* kItemName = "mapItem";
    static constexpr const char* kLevelupGuideName = "LevelupGuideLayer";
    static constexpr const char* kExitName = "exitTransition";
    static constexpr const char* kMaskName = "mask";
    static constexpr const char* kHandName = "guidanceHand";
    static constexpr const char* kActivityName = kAdActivityImageName;
    // The boxes flying in, on the current room's page holder.
    static constexpr const char* kBoxName = "mapGiftBox";
    static constexpr const char* kVipBoxName = "mapVipGiftBox";
    // Boxes of each kind shown flying in at most.
    static constexpr int kMaxFlyingBoxes = 5;

    static GameMapLayer* create();
    ~GameMapLayer() override;
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;

    void displayUI();
    void showMapListView();
    // Loads the pages of list positions from..to-1 (clamped to the map).
    void refreshMapListView(int from, int to);
    void fixedFocusMapLisViewPos();
    void scrollToCenterPosByLevel(int level, float secondsPerRoom, bool attenuated);
    // The page of a room (the list child tagged with its id, then its "mapItem"); null while
    // it is not loaded.
    GameMapItem* getMapItemByLevel(unsigned roomId) const;
    void startMapItemComplete();
    void showZuvoNpc();
    void showMapUnlockAni(unsigned, unsigned roomId, unsigned, unsigned level);
    void showGiftBoxArrive();
    void showGuidanceLayer();
    void showStoryLayer(int page);
    void hideStoryLayerAction();
    void scrollMapToButtom();
    void showCloudInMap();
    void showBubble();
    void showJellyfish();
    void showStudioAni();
    void onClickReturnBtn(engine::Ref* sender);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    engine::ui::ScrollView* getMapList() const { return mapList; }
    ZuvoNPCMap* getMascot() const { return mapNpc; }
    engine::ParticleSystem* getLevelUpParticle() const { return levelUpParticle; }
    GameStoryLayer* getStoryLayer() const { return storyLayer; }
    int getStartRoom() const { return startRoom; }
    int getLoadedPages() const { return loadedPages; }
    bool isGuided() const { return guided; }
    unsigned getShownLevel() const { return shownLevel; }
    // The page holder at a list position (bottom first), or null.
    engine::Node* getPageHolder(int position) const;

protected:
    GameMapLayer();
    void showLevelupGuide(bool guidedLevelUp);
    void onSwitchStory(int page);
    void closeStory();
    void showActivity();
    void addTestGiftButton();
    void addMask();
    void removeMask();
    void flyBoxes(engine::Node* page, const char* file, const char* name, int count, int firstDelaySlot, const engine::Vec2& from,
                  const engine::Vec2& to);
    void playTurnPage();
    void addJellyfish(engine::Node* bg);
    // Target of the mascot on a level button: its "zuvo" anchor in the list's space.
    engine::Vec2 mascotPointOn(engine::Node* holder, engine::Node* button) const;
    int startPosition() const;

    GameStoryLayer* storyLayer = nullptr;
    engine::Node* uiPanel = nullptr;
    engine::ui::ScrollView* mapList = nullptr;
    ZuvoNPCMap* mapNpc = nullptr;
    engine::ParticleSystem* levelUpParticle = nullptr;
    unsigned focusRoom = 0;
    unsigned shownLevel = 1;
    engine::Node* storyButton = nullptr;
    int loadedPages = 0;
    int lowestLoaded = 0;
    int highestLoaded = -1;
    bool nextLoadBelow = false;
    int startRoom = 1;
    bool guided = false;

private:
    // Page holders by list position.
    std::vector<engine::Node*> holders;
    engine::EventListenerKeyboard* keyListener = nullptr;
    bool loading = false;
};

// Server base addresses on which the map offers the test gift button (the build's
// ZUVO_GAME_TEST_SERVERS, comma-separated; none by default).
bool isGiftTestServer(const std::string& domain);

} // namespace zuvo
