#pragma once
// The new-player guidance: its steps 0..17 (stored per user by GameControl), the analytics
// name sent when a step is reached, the rules that end or skip it, and the overlay helpers the
// screens share.
#include <string>

#include "Game/View/NewHandGuidanceLayer.h"

namespace zuvo {
namespace guidance {

enum Step : int {
    kStoryPage1 = 0,
    kStoryPage2 = 1,
    kMapIntroduce = 2,
    kMapMascot = 3,
    kRoomIntroduce = 4,
    kOpenFirstBox = 5,
    kPlaceFirstPiece = 6,
    kOpenSecondBox = 7,
    kPlaceSecondPiece = 8,
    kTapFirstWidget = 9,
    kTapSecondWidget = 10,
    kCoinButton = 11,
    kSkinList = 12,
    kReplacePopup = 13,
    kStoreSkinList = 14,
    kBuyDialog = 15,
    kLastReplace = 16,
    kDone = 17,
};

// The widgets the guidance walks through: the first room's first widget and level 2's.
constexpr unsigned kFirstWidgetId = 1011;
constexpr unsigned kSecondWidgetId = 1021;

struct StepInfo {
    Step step;
    const char* where;      // the screen that acts on the step
    const char* reachedBy;  // analytics sent when the child leaves the step ("" none)
};

// The row of a step; steps outside 0..17 give the row of 17.
const StepInfo& stepInfo(int step);

// The map's rule on a stored step: above 15 (but not 17), or at level 2 and up with a step of
// 8 or below, guidance is over.
int mapStep(unsigned level, int step);
// The room's rule: below 5 with a piece of the first widget owned, guidance is over; at level 2
// steps 5..8 jump to 9.
int roomStep(unsigned level, int step, bool firstWidgetPieceOwned);

// Moves the stored step from `from` to `to` and sends `analytics` (when not empty); nothing
// when the stored step is not `from`. True when it moved.
bool advance(int from, int to, const std::string& analytics = "");

// The screen's overlay (found by its name), or null.
NewHandGuidanceLayer* findOverlay(engine::Node* screen);
void removeOverlay(engine::Node* screen);
// Replaces the screen's overlay by a new one at z 3000.
NewHandGuidanceLayer* showOverlay(engine::Node* screen, engine::Node* target, GuidanceType type,
                                  HandPosDirection direction, int mask);

} // namespace guidance
} // namespace zuvo
