#pragma once
// The coin centre pushed over another module's scene: the module that pushes it marks the visit
// first, and the coin centre, which owns the mark, registers how it is set. Neither includes
// the other.
#include <functional>

namespace zuvo {

// An empty marker takes it away again.
void setCoinCenterPushMarker(std::function<void()> marker);
// Marks the next coin-centre visit as pushed over the running scene; nothing without a marker.
void markCoinCenterPushedOver();

} // namespace zuvo
