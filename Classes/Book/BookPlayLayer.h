#pragma once
// The reading screen: one page at a time with its narration, page turns by page curl (on
// request or when the narration ends), and the control panel (back, previous/next, pause,
// page slider, manual/automatic turning, mute, screen lock).
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include "Book/BookBaseLayer.h"
#include "Book/BookInfo.h"
#include "base/LifeToken.h"
#include "ui/Slider.h"

namespace engine {
class NodeGrid;
class Node;
class EventListenerCustom;
namespace ui { class Text; class CheckBox; class Widget; }
} // namespace engine

namespace zuvo {

class BookPageContent;

// The page slider: remembers the ratio last set.
class SliderEx : public engine::ui::Slider {
public:
    static SliderEx* create();
    // r is clamped to 0..1; the percent becomes r * 100.
    void setRatio(float r);
    float getRatio() const { return _ratio; }

private:
    SliderEx() = default;
    float _ratio = 0;
};

class BookPlayLayer : public BookBaseLayer {
public:
    ENGINE_CREATE_FUNC(BookPlayLayer)
    ~BookPlayLayer() override;

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onEnterTransitionDidStart() override;
    void displayUI() override;
    // Runs once a second (its own schedule), not every frame.
    void update(float dt) override;
    void onKeyReleased(int keyCode);

    void playSound();
    void nextPage();
    void prevPage();
    void updatePage(int index);
    void stopCurAllActions();

    // Reading aloud while the app is in the background. autoPlaySound and resumePlayBook run
    // on the engine thread; the other steps run on the timer thread of TimeUtil, each
    // scheduling the next, or on the engine thread when a lock-screen control calls them.
    void autoPlaySound();
    void continuePlaySound();
    void lockScreenPlayPreSound();
    void continuePlayNextBook();
    void resumePlayBook();

    void onPrePageBtn(engine::Ref* sender);
    void onNextPageBtn(engine::Ref* sender);
    void onBackHomeBtn(engine::Ref* sender);
    // The box handlers see the state from before the tap.
    void onPauseCheckBox(engine::Ref* sender);
    void onReadCheckBox(engine::Ref* sender);
    void onSoundCheckBox(engine::Ref* sender);
    void onScreenLockCheckBox(engine::Ref* sender);
    void onClickSlider(engine::Ref* sender, engine::ui::Slider::EventType type);

    // State the page reads and writes.
    bool isTurning() const { return _turning; }
    bool isLocked() const { return _locked; }
    float getIdleSeconds() const { return _idleSeconds; }
    void setIdleSeconds(float s) { _idleSeconds = s; }

    // These read state the timer thread writes, so they take the screen's lock.
    bool isPaused() const { auto l = lockState(); return _paused; }
    bool isManualMode() const { auto l = lockState(); return _manualMode; }
    bool isMuted() const { auto l = lockState(); return _muted; }
    int getPageIndex() const { auto l = lockState(); return _pageIndex; }
    int getPageCount() const { auto l = lockState(); return _pageCount; }
    int getSoundId() const { auto l = lockState(); return _soundId; }
    bool isSoundFinished() const { auto l = lockState(); return _soundFinished; }
    std::string getSoundName() const { auto l = lockState(); return _soundName; }
    bool isInBackground() const { auto l = lockState(); return _inBackground; }
    int getBackgroundPage() const { auto l = lockState(); return _backgroundPage; }
    int getNextBookIndex() const { auto l = lockState(); return _nextBookIndex; }
    // The book read: background playback may have moved on to the next one.
    int getBookId() const { auto l = lockState(); return _bookId; }
    BookPageContent* getPageNode() const;
    SliderEx* getSlider() const { return _slider; }

    static constexpr float kTurnSeconds = 0.5f;

    // Folder of the book with bookId beside the folder of the current one.
    static std::string siblingBookFolder(const std::string& bookFolder, int bookId);

private:
    // The screen's one lock, shared with the steps queued on other threads: a step that
    // outlives the screen finds `layer` ended (under the lock) and does nothing.
    struct SharedState {
        std::recursive_mutex mutex;
        engine::LifeToken<BookPlayLayer>::Watch layer;
        // Counts the steps scheduled; only the latest may run.
        unsigned long long lastStep = 0;
    };
    using StepFn = void (BookPlayLayer::*)();

    BookPlayLayer();
    std::unique_lock<std::recursive_mutex> lockState() const {
        return std::unique_lock<std::recursive_mutex>(_shared->mutex);
    }
    void listenForBackground();
    void onEnterBackground();
    void onEnterForeground();
    void onLockScreenPause();
    void onLockScreenPlay();
    void scheduleStep(long long ms, StepFn step);
    // Cancels the pending step, and any that is about to run.
    void stopSteps();
    static void armStep(const std::shared_ptr<SharedState>& shared, StepFn step, unsigned long long number,
                        std::chrono::steady_clock::time_point due);
    void playPageInBackground();
    void playFirstPageInBackground();
    void chooseNextBook();
    void startNextBook(const BookInfo& next, const std::string& folder);
    void requestNextBook(const BookInfo& next, const std::string& folder);
    void onNextBookDownloaded();
    void dropDownloadListener();
    void showCurrentPageAfterBackground();
    void startNarration();
    void onNarrationFinished(int id);
    void stopNarration();
    void showTips(const std::string& text);
    void updatePageLabel(int shownIndex);
    void updateSliderRatio();
    void goToEndScene();
    BookPageContent* createPage(int index);
    void wireButton(const char* name, void (BookPlayLayer::*handler)(engine::Ref*));
    engine::ui::CheckBox* wireCheckBox(const char* name, void (BookPlayLayer::*handler)(engine::Ref*), bool ticked);

    bool _paused = false;
    bool _manualMode = false;
    bool _muted = false;
    bool _locked = false;
    bool _turning = false;
    float _idleSeconds = 0;
    engine::NodeGrid* _backGrid = nullptr;
    engine::NodeGrid* _frontGrid = nullptr;
    int _pageIndex = 0;
    int _pageCount = 0;
    engine::Node* _layout = nullptr;
    engine::ui::Text* _pageLabel = nullptr;
    engine::ui::Text* _tipsLabel = nullptr;
    SliderEx* _slider = nullptr;
    engine::Node* _controlPanel = nullptr;
    engine::Node* _lockButton = nullptr;
    engine::Node* _unlockButton = nullptr;
    engine::ui::CheckBox* _pauseBox = nullptr;
    int _soundId;
    std::string _soundName;
    float _endDelay = 0;
    bool _soundFinished = false;
    int _backgroundPage = 0;
    bool _inBackground = false;
    bool _skipNextFinish = false;
    int _nextBookIndex = 0;

    engine::LifeToken<BookPlayLayer> _life{this};
    std::shared_ptr<SharedState> _shared;
    // The page node still shows the book read before a next book started in the background.
    bool _pageNodeStale = false;
    // A next book whose package is being fetched; it becomes the current book once unpacked.
    BookInfo _pendingBook;
    std::string _pendingFolder;
    engine::EventListenerCustom* _downloadListener = nullptr;
};

} // namespace zuvo
