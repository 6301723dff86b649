#pragma once
// The book player's entry in the frame's module table.

namespace zuvo {

void registerBookModule();

} // namespace zuvo
