#pragma once
// One row of the exchange list: up to two medal slots with picture, name, price and lock. A tap
// asks for the medal's detail; an owned medal sparkles.
#include <map>
#include <vector>

#include "App/MedalRecords.h"
#include "ui/Widget.h"

namespace engine::ui {
class ImageView;
}

namespace zuvo {

class ExchangeItem : public engine::ui::Widget {
public:
    // Null when the row cannot be built.
    static ExchangeItem* create(const std::vector<IPMedalItemInfo>* row);
    void onEnter() override;
    void onExit() override;
    // Rows far outside the screen are not drawn.
    void update(float dt) override;
    virtual bool init(const std::vector<IPMedalItemInfo>* row);

    // The picture view of that medal in this row, or null.
    engine::ui::ImageView* getMedalImage(unsigned medalId) const;
    // Shows the medal as owned and asks for its detail, so that its showcase opens.
    void buyIpMedalSuccess(unsigned medalId);

    void onClickMedalItem(engine::Ref* sender, TouchEventType type);

    // Hidden at or below this world y and above the top of the visible area (a fixed phone
    // height would hide rows still on a taller screen).
    static constexpr float kHiddenBelowY = -400.0f;

private:
    engine::Node* slotOf(unsigned medalId) const;
    const IPMedalItemInfo* medalOf(unsigned medalId) const;
    void showPicture(engine::Node* slot, const IPMedalItemInfo& medal);
    void addParticle(engine::Node* slot, unsigned categoryId);

    // A copy: a later medal-list reply rebuilds the control's rows.
    std::vector<IPMedalItemInfo> _row;
    engine::Vec2 _touchStart;
    std::map<unsigned, engine::ui::ImageView*> _images;
    engine::Node* _panel = nullptr;
};

} // namespace zuvo
