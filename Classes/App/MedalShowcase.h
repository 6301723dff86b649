#pragma once
// The medal showcase as the album reaches it: the coin centre, which owns the showcase,
// registers its factory here, so the album opens it without including another module.
#include <functional>

#include "App/MedalRecords.h"

namespace engine {
class Node;
}

namespace zuvo {

// Makes the showcase of one medal, autoreleased; null when it cannot be made.
using MedalShowcaseFactory =
    std::function<engine::Node*(const IPMedalDetailInfo& medal, bool fromAlbum, bool showUngained)>;

// An empty factory takes the showcase away again.
void setMedalShowcaseFactory(MedalShowcaseFactory factory);
// Null when no factory is registered or it made nothing.
engine::Node* createMedalShowcase(const IPMedalDetailInfo& medal, bool fromAlbum, bool showUngained);

} // namespace zuvo
