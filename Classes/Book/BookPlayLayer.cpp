/*
 * Runs the reading screen: it shows one page at a time, plays its narration and turns to the next
 * page by timer, button or slider. In the foreground a page passes from playSound through its
 * begin delay to startNarration, then to onNarrationFinished and, after the end delay, to
 * nextPage, which calls playSound again. The page node is a child whose tag is the page index, so
 * _pageIndex and the tag have to change together. Background steps use the same fields from
 * another thread, which is why handlers and delayed callbacks take the state lock; it is
 * recursive, so they may call each other.
 */
#include "Book/BookPlayLayer.h"

#include <algorithm>
#include <memory>

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "App/ZuvoLog.h"
#include "Book/BookEndScene.h"
#include "Book/BookLoadControl.h"
#include "Book/BookPageContent.h"
#include "Book/BookPlayControl.h"
#include "Book/PageTransition.h"
#include "Book/PrePareScene.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "audio/AudioEngine.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "ui/CheckBox.h"
#include "ui/Text.h"
#include "ui/layout/LayoutLoader.h"
#include "visual/GridActions.h"
#include "visual/NodeGrid.h"

namespace zuvo {

using engine::AudioEngine;

namespace {

// Compared with a counter that update raises once a second; the test is "greater than", so the
// controls vanish on the sixth call without activity.
constexpr float kIdleHideSeconds = 5;

} // namespace

// --- SliderEx ----------------------------------------------------------------

SliderEx* SliderEx::create() {
    // The nothrow form returns null instead of throwing, so a failed allocation and a failed init
    // leave by the same path. The textures are loaded only after init has succeeded.
    auto* s = new (std::nothrow) SliderEx();
    if (!s || !s->init()) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    s->loadBarTexture("common_ui/sliderTrack.png");
    s->loadSlidBallTextures("common_ui/sliderThumb.png", "common_ui/sliderThumb.png", "");
    s->loadProgressBarTexture("common_ui/sliderProgress.png");
    s->setTouchEnabled(true);
    s->setScale9Enabled(true);
    s->setCapInsets(engine::Rect(30, 23, 5, 5));
    return s;
}

// Keeps the exact ratio beside the slider's whole percentage: 0.337 stays in _ratio while the bar
// is set to 33.
void SliderEx::setRatio(float r) {
    _ratio = std::clamp(r, 0.0f, 1.0f);
    setPercent(static_cast<int>(_ratio * 100));
}

// --- BookPlayLayer -----------------------------------------------------------

BookPlayLayer::BookPlayLayer() : _soundId(AudioEngine::INVALID_AUDIO_ID), _shared(std::make_shared<SharedState>()) {
    // Timed steps hold the shared state and not the layer, so they may outlive the screen; through
    // this watch they find out whether it still exists.
    _shared->layer = _life.watch();
    auto* control = BookLoadControl::getInstance();
    // Reading starts at the page stored in BookLoadControl, where onExit puts the current one
    // back.
    _pageIndex = control->currentPage;
    _pageCount = static_cast<int>(control->detail.pages.size());
    // Each direction has its own grid: the front one curls the old page away in nextPage, the back
    // one lays the earlier page down again in prevPage.
    _backGrid = engine::NodeGrid::create();
    _frontGrid = engine::NodeGrid::create();
    addChild(_backGrid);
    addChild(_frontGrid);
}

BookPlayLayer::~BookPlayLayer() {
    // Waits for a step in progress; steps still queued then find no screen.
    auto lock = lockState();
    // Ended while the lock is held, so a step finds either a complete layer or none at all.
    _life.end();
}

bool BookPlayLayer::init() {
    if (!BookBaseLayer::init()) return false;
    auto lock = lockState();
    engine::Size win = engine::Director::getInstance()->getWinSize();
    addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), win.width * 2, win.height * 2));
    // May come before the page node exists, because playSound only queues a delayed action on this
    // layer; displayUI then builds the page.
    playSound();
    displayUI();
    // update counts its calls as seconds, so another interval would also change how long the
    // controls stay visible.
    schedule([this](float dt) { update(dt); }, 1.0f, "update_key");

    auto* dispatcher = getEventDispatcher();
    auto listen = [&](const char* name, std::function<void()> fn) {
        auto* l = engine::EventListenerCustom::create(name, [fn](engine::EventCustom*) { fn(); });
        dispatcher->addEventListenerWithSceneGraphPriority(l, this);
    };
    listenForBackground();
    listen("knoticePausePlay", [this] {
        auto lock = lockState();
        _paused = true;
        const auto& b = BookLoadControl::getInstance()->book;
        Interface::getInstance()->pauseBook(b.bookId, b.collectId, _pageIndex);
        if (_soundId != AudioEngine::INVALID_AUDIO_ID) AudioEngine::pause(_soundId);
        // A ticked box stands for "playing", so pausing takes the tick away.
        if (_pauseBox) _pauseBox->setSelected(false);
    });
    listen("knoticeResumePlay", [this] {
        // The narration stays paused until the child acts.
        auto lock = lockState();
        // The box is left unticked on purpose of the next tap: onPauseCheckBox then takes its
        // resume branch and lets the narration go on.
        _paused = false;
        const auto& b = BookLoadControl::getInstance()->book;
        Interface::getInstance()->resumeBook(b.bookId, b.collectId, _pageIndex);
    });
    return true;
}

