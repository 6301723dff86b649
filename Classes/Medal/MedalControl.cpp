/*
 * Loads the medal album in a chain of two requests: the category table gives names and ids, the
 * ids ask for the medals, and that reply becomes ordered categories and then pages of at most
 * nine. The callbacks are static and check that the control still exists, which covers a reply
 * that comes after the purge. Success and failure both end in endChain, so listeners must not take
 * its event as proof of new data. Medal details travel separately and leave the pages and the
 * loading flag alone.
 */
#include "Medal/MedalControl.h"

#include <algorithm>
#include <new>

#include "App/GameDataManager.h"
#include "Medal/MedalDataFactory.h"
#include "Network/NetworkManager.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"

using zuvo::MedalCategoryExtendVO;
using zuvo::NetworkManager;

namespace {

constexpr const char* kDoneEvent = "kRequestMedalInfoSuccess";

// The flag is cleared before the event goes out, so a listener that starts a new chain from it
// keeps its own flag set.
void endChain() {
    MedalControl::clearLoading();
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kDoneEvent);
}

// Moves the entry at `from` to `to`, the entries between shifting by one.
void moveTo(std::vector<MedalCategoryExtendVO>& list, std::size_t from, std::size_t to) {
    if (from == to) return;
    // `to` is an index in the finished list: moving 2 to 0 turns a, b, c into c, a, b. The entry
    // is taken out first because erase shifts the others.
    MedalCategoryExtendVO entry = std::move(list[from]);
    list.erase(list.begin() + static_cast<long>(from));
    list.insert(list.begin() + static_cast<long>(to), std::move(entry));
}

MedalCategoryExtendVO emptyCategory(int id, const char* nameKey) {
    MedalCategoryExtendVO category;
    category.categoryId = id;
    category.categoryName = zuvo::GameDataManager::getInstance()->getLocalString(nameKey);
    return category;
}

} // namespace

// Requests are cancelled before the data goes. The settings are purged too, so a default category
// set earlier does not survive this call.
void MedalControl::exitMedal() {
    // Teardown never makes a singleton again: the request client may be gone already.
    if (NetworkManager::hasInstance()) NetworkManager::getInstance()->CancelAllHttpRequest();
    MedalDataFactory::purgeInstance();
    purgeInstance();
}

void MedalControl::clearLoading() {
    if (hasInstance()) getInstance()->isLoading = false;
}

void MedalControl::requestMedalList() {
    isLoading = true;
    NetworkManager::getInstance()->SendHttpRequest("GetMedalListTag", "/medal/getMedalCategoryList.json",
                                                   requestMedalTableCallback, nullptr);
}

void MedalControl::requestMedalInfoByIdList(const std::vector<unsigned>& ids) {
    // A percent-encoded JSON array; an empty list gives %5B%5D and is still sent.
    std::string list = "%5B";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i) list += "%2C";
        list += std::to_string(static_cast<int>(ids[i]));
    }
    list += "%5D";
    NetworkManager::getInstance()->SendHttpRequest("GetAllMedalInfoByIdListTag",
                                                   "/medal/getMedalListByCategoryIdList.json?categoryIds=" + list,
                                                   requestAllMedalInfoCallback, nullptr);
}

void MedalControl::requestMedalDetail(unsigned medalId) {
    const std::string id = std::to_string(medalId);
    NetworkManager::getInstance()->SendHttpRequest("GetMedalDetailTag_" + id, "/medal/getMedalDetail.json?medalId=" + id,
                                                   requestMedalDetailCallback, nullptr);
}

void MedalControl::requestMedalTableCallback(const char*, bool ok, nlohmann::json& data, const char*, void*) {
    if (!ok || !data.is_array() || !hasInstance()) {
        endChain();
        return;
    }
    MedalControl* control = getInstance();
    control->categoryNameMap.clear();
    std::vector<unsigned> ids;
    for (const auto& element : data) {
        zuvo::MedalCategoryDTO category;
        // An entry that is not an object keeps the record's default id and name, and its id still
        // joins the request.
        if (element.is_object()) from_json(element, category);
        ids.push_back(static_cast<unsigned>(category.id));
        control->categoryNameMap[std::to_string(category.id)] = category.name;
    }
    control->requestMedalInfoByIdList(ids);
}

