#pragma once
// The medal categories and medals of the medal puzzle, read from the album's endpoints into
// records of the game's own.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Game/Data/PuzzleGamePieceData.h"

namespace zuvo {

struct GameMedalListTable {
    unsigned id = 0;
    std::string name;
};

struct GameMedalItemInfo {
    unsigned medalId = 0;
    std::string name;
    std::string description;
    std::string soundUrl;
    std::string ungainSoundUrl;
    std::string unGainImg;
    std::string gainImg;
    std::string gainDescription;
    // 1 gained.
    unsigned isGain = 0;
};

struct GameAllMedalItemInfo {
    unsigned categoryId = 0;
    std::vector<GameMedalItemInfo> medalExtendVOList;
};

// A medal as a puzzle piece: kind "medal", picture from the medal picture cache.
class MedalPuzzlePieceModle : public PuzzleGamePieceDataBase {
public:
    unsigned medalId = 0;
};

std::vector<GameMedalListTable> readMedalCategories(const nlohmann::json& array);
std::vector<GameMedalItemInfo> readMedalItems(const nlohmann::json& array);
std::vector<GameAllMedalItemInfo> readAllMedalItems(const nlohmann::json& array);

} // namespace zuvo
