/*
 * Holds one replaceable receiver and passes coin balances to it.
 */
#include "App/CoinHandover.h"

namespace zuvo {

namespace {
CoinReceiver& receiver() {
    static CoinReceiver held;
    return held;
}
} // namespace

void setCoinReceiver(CoinReceiver r) { receiver() = std::move(r); }

// The emptiness test goes first, because calling an empty std::function throws.
bool handCoinsToGame(unsigned coins) { return receiver() && receiver()(coins); }

} // namespace zuvo
