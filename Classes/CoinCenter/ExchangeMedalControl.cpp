/*
 * Requests the exchange lists, a medal's detail, the gift levels and the exchange itself, and
 * keeps the latest replies in one shared object. A category reply leads straight to the medal-list
 * request, while the other replies are stored first and then announced by an event, so a receiver
 * can read the new data at once. An exchange reply goes through applyExchange, which changes the
 * stored rows and the coin count. An account change empties the lists.
 */
#include "CoinCenter/ExchangeMedalControl.h"

#include <algorithm>
#include <new>

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "App/TextUtility.h"
#include "CoinCenter/CoinCenterReaders.h"
#include "CoinCenter/CoinRequest.h"
#include "CoinCenter/ZuvoCoinControl.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"

namespace zuvo {

namespace {

constexpr const char* kCategoryPath = "/ipmedal/getIPCategoryList.json";
constexpr const char* kCategoryTag = "GetIPMedalCategoryListTag";
constexpr const char* kMedalListPath = "/ipmedal/getIPMedalListByCategoryIdList.json";
constexpr const char* kMedalListTag = "GetIPAllMedalInfoByIdListTag";
constexpr const char* kDetailPath = "/medal/getMedalDetail.json";
constexpr const char* kDetailTag = "GetMedalDetailInfoTag";
constexpr const char* kExchangePath = "/ipmedal/exchangeMedal.json";
// The request tag is also the name of the event posted after the reply. MedalBuyLayer listens for
// this one by its literal text, so both must change together.
constexpr const char* kExchangeTag = "requestExchangeIPMedalTag";
constexpr const char* kGiftPath = "/ipmedal/getIPMedalLevelList.json";
constexpr const char* kGiftTag = "requestIPMedalGiftTag";

void post(const char* name, void* payload = nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, payload);
}

std::string cacheFolder(unsigned id) {
    return Interface::getInstance()->getMedalCacheDirectory() + "/" + std::to_string(id) + "/";
}

void onCategoryList(const char* tag, bool ok, nlohmann::json& data, const char*, void* userData) {
    if (!ok) {
        coinrequest::drop(tag, userData);
        return;
    }
    coinrequest::finishTimed(tag, userData, "requestIPMedalCategoryListCallback", kCategoryPath, " = ");
    // Data that is not an array leaves the old categories in place and stops the chain before the
    // medal request.
    if (!data.is_array()) return;
    ExchangeMedalControl* control = ExchangeMedalControl::getInstance();
    control->categoryList.clear();
    std::vector<unsigned> ids;
    for (const auto& element : data) {
        auto category = std::make_shared<IPMedalCaterotyList>();
        readCategory(element, *category);
        ids.push_back(category->id);
        control->categoryList.push_back(category);
    }
    // An empty array gets here too: the category list is then empty and the query value is
    // "%5B%5D".
    control->requestIPMedalInfoByIdList(ids);
}

void onMedalList(const char* tag, bool ok, nlohmann::json& data, const char*, void* userData) {
    if (!ok) {
        coinrequest::drop(tag, userData);
        return;
    }
    coinrequest::finishTimed(tag, userData, "requestIPMedalInfoByIdListCallback", kMedalListPath);
    // Without an array the old rows stay and no event is posted.
    if (!data.is_array()) return;
    ExchangeMedalControl::getInstance()->receiveMedalList(data);
    post(kMedalListTag);
}

void onDetail(const char* tag, bool ok, nlohmann::json& data, const char*, void* userData) {
    if (!ok) {
        coinrequest::drop(tag, userData);
        return;
    }
    coinrequest::finishTimed(tag, userData, "requestIPMedalDetailInfoCallback", kDetailPath);
    ExchangeMedalControl* control = ExchangeMedalControl::getInstance();
    IPMedalDetailInfo detail;
    readMedalDetail(data, detail);
    // A medal that is not listed keeps the record's default category.
    if (const IPMedalItemInfo* listed = control->getMedalItemInfoByMedalId(detail.medalId))
        detail.categoryId = listed->categoryId;
    // Stored before the event goes out, because getMedalSoundPath reads this field and answers
    // only for the medal it holds.
    control->curMedalDetailInfo = detail;
    post(kDetailTag);
}

void onExchange(const char* tag, bool ok, nlohmann::json&, const char*, void* userData) {
    // The medal id comes from the object sent along with the request, not from the reply. Both the
    // failing and the successful path must release it.
    auto* box = static_cast<engine::Integer*>(coinrequest::take(tag, userData));
    if (!ok || !box) {
        if (box) box->release();
        return;
    }
    Interface::getInstance()->logToFile(
        "<<<<<<<<<<<<<<<<<ZuVoCoinCenter requestExchangeIPMedalCallback /ipmedal/exchangeMedal.json");
    const unsigned medalId = static_cast<unsigned>(box->getValue());
    box->release();
    // If the rows no longer hold the medal, for example after an account change, nothing is
    // updated and no event is posted.
    if (!ExchangeMedalControl::getInstance()->applyExchange(medalId)) return;
    post(kExchangeTag, engine::Integer::create(static_cast<int>(medalId)));
}

void onGiftInfo(const char* tag, bool ok, nlohmann::json& data, const char*, void* userData) {
    if (!ok) {
        coinrequest::drop(tag, userData);
        return;
    }
    coinrequest::finishTimed(tag, userData, "requestIPMedalGiftInfoCallback", kGiftPath);
    ExchangeMedalModel model;
    readExchangeModel(data, model);
    ExchangeMedalControl::getInstance()->exchangeMedalModel = model;
    post(kGiftTag);
}

} // namespace

