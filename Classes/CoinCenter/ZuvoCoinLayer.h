#pragma once
// The coin garden's view: bubbles floating in a walled box, the mascot that blows them and the
// shell at its foot. Its behaviours are components on named nodes of its layout; they and the
// coin data reach the garden only through the one current layer.
#include <functional>

#include "CoinCenter/CoinGarden.h"
#include "base/Types.h"
#include "scene/Node.h"

namespace engine {
class EventListenerCustom;
}

namespace zuvo {

class CoinBubbleContainer;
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
    // Attaches the bubble container to "bb_container" and the mascot to "zuvo"; the main
    // layer calls it a moment after adding the garden. A bubble list heard before runs now.
    void addComponent();
    // A new bubble list: the bubbles, the membership bubble and the mascot follow it; held
    // until the components exist.
    void refreshBubbles();

    engine::Node* getRootNode() const { return _root; }
    CoinBubbleContainer* getBubbleContainer() const { return _container; }
    CoinZuvoNPC* getZuvoNPC() const { return _npc; }

    // Where coins fly from into the membership bubble (world space): the main layer gives the
    // centre of its membership button.
    void setVipCoinSource(const engine::Vec2& world) { _vipCoinSource = world; }
    const engine::Vec2& getVipCoinSource() const { return _vipCoinSource; }

    // The reward overlay of an ordinary reward; done(tapped) runs once when it closes. Until
    // the overlay exists the coins land at once (done(false)).
    void showCoinFly(unsigned coins, std::function<void(bool)> done);

    // CoinGarden
    void shellGainCoin(int coins) override;
    void shellUpdateUI() override;
    void takeCoinOfBubble(long long createTime, unsigned coins) override;
    void freeBubble() override;
    void freeBubbleRefused() override;
    void showVipCoinFly(unsigned coins, std::function<void()> done) override;

protected:
    ZuvoCoinLayer();
    ~ZuvoCoinLayer() override;

private:
    void removeListeners();

    engine::Node* _root = nullptr;
    CoinBubbleContainer* _container = nullptr;  // held by their owners
    CoinZuvoNPC* _npc = nullptr;
    engine::Vec2 _vipCoinSource;
    bool _bubblesHeld = false;
    engine::EventListenerCustom* _foregroundListener = nullptr;
    engine::EventListenerCustom* _mainPageListener = nullptr;
};

} // namespace zuvo
