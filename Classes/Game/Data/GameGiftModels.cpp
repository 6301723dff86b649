#include "Game/Data/GameGiftModels.h"

#include "Game/Data/JsonRead.h"

namespace zuvo {

using namespace jsonread;

PuzzleGiftBoxModel readGiftBox(const nlohmann::json& data) {
    PuzzleGiftBoxModel box;
    readUnsigned(data, "plotId", box.plotId);
    readUnsigned(data, "boxCount", box.boxCount);
    readUnsigned(data, "vipBoxCount", box.vipBoxCount);
    readUnsigned(data, "level", box.level);
    if (const nlohmann::json* source = findObject(data, "sourceInfo")) {
        readUnsigned(*source, "sourceId", box.sourceInfo.sourceId);
        readUnsigned(*source, "sourceType", box.sourceInfo.sourceType);
        readText(*source, "coverUrl", box.sourceInfo.coverUrl);
    }
    readText(data, "pieceIds", box.pieceIds);
    return box;
}

} // namespace zuvo
