/*
 * Places the recently gained and coming-up medals on one page, for phone and tablet alike. Each
 * displayUI derives margin and spacing from its page size and hands them to layOut, which walks a
 * y position down from the top: title, one row of recent medals, title, up to two rows of
 * coming-up ones. An empty section takes no height. The medal lists must be filled before
 * displayUI runs, as it reads them there and then.
 */
#include "Medal/MedalFirstPageLayout.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "App/GameDataManager.h"
#include "Medal/MedalItemView.h"
#include "visual/Label.h"

namespace {

constexpr int kRecentCells = 3;
constexpr int kComingUpCells = 6;

// Lays out both rows: `gap` spaces them over the page's height.
void layOut(MedalPageLayout* page, const FirstPageMeasures& m, float gap, const std::vector<zuvo::MedalDetailVO>& recent,
            const std::vector<zuvo::MedalDetailVO>& soon) {
    const auto* strings = zuvo::GameDataManager::getInstance();
    float y = m.top;
    if (!recent.empty()) {
        y -= page->title(strings->getLocalString("MEDAL_RECENTLY_GAIN"), engine::Vec2(m.centreX, y), m.titleSize)
                 ->getContentSize()
                 .height;
        const int n = std::min<int>(static_cast<int>(recent.size()), kRecentCells);
        for (int i = 0; i < n; ++i)
            if (MedalItemView* cell = page->medalItemView(recent[i], engine::Vec2(m.cellX + i * m.step, y - gap), m.cell, true))
                cell->setCellCategory(kRecentlyGainedCategory);
        // One gap above the row and one below it, plus the cell height, before the next title.
        y = y - gap - (gap + m.cell);
    }
    if (!soon.empty()) {
        y -= page->title(strings->getLocalString("MEDAL_WILL_GAIN"), engine::Vec2(m.centreX, y), m.titleSize)
                 ->getContentSize()
                 .height;
        y -= gap;
        const int n = std::min<int>(static_cast<int>(soon.size()), kComingUpCells);
        for (int i = 0; i < n; ++i) {
            const engine::Vec2 at(m.cellX + (i % NumberOfMedalOnPageRow) * m.step, y);
            if (MedalItemView* cell = page->medalItemView(soon[i], at, m.cell, true)) cell->setCellCategory(kComingUpCategory);
            // Steps down after each third cell; a partly filled last row needs no step, as nothing
            // follows it.
            if (i % NumberOfMedalOnPageRow == NumberOfMedalOnPageRow - 1) y -= gap + m.cell + 20;
        }
    }
}

} // namespace

MedalFirstPageLayout* MedalFirstPageLayout::create() {
    auto* page = new (std::nothrow) MedalFirstPageLayout();
    if (page && page->init()) {
        page->autorelease();
        return page;
    }
    delete page;
    return nullptr;
}

void MedalFirstPageLayout::displayUI() {
    const engine::Size size = getContentSize();
    const float w = size.width - 30;
    // Three cells of 175 and two spaces of 36 make 597, and 175 + 36 is the step of 211 below. A
    // page 687 wide has w = 657 and a margin of 30; if it is 1000 high, the gap is (1000 - 60 -
    // 700) / 6 = 40. Smaller pages stop at 0 instead of going negative.
    const float margin = std::max(0.0f, std::round((w - 3 * 175 - 2 * 36) * 0.5f));
    const float gap = std::max(0.0f, std::round((size.height - 2 * margin - 700) / 6));
    layOut(this, FirstPageMeasures{size.height - 80, w * 0.5f, margin, 175, 211, 34}, gap, _recent, _soon);
}

MedalFirstPageLayoutPad* MedalFirstPageLayoutPad::create(bool leftPage) {
    auto* page = new (std::nothrow) MedalFirstPageLayoutPad();
    if (page && page->init(leftPage)) {
        page->autorelease();
        return page;
    }
    delete page;
    return nullptr;
}

void MedalFirstPageLayoutPad::displayUI() {
    const engine::Size size = getContentSize();
    const float w = size.width - 60;
    // On the left page the title centre and the cells all move right by 60: at width 800, w is 740
    // and the margin 30, so the cells start at 90 instead of 30.
    const float shift = isLeftPage() ? 60.0f : 0.0f;
    const float margin = std::max(0.0f, std::round(w - 3 * 200 - 2 * 40) * 0.5f);
    const float gap = std::max(0.0f, std::round((size.height - 2 * margin - 800) / 6));
    layOut(this, FirstPageMeasures{size.height - 100, w * 0.5f + shift, margin + shift, 200, 240, 40}, gap, _recent,
           _soon);
}
