#pragma once
// The tablet's opening book: the skeleton opens the book, and 4.8 s later the album shows the
// list. No vibration.
#include "Medal/BaseLayer.h"

namespace engine {
class SkeletonAnimation;
}

class MedalOpenLayerPad : public BaseLayer {
public:
    static constexpr float kShowListAfter = 4.8f;

    static MedalOpenLayerPad* create(bool firstShow);
    bool init() override;
    void displayUI();

    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Restarts the opening (and its schedules) when called again.
    void playAnim();

    engine::SkeletonAnimation* getSkeleton() const { return _skeleton; }

private:
    explicit MedalOpenLayerPad(bool firstShow) : _firstShow(firstShow) {}

    engine::SkeletonAnimation* _skeleton = nullptr;
    bool _firstShow = false;
};
