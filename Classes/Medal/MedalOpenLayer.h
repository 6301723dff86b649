#pragma once
// The phone's opening book: the skeleton opens the book (with vibration between its "start"
// and "over" events) while the book picture fades in and grows; then the album shows the list.
#include "Medal/BaseLayer.h"

namespace engine {
class SkeletonAnimation;
class Sprite;
} // namespace engine

class MedalOpenLayer : public BaseLayer {
public:
    static MedalOpenLayer* create(bool firstShow);
    bool init() override;
    virtual void displayUI();

    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void playAnim();
    // The album shows the medal list (and removes this layer).
    void openMedalScene();

    engine::SkeletonAnimation* getSkeleton() const { return _skeleton; }
    engine::Sprite* getBookSprite() const { return _book; }
    bool isVibrating() const { return _vibrating; }

private:
    explicit MedalOpenLayer(bool firstShow) : _firstShow(firstShow) {}
    void startVibration();
    void stopVibration();

    engine::SkeletonAnimation* _skeleton = nullptr;
    engine::Sprite* _book = nullptr;
    bool _firstShow = false;
    // Between the skeleton's "start" and "over": leaving then must stop the vibration.
    bool _vibrating = false;
};
