/*
 * Holds the beginner guidance's step table, the rules that adjust a saved step for the map or a
 * room, and the handling of the hand overlay. mapStep() and roomStep() only compute a step;
 * advance() is what changes the stored one. A screen carries at most one overlay after
 * showOverlay(), because older ones are removed first.
 */
#include "Game/View/NewHandGuidance.h"

#include "App/Interface.h"
#include "Game/Data/GameControl.h"

namespace zuvo {
namespace guidance {

namespace {

// Indexed directly by step value, so the rows must stay in the order of the step constants.
const StepInfo kSteps[] = {
    {kStoryPage1, "map", "lv_first_level_page"},
    {kStoryPage2, "map", ""},
    {kMapIntroduce, "map", ""},
    {kMapMascot, "map", ""},
    {kRoomIntroduce, "room", "lv_guide1_seabed_1011"},
    {kOpenFirstBox, "gift box", "lv_guide1_10101"},
    {kPlaceFirstPiece, "widget puzzle", "lv_guide1_1011_succeed__10101"},
    {kOpenSecondBox, "gift box", "lv_guide1_10102"},
    {kPlaceSecondPiece, "widget puzzle", "lv_guide1_1011_succeed__10102"},
    {kTapFirstWidget, "room", "lv_guide1_1011_succeed"},
    {kTapSecondWidget, "room", "lv_guide2_1021"},
    {kCoinButton, "room", "lv_guide2_zuvo gold"},
    {kSkinList, "room", "lv_guide2_supernatant"},
    {kReplacePopup, "widget store", "lv_guide2_zuvo store"},
    {kStoreSkinList, "widget store", "lv_guide2_succeed_buy"},
    {kBuyDialog, "widget store", "lv_guide2_blank"},
    {kLastReplace, "widget store", ""},
    {kDone, "everywhere", ""},
};

} // namespace

const StepInfo& stepInfo(int step) {
    // A step out of range gets the row of kDone.
    if (step < kStoryPage1 || step > kDone) return kSteps[kDone];
    return kSteps[step];
}

int mapStep(unsigned level, int step) {
    if (step > kBuyDialog && step != kDone) return kDone;
    // At level 2, a step of kOpenFirstBox becomes kDone on the map, while at level 1 it is kept.
    if (level >= 2 && step <= kPlaceSecondPiece) return kDone;
    return step;
}

int roomStep(unsigned level, int step, bool firstWidgetPieceOwned) {
    // Checked first, so an owned piece ends the early steps at any level.
    if (step < kOpenFirstBox && firstWidgetPieceOwned) return kDone;
    // At level 2 the box and piece steps are passed over; at level 3 the same step is returned
    // unchanged.
    if (level == 2 && step >= kOpenFirstBox && step <= kPlaceSecondPiece) return kTapFirstWidget;
    return step;
}

bool advance(int from, int to, const std::string& analytics) {
    GameControl* game = GameControl::getInstance();
    // A repeated or late call finds another step stored and returns false, so the step is neither
    // moved nor tracked twice.
    if (game->getGuidanceStep() != from) return false;
    game->setGuidanceStep(to);
    if (!analytics.empty()) Interface::getInstance()->track(analytics);
    return true;
}

NewHandGuidanceLayer* findOverlay(engine::Node* screen) {
    return screen ? dynamic_cast<NewHandGuidanceLayer*>(screen->getChildByName(NewHandGuidanceLayer::kName)) : nullptr;
}

// Loops because several overlays may share the name; a null screen finds none and ends at once.
void removeOverlay(engine::Node* screen) {
    while (NewHandGuidanceLayer* overlay = findOverlay(screen)) overlay->removeFromParent();
}

NewHandGuidanceLayer* showOverlay(engine::Node* screen, engine::Node* target, GuidanceType type,
                                  HandPosDirection direction, int mask) {
    if (!screen) return nullptr;
    removeOverlay(screen);
    NewHandGuidanceLayer* overlay = NewHandGuidanceLayer::create(target, type, direction, mask);
    // If creation failed, the screen is left without any overlay and the caller gets null.
    if (overlay) screen->addChild(overlay, NewHandGuidanceLayer::kZOrder);
    return overlay;
}

} // namespace guidance
} // namespace zuvo
