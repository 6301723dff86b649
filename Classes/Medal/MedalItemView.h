#pragma once
// One medal cell of an album page: the medal's cached or downloaded picture, its golden border
// on the first page, the progress of its first gain rule (or the days to its festival), and a
// tap that asks the album scene to open the medal's showcase ("kClickMedalItem").
#include <string>

#include "App/MedalRecords.h"
#include "ui/ImageView.h"

class MedalItemView : public engine::ui::ImageView {
public:
    static constexpr const char* kPlaceholder = "Medal/Image/medal_placeholder.png";
    static constexpr const char* kGoldenBorder = "Medal/Image/medal_golden_border.png";
    static constexpr const char* kClickEvent = "kClickMedalItem";
    // Moves shorter than this along x are taps.
    static constexpr float kTapSlop = 15;

    static MedalItemView* create();
    ~MedalItemView() override;
    void onExit() override;

    void updateView(const zuvo::MedalDetailVO& medal, float width);
    void downloadImage(const zuvo::MedalDetailVO& medal);
    static int getDiffDays(const std::string& holiday, const std::string& serverDate);

    void setGoldenBorder(bool golden) { _goldenBorder = golden; }
    bool hasGoldenBorder() const { return _goldenBorder; }
    // 1 recently gained, 2 coming up (first page), else the page's category.
    void setCellCategory(int category) { _cellCategory = category; }
    int getCellCategory() const { return _cellCategory; }
    float getCellScale() const { return _cellScale; }
    const zuvo::MedalDetailVO& getMedal() const { return _medal; }

private:
    MedalItemView() = default;
    void addRuleProgress(const zuvo::MedalRuleVO& rule);
    void onTouch(engine::Ref* sender, TouchEventType type);
    void onTapped();

    zuvo::MedalDetailVO _medal;
    bool _goldenBorder = false;
    int _cellCategory = 0;
    float _cellScale = 1.0f;
};
