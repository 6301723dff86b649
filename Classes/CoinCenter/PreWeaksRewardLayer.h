#pragma once
// The pop-up that offers the coins of the two weeks before this one; confirm claims them.
#include "scene/Node.h"

namespace zuvo {

class PreWeaksRewardLayer : public engine::Node {
public:
    // first, second: the coins of last week and of the week before.
    static PreWeaksRewardLayer* create(unsigned first, unsigned second);
    void onEnter() override;
    void onExit() override;
    virtual bool init(unsigned first, unsigned second);

    void onClickConfirm(engine::Ref* sender);
    void onClickClose(engine::Ref* sender);

private:
    PreWeaksRewardLayer() = default;
    void close();
};

} // namespace zuvo
