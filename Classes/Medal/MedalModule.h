#pragma once
// The medal album's entry in the frame's module table.

namespace zuvo {

void registerMedalModule();

} // namespace zuvo