void BookPlayLayer::onEnter() {
    BookBaseLayer::onEnter();
    auto lock = lockState();
    const auto& b = BookLoadControl::getInstance()->book;
    Interface::getInstance()->playBook(b.bookId, b.collectId, _pageIndex);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) {
        onKeyReleased(static_cast<int>(code));
        // Stops every released key at this listener, including those that onKeyReleased ignores.
        e->stopPropagation();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void BookPlayLayer::onKeyReleased(int keyCode) {
    auto lock = lockState();
    // While the screen is locked the back key does nothing, just like the hidden controls.
    if (keyCode == static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK) && !_locked) onBackHomeBtn(this);
}

void BookPlayLayer::onEnterTransitionDidFinish() {
    BookBaseLayer::onEnterTransitionDidFinish();
    auto lock = lockState();
    auto* control = BookLoadControl::getInstance();
    // The flag works once: it is cleared here, and this entry then leaves the orientation as it
    // is.
    if (control->showLastPage) {
        control->showLastPage = false;
        return;
    }
    scheduleOnce([this](float) {
        // The callback runs half a second later, when the lock taken by the method has long been
        // released, so it takes its own. onExit cancels it by its name.
        auto lock = lockState();
        Interface::getInstance()->setOrientation(BookLoadControl::getInstance()->book.direction);
    }, 0.5f, "delayRotateBook");
}

void BookPlayLayer::onEnterTransitionDidStart() { BookBaseLayer::onEnterTransitionDidStart(); }

void BookPlayLayer::onExit() {
    auto lock = lockState();
    // No background step may run once the screen has left.
    _inBackground = false;
    // The steps are cancelled before the page is saved and the narration stopped; a step running
    // in between could move _pageIndex or start another sound.
    stopSteps();
    dropDownloadListener();
    auto* control = BookLoadControl::getInstance();
    // The constructor of the next reading screen reads this value, so reading goes on at the same
    // page.
    control->currentPage = _pageIndex;
    unschedule("update_key");
    unschedule("delayRotateBook");
    // A narration left playing would call back into a layer that is gone.
    stopNarration();
    AudioEngine::uncacheAll();
    Interface::getInstance()->stopBook(control->book.bookId, control->book.collectId, _pageIndex);
    BookBaseLayer::onExit();
}

BookPageContent* BookPlayLayer::getPageNode() const {
    auto lock = lockState();
    // Gives null when no child carries the current index, for example after background steps have
    // moved _pageIndex without building a page. Callers have to test for it.
    return dynamic_cast<BookPageContent*>(getChildByTag(_pageIndex));
}

// The page comes back unattached. Whoever adds it must use the index as its tag, or getPageNode
// will not find it.
BookPageContent* BookPlayLayer::createPage(int index) {
    auto* control = BookLoadControl::getInstance();
    if (index < 0 || index >= static_cast<int>(control->detail.pages.size())) return nullptr;
    return BookPageContent::create(_bookId, control->detail.pages[index], this);
}

void BookPlayLayer::wireButton(const char* name, void (BookPlayLayer::*handler)(engine::Ref*)) {
    bindClick(CommonFunction::TLSeekNodeByName(_layout, name), [this, handler](engine::Ref* s) { (this->*handler)(s); });
}

