#pragma once
// The coin balance the coin centre hands back when it closes over the game: the frame
// registers the game's receiver here, so neither module includes the other.
#include <functional>

namespace zuvo {

// Takes the balance; answers false when it was not for it (no game under the coin centre).
using CoinReceiver = std::function<bool(unsigned coins)>;

// An empty receiver takes the hand-over away again.
void setCoinReceiver(CoinReceiver receiver);
// False when nobody took the coins.
bool handCoinsToGame(unsigned coins);

} // namespace zuvo
