#pragma once
// The collecting game's entry in the frame's module table.

namespace zuvo {

void registerGameModule();

} // namespace zuvo
