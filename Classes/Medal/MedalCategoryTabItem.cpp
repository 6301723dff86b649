/*
 * Looks up the tab pictures, voice and pulsing phone tab of a medal category in one fixed table,
 * and creates the tab widgets. The lookup functions share the same search and replace a missing
 * row by a fixed fallback, so callers get a usable string or -1 and never a null pointer. The two
 * create functions only load a picture; index, category and page side keep their defaults until
 * the caller fills them in.
 */
#include "Medal/MedalCategoryTabItem.h"

#include <new>

namespace {

struct CategoryArt {
    long category;
    const char* phoneTab;
    const char* padLeftTab;
    const char* padRightTab;
    const char* voice;
    int phoneVoiceTab;
};

// Categories 1 and 2 share the first tab; the tablet's right page has none for them.
const CategoryArt kArt[] = {
    {1, "Medal/Image/medal_tab1_select.png", "Medal/Image/medal_tab1_left_pad.png", "", "Medal/Sound/recent_got_medal.mp3", 0},
    {2, "Medal/Image/medal_tab1_select.png", "Medal/Image/medal_tab1_left_pad.png", "", "Medal/Sound/coming_up_medal.mp3", 0},
    {3, "Medal/Image/medal_tab2_select.png", "Medal/Image/medal_tab2_left_pad.png", "Medal/Image/medal_tab2_right_pad.png",
     "Medal/Sound/explore_medal.mp3", 1},
    {4, "Medal/Image/medal_tab3_select.png", "Medal/Image/medal_tab3_left_pad.png", "Medal/Image/medal_tab3_right_pad.png",
     "Medal/Sound/book_medal.mp3", 2},
    {5, "Medal/Image/medal_tab4_select.png", "Medal/Image/medal_tab4_left_pad.png", "Medal/Image/medal_tab4_right_pad.png",
     "Medal/Sound/story_medal.mp3", 3},
    {6, "Medal/Image/medal_tab5_select.png", "Medal/Image/medal_tab5_left_pad.png", "Medal/Image/medal_tab5_right_pad.png",
     "Medal/Sound/festival_medal.mp3", 4},
    {7, "Medal/Image/medal_tab6_select.png", "Medal/Image/medal_tab6_left_pad.png", "Medal/Image/medal_tab6_right_pad.png",
     "Medal/Sound/coin_medal.mp3", 5},
};

// Linear search over the rows. The pointer goes into a static table, so it stays valid for the
// whole run; null means no row, which each caller checks before reading.
const CategoryArt* art(long category) {
    for (const CategoryArt& a : kArt)
        if (a.category == category) return &a;
    return nullptr;
}

} // namespace

const char* medalPhoneTabPicture(long categoryId) {
    const CategoryArt* a = art(categoryId);
    return a ? a->phoneTab : "";
}

const char* medalPadTabPicture(long categoryId, bool leftPage) {
    const CategoryArt* a = art(categoryId);
    return a ? (leftPage ? a->padLeftTab : a->padRightTab) : "";
}

const char* medalCategoryVoice(long categoryId) {
    const CategoryArt* a = art(categoryId);
    return a ? a->voice : "";
}

// Zero is a real tab, shared by categories 1 and 2, hence -1 for unknown ids. Category 5, for
// example, gives 3.
int medalPhoneVoiceTab(long categoryId) {
    const CategoryArt* a = art(categoryId);
    return a ? a->phoneVoiceTab : -1;
}

MedalCategoryTabItem* MedalCategoryTabItem::create(const std::string& picture) {
    auto* tab = new (std::nothrow) MedalCategoryTabItem();
    if (tab && tab->init()) {
        tab->loadTextures(picture, picture, picture, "", "");
        tab->autorelease();
        return tab;
    }
    // Also reached when the allocation failed: deleting null does nothing.
    delete tab;
    return nullptr;
}

MedalCategoryTabItemPad* MedalCategoryTabItemPad::create(const std::string& picture) {
    auto* tab = new (std::nothrow) MedalCategoryTabItemPad();
    if (tab && tab->init(picture)) {
        tab->autorelease();
        return tab;
    }
    delete tab;
    return nullptr;
}
