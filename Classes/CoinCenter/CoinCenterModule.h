#pragma once
// The coin centre's entry in the frame's module table.

namespace zuvo {

void registerCoinCenterModule();

} // namespace zuvo