ExchangeMedalControl::ExchangeMedalControl() {
    // Without a Director there is no dispatcher to listen on, and _accountListener stays null,
    // which the destructor checks for.
    if (!engine::Director::exists()) return;
    _accountListener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "kChangeUserAccount", [this](engine::EventCustom*) { clearLists(); });
    // The extra reference keeps the pointer valid until the destructor, whatever the dispatcher
    // does with its own.
    if (_accountListener) _accountListener->retain();
}

ExchangeMedalControl::~ExchangeMedalControl() {
    if (!_accountListener) return;
    // The Director may be gone before this object. The listener is then not unregistered, but the
    // reference taken in the constructor is still given back.
    if (engine::Director::exists()) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_accountListener);
    _accountListener->release();
}

// Brackets and comma are written percent-encoded because the text goes into the URL as it is. The
// ids {7} give "%5B7%5D".
std::string ExchangeMedalControl::categoryIdsQuery(const std::vector<unsigned>& ids) {
    std::string query = "%5B";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i) query += "%2C";
        query += std::to_string(ids[i]);
    }
    return query + "%5D";
}

void ExchangeMedalControl::requestIPMedalCategoryList() {
    coinrequest::send("requestIPMedalCategoryList", kCategoryTag, kCategoryPath, onCategoryList);
}

void ExchangeMedalControl::requestIPMedalInfoByIdList(const std::vector<unsigned>& ids) {
    coinrequest::send("requestIPMedalInfoByIdList", kMedalListTag,
                      std::string(kMedalListPath) + "?categoryIds=" + categoryIdsQuery(ids), onMedalList);
}

void ExchangeMedalControl::requestIPMedalDetailInfo(unsigned medalId) {
    coinrequest::send("requestIPMedalDetailInfo", kDetailTag,
                      std::string(kDetailPath) + "?medalId=" + std::to_string(medalId), onDetail);
}

// The id travels twice: in the query for the server, and as an Integer that onExchange gets back
// to know which medal to mark.
void ExchangeMedalControl::requestExchangeIPMedal(unsigned medalId) {
    coinrequest::send("requestExchangeIPMedal", kExchangeTag,
                      std::string(kExchangePath) + "?medalId=" + std::to_string(medalId), onExchange,
                      engine::Integer::create(static_cast<int>(medalId)));
}

void ExchangeMedalControl::requestIPMedalGiftInfo() {
    coinrequest::send("requestIPMedalGiftInfo", kGiftTag, kGiftPath, onGiftInfo);
}

