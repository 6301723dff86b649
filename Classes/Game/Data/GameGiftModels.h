#pragma once
// Reply of a gift-box opening.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zuvo {

// Where a box came from: the book that earned it.
struct SourceInfoModel {
    unsigned sourceType = 0;
    unsigned sourceId = 0;
    std::string coverUrl;
};

// Reply of "/game/box/open.json".
struct PuzzleGiftBoxModel {
    unsigned boxCount = 0;
    unsigned vipBoxCount = 0;
    unsigned plotId = 0;
    unsigned level = 0;
    SourceInfoModel sourceInfo;
    // Piece ids joined by ",".
    std::string pieceIds;
    // pieceIds split and converted by the reply handler.
    std::vector<unsigned> pieceIdList;
};

PuzzleGiftBoxModel readGiftBox(const nlohmann::json& data);

} // namespace zuvo
