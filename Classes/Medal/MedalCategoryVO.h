#pragma once
// One page of the album: a category's medals, nine at most.
#include <string>
#include <vector>

#include "App/MedalRecords.h"

// Most medals on one page, and medals in one row of it.
constexpr int MaxNumberOfMedalOnPage = 9;
constexpr int NumberOfMedalOnPageRow = 3;

// Fixed categories: recently gained and coming up; 3 to 7 are the ordinary ones.
constexpr int kRecentlyGainedCategory = 1;
constexpr int kComingUpCategory = 2;

struct MedalCategoryVO {
    int categoryId = 0;
    std::string categoryName;
    int gainedCount = 0;  // of the whole category
    int totalCount = 0;   // of the whole category
    int pageIndex = 0;
    int pageCount = 1;
    std::vector<zuvo::MedalDetailVO> medalDetailVOList;

    // The single page of a category: all its medals.
    static MedalCategoryVO create(const zuvo::MedalCategoryExtendVO& category);
    // Medals with any non-zero gain mark.
    static int countGained(const std::vector<zuvo::MedalDetailVO>& medals);
};
