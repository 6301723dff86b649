/*
 * Sends the three task requests and turns their replies into stored data and custom events. Each
 * request hands coinrequest a callback and, for the claims, an object that remembers what was
 * claimed, because the reply is matched to its task or chest from that object. The callbacks
 * update ZuvoCoinData and the TaskControl singleton, then post an event under the request's own
 * tag. The lookups work on the list that sortTaskByStatus leaves behind.
 */
#include "CoinCenter/TaskControl.h"

#include <new>

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "App/JsonRead.h"
#include "App/TextUtility.h"
#include "App/ZuvoLog.h"
#include "CoinCenter/CoinCenterReaders.h"
#include "CoinCenter/CoinRequest.h"
#include "CoinCenter/ZuvoCoinData.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "files/FileUtils.h"
#include "scene/Director.h"

namespace zuvo {

using jsonread::read;

namespace {

// Each tag does two jobs: it names the request given to coinrequest and the event posted on
// success, so pages listening for it depend on its exact text.
constexpr const char* kInfoPath = "/coin/task/daily/info.json";
constexpr const char* kInfoTag = "requestEveryDayTaskTag";
constexpr const char* kRewardPath = "/coin/task/daily/receive.json";
constexpr const char* kRewardTag = "getTaskRewardTag";
constexpr const char* kWeekPath = "/coin/task/daily/progress/receive.json";
constexpr const char* kWeekTag = "getPreWeakRewardTag";

void post(const char* name, void* payload = nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, payload);
}

// The reward's "multiple" becomes the main page's; "currentVIPCoin", when sent, its vipCoin.
void storeMultiple(float multiple) {
    ZuvoCoinData* coins = ZuvoCoinData::getInstance();
    // The model is read, changed in one field and written back, so its other coin values are kept.
    ZuvoCoinModel model = coins->getCoinModel();
    model.multiple = multiple;
    coins->modifyCoinModel(model);
}

void storeVipCoin(const nlohmann::json& data) {
    unsigned vip = 0;
    // When the key is not read, the stored coins stay as they are and are not reset to 0.
    if (read(data, "currentVIPCoin", vip)) ZuvoCoinData::getInstance()->setVipCoin(vip);
}

void onTaskInfo(const char* tag, bool ok, nlohmann::json& data, const char*, void* userData) {
    if (!ok) {
        coinrequest::drop(tag, userData);
        return;
    }
    coinrequest::finishTimed(tag, userData, "requestTaskInfoCallback", kInfoPath);
    if (!data.is_object()) return;
    // The list is stored and sorted before the event, so listeners already see the new order. A
    // failed reply, or one that is not an object, posts nothing and leaves the old list.
    TaskControl::getInstance()->receiveTaskTab(data);
    post(kInfoTag);
}

void onTaskReward(const char* tag, bool ok, nlohmann::json& data, const char*, void* userData) {
    // take hands over the reference to the key, so each way out must release it. The text is
    // copied out first, and the release comes before the try, so an exception cannot leak it.
    auto* key = static_cast<engine::String*>(coinrequest::take(tag, userData));
    if (!ok || !data.is_object()) {
        if (key) key->release();
        return;
    }
    Interface::getInstance()->logToFile(
        "<<<<<<<<<<<<<<ZuVoCoinCenter requestGetTaskRewardCallback /coin/task/daily/receive.json");
    const std::string taskKey = key ? key->getValue() : "";
    if (key) key->release();
    try {
        unsigned coins = 0;
        float multiple = 1.0f;
        // The event needs both "coin" and "multiple"; the VIP coins below are stored even when one
        // of them is absent.
        if (read(data, "coin", coins) && read(data, "multiple", multiple)) {
            storeMultiple(multiple);
            post(kRewardTag, TaskCoinsModel::create(taskKey, coins));
        }
        storeVipCoin(data);
    } catch (const nlohmann::json::exception& e) {
        ZLOGD("rule %s", jsonread::describe(e).c_str());
    }
}

void onWeekReward(const char* tag, bool ok, nlohmann::json& data, const char*, void* userData) {
    auto* level = static_cast<engine::Integer*>(coinrequest::take(tag, userData));
    if (!ok || !data.is_object()) {
        if (level) level->release();
        return;
    }
    Interface::getInstance()->logToFile(
        "<<<<<<<<<<<<<<ZuVoCoinCenter requestGetWeakRewardCallback /coin/task/daily/progress/receive.json");
    const unsigned claimed = level ? static_cast<unsigned>(level->getValue()) : 0;
    if (level) level->release();
    unsigned coins = 0;
    float multiple = 1.0f;
    // Unlike the task reward, nothing at all is stored or posted unless both values are there.
    if (!read(data, "coin", coins) || !read(data, "multiple", multiple)) return;
    storeVipCoin(data);
    storeMultiple(multiple);
    WeakCoinsModel* reward = WeakCoinsModel::create(claimed, coins);
    // The chest is changed in place before the event, so a listener that redraws sees the new
    // status. A claim with no chest of its level skips this.
    if (WeakTaskRewardModel* chest = TaskControl::getInstance()->getTaskRewrdModelByLevel(claimed)) chest->status = 3;
    post(kWeekTag, reward);
}

} // namespace

