#pragma once
// The store's chooser over the room: the room's restylable widgets as pulsing pictures over a
// dark mask; tapping one opens its skin pop-up.
#include <vector>

#include "Game/View/GameBaseLayer.h"
#include "events/Event.h"

namespace engine {
class EventListenerKeyboard;
}

namespace zuvo {

class GameRoomLayer;
class PuzzleGameWidget;

class SelectReplaceWidgetLayer : public GameBaseLayer {
public:
    static constexpr const char* kName = "SelectReplaceWidgetLayer";
    static constexpr int kZOrder = 1100;

    // Null when a widget has no table row.
    static SelectReplaceWidgetLayer* create(GameRoomLayer* room, const std::vector<PuzzleGameWidget*>& widgets);
    ~SelectReplaceWidgetLayer() override;
    virtual bool init(GameRoomLayer* room, const std::vector<PuzzleGameWidget*>& widgets);
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);
    void onEnter() override;
    void onExit() override;

    const std::vector<PuzzleGameWidget*>& getWidgets() const { return widgets; }

private:
    SelectReplaceWidgetLayer() = default;
    bool addPicture(PuzzleGameWidget* widget);
    void addMarker(PuzzleGameWidget* widget, engine::Node* picture);
    void choose(PuzzleGameWidget* widget);
    void close();

    GameRoomLayer* room = nullptr;
    std::vector<PuzzleGameWidget*> widgets;
    engine::EventListenerKeyboard* keyListener = nullptr;
};

} // namespace zuvo
