/*
 * Builds and runs one row of the daily task list from a copied TaskModel. The init step loads the
 * layout, then fills in icon, description, progress and reward in that order; the progress step
 * looks up a label that the description step adds, so those two can't be swapped. A tap on an open
 * row speaks the task's voice and pulses the button, while the button itself looks the task up
 * afresh by key and claims the reward or follows the redirect. The id of the playing voice is kept
 * in TaskControl, not in the row, so one row can stop a voice that another started.
 */
#include "CoinCenter/TaskItem.h"

#include <algorithm>
#include <new>

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "App/ZuvoCoinSound.h"
#include "CoinCenter/CoinViewHelpers.h"
#include "CoinCenter/CoinImageView.h"
#include "CoinCenter/TaskControl.h"
#include "Main/GameManager.h"
#include "Network/SoundDownLoad.h"
#include "actions/ActionInterval.h"
#include "base/Value.h"
#include "effects/ParticleSystem.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "files/FileUtils.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"
#include "ui/layout/LayoutLoader.h"
#include "visual/Label.h"

namespace zuvo {

namespace {

using namespace coinview;

constexpr const char* kLayout = "view/TaskItem.csb";
constexpr const char* kPadLayout = "view/pad/TaskItem_pad.csb";
constexpr const char* kIconSuffix = "?x-oss-process=image//resize,m_fixed,h_94,w_94/format,png";
constexpr const char* kPadIconSuffix = "?x-oss-process=image//resize,m_fixed,h_110,w_110/format,png";
constexpr const char* kRewardSuffix = "?x-oss-process=image//resize,m_fixed,h_80,w_80/format,png";
constexpr const char* kReadyButton = "view/image/task_select_btn_red.png";
constexpr const char* kReadyParticle = "animation/particle/particle_lingjiang.plist";
constexpr const char* kBabyInfoLink = "zuvo://opencompletebabyinfo";
constexpr int kDescLimit = 51;  // bytes of whole characters shown
constexpr int kDescWhole = 48;  // a shown part longer than this gets "..."

bool isPad() { return GameManager::getInstance()->isPad; }

bool exists(const std::string& path) { return !path.empty() && engine::FileUtils::getInstance()->isFileExist(path); }

// Pictures of a task are cached by the MD5 of their URL.
std::string picturePath(const std::string& url) {
    // Equal URLs give equal paths, so rows that use the same picture share one file.
    return engine::FileUtils::getInstance()->getWritablePath() + "task/" + CommonFunction::MD5(url);
}

// A picture view in the place of a layout node, which it hides.
CoinImageView* replaceWithPicture(engine::Node* bg, engine::Node* node, const std::string& file) {
    // The layout node is hidden only once the view exists, so a failed create leaves the layout's
    // own picture showing and returns null.
    CoinImageView* view = CoinImageView::create(file);
    if (!view) return nullptr;
    engine::Node* parent = bg;
    if (node) {
        node->setVisible(false);
        view->setPosition(node->getPosition());
        view->setScale(node->getScaleX(), node->getScaleY());
        // Position and scale were copied from the node and are relative to its parent, so the view
        // has to go under that same parent; bg serves when the node is missing or has none.
        if (node->getParent()) parent = node->getParent();
    }
    parent->addChild(view);
    return view;
}

float halfHeight(engine::Node* bg) { return bg->getContentSize().height / 2; }

} // namespace

TaskItem* TaskItem::create(const TaskModel& task) {
    // A failed init deletes the row and gives null. A successful one is autoreleased, so the
    // caller must add it to a parent or retain it before the pool drains.
    auto* item = new (std::nothrow) TaskItem();
    if (item && item->init(task)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool TaskItem::init(const TaskModel& task) {
    if (!Widget::init()) return false;
    // The row draws from this copy, which does not follow later changes in TaskControl. The
    // button's click therefore asks the control for the current status.
    _task = task;
    engine::Node* root = engine::LayoutLoader::createNode(isPad() ? kPadLayout : kLayout);
    if (!root) return false;
    addChild(root);
    // The layout root is a child and does not size the widget. The row takes the panel's size,
    // which gives it its tap area and its height in a list.
    if (engine::Node* panel = seek(root, "ui_panel")) setContentSize(panel->getContentSize());
    setTouchEnabled(true);
    // Touches go on to what lies behind the row, so a drag that starts on a row can still scroll
    // the list.
    setSwallowTouches(false);
    addClickEventListener([this](engine::Ref* sender) { onClickTaskItem(sender); });

    engine::Node* bg = seek(root, "task_item_bg");
    if (!bg) bg = root;
    showIcon(bg);
    showDesc(bg);
    showProgress(bg);
    showReward(bg);
    return true;
}

void TaskItem::showIcon(engine::Node* bg) {
    // The bundled icon shows first and stays when the task names no picture of its own.
    CoinImageView* icon = replaceWithPicture(bg, seek(bg, "task_icon"), "view/image/task_icon.png");
    if (icon && !_task.icon.empty())
        icon->showOrDownload(_task.icon, isPad() ? kPadIconSuffix : kIconSuffix, picturePath(_task.icon));
}

void TaskItem::showDesc(engine::Node* bg) {
    auto* text = dynamic_cast<engine::ui::Text*>(seek(bg, "task_text"));
    if (!text) return;
    // The layout's text only serves as a template: font size, box, alignment, colour, anchor and
    // position are copied from it to a system-font label that takes its place.
    text->setVisible(false);
    engine::Label* label =
        engine::Label::createWithSystemFont(shortDesc(_task.desc), "", text->getFontSize(), text->getContentSize(),
                                            text->getTextHorizontalAlignment(), text->getTextVerticalAlignment());
    if (!label) return;
    // showProgress finds the label by this name to centre it for a one-step task.
    label->setName("task_desc_label");
    label->setTextColor(text->getTextColor());
    label->setAnchorPoint(text->getAnchorPoint());
    label->setPosition(text->getPosition());
    // The label has the fixed box of the layout's text; SHRINK lowers the font size when the text
    // would not fit it.
    label->setOverflow(engine::Label::Overflow::SHRINK);
    (text->getParent() ? text->getParent() : bg)->addChild(label);
}

void TaskItem::showProgress(engine::Node* bg) {
    engine::Node* count = seek(bg, "task_progress_label");
    // The counts are written as they are, so 5 done of 3 reads "5/3" while the bar stops at 100
    // percent.
    setText(count, std::to_string(_task.numDone) + "/" + std::to_string(_task.num));
    if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(seek(bg, "progress_bar")))
        bar->setPercent(percentOf(_task.numDone, _task.num));
    // Totals of 0 and 1 both go on to the layout without a bar.
    if (_task.num >= 2) return;
    // A one-step task needs no bar: the description takes the row's middle.
    if (engine::Node* barBg = seek(bg, "progress_bg")) barBg->setVisible(false);
    if (count) count->setVisible(false);
    if (engine::Node* label = seek(bg, "task_desc_label")) label->setPositionY(halfHeight(bg));
}

void TaskItem::showReward(engine::Node* bg) {
    _rewardPicture = replaceWithPicture(bg, seek(bg, "zuvo_coin_icon"), "view/image/zuvo_coin_icon.png");
    engine::Node* coins = seek(bg, "zuvo_coin_num_label");
    setText(coins, "X" + std::to_string(_task.score));
    _rewardBtn = dynamic_cast<engine::ui::Button*>(seek(bg, "get_reward_btn"));
    // Read before any pulse has run, so that playBtnAni has the layout's own scale to return to.
    if (_rewardBtn) _btnScale = _rewardBtn->getScale();
    engine::Node* complete = seek(bg, "task_complete");

    const bool done = _task.status == kTaskRewardTaken;
    // With an unknown status the button gets no text, key or listener, and the layout's visibility
    // settings stay as they are.
    if (!done && _task.status != kTaskNotDone && _task.status != kTaskRewardReady) return;
    // A reward picture of the server's replaces the coins, centred in the row.
    const std::string& picture = done ? _task.doneIcon : _task.scoreIcon;
    if (!picture.empty() && _rewardPicture) {
        _rewardPicture->setPositionY(halfHeight(bg));
        if (coins) coins->setVisible(false);
        _rewardPicture->showOrDownload(picture, kRewardSuffix, picturePath(picture));
    }
    // The completion mark and the button exclude each other: a taken reward shows the mark, the
    // two open states show the button.
    if (complete) complete->setVisible(done);
    if (!_rewardBtn) return;
    _rewardBtn->setVisible(!done);
    if (done) return;

    if (_task.status == kTaskRewardReady) {
        _rewardBtn->loadTextureNormal(kReadyButton);
        _rewardBtn->setTitleColor(engine::Color3B(255, 255, 255));
        if (_rewardPicture && _rewardPicture->getParent()) {
            if (engine::ParticleSystem* sparkle = engine::ParticleSystem::create(kReadyParticle)) {
                sparkle->setName("task_reward_particle");
                // Read after the picture may have been moved to the row's middle, so the sparkle
                // lands on its final place. The box is in the parent's space, which is why the
                // sparkle is added to the parent and not to the picture.
                const engine::Rect box = _rewardPicture->getBoundingBox();
                sparkle->setPosition(engine::Vec2(box.getMidX(), box.getMidY()));
                _rewardPicture->getParent()->addChild(sparkle);
            }
        }
    }
    _rewardBtn->setTitleText(_task.buttonName);
    // The key travels on the button; onClickTaskBtn reads it back from the sender and does nothing
    // without it.
    _rewardBtn->setUserObject(engine::String::create(_task.taskKey));
    _rewardBtn->addClickEventListener([this](engine::Ref* sender) { onClickTaskBtn(sender); });
}

void TaskItem::onEnter() { Widget::onEnter(); }

void TaskItem::onExit() {
    TaskControl* control = TaskControl::getInstance();
    // An id of 0 means that no voice plays. The id is shared, so a row leaving the stage also
    // silences a voice that another row began.
    if (control->curTaskSoundId != 0) {
        SoundManager::stopEffect(control->curTaskSoundId);
        control->curTaskSoundId = 0;
    }
    Widget::onExit();
}

void TaskItem::onClickTaskItem(engine::Ref*) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Taps are ignored while the dialog is a direct child of the running scene; the name is the
    // one the box gives itself in its init.
    if (scene && scene->getChildByName("ZuVoCenterMessageBox")) return;
    TaskControl* control = TaskControl::getInstance();
    // The old voice is stopped before playTaskSound can store a new id, otherwise the old id would
    // be lost and both voices would sound together.
    if (control->curTaskSoundId != 0) {
        SoundManager::stopEffect(control->curTaskSoundId);
        control->curTaskSoundId = 0;
    }
    Interface* host = Interface::getInstance();
    switch (_task.status) {
    case kTaskNotDone:
    case kTaskRewardReady:
        playTaskSound();
        playBtnAni();
        // Type 7 reports its num as the status; the other types report their task key.
        if (_task.taskType == 7)
            host->track("gold_rank", {"status=" + std::to_string(_task.num)});
        else
            host->track(_task.status == kTaskNotDone ? "gold_task_nodone_introduce" : "gold_task_done_introduce",
                        {"task_id=" + _task.taskKey});
        break;
    case kTaskRewardTaken:
        host->track("gold_task_done", {"task_id=" + _task.taskKey});
        ZuvoCoinSound::playEffect("TASK_COMPLETE_TIPS");
        break;
    default:
        break;
    }
}

void TaskItem::onClickTaskBtn(engine::Ref* sender) {
    ZuvoCoinSound::playEffect("BTN_CLICK");
    auto* node = dynamic_cast<engine::Node*>(sender);
    auto* key = node ? dynamic_cast<engine::String*>(node->getUserObject()) : nullptr;
    if (!key) return;
    // The current record decides, not the row's copy. If the task became ready after the row was
    // built, the click claims the reward instead of opening the redirect.
    TaskModel* task = TaskControl::getInstance()->getTaskModelByTaskKey(key->getValue());
    if (!task) return;
    Interface* host = Interface::getInstance();
    if (task->status == kTaskRewardReady) {
        host->track("gold_task_done_button", {"task_id=" + key->getValue()});
        TaskControl::getInstance()->requestGetTaskReward(key->getValue());
        return;
    }
    if (task->status != kTaskNotDone) return;
    if (_task.taskType == 7)
        host->track("gold_rank_button", {"status=" + std::to_string(_task.num)});
    else
        host->track("gold_task_nodone_button", {"task_id=" + _task.taskKey});
    // Copied before the host calls, so the link does not depend on the control's record staying in
    // place.
    const std::string redirect = task->redirect;
    // The baby-info page opens over the coin centre on high-resolution tablets.
    if (GameManager::getInstance()->isAndroidHD && redirect == kBabyInfoLink) {
        host->openRedirectUri(redirect, true, true);
        return;
    }
    host->collectOrderData("zuvo_task");
    host->openRedirectUri(redirect, true, false);
}

void TaskItem::playTaskSound() {
    TaskControl* control = TaskControl::getInstance();
    const std::string& url =
        _task.status == kTaskRewardReady ? _task.voiceDone : _task.status == kTaskNotDone ? _task.voice : std::string();
    const std::string path = control->getTaskSoundPath(_task.taskKey);
    // A voice already on disk plays at once, without a listener or a request.
    if (exists(path)) {
        playVoice(path);
        return;
    }
    if (url.empty() || path.empty()) return;
    // The key in the event name keeps a finished download from starting the voice of a different
    // task's row.
    const std::string event = "TASK_SOUND_TAG" + _task.taskKey;
    // Taps while the download runs share one listener, so the voice comes once.
    if (!_voiceListener) {
        _voiceListener = engine::EventListenerCustom::create(event, [this](engine::EventCustom* e) {
            // The payload must be an engine::Ref, since the cast from void* is unchecked. A null
            // payload or another Ref type ends as null and is ignored.
            auto* file = dynamic_cast<engine::String*>(static_cast<engine::Ref*>(e->getUserData()));
            // Without a usable file the listener stays registered, so a later tap's download can
            // still be answered.
            if (!file || !exists(file->getValue())) return;
            // Removed and cleared before playing, so the next download registers a fresh listener
            // and does not rely on a dead pointer.
            engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_voiceListener);
            _voiceListener = nullptr;
            playVoice(file->getValue());
        });
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_voiceListener,
                                                                                                      this);
    }
    SoundDownLoad::getInstance()->downloadSound(url, path, event);
}

