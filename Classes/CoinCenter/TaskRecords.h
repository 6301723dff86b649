#pragma once
// The task tab's records and the rewards its claims hand to the tab.
#include <string>
#include <vector>

#include "base/Ref.h"

namespace zuvo {

enum TaskStatus : unsigned { kTaskNotDone = 1, kTaskRewardReady = 2, kTaskRewardTaken = 3 };

struct TaskModel {
    virtual ~TaskModel() = default;
    std::string taskKey;
    std::string buttonName;
    std::string desc;
    std::string icon;
    std::string redirect;
    unsigned score = 50;
    std::string scoreIcon;
    std::string doneIcon;
    unsigned status = kTaskNotDone;
    unsigned num = 3;
    unsigned numDone = 1;
    unsigned taskType = 1;  // 7 is the ranking task
    std::string voiceDone;
    std::string voice;
};

// One weekly chest: status 1 locked, 2 ready, 3 claimed.
struct WeakTaskRewardModel {
    virtual ~WeakTaskRewardModel() = default;
    unsigned level = 0;
    unsigned num = 0;
    unsigned status = 0;
};

struct WeakTaskProgressModel {
    virtual ~WeakTaskProgressModel() = default;
    std::vector<unsigned> nearestReward{10, 100};  // earlier weeks' coins still to claim
    unsigned num = 20;
    unsigned numDone = 0;
    std::vector<WeakTaskRewardModel> levelInfo;
};

struct TaskTabInfoModel {
    WeakTaskProgressModel progress;
    std::vector<TaskModel> daily;
};

// Payload of "getTaskRewardTag": reference counted, so a listener that keeps it for its reward
// sequence retains it and nothing else frees it early.
class TaskCoinsModel : public engine::Ref {
public:
    static TaskCoinsModel* create(const std::string& taskKey, unsigned coins);
    std::string taskKey;
    unsigned coins = 0;
};

// Payload of "getPreWeakRewardTag", owned the same way.
class WeakCoinsModel : public engine::Ref {
public:
    static WeakCoinsModel* create(unsigned level, unsigned coins);
    unsigned level = 0;
    unsigned coins = 0;
};

} // namespace zuvo