engine::ui::CheckBox* BookPlayLayer::wireCheckBox(const char* name, void (BookPlayLayer::*handler)(engine::Ref*),
                                                  bool ticked) {
    // The cast also fails for a node of another kind, so a layout without a fitting box yields
    // null and simply has no such control.
    auto* box = dynamic_cast<engine::ui::CheckBox*>(CommonFunction::TLSeekNodeByName(_layout, name));
    if (!box) return nullptr;
    // The click comes before the toggle, so the handler sees the state from before the tap.
    box->addClickEventListener([this, handler](engine::Ref* s) { (this->*handler)(s); });
    box->setSelected(ticked);
    AdaptiveUI(box);
    return box;
}

void BookPlayLayer::displayUI() {
    auto lock = lockState();
    if (auto* old = getChildByName("BookPlayLayer")) removeChild(old);
    // These pointers refer to nodes inside the layout just removed. Clearing them first means
    // that, if the new layout cannot be loaded, the null tests elsewhere skip the controls and do
    // not touch old nodes.
    _layout = nullptr;
    _pageLabel = _tipsLabel = nullptr;
    _slider = nullptr;
    _controlPanel = _lockButton = _unlockButton = nullptr;
    _pauseBox = nullptr;

    std::string file = getCsbName("BookPlayLayer");
    _layout = engine::LayoutLoader::createNode(file);
    if (_layout) {
        // Order 100 keeps the controls above the pages, which are added at 0, and above the grids,
        // which are raised to 3 during a turn.
        addChild(_layout, 100, "BookPlayLayer");
        _controlPanel = CommonFunction::TLSeekNodeByName(_layout, "ui_panel");
        if (_controlPanel) _controlPanel->setVisible(!_locked);

        if (auto* bottom = CommonFunction::TLSeekNodeByName(_layout, "buttom_back")) {
            if (auto* w = dynamic_cast<engine::ui::Widget*>(bottom)) {
                w->setTouchEnabled(true);
                // Touches on the bottom bar end there and do not go on to the page beneath it.
                w->setSwallowTouches(true);
            }
            _slider = SliderEx::create();
            if (_slider) {
                _slider->setContentSize(isPortrait() ? engine::Size(460, 52) : engine::Size(840, 52));
                const engine::Size& b = bottom->getContentSize();
                _slider->setPosition(b.width / 2, b.height / 2);
                _slider->addEventListener([this](engine::Ref* s, engine::ui::Slider::EventType t) { onClickSlider(s, t); });
                bottom->addChild(_slider, 10);
            }
        }
        wireButton("pre_page_button", &BookPlayLayer::onPrePageBtn);
        wireButton("next_page_button", &BookPlayLayer::onNextPageBtn);
        wireButton("back_button", &BookPlayLayer::onBackHomeBtn);
        // The three boxes are ticked for playing, automatic turning and sound on, hence the
        // negated fields. A handler that finds its box ticked is therefore switching that state
        // off.
        _pauseBox = wireCheckBox("pause_play_checkbox", &BookPlayLayer::onPauseCheckBox, !_paused);
        _pageLabel = dynamic_cast<engine::ui::Text*>(CommonFunction::TLSeekNodeByName(_layout, "page_num_label"));
        if (_pageLabel) {
            _pageLabel->setTextColor(engine::Color4B(0, 0, 0, 255));
            AdaptiveUI(_pageLabel);
        }
        updatePageLabel(_pageIndex);
        wireCheckBox("read_mode_checkbox", &BookPlayLayer::onReadCheckBox, !_manualMode);
        wireCheckBox("sound_mode_checkbox", &BookPlayLayer::onSoundCheckBox, !_muted);
        _tipsLabel = dynamic_cast<engine::ui::Text*>(CommonFunction::TLSeekNodeByName(_layout, "tips_label"));
        if (_tipsLabel) {
            _tipsLabel->setString("");
            _tipsLabel->setTextColor(engine::Color4B(0, 0, 0, 255));
            AdaptiveUI(_tipsLabel);
        }
        updateSliderRatio();
        _lockButton = CommonFunction::TLSeekNodeByName(_layout, "screen_lock_btn");
        _unlockButton = CommonFunction::TLSeekNodeByName(_layout, "screen_unlock_btn");
        // Both buttons share one handler, which decides by _locked and not by which of them was
        // tapped. Just one is shown at a time: screen_lock_btn while locked, screen_unlock_btn
        // while unlocked.
        wireButton("screen_lock_btn", &BookPlayLayer::onScreenLockCheckBox);
        wireButton("screen_unlock_btn", &BookPlayLayer::onScreenLockCheckBox);
        if (_lockButton) _lockButton->setVisible(_locked);
        if (_unlockButton) _unlockButton->setVisible(!_locked);
    } else {
        ZLOGD("BookPlayLayer: no layout %s", file.c_str());
    }

    // Outside the layout branch, so the page is shown even when the controls could not be loaded.
    // The old node under this tag goes first, since two children with one tag could not be told
    // apart.
    if (_pageCount > 0) {
        if (auto* old = getChildByTag(_pageIndex)) removeChild(old);
        if (auto* page = createPage(_pageIndex)) addChild(page, 0, _pageIndex);
    }
    // A rebuild during an idle spell must not bring the controls back, so the hiding done by
    // update is repeated for the new nodes.
    if (_idleSeconds > kIdleHideSeconds) {
        if (_controlPanel) _controlPanel->setVisible(false);
        if (_lockButton) _lockButton->setVisible(false);
        if (_unlockButton) _unlockButton->setVisible(false);
    }
}

