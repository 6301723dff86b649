#pragma once
// The collecting game's state: the static property tables, the child's profile, the map of
// rooms, the map's activities, the current level and room, the flags the screens share, and
// the per-user guidance step. It draws nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "App/GameSoundModel.h"
#include "App/Singleton.h"
#include "Game/Data/GameProperties.h"
#include "Game/Data/GameUserModels.h"
#include "base/Ref.h"

namespace zuvo {

class GameControl : public engine::Ref, public Singleton<GameControl> {
public:
    static constexpr const char* kUserInfoTag = "requestGameUserInfoTag";
    static constexpr const char* kMapInfoTag = "requestGameMapInfoTag";
    static constexpr const char* kAdActivityTag = "requestAdActivityTag";
    static constexpr const char* kTestGiftBoxTag = "requestTestGiftBoxTag";
    static constexpr const char* kProgressEvent = "kInitResDataProgress";
    // Guidance runs while the stored step is below this.
    static constexpr int kGuidanceDoneStep = 17;

    virtual ~GameControl();

    // Leaves the game module: tells the host, cancels every request, purges the game's
    // singletons and this one. The medal puzzle data and the play energy stay.
    static void exitGame();

    // The seven tables in their fixed order; false at the first that fails to load (the
    // later ones are then not loaded).
    bool initStaticData();
    bool parseGameWidgetProperty(const std::string& file);
    bool parseGameMapProperty(const std::string& file);
    bool parseGameMedalProperty(const std::string& file);
    bool parseRoomAnimation(const std::string& file);
    bool parseGameSound(const std::string& file);
    bool parseGameNPC(const std::string& file);
    bool parseWidgetMoveAni(const std::string& file);

    std::shared_ptr<GameWidgetProperty> getWidgetPropertyByWidgetId(unsigned id) const;
    std::shared_ptr<GameRoomProperty> getRoomPropertyByRoomId(unsigned id) const;
    std::shared_ptr<GameMedalProperty> getMedalPropertyByMedalId(unsigned id) const;
    std::shared_ptr<WidgetMoveAnimation> getWidgetMoveAniById(unsigned id) const;
    // The first row of that name.
    std::shared_ptr<GameSoundModel> getGameSoundBySoundName(const std::string& name) const;
    std::vector<std::shared_ptr<GameNPCModel>> getNpcAnisByType(unsigned type) const;
    std::vector<std::shared_ptr<RoomAnimation>> getRoomAnimationByRoomId(unsigned roomId) const;
    // Ascending ids of the room's puzzled widgets (those with pieces).
    std::vector<unsigned> getWidgetsIdByRoomId(unsigned roomId) const;
    // Ascending ids of every widget of the level.
    std::vector<unsigned> getWidgetsIdByLevel(unsigned level) const;
    // The level's puzzle widget: its lowest-id widget with pieces.
    std::shared_ptr<GameWidgetProperty> getPuzzlingWidgetPtrByLevel(unsigned level) const;
    // The lowest-id widget whose piece list holds that text.
    std::shared_ptr<GameWidgetProperty> getWidgetPropertyByPieceId(const std::string& pieceId) const;
    // Appends each comma-separated item of text as a number.
    static void parsePieceIdListProperty(const std::string& text, std::vector<unsigned>& out);

    std::map<unsigned, std::shared_ptr<GameRoomProperty>> getRoomProperties() const { return roomProperties; }
    unsigned getRoomCount() const { return static_cast<unsigned>(roomProperties.size()); }

    void requestGameUserInfo();
    void requestGameMapInfo();
    void requestAdActivity();
    void requestTestGiftBox();

    // The level list of the first room of the map with that id; null when there is none.
    std::shared_ptr<const std::vector<GameMapLevelModel>> getLevelModelVecByRoomId(unsigned roomId) const;
    const std::vector<std::shared_ptr<GameMapModel>>& getMapModels() const { return mapModels; }
    const std::vector<AppAdActivityModel>& getAdActivities() const { return adActivities; }

    // Whether the room on screen is the room of the current level.
    bool isCurUnlockRoom() const;

    // After the drop animation: the newly earned boxes have been shown.
    void updateDropGiftBoxSuccess();
    void updateBoxCount(unsigned count) { userInfo.boxCount = count; }
    void updateVipBoxCount(unsigned count) { userInfo.vipBoxCount = count; }
    void updateZuvoCoins(unsigned coins) { userInfo.coin = coins; }

    bool getIsPlayingGuidance() const;
    int getGuidanceStep() const;
    void setGuidanceStep(int step);

    // Reply handlers, applied on the GL thread.
    void applyUserInfo(const nlohmann::json& data);
    void applyMapInfo(const nlohmann::json& data);
    void applyAdActivities(const nlohmann::json& data);

    // Counted over all rooms: room n holds levels 5(n-1)+1 .. 5n.
    unsigned currentLevel = 45;
    // Room of the room screen created last (0 before any).
    unsigned openedRoomId = 0;
    unsigned currentRoomId = 9;
    bool newRoomUnlocked = false;
    bool longPressActive = false;
    bool roomEntryFlag = true;
    bool scrollMapToLevel = false;
    bool allLevelsDone = false;
    UserInfoModel userInfo;
    bool loadingScreenShown = false;

private:
    friend Singleton<GameControl>;
    GameControl() = default;
    GameControl(const GameControl&) = delete;
    GameControl& operator=(const GameControl&) = delete;

    static void onUserInfo(const char* tag, bool ok, nlohmann::json& data, const char* errorText, void* userData);
    static void onMapInfo(const char* tag, bool ok, nlohmann::json& data, const char* errorText, void* userData);
    static void onAdActivity(const char* tag, bool ok, nlohmann::json& data, const char* errorText, void* userData);
    static void onTestGiftBox(const char* tag, bool ok, nlohmann::json& data, const char* errorText, void* userData);


    std::vector<std::shared_ptr<RoomAnimation>> roomAnimations;
    std::vector<std::shared_ptr<GameSoundModel>> gameSounds;
    std::vector<std::shared_ptr<GameNPCModel>> npcModels;
    std::map<unsigned, std::shared_ptr<GameWidgetProperty>> widgetProperties;
    std::map<unsigned, std::shared_ptr<GameRoomProperty>> roomProperties;
    std::map<unsigned, std::shared_ptr<GameMedalProperty>> medalProperties;
    std::map<unsigned, std::shared_ptr<WidgetMoveAnimation>> widgetMoveAnimations;

    std::vector<std::shared_ptr<GameMapModel>> mapModels;
    std::vector<AppAdActivityModel> adActivities;
};

} // namespace zuvo
