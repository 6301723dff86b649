/*
 * Fetches the medals in two steps and keeps them as tables plus one puzzle piece per medal. The
 * category reply triggers the request for all their medals, and that second reply rebuilds
 * medalTables, then medalPieces, and last dispatches kMedalsReadyEvent. A single category can also
 * be fetched; its reply replaces one table and leaves the pieces alone. The lookups by medal id
 * search medalTables, so they find nothing until a medal reply has been applied.
 */
#include "Game/Data/GameMedalControl.h"

#include <cstdlib>

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "Network/NetworkManager.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"

namespace zuvo {

GameMedalControl::~GameMedalControl() = default;

void GameMedalControl::requestMedalList() {
    NetworkManager::getInstance()->SendHttpRequest(kCategoryListTag, "/medal/getMedalCategoryList.json",
                                                   &GameMedalControl::onCategories, nullptr);
}

void GameMedalControl::requestMedalInfoByIdList(const std::vector<unsigned>& categoryIds) {
    std::string path = "/medal/getMedalListByCategoryIdList.json?categoryIds=";
    // The brackets and commas of the id list are percent-encoded: ids 3 and 5 are sent as
    // %5B3%2C5%5D, which stands for [3,5].
    path += "%5B";
    for (std::size_t i = 0; i < categoryIds.size(); ++i) {
        if (i) path += "%2C";
        path += std::to_string(categoryIds[i]);
    }
    path += "%5D";
    NetworkManager::getInstance()->SendHttpRequest(kMedalListTag, path, &GameMedalControl::onMedalList, nullptr);
}

void GameMedalControl::requestMedalInfoById(unsigned categoryId) {
    const std::string id = std::to_string(categoryId);
    // The id travels in the tag because onOneCategory gets the category from nowhere else;
    // category 7 is sent with the tag "GetMedalInfoByIdTag_7".
    NetworkManager::getInstance()->SendHttpRequest(std::string(kOneCategoryTag) + "_" + id,
                                                   "/medal/getMedalListByCategoryId.json?categoryId=" + id,
                                                   &GameMedalControl::onOneCategory, nullptr);
}

void GameMedalControl::onCategories(const char*, bool ok, nlohmann::json& data, const char*, void*) {
    // The callback is static, so a reply that comes when no control exists is dropped here.
    if (!ok || !data.is_array() || !hasInstance()) return;
    getInstance()->applyCategories(data);
    std::vector<unsigned> ids;
    for (const auto& category : getInstance()->categories) ids.push_back(category->id);
    getInstance()->requestMedalInfoByIdList(ids);
}

void GameMedalControl::applyCategories(const nlohmann::json& data) {
    categories.clear();
    for (GameMedalListTable& category : readMedalCategories(data))
        categories.push_back(std::make_shared<GameMedalListTable>(std::move(category)));
}

void GameMedalControl::onMedalList(const char*, bool ok, nlohmann::json& data, const char*, void*) {
    if (!ok || !data.is_array() || !hasInstance()) return;
    getInstance()->applyMedalList(data);
    if (engine::Director::exists())
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kMedalsReadyEvent);
}

void GameMedalControl::applyMedalList(const nlohmann::json& data) {
    // The whole map is rebuilt, so tables stored by applyOneCategory go too. Lists still held by
    // others live on through their shared pointers.
    medalTables.clear();
    std::shared_ptr<MedalList> firstTable;
    for (GameAllMedalItemInfo& entry : readAllMedalItems(data)) {
        if (entry.categoryId == 1 || entry.categoryId == 2) {
            // Categories 1 and 2 share table 1, in reply order.
            if (!firstTable) firstTable = std::make_shared<MedalList>();
            // Appends rather than assigns, so whichever of the two categories comes second does
            // not wipe out the first.
            firstTable->insert(firstTable->end(), entry.medalExtendVOList.begin(), entry.medalExtendVOList.end());
            medalTables[1] = firstTable;
        } else {
            // Category 3 becomes table 2 and category 4 table 3. A repeated category replaces its
            // earlier list.
            medalTables[entry.categoryId - 1] = std::make_shared<MedalList>(std::move(entry.medalExtendVOList));
        }
    }
    // A medal gained since the last list gets its new picture: the pieces are made afresh.
    medalPieces.clear();
    // Runs only after all tables are filled, because getMedalPath below searches them again.
    for (const auto& table : medalTables) {
        for (const GameMedalItemInfo& medal : *table.second) {
            // A medal listed in several tables gets one piece. The map runs in ascending order, so
            // the first table wins, the same record getMedalPath finds.
            if (medalPieces.count(medal.medalId)) continue;
            auto piece = makeSharedRef<MedalPuzzlePieceModle>();
            piece->medalId = medal.medalId;
            // The puzzle's notifications carry plain clones of the record: the id finds the medal.
            piece->pieceId = medal.medalId;
            piece->pieceName = "medal";
            piece->imagePath = getMedalPath(medal.medalId);
            medalPieces.emplace(medal.medalId, piece);
        }
    }
}

void GameMedalControl::onOneCategory(const char* tag, bool ok, nlohmann::json& data, const char*, void*) {
    if (!ok || !hasInstance() || !tag) return;
    const std::string name(tag);
    const std::size_t underscore = name.rfind('_');
    if (underscore == std::string::npos) return;
    // strtoul gives 0 when no digits follow the underscore, so 0 means a tag without an id and is
    // ignored below.
    const unsigned categoryId = static_cast<unsigned>(std::strtoul(name.c_str() + underscore + 1, nullptr, 10));
    if (categoryId != 0) getInstance()->applyOneCategory(categoryId, data);
}

void GameMedalControl::applyOneCategory(unsigned categoryId, const nlohmann::json& data) {
    if (!data.is_array()) return;
    // Stored under the category's own id, not shifted.
    medalTables[categoryId] = std::make_shared<MedalList>(readMedalItems(data));
}

// The result points at one record but shares ownership of its whole list, so it stays valid after
// medalTables is cleared or the table replaced.
std::shared_ptr<const GameMedalItemInfo> GameMedalControl::getMedalItemInfoByMedalId(unsigned medalId) const {
    for (const auto& table : medalTables)
        for (const GameMedalItemInfo& medal : *table.second)
            if (medal.medalId == medalId) return std::shared_ptr<const GameMedalItemInfo>(table.second, &medal);
    return nullptr;
}

// Returns 0 for an unknown medal; no reply step stores a table under key 0, so the two cannot be
// confused.
unsigned GameMedalControl::getMedalTableIdByMedalId(unsigned medalId) const {
    for (const auto& table : medalTables)
        for (const GameMedalItemInfo& medal : *table.second)
            if (medal.medalId == medalId) return table.first;
    return 0;
}

// The path follows the gain state: a medal with isGain 1 uses gainImg and any other value uses
// unGainImg, so gaining a medal changes its path. The file itself is not checked for existence.
std::string GameMedalControl::getMedalPath(unsigned medalId) const {
    const auto medal = getMedalItemInfoByMedalId(medalId);
    if (!medal) return "";
    Interface* host = Interface::getInstance();
    // The album's cache rule: the picture's download address with the host's suffix, digested.
    const std::string url = (medal->isGain == 1 ? medal->gainImg : medal->unGainImg) + host->getDownloadMedalImageSuffixStr();
    return host->getMedalCacheDirectory() + "/" + std::to_string(medalId) + "/" + CommonFunction::MD5(url);
}

} // namespace zuvo
