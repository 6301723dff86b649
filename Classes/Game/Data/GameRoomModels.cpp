#include "Game/Data/GameRoomModels.h"

#include "Game/Data/JsonRead.h"

namespace zuvo {

using namespace jsonread;

void applyStatusFlags(unsigned status, bool& owned, bool& inUseOrPlaced) {
    owned = status == 1 || status == 2;
    inUseOrPlaced = status == 1;
}

namespace {

GameWidgetModel readWidget(const nlohmann::json& entry) {
    GameWidgetModel widget;
    readUnsigned(entry, "widgetId", widget.widgetId);
    readUnsigned(entry, "status", widget.status);
    readUnsigned(entry, "ind", widget.ind);
    readUnsigned(entry, "gainType", widget.gainType);
    readUnsigned(entry, "price", widget.price);
    readText(entry, "name", widget.name);
    return widget;
}

std::shared_ptr<WidgetPuzzlePieceModel> readPiece(const nlohmann::json& entry) {
    auto piece = makeSharedRef<WidgetPuzzlePieceModel>();
    readUnsigned(entry, "pieceId", piece->pieceId);
    readUnsigned(entry, "status", piece->status);
    readUnsigned(entry, "ind", piece->ind);
    return piece;
}

std::shared_ptr<GameRoomLevelModel> readLevel(const nlohmann::json& entry) {
    auto level = std::make_shared<GameRoomLevelModel>();
    readUnsigned(entry, "level", level->level);
    readUnsigned(entry, "ind", level->ind);
    readUnsigned(entry, "status", level->status);
    if (const nlohmann::json* widgets = findArray(entry, "widgetList"))
        for (const nlohmann::json& item : *widgets) level->widgetList.push_back(readWidget(item));
    if (const nlohmann::json* pieces = findArray(entry, "pieceList"))
        for (const nlohmann::json& item : *pieces) level->pieceList.push_back(readPiece(item));
    return level;
}

} // namespace

GameRoomModel readRoomModel(const nlohmann::json& data) {
    GameRoomModel room;
    readUnsigned(data, "plotId", room.plotId);
    readText(data, "name", room.name);
    readUnsigned(data, "status", room.status);
    if (const nlohmann::json* levels = findArray(data, "levelList"))
        for (const nlohmann::json& item : *levels) room.levelList.push_back(readLevel(item));
    return room;
}

std::vector<GameReplaceWidgetModel> readReplaceWidgets(const nlohmann::json& array) {
    std::vector<GameReplaceWidgetModel> widgets;
    if (!array.is_array()) return widgets;
    for (const nlohmann::json& entry : array) {
        GameReplaceWidgetModel widget;
        readUnsigned(entry, "widgetId", widget.widgetId);
        readUnsigned(entry, "status", widget.status);
        widgets.push_back(widget);
    }
    return widgets;
}

} // namespace zuvo
