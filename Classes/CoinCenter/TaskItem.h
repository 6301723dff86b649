#pragma once
// One row of the daily task list: the task's picture, text, progress and reward; a tap speaks
// the task's voice, the button claims a ready reward or sends the child to the task.
#include <string>

#include "CoinCenter/TaskRecords.h"
#include "ui/Widget.h"

namespace engine {
class EventListenerCustom;
namespace ui {
class Button;
}
}

namespace zuvo {

class CoinImageView;

class TaskItem : public engine::ui::Widget {
public:
    static TaskItem* create(const TaskModel& task);
    void onEnter() override;
    void onExit() override;
    virtual bool init(const TaskModel& task);

    void onClickTaskItem(engine::Ref* sender);
    void onClickTaskBtn(engine::Ref* sender);
    void playTaskSound();
    void playBtnAni();

    // The description as the row shows it: the part that fits in 51 bytes of whole
    // characters, with "..." when that part is longer than 48 bytes.
    static std::string shortDesc(const std::string& desc);
    // done / total as a fraction; a total of 0 counts as done once anything is done.
    static float fraction(unsigned done, unsigned total);
    // The percent a progress bar shows: at most 100.
    static float percentOf(unsigned done, unsigned total);

    const TaskModel& getTask() const { return _task; }
    engine::ui::Button* getRewardButton() const { return _rewardBtn; }
    CoinImageView* getRewardPicture() const { return _rewardPicture; }

private:
    TaskItem() = default;
    void showIcon(engine::Node* bg);
    void showDesc(engine::Node* bg);
    void showProgress(engine::Node* bg);
    void showReward(engine::Node* bg);
    void playVoice(const std::string& path);

    TaskModel _task;
    engine::ui::Button* _rewardBtn = nullptr;
    float _btnScale = 1.0f;
    CoinImageView* _rewardPicture = nullptr;
    engine::EventListenerCustom* _voiceListener = nullptr;  // one per row, while its download runs
};

} // namespace zuvo