void TaskItem::playVoice(const std::string& path) {
    TaskControl::getInstance()->curTaskSoundId = SoundManager::playEffectDirect(path, false);
}

void TaskItem::playBtnAni() {
    if (!_rewardBtn) return;
    // A tap during a pulse restarts it from the resting scale, so two scale actions never run
    // against each other.
    _rewardBtn->stopAllActions();
    _rewardBtn->setScale(_btnScale);
    // One pulse lasts 0.15 + 0.15 seconds and two take 0.6. A button at scale 0.8 peaks at 0.96
    // and ends at 0.8 again.
    auto* pulse = engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.2f * _btnScale),
                                           engine::ScaleTo::create(0.15f, _btnScale));
    _rewardBtn->runAction(engine::Repeat::create(pulse, 2));
}

std::string TaskItem::shortDesc(const std::string& desc) {
    const int fit = CommonFunction::countNum(desc.c_str(), kDescLimit);
    // With three-byte characters, 16 of them make 48 bytes and come back unchanged; 20 make 60
    // bytes, of which 51 fit, so 17 characters are shown, followed by the dots.
    if (fit <= kDescWhole) return desc;
    return desc.substr(0, static_cast<std::size_t>(fit)) + "...";
}

float TaskItem::fraction(unsigned done, unsigned total) {
    // Keeps the division below from a zero divisor: 0 of 0 gives 0, 1 of 0 gives 1. The result is
    // not capped, so 4 of 2 gives 2.
    if (total == 0) return done > 0 ? 1.0f : 0.0f;
    return static_cast<float>(done) / static_cast<float>(total);
}

// 1 of 3 gives about 33.3; 5 of 3 would give about 166.7 and is held at 100.
float TaskItem::percentOf(unsigned done, unsigned total) { return std::min(100.0f, fraction(done, total) * 100.0f); }

} // namespace zuvo
