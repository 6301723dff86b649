#pragma once
// The list of widgets with their level, picture and piece count, opened from the map's level
// badge (WidgetDetailsMap: every room) and from the room HUD (WidgetDetailsRoom: the open room).
#include <memory>
#include <vector>

#include "Game/Data/GameProperties.h"
#include "events/Event.h"
#include "scene/Node.h"

namespace engine {
class EventListenerKeyboard;
namespace ui {
class ListView;
class Widget;
} // namespace ui
} // namespace engine

namespace zuvo {

class WidgetDetails : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "WidgetDetailsLayer.csb";

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The back keys close the list, as "close" does.
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);
    virtual void refreshList();
    virtual void disposeItem(engine::ui::Widget* item, std::shared_ptr<GameWidgetProperty> row);
    virtual std::vector<unsigned> getWidgetIds() = 0;

    engine::ui::ListView* getList() const { return list; }

protected:
    void close();

    engine::ui::ListView* list = nullptr;
    engine::ui::Widget* itemTemplate = nullptr;
    unsigned clickSoundId = static_cast<unsigned>(-1);
    engine::Node* uiRoot = nullptr;

private:
    engine::EventListenerKeyboard* keyListener = nullptr;
};

class WidgetDetailsMap : public WidgetDetails {
public:
    static constexpr const char* kName = "WidgetDetailsMap";
    static WidgetDetailsMap* create();
    // Only on the HD build: the button to the introduction of the user's distribution.
    void showLevelDisBtn();
    // Every room's puzzled widgets, the last room's first.
    std::vector<unsigned> getWidgetIds() override;
};

class WidgetDetailsRoom : public WidgetDetails {
public:
    static constexpr const char* kName = "WidgetDetailsRoom";
    static WidgetDetailsRoom* create();
    // The open room's puzzled widgets, the last first.
    std::vector<unsigned> getWidgetIds() override;
};

} // namespace zuvo
