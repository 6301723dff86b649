#pragma once
// The dialog that confirms buying one widget skin with coins: with enough coins it sends the
// purchase, otherwise it explains and offers the coin centre over the game.
#include "Game/Data/GameRoomModels.h"
#include "Game/View/GameBaseLayer.h"
#include "base/LifeToken.h"
#include "events/Event.h"

namespace engine {
class EventListenerKeyboard;
namespace ui {
class Button;
}
} // namespace engine

namespace zuvo {

class WidgetBuyLayer : public GameBaseLayer {
public:
    static constexpr const char* kName = "WidgetBuyLayer";
    // Payload: a pointer to a plain bool, false while the dialog is open.
    static constexpr const char* kReplaceWidgetVisibleEvent = "kReplaceWidgetVisible";

    static WidgetBuyLayer* create(const GameWidgetModel& model);
    virtual bool init(const GameWidgetModel& model);
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);
    void onEnter() override;
    void onExit() override;

    void onBuyBtn(engine::Ref* sender);
    void onCancelBtn(engine::Ref* sender);
    // The answer of the not-enough-coins box; nothing once the dialog has closed.
    void onMessageBoxCallback(bool ok);

    const GameWidgetModel& getModel() const { return model; }

private:
    WidgetBuyLayer() = default;
    void close();
    void openCoinCenter();

    GameWidgetModel model;
    engine::ui::Button* confirmBtn = nullptr;
    engine::EventListenerKeyboard* keyListener = nullptr;
    engine::LifeToken<WidgetBuyLayer> life{this};
};

} // namespace zuvo
