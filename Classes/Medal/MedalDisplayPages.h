#pragma once
// How the album's pages become the pages the book shows: the recently-gained and coming-up
// pages share the first page when they come first and in that order.
#include <vector>

#include "Medal/MedalCategoryVO.h"

struct MedalDisplayPages {
    std::vector<int> tabIds;
    std::vector<MedalCategoryVO> pages;

    // The tabs: the category ids without a coming-up id at index 1 (it shares the first tab).
    void set(const std::vector<int>& categoryIds, const std::vector<MedalCategoryVO>& medalPages);
    bool merged() const;
    int count() const;
    // The album page a display page starts from is display page + offset.
    int offset(int displayPage) const { return displayPage > 0 && merged() ? 1 : 0; }
    // Display page 0 is the first-page layout when the album opens with category 1 or 2.
    bool firstPageLayout(int displayPage) const;
    // The first album page of a category, or -1.
    int firstPageOf(long categoryId) const;
    const MedalCategoryVO* page(int index) const;
};