// Row numbers run on across categories. Three medals in category 1 and two in category 2 give row
// 0 with two medals, row 1 with one and row 2 with two, so a row never mixes categories. Pointers
// handed out earlier by the getters become invalid here.
void ExchangeMedalControl::receiveMedalList(const nlohmann::json& data) {
    std::vector<IPAllMedalItemInfo> categories;
    for (const auto& element : data) {
        IPAllMedalItemInfo category;
        readMedalCategory(element, category);
        categories.push_back(std::move(category));
    }
    // The sort is stable, so entries with the same category id keep the order of the reply.
    std::stable_sort(categories.begin(), categories.end(),
                     [](const IPAllMedalItemInfo& a, const IPAllMedalItemInfo& b) { return a.categoryId < b.categoryId; });
    // Rebuilt from each reply: a second reply must not add its medals again.
    medalRowMap.clear();
    unsigned row = 0;
    for (auto& category : categories) {
        const auto& medals = category.medalExtendVOList;
        for (std::size_t i = 0; i < medals.size(); i += 2) {
            std::vector<IPMedalItemInfo> pair;
            // The upper bound is cut to the list's size: with three medals, i = 2 gives min(4, 3)
            // = 3 and a row of one.
            for (std::size_t k = i; k < std::min(i + 2, medals.size()); ++k) {
                pair.push_back(medals[k]);
                // Each medal gets the id of the category it came in, which
                // getMedalItemVecByCategoryId filters by and ExchangeItem uses to choose image and
                // particle files.
                pair.back().categoryId = category.categoryId;
            }
            medalRowMap.emplace(row++, std::move(pair));
        }
    }
}

// Stops at the first match, so the price is taken once per call even if the id were listed twice.
// It does not check isGain, so it must be called once per successful exchange.
bool ExchangeMedalControl::applyExchange(unsigned medalId) {
    for (auto& entry : medalRowMap) {
        for (auto& medal : entry.second) {
            if (medal.medalId != medalId) continue;
            ZuvoCoinControl::gainCoin(-medal.zuvoCoin);
            medal.isGain = 1;
            exchangeMedalModel.userNumber += 1;
            return true;
        }
    }
    return false;
}

// The pointer leads into medalRowMap and holds until the next medal-list reply or clearLists.
const IPMedalItemInfo* ExchangeMedalControl::getMedalItemInfoByMedalId(unsigned id) const {
    for (const auto& entry : medalRowMap)
        for (const auto& medal : entry.second)
            if (medal.medalId == id) return &medal;
    return nullptr;
}

// Gives the row's key in medalRowMap. An unlisted id gives 0, which is also the key of the first
// row.
unsigned ExchangeMedalControl::getMedalIndexByMedalId(unsigned id) const {
    for (const auto& entry : medalRowMap)
        for (const auto& medal : entry.second)
            if (medal.medalId == id) return entry.first;
    return 0;
}

std::shared_ptr<IPMedalCaterotyList> ExchangeMedalControl::getIPMedalCaterotyById(int id) const {
    // Both sides are compared as long long, so a negative id matches nothing instead of turning
    // into a large unsigned number.
    for (const auto& category : categoryList)
        if (static_cast<long long>(category->id) == id) return category;
    return nullptr;
}

// The result follows row order. Its pointers lead into medalRowMap and share the lifetime of those
// from getMedalItemInfoByMedalId.
std::vector<const IPMedalItemInfo*> ExchangeMedalControl::getMedalItemVecByCategoryId(unsigned id) const {
    std::vector<const IPMedalItemInfo*> medals;
    for (const auto& entry : medalRowMap)
        for (const auto& medal : entry.second)
            if (medal.categoryId == id) medals.push_back(&medal);
    return medals;
}

const MedalGiftBoxModel* ExchangeMedalControl::getGiftBoxByLevelId(unsigned levelId) const {
    for (const auto& box : exchangeMedalModel.ipMedalLevelInfoVOList)
        if (box.levelId == levelId) return &box;
    return nullptr;
}

std::string ExchangeMedalControl::getMedalImagePath(unsigned id) const {
    const IPMedalItemInfo* medal = getMedalItemInfoByMedalId(id);
    if (!medal) return "";
    return medalPictureCachePath(id, medal->isGain == 1 ? medal->gainImg : medal->unGainImg);
}

std::string ExchangeMedalControl::getMedalSoundPath(unsigned id, bool ungained) const {
    const IPMedalDetailInfo& detail = curMedalDetailInfo;
    if (detail.medalId != id) return "";
    // The voice for a gained medal is chosen only if ungained is false and the detail says isGain
    // == 1; the other cases use ungainSoundUrl.
    const std::string& url =
        ungained ? detail.ungainSoundUrl : (detail.isGain == 1 ? detail.soundUrl : detail.ungainSoundUrl);
    if (url.empty()) return "";
    // The file name is derived from the URL, so a changed URL leads to a new file rather than to
    // the old voice.
    return cacheFolder(id) + CommonFunction::MD5(url) + urlExtension(url);
}

void ExchangeMedalControl::clearLists() {
    categoryList.clear();
    medalRowMap.clear();
}

} // namespace zuvo
