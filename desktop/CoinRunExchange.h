#pragma once
// The coin run's exchange: the child taps a medal it can pay for, confirms in the buy pop-up,
// and closes the showcase of the medal it now owns.
namespace engine {
class Node;
}
namespace zuvo {
class ZuVoCoinCenterLayer;
}

namespace desktop::coinexchange {

// Taps a medal not owned yet whose price the balance pays, in a row on screen; its id, or 0
// when no such medal is shown yet.
unsigned tapAffordableMedal(zuvo::ZuVoCoinCenterLayer* layer, unsigned balance);
// The buy pop-up, once its lock has closed and its box shows.
bool buyPopupReady(zuvo::ZuVoCoinCenterLayer* layer);
bool tapBuyConfirm(zuvo::ZuVoCoinCenterLayer* layer);
engine::Node* showcase(zuvo::ZuVoCoinCenterLayer* layer);
// A tap beside the showcase's buttons closes it.
bool tapShowcaseAside(zuvo::ZuVoCoinCenterLayer* layer);

} // namespace desktop::coinexchange
