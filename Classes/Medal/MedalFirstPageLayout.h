#pragma once
// The album's first page: a row of the recently gained medals and two rows of the medals
// coming up, all with golden borders; the two lists are set before the page is shown.
#include <vector>

#include "Medal/MedalPageLayout.h"

class MedalFirstPageLayout : public MedalPageLayout {
public:
    static MedalFirstPageLayout* create();
    void displayUI() override;
    void setRecentlyGainMedalList(const std::vector<zuvo::MedalDetailVO>& medals) { _recent = medals; }
    void setGainSoonMedalList(const std::vector<zuvo::MedalDetailVO>& medals) { _soon = medals; }

private:
    MedalFirstPageLayout() = default;
    std::vector<zuvo::MedalDetailVO> _recent, _soon;
};

class MedalFirstPageLayoutPad : public MedalPageLayoutPad {
public:
    static MedalFirstPageLayoutPad* create(bool leftPage);
    void displayUI() override;
    void setRecentlyGainMedalList(const std::vector<zuvo::MedalDetailVO>& medals) { _recent = medals; }
    void setGainSoonMedalList(const std::vector<zuvo::MedalDetailVO>& medals) { _soon = medals; }

private:
    MedalFirstPageLayoutPad() = default;
    std::vector<zuvo::MedalDetailVO> _recent, _soon;
};

// What both first pages lay out, in their own measures.
struct FirstPageMeasures {
    float top;         // first title's y
    float centreX;     // titles' x
    float cellX;       // first cell's x
    float cell;        // cell width
    float step;        // between cell columns
    float titleSize;
};
