#pragma once
// The pop-up behind the membership button and bubble: a member is told so; others are offered
// the membership (or its upgrade) through the host's purchase page.
#include "scene/Node.h"

namespace zuvo {

class VipBuyLayer : public engine::Node {
public:
    static VipBuyLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void displayUI();
    void onClickConfirm(engine::Ref* sender);
    void onClickCancell(engine::Ref* sender);

private:
    VipBuyLayer() = default;
};

} // namespace zuvo
