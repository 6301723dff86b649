#pragma once
// The task tab's data: the day's tasks in status order, the week's chests, and the claims.
#include <string>

#include <nlohmann/json.hpp>

#include "App/Singleton.h"
#include "CoinCenter/TaskRecords.h"

namespace zuvo {

class TaskControl : public Singleton<TaskControl> {
    friend Singleton<TaskControl>;
public:
    virtual ~TaskControl() = default;

    // GET "/coin/task/daily/info.json"; posts "requestEveryDayTaskTag".
    void requestTaskInfo();
    // GET "/coin/task/daily/receive.json?taskKey=..."; posts "getTaskRewardTag" with a TaskCoinsModel.
    void requestGetTaskReward(const std::string& taskKey);
    // GET "/coin/task/daily/progress/receive.json?level=N" (0: the earlier weeks' reward);
    // posts "getPreWeakRewardTag" with a WeakCoinsModel.
    void requestGetWeakReward(unsigned level);

    // Applies a task-tab reply's data (keys not present take the defaults).
    void receiveTaskTab(const nlohmann::json& data);
    // Ready rewards first, then tasks not done, then those collected; the ranking task only
    // when the host opens it.
    void sortTaskByStatus();

    TaskModel* getTaskModelByTaskKey(const std::string& key);
    WeakTaskRewardModel* getTaskRewrdModelByLevel(unsigned level);
    // Writable folder + "task/" + MD5 of the voice URL + its extension; "" when none.
    std::string getTaskSoundPath(const std::string& key);

    unsigned curTaskSoundId = 0;
    TaskTabInfoModel taskTabInfo;

private:
    TaskControl() = default;
};

} // namespace zuvo
