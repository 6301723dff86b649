/*
 * Turns the server's medal JSON into plain records and derives picture URLs, cache paths, event
 * names and festival countdowns for them. A category reads its medals through readRecords, and
 * each medal reads its rules the same way. Each reader catches its own JSON errors, so a bad rule
 * does not cost its medal, nor a bad medal its category. Nothing is kept between calls, but the
 * picture functions ask the host's Interface for the suffix and the cache folder.
 */
#include "App/MedalRecords.h"

#include <cstdio>
#include <ctime>

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "App/JsonRead.h"
#include "App/ZuvoLog.h"

namespace zuvo {

using jsonread::read;

namespace {

// A list element that is not an object reads as a default record; an error inside one
// element does not stop the list.
template <typename T>
void readRecords(const nlohmann::json& object, const char* key, std::vector<T>& field) {
    // A missing key or a value that is not an array leaves the field as it was, while an empty
    // array clears it.
    const nlohmann::json* list = jsonread::find(object, key);
    if (!list || !list->is_array()) return;
    std::vector<T> records;
    records.reserve(list->size());
    for (const auto& element : *list) {
        T record;
        // An element of another kind still takes its place, so positions match the reply:
        // [{"medalId":7}, 5] gives two records, the second with medalId 0.
        if (element.is_object()) from_json(element, record);
        records.push_back(std::move(record));
    }
    field = std::move(records);
}

} // namespace

void from_json(const nlohmann::json& j, MedalRuleVO& rule) {
    try {
        read(j, "dimen", rule.dimen);
        read(j, "count", rule.count);
        read(j, "userCount", rule.userCount);
        read(j, "holiday", rule.holiday);
        read(j, "serverDate", rule.serverDate);
    } catch (const nlohmann::json::exception& e) {
        ZLOGD("rule %s", jsonread::describe(e).c_str());
    }
}

void from_json(const nlohmann::json& j, MedalDetailVO& medal) {
    try {
        read(j, "medalId", medal.medalId);
        read(j, "name", medal.name);
        read(j, "description", medal.description);
        read(j, "soundUrl", medal.soundUrl);
        // Any value but null is taken as a string: another kind is a reading error.
        if (const nlohmann::json* v = jsonread::find(j, "ungainSoundUrl"); v && !v->is_null())
            medal.ungainSoundUrl = v->get<std::string>();
        read(j, "unGainImg", medal.unGainImg);
        read(j, "gainImg", medal.gainImg);
        read(j, "gainDescription", medal.gainDescription);
        read(j, "isGain", medal.isGain);
        read(j, "buttonText", medal.buttonText);
        read(j, "actionUrl", medal.actionUrl);
        read(j, "onlineStatus", medal.onlineStatus);
        read(j, "zuvoCoin", medal.zuvoCoin);
        // Read into a local first, so that 0 or a negative number does not replace the default
        // category 1.
        int category = 0;
        if (read(j, "ipCategoryId", category) && category > 0) medal.ipCategoryId = category;
        // An element that is not a string throws here, and the rules on the next line are then
        // left unread.
        read(j, "strDateList", medal.strDateList);
        readRecords(j, "medalRuleVOList", medal.medalRuleVOList);
    } catch (const nlohmann::json::exception& e) {
        ZLOGD("medal %s", jsonread::describe(e).c_str());
    }
}

void from_json(const nlohmann::json& j, MedalCategoryDTO& category) {
    try {
        read(j, "id", category.id);
        read(j, "name", category.name);
    } catch (const nlohmann::json::exception& e) {
        // The album logs nothing for a category-list entry.
        (void)jsonread::describe(e);
    }
}

void from_json(const nlohmann::json& j, MedalCategoryExtendVO& category) {
    try {
        read(j, "categoryId", category.categoryId);
        readRecords(j, "medalExtendVOList", category.medalExtendVOList);
    } catch (const nlohmann::json::exception& e) {
        ZLOGD("medalExtend %s", jsonread::describe(e).c_str());
    }
}

// Copies field by field; displayUngainStyle has no counterpart and is dropped. The casts to
// unsigned wrap a negative number, so -1 becomes 4294967295.
IPMedalDetailInfo MedalDetailVO::convertIPMedalDetailInfo() const {
    IPMedalDetailInfo info;
    info.medalId = static_cast<unsigned>(medalId);
    info.name = name;
    info.description = description;
    info.soundUrl = soundUrl;
    info.ungainSoundUrl = ungainSoundUrl;
    info.unGainImg = unGainImg;
    info.gainImg = gainImg;
    info.gainDescription = gainDescription;
    info.isGain = static_cast<unsigned>(isGain);
    info.zuvoCoin = zuvoCoin;
    info.buttonText = buttonText;
    info.actionUrl = actionUrl;
    info.onlineStatus = static_cast<unsigned>(onlineStatus);
    info.strDateList = strDateList;
    info.medalRuleVOList = medalRuleVOList;
    info.categoryId = static_cast<unsigned>(ipCategoryId);
    return info;
}

std::string medalPictureUrl(const std::string& pictureUrl) {
    return pictureUrl + Interface::getInstance()->getDownloadMedalImageSuffixStr();
}

std::string medalPictureCachePath(unsigned medalId, const std::string& pictureUrl) {
    // Without this check the suffix alone would be hashed and give a path that looks valid.
    if (pictureUrl.empty()) return "";
    return Interface::getInstance()->getMedalCacheDirectory() + "/" + std::to_string(medalId) + "/" +
           CommonFunction::MD5(medalPictureUrl(pictureUrl));
}

// Example: server date "2024-12-30" and holiday "1-1". 1 January 2024 is not later, so 1 January
// 2025 is taken and the result is 2. On the festival day itself the count runs to next year's, 365
// or 366 days.
int medalFestivalDiffDays(const std::string& holiday, const std::string& serverDate) {
    int year = 0, month = 0, day = 0, hMonth = 0, hDay = 0;
    if (std::sscanf(serverDate.c_str(), "%d-%d-%d", &year, &month, &day) != 3) return 0;
    if (std::sscanf(holiday.c_str(), "%d-%d", &hMonth, &hDay) != 2) return 0;
    auto midnight = [](int y, int m, int d) {
        std::tm t{};
        t.tm_year = y - 1900;
        t.tm_mon = m - 1;
        t.tm_mday = d;
        // Both dates are read as standard time. Otherwise a clock change between them could leave
        // an hour short of whole days, and the division would drop a day.
        t.tm_isdst = 0;
        return std::mktime(&t);
    };
    const std::time_t server = midnight(year, month, day);
    std::time_t festival = midnight(year, hMonth, hDay);
    if (festival <= server) festival = midnight(year + 1, hMonth, hDay);
    return static_cast<int>((festival - server) / 86400);
}

std::string medalImageEvent(unsigned medalId) { return "IP_MEDAL_IMAGE_TAG_" + std::to_string(medalId); }
std::string medalSoundEvent(unsigned medalId) { return "IP_MEDAL_SOUND_TAG_" + std::to_string(medalId); }

} // namespace zuvo
