#pragma once
// The reading screen: one page at a time with its narration, page turns by page curl (on
// request or when the narration ends), and the control panel (back, previous/next, pause,
// page slider, manual/automatic turning, mute, screen lock).
#include <string>
#include "Book/BookBaseLayer.h"
#include "ui/Slider.h"

namespace engine {
class NodeGrid;
class Node;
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

    bool isPaused() const { return _paused; }
    bool isManualMode() const { return _manualMode; }
    bool isMuted() const { return _muted; }
    int getPageIndex() const { return _pageIndex; }
    int getPageCount() const { return _pageCount; }
    int getSoundId() const { return _soundId; }
    bool isSoundFinished() const { return _soundFinished; }
    BookPageContent* getPageNode() const;
    SliderEx* getSlider() const { return _slider; }

    static constexpr float kTurnSeconds = 0.5f;

private:
    BookPlayLayer();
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
};

} // namespace zuvo