// Takes the index as a parameter because a slider drag previews pages without moving _pageIndex.
// Index 0 of 12 pages reads "1/12".
void BookPlayLayer::updatePageLabel(int shownIndex) {
    if (_pageLabel) _pageLabel->setString(std::to_string(shownIndex + 1) + "/" + std::to_string(_pageCount));
}

void BookPlayLayer::updateSliderRatio() {
    if (!_slider) return;
    // No pages: nothing to divide by.
    if (_pageCount <= 0) _slider->setRatio(0);
    else if (_pageIndex + 1 == _pageCount) _slider->setRatio(1);
    else _slider->setRatio(static_cast<float>(_pageIndex) / _pageCount);
}

// --- narration ---------------------------------------------------------------

void BookPlayLayer::playSound() {
    auto lock = lockState();
    // Nothing is queued while paused, so a caller that wants to go on must clear _paused before
    // calling.
    if (_paused) return;
    const auto& pages = BookLoadControl::getInstance()->detail.pages;
    if (_pageIndex < 0 || _pageIndex >= static_cast<int>(pages.size())) return;
    const BookPageInfo& page = pages[_pageIndex];
    _soundFinished = false;
    _soundName = page.sound;
    _endDelay = page.end_delay;
    if (!_soundName.empty()) {
        runAction(engine::Sequence::create(engine::DelayTime::create(page.begin_delay),
                                           engine::CallFunc::create([this] { startNarration(); })));
    } else if (!_manualMode) {
        // A page without sound has no finish callback, so one timer covers both delays: 1 and 2
        // seconds turn the page after 3. In manual mode no timer is set and the page waits for the
        // reader.
        runAction(engine::Sequence::create(engine::DelayTime::create(page.begin_delay + page.end_delay),
                                           engine::CallFunc::create([this] { nextPage(); })));
    }
}

void BookPlayLayer::startNarration() {
    auto lock = lockState();
    // Ends whatever still plays before _soundId is overwritten; without the old id that sound
    // could no longer be stopped.
    stopNarration();
    std::string path = BookPlayControl::getInstance()->soundFilePath(_soundName);
    _soundId = AudioEngine::play2d(path, false, 1.0f);
    if (_soundId == AudioEngine::INVALID_AUDIO_ID) return;
    // A muted narration still plays, at volume 0, so its end goes on timing the page turn and the
    // sound can return midway.
    AudioEngine::setVolume(_soundId, _muted ? 0.0f : 1.0f);
    AudioEngine::setFinishCallback(_soundId, [this](int id, const std::string&) { onNarrationFinished(id); });
}

void BookPlayLayer::onNarrationFinished(int id) {
    auto lock = lockState();
    // Set on return to the foreground, when resumePlayBook has already queued the page turn with
    // its own timer. Acting on this finish as well would queue a second turn.
    if (_skipNextFinish) {
        _skipNextFinish = false;
        return;
    }
    if (!_manualMode) {
        runAction(engine::Sequence::create(engine::DelayTime::create(_endDelay),
                                           engine::CallFunc::create([this] { nextPage(); })));
    }
    AudioEngine::stop(id);
    // Tells autoPlaySound that only the end delay is left, so going to the background now does not
    // read the page a second time.
    _soundFinished = true;
    _soundId = AudioEngine::INVALID_AUDIO_ID;
}

