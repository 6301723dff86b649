#pragma once
// The game's mascot: an animated figure that picks among the "NPC.xml" rows of a type by
// weighted chance, repeats a row its play count of times, chains to the next type, plays the
// rows' sounds, and shows a clock while play energy is exhausted.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Game/Data/GameProperties.h"
#include "scene/Node.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
class Label;
class Timeline;
namespace ui {
class Layout;
}
} // namespace engine

namespace zuvo {

class GameZuvoNPC : public engine::Node {
public:
    // "NPC.xml" writes -1 for a row that loops for ever; the unsigned reader wraps it.
    static constexpr unsigned kLoopForever = static_cast<unsigned>(-1);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual void setCurAniEndCallFunc(std::function<void(int)> callback);
    virtual void setTouchEnable(bool enabled);
    virtual void showNPC();
    virtual void playZuvoAni(int type);
    virtual void addAction(int type);
    virtual void playNPCSound(std::shared_ptr<GameNPCModel> row);
    virtual void setClock(bool show);
    virtual void updateTime();
    virtual void sleepStatusChange(bool asleep);

    // The weighted choice: draw is 1..100; the first row whose share of the running sum holds
    // the draw, else the last row. Null for no rows.
    static std::shared_ptr<GameNPCModel> chooseRow(const std::vector<std::shared_ptr<GameNPCModel>>& rows, int draw);

    engine::Node* getFigure() const { return figure; }
    engine::Timeline* getTimeline() const { return timeline; }
    engine::ui::Layout* getTouchPanel() const { return touchPanel; }
    engine::Label* getClockLabel() const { return clockLabel; }
    int getCurrentType() const { return currentType; }
    std::shared_ptr<GameNPCModel> getCurrentRow() const { return currentRow; }
    unsigned getRepeatCount() const { return repeatCounter; }
    unsigned getSoundId() const { return soundId; }

protected:
    // Clears what a previous play left on the timeline, so a new play starts clean.
    void resetTimeline();
    void onRowEnd(std::shared_ptr<GameNPCModel> row);
    void stopSound();
    void listen(const char* event, const std::function<void(engine::EventCustom*)>& handler);

    engine::Node* figure = nullptr;
    engine::Timeline* timeline = nullptr;
    engine::ui::Layout* touchPanel = nullptr;
    engine::Label* clockLabel = nullptr;
    unsigned soundId = 0;
    unsigned effectSoundId = 0;
    unsigned repeatCounter = 0;
    int currentType = 0;
    std::shared_ptr<GameNPCModel> currentRow;
    std::function<void(int)> endCallback;

private:
    std::vector<engine::EventListenerCustom*> listeners;
};

} // namespace zuvo
