#pragma once
// Lies over the medal list: a spinner while the album loads, or a tap-to-reload view. It
// swallows touches while shown, so the list below waits.
#include <functional>

#include "ui/Layout.h"

namespace engine {
class Sprite;
}

class MedalLoadingLayer : public engine::ui::Layout {
public:
    static constexpr int kSpinnerShowTag = 1001;
    static constexpr int kSpinnerTurnTag = 1002;
    static constexpr const char* kSpinnerPicture = "game/game_general/image/jzq.png";
    static constexpr const char* kRetryTitle = "点击重新加载";

    using RetryCallback = std::function<void(engine::Ref*)>;

    static MedalLoadingLayer* create();

    // Builds the spinner and the retry view on the first entrance only (the layer enters again
    // when a coin centre pushed over the album pops back), and starts hidden each time.
    void onEnter() override;
    void onExit() override;

    // The spinner, at once or after 2 s.
    void showLoadingView(bool delayed);
    void showRetryView();
    void hideAll();
    // A tap anywhere on the retry view calls it; kept across re-entries.
    void addClickRetryListener(const RetryCallback& callback);

    engine::Sprite* getSpinner() const { return _spinner; }
    engine::ui::Layout* getRetryPanel() const { return _retryPanel; }

private:
    MedalLoadingLayer() = default;
    void buildOnce();
    void hideSpinner();

    engine::Sprite* _spinner = nullptr;
    engine::ui::Layout* _retryPanel = nullptr;
    RetryCallback _retry;
};
