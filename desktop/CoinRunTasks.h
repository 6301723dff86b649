#pragma once
// The coin run's task step: the child claims a ready task's reward, and the step is reached
// once the reward sequence has played out (coins added, mask gone, the list reloaded).
#include <string>

namespace zuvo {
class ZuVoCoinCenterLayer;
}

namespace desktop {

struct TaskClaim {
    std::string taskKey;
    unsigned balanceBefore = 0;
    unsigned coins = 0;  // the row's reward
};

// Taps the reward button of the first ready task on the list; false while there is none yet.
bool tapReadyTaskReward(zuvo::ZuVoCoinCenterLayer* layer, TaskClaim* claim);
// The sequence has ended: the coins are in the balance, the mask is gone and the task is
// listed as collected.
bool taskRewardSettled(zuvo::ZuVoCoinCenterLayer* layer, const TaskClaim& claim);

} // namespace desktop