void BookPlayLayer::stopNarration() {
    if (_soundId != AudioEngine::INVALID_AUDIO_ID) AudioEngine::stop(_soundId);
    // Clearing the id makes a second call harmless and lets the pause and resume handlers see that
    // nothing is playing.
    _soundId = AudioEngine::INVALID_AUDIO_ID;
}

void BookPlayLayer::stopCurAllActions() {
    auto lock = lockState();
    // Drops the delays queued for the current page; one left over would start a sound or turn a
    // page after the change. The curls run on the grid nodes and are not affected.
    stopAllActions();
    stopNarration();
}

// --- page turns --------------------------------------------------------------

void BookPlayLayer::goToEndScene() {
    auto* end = BookEndScene::create();
    if (!end) return;
    engine::Director::getInstance()->replaceScene(PageTransitionForward::create(kTurnSeconds, end));
}

void BookPlayLayer::nextPage() {
    auto lock = lockState();
    // One curl at a time: a timer or tap that arrives during a turn is dropped, not queued.
    if (_turning) return;
    // Once the page turns, the finish that was to be skipped belongs to a narration of the past; a
    // flag left set would swallow the next page's finish.
    _skipNextFinish = false;
    if (_pageCount > 0 && _pageIndex + 1 == _pageCount) {
        if (getPageNode()) stopCurAllActions();
        goToEndScene();
        return;
    }
    if (_pageIndex + 1 >= _pageCount) return;

    if (auto* old = getPageNode()) {
        _frontGrid->setLocalZOrder(3);
        _frontGrid->setVisible(true);
        _frontGrid->setTarget(old);
        // Has to come before playSound below, since it would cancel the new page's start delay
        // along with the old timers.
        stopCurAllActions();
        _turning = true;
        AudioEngine::uncacheAll();
        // Holds the old page until the curl is over, so the callback can use it even if it has
        // been removed from the layer by then.
        auto kept = keepAlive(old);
        _frontGrid->runAction(engine::Sequence::create(
            engine::PageTurn3D::create(kTurnSeconds, kPageCurlGrid),
            engine::CallFunc::create([this, kept] {
                // Runs after the curl, outside the lock of nextPage. The old page leaves and the
                // grid lets go of it before _turning allows another turn.
                auto lock = lockState();
                kept->removeFromParent();
                _frontGrid->setVisible(false);
                _frontGrid->setTarget(nullptr);
                _turning = false;
            }),
            engine::StopGrid::create()));
        // The old page keeps its former tag until the curl ends, so from here on getPageNode finds
        // the new page and not the one turning away.
        _pageIndex += 1;
        if (_pageIndex < _pageCount) {
            if (auto* page = createPage(_pageIndex)) {
                playSound();
                addChild(page, 0, _pageIndex);
            }
        }
    }
    updatePageLabel(_pageIndex);
    updateSliderRatio();
}

void BookPlayLayer::prevPage() {
    auto lock = lockState();
    if (_turning) return;
    if (_pageIndex <= 0) {
        _pageIndex = 0;
    } else if (auto* old = getPageNode()) {
        stopCurAllActions();
        _pageIndex -= 1;
        // The earlier page is not a child during the curl; the grid alone draws it as its target.
        // It is added to the layer in the callback, after the old page has gone.
        BookPageContent* page = createPage(_pageIndex);
        auto kept = keepAlive(old);
        auto keptPage = keepAlive(page);
        // A copy, because _pageIndex may move while the curl runs; the page must be added under
        // the index it was built for.
        int index = _pageIndex;
        _backGrid->setLocalZOrder(3);
        _backGrid->setTarget(page);
        // Hidden until the sequence reaches its Show, so the page does not appear flat before the
        // curl begins.
        _backGrid->setVisible(false);
        _turning = true;
        AudioEngine::uncacheAll();
        _backGrid->runAction(engine::Sequence::create(
            engine::Show::create(),
            engine::ReverseTime::create(engine::PageTurn3D::create(kTurnSeconds, kPageCurlGrid)),
            engine::CallFunc::create([this, kept, keptPage, index] {
                auto lock = lockState();
                kept->removeFromParent();
                _backGrid->setVisible(false);
                _backGrid->setTarget(nullptr);
                // A rotation during the curl has already rebuilt the page for this index.
                if (keptPage && !getChildByTag(index)) addChild(keptPage.get(), 0, index);
                // Narration waits for the end of the curl here, whereas nextPage queues it as the
                // curl begins.
                playSound();
                updatePageLabel(_pageIndex);
                _turning = false;
            }),
            engine::StopGrid::create()));
    }
    if (_slider) _slider->setRatio(_pageCount > 0 ? static_cast<float>(_pageIndex) / _pageCount : 0);
}

