/*
 * Keeps one callback, replaced by the setter and run on each mark.
 */
#include "App/CoinCenterPush.h"

namespace zuvo {

namespace {

// Built on first use, so static initialisers may register too.
std::function<void()>& marker() {
    static std::function<void()> m;
    return m;
}

} // namespace

void setCoinCenterPushMarker(std::function<void()> m) { marker() = std::move(m); }

void markCoinCenterPushedOver() {
    if (marker()) marker()();
}

} // namespace zuvo
