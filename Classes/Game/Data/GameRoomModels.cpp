/*
 * Builds the room tree from a reply: a room holds levels, and each level holds its widgets and
 * puzzle pieces, all in reply order. readRoomModel works downwards through readLevel, readWidget
 * and readPiece. Status values are stored as raw numbers at each step; applyStatusFlags turns such
 * a number into flags and is a separate call.
 */
#include "Game/Data/GameRoomModels.h"

#include "Game/Data/GameJsonRead.h"

namespace zuvo {

using namespace jsonread;

// Status 1 sets both flags, 2 means owned but not in use, and any other value clears both. Both
// outputs are always written.
void applyStatusFlags(unsigned status, bool& owned, bool& inUseOrPlaced) {
    owned = status == 1 || status == 2;
    inUseOrPlaced = status == 1;
}

namespace {

GameWidgetModel readWidget(const nlohmann::json& entry) {
    GameWidgetModel widget;
    read(entry, "widgetId", widget.widgetId);
    read(entry, "status", widget.status);
    read(entry, "ind", widget.ind);
    read(entry, "gainType", widget.gainType);
    read(entry, "price", widget.price);
    read(entry, "name", widget.name);
    return widget;
}

// Pieces are shared objects, unlike the widgets, which are stored by value; copying a level's
// pieceList therefore copies pointers to the same pieces.
std::shared_ptr<WidgetPuzzlePieceModel> readPiece(const nlohmann::json& entry) {
    auto piece = makeSharedRef<WidgetPuzzlePieceModel>();
    read(entry, "pieceId", piece->pieceId);
    read(entry, "status", piece->status);
    read(entry, "ind", piece->ind);
    return piece;
}

std::shared_ptr<GameRoomLevelModel> readLevel(const nlohmann::json& entry) {
    auto level = std::make_shared<GameRoomLevelModel>();
    read(entry, "level", level->level);
    read(entry, "ind", level->ind);
    read(entry, "status", level->status);
    // A missing list leaves the level with none; the level itself is still kept.
    if (const nlohmann::json* widgets = findArray(entry, "widgetList"))
        for (const nlohmann::json& item : *widgets) level->widgetList.push_back(readWidget(item));
    if (const nlohmann::json* pieces = findArray(entry, "pieceList"))
        for (const nlohmann::json& item : *pieces) level->pieceList.push_back(readPiece(item));
    return level;
}

} // namespace

GameRoomModel readRoomModel(const nlohmann::json& data) {
    GameRoomModel room;
    read(data, "plotId", room.plotId);
    read(data, "name", room.name);
    read(data, "status", room.status);
    if (const nlohmann::json* levels = findArray(data, "levelList"))
        for (const nlohmann::json& item : *levels) room.levelList.push_back(readLevel(item));
    return room;
}

std::vector<GameReplaceWidgetModel> readReplaceWidgets(const nlohmann::json& array) {
    std::vector<GameReplaceWidgetModel> widgets;
    // Anything but an array gives an empty list.
    if (!array.is_array()) return widgets;
    for (const nlohmann::json& entry : array) {
        GameReplaceWidgetModel widget;
        read(entry, "widgetId", widget.widgetId);
        read(entry, "status", widget.status);
        widgets.push_back(widget);
    }
    return widgets;
}

} // namespace zuvo
