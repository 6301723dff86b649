#include "Game/Data/GameMedalModels.h"

#include "Game/Data/JsonRead.h"

namespace zuvo {

using namespace jsonread;

std::vector<GameMedalListTable> readMedalCategories(const nlohmann::json& array) {
    std::vector<GameMedalListTable> categories;
    if (!array.is_array()) return categories;
    for (const nlohmann::json& entry : array) {
        GameMedalListTable category;
        readUnsigned(entry, "id", category.id);
        readText(entry, "name", category.name);
        categories.push_back(std::move(category));
    }
    return categories;
}

std::vector<GameMedalItemInfo> readMedalItems(const nlohmann::json& array) {
    std::vector<GameMedalItemInfo> medals;
    if (!array.is_array()) return medals;
    for (const nlohmann::json& entry : array) {
        GameMedalItemInfo medal;
        readUnsigned(entry, "medalId", medal.medalId);
        readText(entry, "name", medal.name);
        readText(entry, "description", medal.description);
        readText(entry, "soundUrl", medal.soundUrl);
        readText(entry, "ungainSoundUrl", medal.ungainSoundUrl);
        readText(entry, "unGainImg", medal.unGainImg);
        readText(entry, "gainImg", medal.gainImg);
        readText(entry, "gainDescription", medal.gainDescription);
        readUnsigned(entry, "isGain", medal.isGain);
        medals.push_back(std::move(medal));
    }
    return medals;
}

std::vector<GameAllMedalItemInfo> readAllMedalItems(const nlohmann::json& array) {
    std::vector<GameAllMedalItemInfo> all;
    if (!array.is_array()) return all;
    for (const nlohmann::json& entry : array) {
        GameAllMedalItemInfo item;
        readUnsigned(entry, "categoryId", item.categoryId);
        if (const nlohmann::json* medals = findArray(entry, "medalExtendVOList")) item.medalExtendVOList = readMedalItems(*medals);
        all.push_back(std::move(item));
    }
    return all;
}

} // namespace zuvo
