/*
 * Turns the coin centre's JSON replies into plain records, with one reader for each record type.
 * Every public reader runs its body inside tolerant, so a malformed value costs at most the rest
 * of its own record. Larger records fill their nested parts through smaller readers; as these
 * catch their own errors, the enclosing record goes on being filled. The caller supplies the
 * record, and no failure is reported back to it.
 */
#include "CoinCenter/CoinCenterReaders.h"

#include "App/JsonRead.h"

namespace zuvo {

using jsonread::read;

namespace {

// Runs one record's reader; an error keeps the fields read before it.
template <typename F>
void tolerant(F&& body) {
    // Only the JSON library's exceptions are caught here; any other kind passes through to the
    // caller.
    try {
        body();
    } catch (const nlohmann::json::exception& e) {
        (void)jsonread::describe(e);
    }
}

// Fills a list from an array. The records are built aside and moved in at the end, so the field is
// replaced as a whole: a missing or non-array key leaves it as it was, and an empty array empties
// it. An element whose reader stops early is still appended with what it got, so the list keeps
// the array's length and order.
template <typename T, typename Reader>
void readList(const nlohmann::json& j, const char* key, std::vector<T>& field, Reader reader) {
    const nlohmann::json* list = jsonread::find(j, key);
    if (!list || !list->is_array()) return;
    std::vector<T> records;
    records.reserve(list->size());
    for (const auto& element : *list) {
        T record;
        reader(element, record);
        records.push_back(std::move(record));
    }
    field = std::move(records);
}

// Has no tolerant of its own, so an error here ends the calling reader's body: in readMedalDetail,
// a failure among these shared keys also skips buttonText and the keys after it.
void readItemFields(const nlohmann::json& j, IPMedalItemInfo& m) {
    read(j, "medalId", m.medalId);
    read(j, "name", m.name);
    read(j, "description", m.description);
    read(j, "soundUrl", m.soundUrl);
    read(j, "ungainSoundUrl", m.ungainSoundUrl);
    read(j, "unGainImg", m.unGainImg);
    read(j, "gainImg", m.gainImg);
    read(j, "gainDescription", m.gainDescription);
    read(j, "isGain", m.isGain);
    read(j, "zuvoCoin", m.zuvoCoin);
}

} // namespace

void readBubble(const nlohmann::json& j, sBubble& b) {
    tolerant([&] {
        read(j, "createTime", b.createTime);
        read(j, "beginTime", b.beginTime);
        read(j, "duration", b.duration);
        read(j, "coin", b.coin);
        read(j, "status", b.status);
    });
}

void readMedalItem(const nlohmann::json& j, IPMedalItemInfo& m) {
    tolerant([&] { readItemFields(j, m); });
}

void readMedalDetail(const nlohmann::json& j, IPMedalDetailInfo& m) {
    tolerant([&] {
        readItemFields(j, m);
        read(j, "buttonText", m.buttonText);
        read(j, "actionUrl", m.actionUrl);
        read(j, "onlineStatus", m.onlineStatus);
        read(j, "strDateList", m.strDateList);
    });
}

void readCategory(const nlohmann::json& j, IPMedalCaterotyList& c) {
    tolerant([&] {
        read(j, "id", c.id);
        read(j, "name", c.name);
    });
}

void readMedalCategory(const nlohmann::json& j, IPAllMedalItemInfo& c) {
    tolerant([&] {
        read(j, "categoryId", c.categoryId);
        readList(j, "medalExtendVOList", c.medalExtendVOList, readMedalItem);
    });
}

void readGiftBox(const nlohmann::json& j, MedalGiftBoxModel& b) {
    tolerant([&] {
        read(j, "levelId", b.levelId);
        read(j, "name", b.name);
        read(j, "ipNumber", b.ipNumber);
        read(j, "totalExchangeNumber", b.totalExchangeNumber);
        read(j, "lotteryUrl", b.lotteryUrl);
        read(j, "isExchange", b.isExchange);
    });
}

void readExchangeModel(const nlohmann::json& j, ExchangeMedalModel& m) {
    tolerant([&] {
        read(j, "userNumber", m.userNumber);
        readList(j, "ipMedalLevelInfoVOList", m.ipMedalLevelInfoVOList, readGiftBox);
    });
}

void readTask(const nlohmann::json& j, TaskModel& t) {
    tolerant([&] {
        read(j, "taskKey", t.taskKey);
        read(j, "buttonName", t.buttonName);
        read(j, "desc", t.desc);
        read(j, "icon", t.icon);
        read(j, "redirect", t.redirect);
        read(j, "score", t.score);
        read(j, "scoreIcon", t.scoreIcon);
        read(j, "doneIcon", t.doneIcon);
        read(j, "status", t.status);
        read(j, "num", t.num);
        read(j, "numDone", t.numDone);
        read(j, "taskType", t.taskType);
        read(j, "voiceDone", t.voiceDone);
        read(j, "voice", t.voice);
    });
}

void readWeekReward(const nlohmann::json& j, WeakTaskRewardModel& r) {
    tolerant([&] {
        read(j, "level", r.level);
        read(j, "num", r.num);
        read(j, "status", r.status);
    });
}

void readWeekProgress(const nlohmann::json& j, WeakTaskProgressModel& p) {
    tolerant([&] {
        read(j, "nearestReward", p.nearestReward);
        read(j, "num", p.num);
        read(j, "numDone", p.numDone);
        readList(j, "levelInfo", p.levelInfo, readWeekReward);
    });
}

void readTaskTab(const nlohmann::json& j, TaskTabInfoModel& tab) {
    tolerant([&] {
        // A progress value that is missing or not an object leaves tab.progress untouched. An
        // error inside it is caught by readWeekProgress, so the daily list below is still read.
        if (const nlohmann::json* progress = jsonread::find(j, "progress"); progress && progress->is_object())
            readWeekProgress(*progress, tab.progress);
        readList(j, "daily", tab.daily, readTask);
    });
}

} // namespace zuvo
