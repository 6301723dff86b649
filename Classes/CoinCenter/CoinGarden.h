#pragma once
// What the coin data asks of the coin garden while it is on screen. The garden's layer is the
// one current instance; while none is shown, every call into the garden is skipped.
#include <functional>

namespace zuvo {

class CoinGarden {
public:
    virtual ~CoinGarden();

    // The garden on screen, or null.
    static CoinGarden* current();

    // Coins fall onto the heap and the counter rolls; nothing without a shell.
    virtual void shellGainCoin(int coins) = 0;
    // The heap and counter show the balance again; nothing without a shell.
    virtual void shellUpdateUI() = 0;
    // The bubble bursts and its coins fly to the shell; the garden calls gainCoin when they land.
    virtual void takeCoinOfBubble(long long createTime, unsigned coins) = 0;
    // The mascot lets the bubble it holds go.
    virtual void freeBubble() = 0;
    // A release reply that released nothing; transport failures come as the error event.
    virtual void freeBubbleRefused() {}
    // The membership reward overlay; done(tapped) runs once when it closes, by a tap or at
    // the end of its animation.
    virtual void showVipCoinFly(unsigned coins, std::function<void(bool)> done) = 0;

protected:
    // The garden's layer is the current one from its construction to its destruction.
    static void setCurrent(CoinGarden* garden);
};

} // namespace zuvo
