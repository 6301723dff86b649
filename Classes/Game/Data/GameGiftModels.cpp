/*
 * Turns the reply of a box opening into one record; pieceIds stays joined text here, and
 * pieceIdList is left empty for applyOpenedBox to fill.
 */
#include "Game/Data/GameGiftModels.h"

#include "Game/Data/GameJsonRead.h"

namespace zuvo {

using namespace jsonread;

PuzzleGiftBoxModel readGiftBox(const nlohmann::json& data) {
    PuzzleGiftBoxModel box;
    read(data, "plotId", box.plotId);
    read(data, "boxCount", box.boxCount);
    read(data, "vipBoxCount", box.vipBoxCount);
    read(data, "level", box.level);
    // Without a sourceInfo object the source keeps zero ids and no cover.
    if (const nlohmann::json* source = findObject(data, "sourceInfo")) {
        read(*source, "sourceId", box.sourceInfo.sourceId);
        read(*source, "sourceType", box.sourceInfo.sourceType);
        read(*source, "coverUrl", box.sourceInfo.coverUrl);
    }
    read(data, "pieceIds", box.pieceIds);
    return box;
}

} // namespace zuvo
