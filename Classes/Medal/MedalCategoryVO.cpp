/*
 * Makes the single-page form of a category by copying its medals and counting them. The page index
 * and count keep their defaults, 0 and 1, so the caller must split longer categories itself.
 */
#include "Medal/MedalCategoryVO.h"

#include <algorithm>

int MedalCategoryVO::countGained(const std::vector<zuvo::MedalDetailVO>& medals) {
    return static_cast<int>(
        std::count_if(medals.begin(), medals.end(), [](const zuvo::MedalDetailVO& m) { return m.isGain != 0; }));
}

MedalCategoryVO MedalCategoryVO::create(const zuvo::MedalCategoryExtendVO& category) {
    MedalCategoryVO page;
    page.categoryId = category.categoryId;
    page.categoryName = category.categoryName;
    page.medalDetailVOList = category.medalExtendVOList;
    page.gainedCount = countGained(category.medalExtendVOList);
    page.totalCount = static_cast<int>(category.medalExtendVOList.size());
    return page;
}
