#pragma once
// The tablet's closed book: the skeleton shows the book closing, then at rest; taps open it
// again only once the closing has completed.
#include "Medal/BaseLayer.h"

namespace engine {
class SkeletonAnimation;
namespace ui {
class Layout;
}
} // namespace engine

class MedalCloseLayerPad : public BaseLayer {
public:
    static MedalCloseLayerPad* create();

    // Builds the content on the first entrance only: the layer enters again when a coin centre
    // pushed over the album pops back.
    void onEnter() override;
    void onExit() override;
    void displayUI();

    void playAnim();

    engine::SkeletonAnimation* getSkeleton() const { return _skeleton; }
    engine::ui::Layout* getTouchPanel() const { return _panel; }

private:
    MedalCloseLayerPad() = default;
    void buildOnce();

    engine::SkeletonAnimation* _skeleton = nullptr;
    engine::ui::Layout* _panel = nullptr;
    bool _built = false;
};
