#pragma once
// What the ordinary and the membership box buttons share: the held count with its idle
// wiggle, the guards and checks of a tap, the open request, and the opened box flying to the
// centre and opening. Each kind gives its own counts, request, pictures and layouts.
#include <functional>
#include <string>

#include "Game/Data/PuzzleGameEventObserver.h"
#include "base/Types.h"
#include "scene/Node.h"

namespace engine {
class EventCustom;
namespace ui {
class Widget;
class Layout;
class Text;
} // namespace ui
} // namespace engine

namespace zuvo {

// What differs between the two kinds of box, as data.
struct GiftBoxKind {
    const char* openTag;        // posted when the open reply is stored
    int bookListCode;           // payload of the book-list offer for an empty button
    const char* flyingPicture;
    float controlY1, controlY2; // the flight's control points, as factors of the start's y
    const char* openingLayout;
    const char* openingLayoutPad;
    const char* openedTrack;    // "" for none
};

class GiftBoxButton : public engine::Node, public PuzzleGameEventObserver {
public:
    ~GiftBoxButton() override;
    void cleanup() override;

    // The held count on the label and the idle wiggle while boxes are held.
    virtual void updateViews();
    // One tap's open attempt; the flag has no effect.
    void startOpenBox(bool flag);
    void onMessageBoxCallback(bool ok);
    void handleNotifyPuzzleGiftOpened(const PuzzleGiftBoxModel& giftBoxModel) override;

    engine::ui::Widget* getButton() const { return button; }
    engine::ui::Text* getCountLabel() const { return countLabel; }
    int getShownCount() const { return shownCount; }
    engine::ui::Layout* getTouchMask() const { return touchMask; }
    engine::Node* getOpeningNode() const { return openingNode; }

    // Seconds from an opening until the buttons take taps again.
    static constexpr float kReopenDelay = 5.5f;

protected:
    GiftBoxButton() = default;
    // Keeps the button and its label, listens for the shared events.
    bool setUp(engine::ui::Widget* box, engine::ui::Text* label);

    virtual const GiftBoxKind& kind() const = 0;
    virtual unsigned heldCount() const = 0;
    virtual void sendOpenRequest() = 0;
    // A tap that stops before the usual checks (the membership offer); false to go on.
    virtual bool refuseOpening() { return false; }
    // Where the opened box starts its flight, in the parent's space.
    virtual engine::Vec2 flightStart() const;
    virtual bool hasOpenCallback() const = 0;
    virtual void handOver(const PuzzleGiftBoxModel& model) = 0;
    // Whether the widget puzzle pop-up is open with its puzzle complete.
    static bool openPopupPuzzleIsComplete();

    // Whether a tap may go on to startOpenBox (the room's pop-ups and the first guide).
    bool tapAllowed() const;
    void setShownCount(int count);
    // The count pulse: up to `factor` times the resting scale and back, 0.1 s each.
    void pulse(float factor);
    // Rotates by -d, +2d, -d (0.2, 0.4, 0.2 s), then rests at 0 and runs `then`.
    engine::Action* wiggle(float degrees, const std::function<void()>& then = nullptr);
    void onAutoOpen();
    void onOpened();

    engine::ui::Widget* button = nullptr;  // retained
    engine::ui::Text* countLabel = nullptr;  // retained
    int shownCount = 0;
    // The button's scale at rest, which the count pulses return to.
    float restScale = 1.f;

private:
    void showMessage(int type, const std::string& tip, int mascotAnimation, bool withCallback);
    void playOpening();

    engine::Node* openingNode = nullptr;  // retained while it plays
    engine::ui::Layout* touchMask = nullptr;
};

} // namespace zuvo
