#pragma once
// One skin in the store's list: its picture, its price button while not owned, the "used"
// marker and background while worn. A tap puts an owned skin on; pulling it upwards drags it.
#include <functional>

#include "Game/Data/GameRoomModels.h"
#include "Game/Puzzle/NodeTouchListener.h"
#include "ui/Layout.h"

namespace engine {
class Texture2D;
namespace ui {
class ImageView;
class Text;
class Button;
} // namespace ui
} // namespace engine

namespace zuvo {

class WidgetReplaceableItem : public engine::ui::Layout, public NodeTouchListener {
public:
    // Null when the model has no skin picture or the cell's layout cannot be loaded.
    static WidgetReplaceableItem* create(const GameWidgetModel& model, const engine::Size& size);
    virtual bool init(const GameWidgetModel& model, const engine::Size& size);
    engine::Node* getTouchableNode() override;
    engine::Ref* getTouchListenerOwner() override { return this; }
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void setGainedState(bool gained);
    void setUsedState(bool used);
    engine::ui::ImageView* getSkin() const { return skin; }
    engine::Texture2D* getTexture() const;
    // The tap handler of the cell's buy area.
    void setBuyBtnClickCallback(std::function<void(engine::Ref*)> callback);

    const GameWidgetModel& getModel() const { return model; }
    const engine::Size& getCreatedSize() const { return createdSize; }

private:
    WidgetReplaceableItem() = default;
    void onTapped();

    GameWidgetModel model;
    engine::Size createdSize;
    engine::ui::Layout* panel = nullptr;
    engine::ui::ImageView* background = nullptr;
    engine::ui::ImageView* skin = nullptr;
    engine::ui::Button* buyButton = nullptr;
    engine::ui::Text* priceLabel = nullptr;
    engine::Node* usedLabel = nullptr;
    engine::ui::Widget* buyArea = nullptr;
    // The touch that just ended scrolled the list instead of tapping the cell.
    bool touchScrolled = false;
};

} // namespace zuvo
