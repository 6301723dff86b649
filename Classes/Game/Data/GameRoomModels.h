#pragma once
// The open room as the server reports it: its levels, each level's widgets (room objects and
// their skins) and puzzle pieces, and their readers.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Game/Data/PuzzleGamePieceData.h"

namespace zuvo {

// One widget skin of a level.
struct GameWidgetModel {
    unsigned widgetId = 1011;
    unsigned ind = 1;
    // The level of the widget's table row, filled after the reply.
    unsigned level = 0;
    std::string name;
    std::string imagePath;
    // 1 marks the level's puzzle widget; the others are bought.
    unsigned gainType = 0;
    unsigned price = 0;
    // 0 not owned, 1 owned and in use, 2 owned and not in use.
    unsigned status = 0;
    bool isOwned = false;
    bool isUsing = false;
};

// A piece of a level's puzzle widget. Its clone is a plain base record.
class WidgetPuzzlePieceModel : public PuzzleGamePieceDataBase {
public:
    unsigned ind = 0;
    std::string grayImagePath;
    // 0 not owned, 1 placed on the widget, 2 owned and waiting in the tray.
    unsigned status = 0;
    bool isOwned = false;
    bool isPlaced = false;
};

struct GameRoomLevelModel {
    // Counted over all rooms.
    unsigned level = 1;
    // 1 completed, 2 in progress.
    unsigned status = 0;
    unsigned ind = 1;
    std::vector<GameWidgetModel> widgetList;
    std::vector<std::shared_ptr<WidgetPuzzlePieceModel>> pieceList;
};

// Reply of "/game/plot/detail.json".
struct GameRoomModel {
    unsigned plotId = 1;
    std::string name;
    // 1 once the server reports the room finished.
    unsigned status = 0;
    std::vector<std::shared_ptr<GameRoomLevelModel>> levelList;
};

struct GameReplaceWidgetModel {
    unsigned widgetId = 0;
    unsigned status = 0;
};

// Payload of the widget-replaced notification; lives for the dispatch only.
struct WidgetReplacedNotifyData {
    unsigned widgetId = 0;
    GameWidgetModel model;
};

// (owned, in use or placed) for a status: 0 none, 1 both, 2 owned only; 3 and up none.
void applyStatusFlags(unsigned status, bool& owned, bool& inUseOrPlaced);

GameRoomModel readRoomModel(const nlohmann::json& data);
std::vector<GameReplaceWidgetModel> readReplaceWidgets(const nlohmann::json& array);

} // namespace zuvo
