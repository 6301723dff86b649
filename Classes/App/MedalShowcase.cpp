/*
 * Keeps one program-wide showcase factory: setMedalShowcaseFactory replaces it and
 * createMedalShowcase calls it, so registration has to come first.
 */
#include "App/MedalShowcase.h"

namespace zuvo {

namespace {

MedalShowcaseFactory& factory() {
    static MedalShowcaseFactory f;
    return f;
}

} // namespace

void setMedalShowcaseFactory(MedalShowcaseFactory f) { factory() = std::move(f); }

engine::Node* createMedalShowcase(const IPMedalDetailInfo& medal, bool fromAlbum, bool showUngained) {
    const MedalShowcaseFactory& f = factory();
    return f ? f(medal, fromAlbum, showUngained) : nullptr;
}

} // namespace zuvo