void BookPlayLayer::updatePage(int index) {
    auto lock = lockState();
    // Jumps without a curl, and a jump to the page already shown is ignored. Page timers are not
    // cancelled here: onClickSlider has done so when the ball was pressed, and has cleared _paused
    // so that playSound works.
    if (index < 0 || index >= _pageCount || index == _pageIndex) return;
    stopNarration();
    if (auto* old = getPageNode()) {
        AudioEngine::uncacheAll();
        removeChild(old);
        // Changed only after the old node has been looked up, because getPageNode searches by this
        // index.
        _pageIndex = index;
        if (auto* page = createPage(index)) addChild(page, 0, index);
        playSound();
    }
    updatePageLabel(_pageIndex);
}

// --- controls ------------------------------------------------------------------

void BookPlayLayer::onPrePageBtn(engine::Ref*) {
    auto lock = lockState();
    if (!_turning) prevPage();
}

void BookPlayLayer::onNextPageBtn(engine::Ref*) {
    auto lock = lockState();
    if (!_turning) nextPage();
}

void BookPlayLayer::onBackHomeBtn(engine::Ref*) {
    auto lock = lockState();
    // Set before the scene is created, so the flag is already in place while that scene is being
    // built.
    BookLoadControl::getInstance()->backFromReading = true;
    if (auto* scene = PrePareScene::create()) engine::Director::getInstance()->replaceScene(scene);
}

void BookPlayLayer::onPauseCheckBox(engine::Ref* sender) {
    auto lock = lockState();
    auto* box = dynamic_cast<engine::ui::CheckBox*>(sender);
    if (!box) return;
    const auto& b = BookLoadControl::getInstance()->book;
    // The state is the one from before the tap: ticked means it was playing, so this tap pauses.
    if (box->isSelected()) {
        _paused = true;
        Interface::getInstance()->pauseBook(b.bookId, b.collectId, _pageIndex);
        if (_soundId != AudioEngine::INVALID_AUDIO_ID) AudioEngine::pause(_soundId);
    } else {
        _paused = false;
        Interface::getInstance()->resumeBook(b.bookId, b.collectId, _pageIndex);
        // Without a narration to resume, the page starts over with its begin delay.
        if (_soundId == AudioEngine::INVALID_AUDIO_ID) playSound();
        else AudioEngine::resume(_soundId);
    }
}

void BookPlayLayer::onReadCheckBox(engine::Ref* sender) {
    auto lock = lockState();
    auto* box = dynamic_cast<engine::ui::CheckBox*>(sender);
    if (!box) return;
    if (box->isSelected()) {
        _manualMode = true;
        showTips("手动翻书");
        // Cancels a page turn that is already queued. A narration that is playing goes on, and
        // onNarrationFinished queues no turn in manual mode.
        stopAllActions();
    } else {
        _manualMode = false;
        showTips("自动翻书");
        // A narration still in progress turns the page when it finishes, so a timer is needed only
        // when there is none. The end delay alone is used, or 0 when the index has no page.
        if (_soundId == AudioEngine::INVALID_AUDIO_ID) {
            const auto& pages = BookLoadControl::getInstance()->detail.pages;
            float delay = _pageIndex >= 0 && _pageIndex < static_cast<int>(pages.size()) ? pages[_pageIndex].end_delay : 0;
            runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                               engine::CallFunc::create([this] { nextPage(); })));
        }
    }
}

