#pragma once
// Rows of the game's static property tables. Rows are shared: screens may keep one after the
// tables are reloaded or purged.
#include <memory>
#include <string>
#include <vector>

namespace zuvo {

// "widget_property.xml": one room object ("widget") skin.
struct GameWidgetProperty {
    unsigned id = 0;
    std::string name;
    unsigned level = 0;
    // Not read from the table: set by the caller of a room request to the level the room opens
    // focused on (0 for none).
    unsigned focusLevel = 0;
    std::string type;
    unsigned roomId = 0;
    unsigned index = 0;
    float scale = 0.f;
    // Empty for a widget that is bought, not puzzled.
    std::vector<std::string> pieceIdList;
    unsigned rarity = 0;
    unsigned buyCoins = 0;
    unsigned buyKeys = 0;
    unsigned defaultAniType = 0;
    std::vector<std::string> defaultAni;
    unsigned touchAniType = 0;
    std::vector<std::string> touchAni;
    bool isAniSeqPlay = false;
    bool isMultipleTouch = false;
    bool isNeedMove = false;
    std::vector<std::string> sound;
    bool isSoundSeqPlay = false;
    unsigned achievement = 0;
    std::string lockImage;
    std::string unlockImage;
};

// "map_property.xml": one room.
struct GameRoomProperty {
    unsigned id = 0;
    std::string name;
    unsigned level = 0;
    unsigned widgetsNum = 0;
    unsigned leftCloudNum = 0;
    unsigned rightCloudNum = 0;
    std::string type;
    float zuvoScale = 0.f;
    std::string disSound;
    std::string bgm;
    unsigned achievement = 0;
};

// "medal_property.xml": one medal slot.
struct GameMedalProperty {
    unsigned id = 0;
    std::string name;
    unsigned locationId = 0;
    std::string type;
    unsigned medalType = 0;
    unsigned medalRestriction = 0;
    std::string defaultAni;
    std::string touchAni;
    std::string sound;
    unsigned achievement = 0;
    std::string lockImage;
    std::string unlock1Image;
    std::string perfectunlockImage;
};

// "scene_room_animation.xml": one decoration animated in a room. Positions are in points of
// the visible area (the table gives fractions of it).
struct RoomAnimation {
    unsigned id = 0;
    std::string name;
    unsigned roomId = 0;
    unsigned aniType = 0;
    std::string aniName;
    std::string actionType;
    float anchorPointX = 0.f;
    float anchorPointY = 0.f;
    float beginPosX = 0.f;
    float beginPosY = 0.f;
    float endPosX = 0.f;
    float endPosY = 0.f;
    unsigned minTime = 0;
    unsigned maxTime = 0;
    unsigned minNum = 0;
    unsigned maxNum = 0;
    float minScale = 0.f;
    float maxScale = 0.f;
    std::string filePath;
};

// "NPC.xml": one animation of the mascot.
class GameNPCModel {
public:
    virtual ~GameNPCModel() = default;

    unsigned id = 0;
    std::string name;
    // Rows of one type are the candidates of that type.
    unsigned type = 0;
    std::vector<std::string> soundList;
    // Weight in the weighted choice among the rows of its type.
    unsigned probability = 0;
    unsigned playCount = 0;
    unsigned nextAniType = 0;
    // 1 when the chain ends here.
    unsigned isFinal = 0;
    std::string effect;
};

// "widget_move_animation.xml": the fly-in move of one widget (positions as written).
struct WidgetMoveAnimation {
    unsigned id = 0;
    std::string name;
    float scaleMin = 0.f;
    float scaleMax = 0.f;
    float scaleTime = 0.f;
    float delayTime = 0.f;
    float beginPosX = 0.f;
    float beginPosY = 0.f;
    float endPosX = 0.f;
    float endPosY = 0.f;
    float moveRate = 0.f;
    float scaleTo = 0.f;
    float fadeOutTime = 0.f;
    float fadeInTime = 0.f;
};

} // namespace zuvo