// The model is autoreleased: a listener that needs it after the event must retain it or copy its
// fields.
TaskCoinsModel* TaskCoinsModel::create(const std::string& taskKey, unsigned coins) {
    auto* model = new (std::nothrow) TaskCoinsModel();
    if (!model) return nullptr;
    model->taskKey = taskKey;
    model->coins = coins;
    model->autorelease();
    return model;
}

WeakCoinsModel* WeakCoinsModel::create(unsigned level, unsigned coins) {
    auto* model = new (std::nothrow) WeakCoinsModel();
    if (!model) return nullptr;
    model->level = level;
    model->coins = coins;
    model->autorelease();
    return model;
}

void TaskControl::requestTaskInfo() { coinrequest::send("requestTaskInfo", kInfoTag, kInfoPath, onTaskInfo); }

// For the key "a&b" the query carries "a%26b", while the object sent along keeps "a&b", so the
// event names the task by its plain key.
void TaskControl::requestGetTaskReward(const std::string& taskKey) {
    // The key is encoded: a key with "&" or "#" must not change the query.
    coinrequest::send("requestGetTaskReward", kRewardTag, std::string(kRewardPath) + "?taskKey=" + urlEncode(taskKey),
                      onTaskReward, engine::String::create(taskKey));
}

void TaskControl::requestGetWeakReward(unsigned level) {
    coinrequest::send("requestGetWeakReward", kWeekTag, std::string(kWeekPath) + "?level=" + std::to_string(level),
                      onWeekReward, engine::Integer::create(static_cast<int>(level)));
}

void TaskControl::receiveTaskTab(const nlohmann::json& data) {
    // Reading into a fresh record keeps values of the last reply from showing through where a key
    // is absent.
    TaskTabInfoModel tab;
    readTaskTab(data, tab);
    taskTabInfo = tab;
    sortTaskByStatus();
}

// Order within each group is kept: A taken, B ready, C not done, D ready becomes B, D, C, A. A
// task with any other status, or of type 7 while the ranking is closed, is dropped from the list
// itself and returns only with a new reply.
void TaskControl::sortTaskByStatus() {
    const bool ranking = Interface::getInstance()->getIsOpenVelmora();
    std::vector<TaskModel> ready, notDone, taken;
    for (auto& task : taskTabInfo.daily) {
        if (task.taskType == 7 && !ranking) continue;
        if (task.status == kTaskRewardReady)
            ready.push_back(task);
        else if (task.status == kTaskNotDone)
            notDone.push_back(task);
        else if (task.status == kTaskRewardTaken)
            taken.push_back(task);
    }
    ready.insert(ready.end(), notDone.begin(), notDone.end());
    ready.insert(ready.end(), taken.begin(), taken.end());
    taskTabInfo.daily = std::move(ready);
}

// The pointer leads into the live list, so changes through it last, but it must not be kept past
// the next receiveTaskTab or sort, which replace the list.
TaskModel* TaskControl::getTaskModelByTaskKey(const std::string& key) {
    for (auto& task : taskTabInfo.daily)
        if (task.taskKey == key) return &task;
    return nullptr;
}

WeakTaskRewardModel* TaskControl::getTaskRewrdModelByLevel(unsigned level) {
    for (auto& chest : taskTabInfo.progress.levelInfo)
        if (chest.level == level) return &chest;
    return nullptr;
}

// The voice follows the status: voiceDone when the reward is ready, voice when the task is not
// done, none once collected. As the file is named by the URL's MD5, a new URL leads to a new file
// and not to the old recording.
std::string TaskControl::getTaskSoundPath(const std::string& key) {
    const TaskModel* task = getTaskModelByTaskKey(key);
    if (!task) return "";
    const std::string* url = nullptr;
    if (task->status == kTaskRewardReady)
        url = &task->voiceDone;
    else if (task->status == kTaskNotDone)
        url = &task->voice;
    if (!url || url->empty()) return "";
    return engine::FileUtils::getInstance()->getWritablePath() + "task/" + CommonFunction::MD5(*url) +
           urlExtension(*url);
}

} // namespace zuvo
