/*
 * Maps the album's pages onto the pages shown, where a merged first page stands for two album
 * pages. set copies its input, so it has to be called again after the album is rebuilt.
 */
#include "Medal/MedalDisplayPages.h"

void MedalDisplayPages::set(const std::vector<int>& categoryIds, const std::vector<MedalCategoryVO>& medalPages) {
    tabIds.clear();
    for (std::size_t i = 0; i < categoryIds.size(); ++i)
        if (!(i == 1 && categoryIds[i] == kComingUpCategory)) tabIds.push_back(categoryIds[i]);
    pages = medalPages;
}

bool MedalDisplayPages::merged() const {
    return pages.size() >= 2 && pages[0].categoryId == kRecentlyGainedCategory &&
           pages[1].categoryId == kComingUpCategory;
}

int MedalDisplayPages::count() const {
    const int n = static_cast<int>(pages.size());
    // With categories 1, 2 and 3 on one page each, three album pages give two display pages.
    return merged() ? n - 1 : n;
}

bool MedalDisplayPages::firstPageLayout(int displayPage) const {
    return displayPage == 0 && !pages.empty() &&
           (pages[0].categoryId == kRecentlyGainedCategory || pages[0].categoryId == kComingUpCategory);
}

// Gives an album index, which past a merged first page is one more than the display index.
int MedalDisplayPages::firstPageOf(long categoryId) const {
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i].categoryId == categoryId) return static_cast<int>(i);
    return -1;
}

const MedalCategoryVO* MedalDisplayPages::page(int index) const {
    return index >= 0 && index < static_cast<int>(pages.size()) ? &pages[static_cast<std::size_t>(index)] : nullptr;
}