void BookPlayLayer::onSoundCheckBox(engine::Ref* sender) {
    auto lock = lockState();
    auto* box = dynamic_cast<engine::ui::CheckBox*>(sender);
    if (!box) return;
    // Ticked before the tap means sound was on, so the old state is directly the new value of
    // _muted. startNarration reads it again for later pages.
    _muted = box->isSelected();
    if (_soundId != AudioEngine::INVALID_AUDIO_ID) AudioEngine::setVolume(_soundId, _muted ? 0.0f : 1.0f);
    showTips(_muted ? "静音模式" : "关闭静音");
}

void BookPlayLayer::showTips(const std::string& text) {
    auto lock = lockState();
    if (!_tipsLabel) return;
    _tipsLabel->setString(text);
    _tipsLabel->setVisible(true);
    // The timer of an earlier tip would otherwise hide this one before its own second is over.
    _tipsLabel->stopAllActions();
    _tipsLabel->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::Hide::create()));
}

void BookPlayLayer::onScreenLockCheckBox(engine::Ref* sender) {
    auto lock = lockState();
    // The tapped button hides itself, and the branch below shows its counterpart.
    if (auto* tapped = dynamic_cast<engine::Node*>(sender)) tapped->setVisible(false);
    if (_locked) {
        _locked = false;
        if (_controlPanel) _controlPanel->setVisible(true);
        if (_unlockButton) _unlockButton->setVisible(true);
        // Starts the idle count afresh; with the count at 5, the next update would hide the panel
        // that has just appeared.
        _idleSeconds = 0;
    } else {
        _locked = true;
        if (_controlPanel) _controlPanel->setVisible(false);
        if (_lockButton) _lockButton->setVisible(true);
    }
    Interface::getInstance()->setScreenLock(_locked);
}

void BookPlayLayer::onClickSlider(engine::Ref* sender, engine::ui::Slider::EventType type) {
    auto lock = lockState();
    auto* slider = dynamic_cast<engine::ui::Slider*>(sender);
    if (!slider) return;
    float p = std::clamp(slider->getPercent() / 100.0f, 0.0f, 1.0f);
    using T = engine::ui::Slider::EventType;
    // Pressing and dragging share this: the narration pauses and the page's timers are dropped, so
    // no page turns under the finger.
    auto ballPressed = [this] {
        _paused = true;
        if (_soundId != AudioEngine::INVALID_AUDIO_ID) AudioEngine::pause(_soundId);
        stopAllActions();
    };
    switch (type) {
    case T::ON_PERCENTAGE_CHANGED: {
        // With 12 pages, 50 percent gives index 6 and the label "7/12". At 100 percent the result
        // is 12, which is no page, so the label stays as it was.
        int target = static_cast<int>(p * _pageCount);
        if (target < _pageCount) updatePageLabel(target);
        _idleSeconds = 0;
        ballPressed();
        break;
    }
    case T::ON_SLIDEBALL_DOWN:
        ballPressed();
        break;
    case T::ON_SLIDEBALL_UP: {
        // Cleared first, because playSound does nothing while paused, whether called here or
        // through updatePage.
        _paused = false;
        int target = static_cast<int>(p * _pageCount);
        // The right end of the bar stands for the last page: 12 of 12 becomes index 11. With no
        // pages the result is -1, which the next test keeps away from updatePage.
        if (target == _pageCount) target -= 1;
        if (target >= 0 && target != _pageIndex) updatePage(target);
        else if (_soundId == AudioEngine::INVALID_AUDIO_ID) playSound();
        else AudioEngine::resume(_soundId);
        break;
    }
    case T::ON_SLIDEBALL_CANCEL:
        _paused = false;
        if (_soundId != AudioEngine::INVALID_AUDIO_ID) AudioEngine::resume(_soundId);
        break;
    }
}

void BookPlayLayer::update(float) {
    auto lock = lockState();
    // Counts calls, one a second; a slider drag or unlocking the screen sets the count back to 0.
    _idleSeconds += 1;
    if (_idleSeconds > kIdleHideSeconds) {
        if (_controlPanel) _controlPanel->setVisible(false);
        if (_lockButton) _lockButton->setVisible(false);
        if (_unlockButton) _unlockButton->setVisible(false);
        return;
    }
    // Applied on each call below the limit, so controls hidden by an idle spell return within a
    // second of the count being reset, in the form that fits _locked.
    if (_lockButton) _lockButton->setVisible(_locked);
    if (_unlockButton) _unlockButton->setVisible(!_locked);
    if (_controlPanel) _controlPanel->setVisible(!_locked);
}

} // namespace zuvo
