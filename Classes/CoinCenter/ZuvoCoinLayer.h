#pragma once
// The coin garden's view: bubbles floating in a walled box, the mascot that blows them and the
// shell at its foot. Its behaviours are components on named nodes of its layout; they and the
// coin data reach the garden only through the one current layer.
#include <functional>
#include <string>

#include "CoinCenter/CoinGarden.h"
#include "base/LifeToken.h"
#include "base/Types.h"
#include "scene/Node.h"

namespace engine {
class EventListenerCustom;
class Timeline;
namespace ui {
class ImageView;
}
}

namespace zuvo {

class CoinBubbleContainer;
class CoinShellLayer;
class CoinZuvoNPC;

class ZuvoCoinLayer : public engine::Node, public CoinGarden {
public:
    static ZuvoCoinLayer* create();
    // The layer alive now, or null.
    static ZuvoCoinLayer* getCurCoinLayer();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    using Node::addComponent;
    // Attaches the shell to "coin_shell", the bubble container to "bb_container" and the
    // mascot to "zuvo"; the main
    // layer calls it a moment after adding the garden. A bubble list heard before runs now.
    void addComponent();
    // A new bubble list: the bubbles, the membership bubble and the mascot follow it; held
    // until the components exist.
    void refreshBubbles();

    engine::Node* getRootNode() const { return _root; }
    CoinBubbleContainer* getBubbleContainer() const { return _container; }
    CoinZuvoNPC* getZuvoNPC() const { return _npc; }
    CoinShellLayer* getShell() const { return _shell; }

    // Where coins fly from into the membership bubble (world space): the main layer gives the
    // centre of its membership button.
    void setVipCoinSource(const engine::Vec2& world) { _vipCoinSource = world; }
    const engine::Vec2& getVipCoinSource() const { return _vipCoinSource; }

    // How long the garden stays blocked after an ordinary reward closed, besides the 1.5 s
    // before the flight: the flight of `flying` coins, plus 0.4 s after a tap.
    static float flightBlockSeconds(unsigned flying, bool tapped);
    static constexpr float kFlightDelay = 1.5f;
    static constexpr float kOverlayFade = 0.2f;
    static constexpr unsigned kMaxFlyingCoins = 30;

    // The reward overlay of an ordinary reward; done(tapped) runs once when it closes, by a
    // tap or at the end of its animation; then some coins fly into the membership bubble.
    void showCoinFly(unsigned coins, std::function<void(bool)> done);

    // CoinGarden
    void shellGainCoin(int coins) override;
    void shellUpdateUI() override;
    void takeCoinOfBubble(long long createTime, unsigned coins) override;
    void freeBubble() override;
    void freeBubbleRefused() override;
    void showVipCoinFly(unsigned coins, std::function<void(bool)> done) override;

protected:
    ZuvoCoinLayer();
    ~ZuvoCoinLayer() override;

private:
    void removeListeners();
    // The overlay's mask over the running scene and its animation centred in it; null when
    // no mask can be made.
    engine::ui::ImageView* openOverlay(const std::string& file, engine::Node** node);
    // The garden stays blocked until `flying` coins have reached the membership bubble.
    void blockForFlight(unsigned flying, bool tapped);

    engine::Node* _root = nullptr;
    CoinBubbleContainer* _container = nullptr;  // held by their owners
    CoinZuvoNPC* _npc = nullptr;
    CoinShellLayer* _shell = nullptr;
    engine::Vec2 _vipCoinSource;
    bool _bubblesHeld = false;
    engine::EventListenerCustom* _foregroundListener = nullptr;
    engine::EventListenerCustom* _mainPageListener = nullptr;
    engine::LifeToken<ZuvoCoinLayer> _life{this};
};

} // namespace zuvo
