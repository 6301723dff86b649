#pragma once
// One page of the medal book: the category's title, how many of its medals are gained, and a
// 3 x 3 grid of medal cells. Built on the page's first entrance, once its size is set.
#include <string>

#include "App/MedalRecords.h"
#include "Medal/MedalCategoryVO.h"
#include "ui/Layout.h"

namespace engine {
class Label;
}

class MedalItemView;

class MedalPageLayout : public engine::ui::Layout {
public:
    static constexpr const char* kBackground = "Medal/Image/medal_page_bg.png";

    static MedalPageLayout* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    virtual void displayUI();

    void setMedalCategory(const MedalCategoryVO& category);
    const MedalCategoryVO& getMedalCategory() const { return _category; }
    void setCategoryId(long id) { _categoryId = id; }
    long getCategoryId() const { return _categoryId; }
    bool isBuilt() const { return _built; }

    // A centred label in the system font and the book's ink, hanging from `position`.
    engine::Label* label(const std::string& text, const engine::Vec2& position, float fontSize);
    // A titled label: the same with an outline of its colour.
    engine::Label* title(const std::string& text, const engine::Vec2& position, float fontSize);
    // A cell hanging from `position`, `width` wide, of this page's category.
    MedalItemView* medalItemView(const zuvo::MedalDetailVO& medal, const engine::Vec2& position, float width,
                                 bool goldenBorder);

protected:
    MedalPageLayout() = default;
    // "已获得N个，共M个" from the local strings.
    std::string gainedLine() const;

    MedalCategoryVO _category;
    long _categoryId = 0;

private:
    bool _built = false;
};

class MedalPageLayoutPad : public MedalPageLayout {
public:
    static constexpr const char* kLeftBackground = "Medal/Image/medal_page_bg_left_pad.png";
    static constexpr const char* kRightBackground = "Medal/Image/medal_page_bg_right_pad.png";

    static MedalPageLayoutPad* create(bool leftPage);
    virtual bool init(bool leftPage);
    void displayUI() override;
    bool isLeftPage() const { return _leftPage; }

protected:
    MedalPageLayoutPad() = default;

private:
    bool _leftPage = false;
};
