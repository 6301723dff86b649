/*
 * Lays out a page of the medal book from a category record, working downwards: y starts near the
 * top edge, and each block lowers it by its height and a gap. Size and category must be set before
 * the page first enters, because displayUI reads them once and later changes are not redrawn. The
 * tablet class shares the helpers and the once-only build, but has its own backgrounds and spacing
 * and no page dots.
 */
#include "Medal/MedalPageLayout.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "App/GameDataManager.h"
#include "Medal/BaseLayer.h"
#include "Medal/MedalItemView.h"
#include "ui/PageViewIndicator.h"
#include "visual/Label.h"

namespace {

const engine::Color4B kInk(203, 134, 35, 255);

} // namespace

MedalPageLayout* MedalPageLayout::create() {
    auto* page = new (std::nothrow) MedalPageLayout();
    if (page && page->init()) {
        page->autorelease();
        return page;
    }
    delete page;
    return nullptr;
}

bool MedalPageLayout::init() {
    if (!Layout::init()) return false;
    setBackGroundImage(kBackground);
    return true;
}

void MedalPageLayout::onEnter() {
    Layout::onEnter();
    // Entering again must not add a second set of labels and cells over the first.
    if (_built) return;
    _built = true;
    displayUI();
}

void MedalPageLayout::onExit() {
    dropUnusedAlbumPictures();
    Layout::onExit();
}

// Overwrites the id as well, so a setCategoryId meant to differ from the record has to come after
// this call.
void MedalPageLayout::setMedalCategory(const MedalCategoryVO& category) {
    _category = category;
    _categoryId = category.categoryId;
}

engine::Label* MedalPageLayout::label(const std::string& text, const engine::Vec2& position, float fontSize) {
    auto* l = engine::Label::createWithSystemFont(text, "", fontSize, engine::Size::ZERO, engine::TextHAlignment::CENTER);
    l->setTextColor(kInk);
    l->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    l->setPosition(position);
    addChild(l);
    return l;
}

engine::Label* MedalPageLayout::title(const std::string& text, const engine::Vec2& position, float fontSize) {
    engine::Label* l = label(text, position, fontSize);
    l->enableOutline(kInk, 1);
    return l;
}

MedalItemView* MedalPageLayout::medalItemView(const zuvo::MedalDetailVO& medal, const engine::Vec2& position,
                                              float width, bool goldenBorder) {
    MedalItemView* cell = MedalItemView::create();
    if (!cell) return nullptr;
    cell->setAnchorPoint(engine::Vec2(0, 1));
    cell->setPosition(position);
    cell->setGoldenBorder(goldenBorder);
    cell->updateView(medal, width);
    cell->setCellCategory(static_cast<int>(_categoryId));
    addChild(cell);
    return cell;
}

std::string MedalPageLayout::gainedLine() const {
    const auto* strings = zuvo::GameDataManager::getInstance();
    return strings->getLocalString("MEDAL_GAINED") + std::to_string(_category.gainedCount) +
           strings->getLocalString("MEDAL_GE_GONG") + std::to_string(_category.totalCount) +
           strings->getLocalString("MEDAL_GE");
}

void MedalPageLayout::displayUI() {
    const engine::Size size = getContentSize();
    const float w = size.width - 20;
    float y = size.height - 80;
    y -= title(_category.categoryName, engine::Vec2(w * 0.5f, y), 40)->getContentSize().height;
    y -= 16;
    y -= label(gainedLine(), engine::Vec2(w * 0.5f, y), 28)->getContentSize().height;

    const auto& medals = _category.medalDetailVOList;
    if (!medals.empty()) {
        // Three cells of 200 with two gaps of 20 take 640. On a page 720 wide, w is 700, so x0 is
        // (700 - 640) / 2 = 30 and the cells start at 30, 250 and 470. A page too narrow for them
        // starts at 0, not beyond its left edge.
        const float x0 = std::max(0.0f, std::round((w - 600 - 40) * 0.5f));
        y -= 38;
        const int n = std::min<int>(static_cast<int>(medals.size()), MaxNumberOfMedalOnPage);
        for (int i = 0; i < n; ++i) {
            medalItemView(medals[i], engine::Vec2(x0 + (i % NumberOfMedalOnPageRow) * 220, y), 200, false);
            // y drops only after the last cell of a row: with 7 medals, cells 0 to 2 share the
            // first row, 3 to 5 hang 238 lower and 6 hangs 476 lower.
            if (i % NumberOfMedalOnPageRow == NumberOfMedalOnPageRow - 1) y -= 238;
        }
    }

    if (_category.pageCount > 1) {
        auto* indicator = engine::ui::PageViewIndicator::create();
        indicator->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
        indicator->setIndexNodesScale(0.5f);
        indicator->setIndexNodesOpacity(255);
        indicator->setIndexNodesColor(engine::Color3B(133, 92, 3));
        indicator->setSelectedIndexColor(engine::Color3B::WHITE);
        indicator->setSpaceBetweenIndexNodes(15);
        indicator->reset(static_cast<std::size_t>(_category.pageCount));
        // A negative index selects the first dot; cast to an unsigned type, -1 would become a huge
        // number.
        indicator->indicate(static_cast<std::size_t>(std::max(0, _category.pageIndex)));
        indicator->setPosition(w * 0.5f, 100);
        indicator->setName("pageIndicator");
        addChild(indicator);
    }
}

MedalPageLayoutPad* MedalPageLayoutPad::create(bool leftPage) {
    auto* page = new (std::nothrow) MedalPageLayoutPad();
    if (page && page->init(leftPage)) {
        page->autorelease();
        return page;
    }
    delete page;
    return nullptr;
}

bool MedalPageLayoutPad::init(bool leftPage) {
    // Goes straight to Layout::init, since the phone page's init would set the phone background
    // first.
    if (!Layout::init()) return false;
    _leftPage = leftPage;
    setBackGroundImage(leftPage ? kLeftBackground : kRightBackground);
    return true;
}

void MedalPageLayoutPad::displayUI() {
    const engine::Size size = getContentSize();
    const float w = size.width - 20;
    const float shift = isLeftPage() ? 20.0f : 0.0f;
    const float cx = w * 0.5f + shift;
    float y = size.height - 100;
    // An empty name takes no height, so the lines below move up.
    if (!_category.categoryName.empty())
        y -= title(_category.categoryName, engine::Vec2(cx, y), 40)->getContentSize().height;
    y -= 25 + label(gainedLine(), engine::Vec2(cx, y - 25), 32)->getContentSize().height;

    const auto& medals = _category.medalDetailVOList;
    // Three cells of 208 and two gaps of 20 take 664. On a page 800 wide, w is 780 and x0 is 58,
    // or 78 on a left page, because the shift is added after rounding and clamping.
    const float x0 = std::max(0.0f, std::round((w - 3 * 208 - 2 * 20) * 0.5f)) + shift;
    y -= 66;
    const int n = std::min<int>(static_cast<int>(medals.size()), MaxNumberOfMedalOnPage);
    for (int i = 0; i < n; ++i) {
        medalItemView(medals[i], engine::Vec2(x0 + (i % NumberOfMedalOnPageRow) * 228, y), 208, false);
        if (i % NumberOfMedalOnPageRow == NumberOfMedalOnPageRow - 1) y -= 274;
    }
}
