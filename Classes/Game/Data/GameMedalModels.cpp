/*
 * Reads the medal replies into plain records, one per array entry and in the reply's order. No
 * entry is filtered out or checked for a repeated id; that is left to GameMedalControl.
 */
#include "Game/Data/GameMedalModels.h"

#include "Game/Data/GameJsonRead.h"

namespace zuvo {

using namespace jsonread;

std::vector<GameMedalListTable> readMedalCategories(const nlohmann::json& array) {
    std::vector<GameMedalListTable> categories;
    // Anything but an array gives an empty list, the same result as an empty array, so a caller
    // that must tell them apart checks the kind first, as onCategories does.
    if (!array.is_array()) return categories;
    for (const nlohmann::json& entry : array) {
        GameMedalListTable category;
        read(entry, "id", category.id);
        read(entry, "name", category.name);
        categories.push_back(std::move(category));
    }
    return categories;
}

std::vector<GameMedalItemInfo> readMedalItems(const nlohmann::json& array) {
    std::vector<GameMedalItemInfo> medals;
    if (!array.is_array()) return medals;
    for (const nlohmann::json& entry : array) {
        GameMedalItemInfo medal;
        read(entry, "medalId", medal.medalId);
        read(entry, "name", medal.name);
        read(entry, "description", medal.description);
        read(entry, "soundUrl", medal.soundUrl);
        read(entry, "ungainSoundUrl", medal.ungainSoundUrl);
        read(entry, "unGainImg", medal.unGainImg);
        read(entry, "gainImg", medal.gainImg);
        read(entry, "gainDescription", medal.gainDescription);
        read(entry, "isGain", medal.isGain);
        medals.push_back(std::move(medal));
    }
    return medals;
}

std::vector<GameAllMedalItemInfo> readAllMedalItems(const nlohmann::json& array) {
    std::vector<GameAllMedalItemInfo> all;
    if (!array.is_array()) return all;
    for (const nlohmann::json& entry : array) {
        GameAllMedalItemInfo item;
        read(entry, "categoryId", item.categoryId);
        // A category whose medal list is missing or no array is still kept, with no medals, and so
        // still gets a table in applyMedalList.
        if (const nlohmann::json* medals = findArray(entry, "medalExtendVOList")) item.medalExtendVOList = readMedalItems(*medals);
        all.push_back(std::move(item));
    }
    return all;
}

} // namespace zuvo
