#pragma once
// The coin centre's pop-up to exchange coins for a medal: the medal in an animated lock, its
// description, confirm and close. A successful exchange opens the lock, fades the pop-up and
// posts "showExchangeMedalSuccess" with the medal id.
#include "App/MedalRecords.h"
#include "scene/Node.h"

namespace engine {
class Timeline;
class EventListenerCustom;
} // namespace engine

namespace zuvo {

class MedalBuyLayer : public engine::Node {
public:
    static MedalBuyLayer* create(const IPMedalDetailInfo& medal);
    ~MedalBuyLayer() override;
    void onEnter() override;
    void onExit() override;
    virtual bool init(const IPMedalDetailInfo& medal);

    void onClickConfirm(engine::Ref* sender);
    void onClickCancell(engine::Ref* sender);
    void playMedalSound();

    // The lock's scale and its resting height (share of the panel's height) by category.
    static float lockScale(unsigned categoryId, bool pad);
    static float lockHeightShare(unsigned categoryId, bool pad);

private:
    void displayUI();
    void showBox();
    void onLockClosed();
    void onExchanged(unsigned medalId);

    IPMedalDetailInfo _medal;
    unsigned _voiceId = 0;
    engine::Node* _panel = nullptr;
    engine::Node* _mask = nullptr;
    engine::Node* _box = nullptr;
    engine::Node* _confirm = nullptr;
    engine::Node* _close = nullptr;
    engine::Node* _lock = nullptr;
    engine::Timeline* _lockTimeline = nullptr;  // retained
    bool _opening = false;
};

} // namespace zuvo
