#pragma once
// The exchange tab's records: categories, the medal list by category, and the gift levels.
#include <string>
#include <vector>

#include "App/MedalRecords.h"

namespace zuvo {

struct IPMedalCaterotyList {
    unsigned id = 1;
    std::string name;
};

// One category of the medal-list reply.
struct IPAllMedalItemInfo {
    unsigned categoryId = 0;
    std::vector<IPMedalItemInfo> medalExtendVOList;
};

// One chest of the gift-level bar.
struct MedalGiftBoxModel {
    virtual ~MedalGiftBoxModel() = default;
    unsigned levelId = 1;
    std::string name;
    unsigned ipNumber = 10;  // medals exchanged needed for this chest
    unsigned totalExchangeNumber = 0;
    std::string lotteryUrl;
    unsigned isExchange = 0;  // 1 once claimed
};

struct ExchangeMedalModel {
    virtual ~ExchangeMedalModel() = default;
    unsigned userNumber = 0;  // medals the child has exchanged
    unsigned fullScaleNumber = 100;
    std::vector<MedalGiftBoxModel> ipMedalLevelInfoVOList;
};

} // namespace zuvo
