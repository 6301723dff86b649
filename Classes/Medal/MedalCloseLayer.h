#pragma once
// The phone's closed book: the skeleton shows the book closing and then at rest while the book
// picture folds away; a tap on the book, even during the closing, opens it again.
#include "Medal/BaseLayer.h"

namespace engine {
class SkeletonAnimation;
class Sprite;
namespace ui {
class Layout;
}
} // namespace engine

class MedalCloseLayer : public BaseLayer {
public:
    static MedalCloseLayer* create();
    bool init() override;
    virtual void displayUI();

    void onEnter() override;
    void onExit() override;

    void playAnim();

    engine::SkeletonAnimation* getSkeleton() const { return _skeleton; }
    engine::Sprite* getBookSprite() const { return _book; }
    engine::ui::Layout* getTouchPanel() const { return _panel; }

private:
    MedalCloseLayer() = default;

    engine::SkeletonAnimation* _skeleton = nullptr;
    engine::Sprite* _book = nullptr;
    engine::ui::Layout* _panel = nullptr;
};