void MedalControl::requestAllMedalInfoCallback(const char*, bool ok, nlohmann::json& data, const char*, void*) {
    if (ok && data.is_array() && hasInstance()) {
        MedalControl* control = getInstance();
        control->configMedalList(control->parseResponseJson(data));
    }
    endChain();
}

void MedalControl::requestMedalDetailCallback(const char*, bool ok, nlohmann::json& data, const char*, void*) {
    if (!ok) return;
    zuvo::MedalDetailVO medal;
    if (data.is_object()) from_json(data, medal);
    // The event carries the address of a local, valid only until this function returns; a listener
    // that needs the medal later must copy it.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("kRequestMedalDetailSuccess", &medal);
}

std::vector<MedalCategoryExtendVO> MedalControl::parseResponseJson(const nlohmann::json& data) {
    std::vector<MedalCategoryExtendVO> list;
    for (const auto& element : data) {
        MedalCategoryExtendVO category;
        if (element.is_object()) from_json(element, category);
        list.push_back(std::move(category));
    }
    bool seenRecent = false, seenComing = false;
    // A moved entry lands before i, so walking on from i + 1 never visits it again.
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The name from the category table wins; an id the table did not hold keeps the name sent
        // with the medals.
        auto name = categoryNameMap.find(std::to_string(list[i].categoryId));
        if (name != categoryNameMap.end()) list[i].categoryName = name->second;
        // With 3, 1, 2: category 1 moves to the front at i = 1, giving 1, 3, 2, then category 2
        // moves behind it at i = 2, giving 1, 2, 3.
        if (list[i].categoryId == kRecentlyGainedCategory) {
            moveTo(list, i, 0);
            seenRecent = true;
        } else if (list[i].categoryId == kComingUpCategory) {
            seenComing = true;
            if (i != 1 && list.size() >= 2)
                moveTo(list, i, list[0].categoryId == kRecentlyGainedCategory ? 1 : 0);
        }
    }
    // When just category 1 came it already stands at index 0, so begin() + 1 is a valid place even
    // in a list of one. When neither came, nothing is added.
    if (seenComing && !seenRecent)
        list.insert(list.begin(), emptyCategory(kRecentlyGainedCategory, "MEDAL_RECENTLY_GAIN"));
    else if (seenRecent && !seenComing)
        list.insert(list.begin() + 1, emptyCategory(kComingUpCategory, "MEDAL_WILL_GAIN"));
    return list;
}

void MedalControl::configMedalList(const std::vector<MedalCategoryExtendVO>& categories) {
    // Both lists are rebuilt from scratch, so indices and pointers into the old pages must not be
    // used after this.
    categoryIdList.clear();
    medalPageList.clear();
    for (const auto& category : categories) {
        categoryIdList.push_back(category.categoryId);
        const auto& medals = category.medalExtendVOList;
        // An empty category takes this branch too and still gets one page.
        if (static_cast<int>(medals.size()) <= MaxNumberOfMedalOnPage) {
            medalPageList.push_back(MedalCategoryVO::create(category));
            continue;
        }
        const int total = static_cast<int>(medals.size());
        // Rounds up: 20 medals give 28 / 9 = 3 pages.
        const int pages = (total + MaxNumberOfMedalOnPage - 1) / MaxNumberOfMedalOnPage;
        // Counted once over the whole category, since each page stores the category's totals and
        // not its own.
        const int gained = MedalCategoryVO::countGained(medals);
        for (int p = 0; p < pages; ++p) {
            MedalCategoryVO page;
            page.categoryId = category.categoryId;
            page.categoryName = category.categoryName;
            page.gainedCount = gained;
            page.totalCount = total;
            page.pageIndex = p;
            page.pageCount = pages;
            // With 20 medals the last page, p = 2, runs from 18 to min(20, 27) = 20 and holds two;
            // without the min its end would pass the vector's.
            const auto from = medals.begin() + p * MaxNumberOfMedalOnPage;
            page.medalDetailVOList.assign(from, medals.begin() + std::min(total, (p + 1) * MaxNumberOfMedalOnPage));
            medalPageList.push_back(std::move(page));
        }
    }
}
