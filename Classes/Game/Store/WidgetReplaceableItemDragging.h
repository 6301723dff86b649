#pragma once
// The copy of an owned skin that follows the finger from its list cell to the large widget,
// and flies back when let go.
#include <functional>

#include "Game/Data/GameRoomModels.h"
#include "Game/Puzzle/NodeTouchListener.h"
#include "visual/Sprite.h"

namespace zuvo {

class WidgetReplaceableItemDragging : public engine::Sprite, public NodeTouchListener {
public:
    using MoveBackCallback = std::function<void(WidgetReplaceableItemDragging*)>;

    // A sprite of the texture with that content size at point, anchor (0.5, 0.5); null when
    // the texture cannot be used.
    static WidgetReplaceableItemDragging* create(engine::Texture2D* texture, const engine::Vec2& point,
                                                 const engine::Size& size, const GameWidgetModel& model);
    bool initWithTexture(engine::Texture2D* texture) override;
    void cleanup() override;

    engine::Node* getTouchableNode() override { return this; }
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // Flies to point in 0.5 s, scaled to fit size when it has one; then calls callback once.
    void moveBackTo(const engine::Vec2& point, const engine::Size& size, MoveBackCallback callback);

    const GameWidgetModel& getModel() const { return model; }
    bool isDragging() const { return dragging; }

private:
    WidgetReplaceableItemDragging() = default;

    GameWidgetModel model;
    bool dragging = false;
    MoveBackCallback moveBackCallback;
};

} // namespace zuvo
