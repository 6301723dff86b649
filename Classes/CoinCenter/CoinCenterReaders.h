#pragma once
// Readers of the coin centre's replies. Tolerant: a key is taken only when present and of its
// kind; a reading error stops that record, keeping what was read. They log nothing.
#include <nlohmann/json.hpp>

#include "CoinCenter/CoinBubbleData.h"
#include "CoinCenter/ExchangeMedalRecords.h"
#include "CoinCenter/TaskRecords.h"

namespace zuvo {

void readBubble(const nlohmann::json& j, sBubble& bubble);
void readMedalItem(const nlohmann::json& j, IPMedalItemInfo& medal);
void readMedalDetail(const nlohmann::json& j, IPMedalDetailInfo& medal);
void readCategory(const nlohmann::json& j, IPMedalCaterotyList& category);
void readMedalCategory(const nlohmann::json& j, IPAllMedalItemInfo& category);
void readGiftBox(const nlohmann::json& j, MedalGiftBoxModel& box);
void readExchangeModel(const nlohmann::json& j, ExchangeMedalModel& model);
void readTask(const nlohmann::json& j, TaskModel& task);
void readWeekReward(const nlohmann::json& j, WeakTaskRewardModel& reward);
void readWeekProgress(const nlohmann::json& j, WeakTaskProgressModel& progress);
void readTaskTab(const nlohmann::json& j, TaskTabInfoModel& tab);

} // namespace zuvo
