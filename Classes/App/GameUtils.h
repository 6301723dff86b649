#pragma once
// Per-user day stamps, clock text, node-tree walks, timeline nodes and masks.
#include <functional>
#include <string>
#include <vector>

#include "base/Types.h"

namespace engine {
class Label;
class Node;
namespace ui {
class ImageView;
}
}

namespace zuvo {

enum TimeType {
    kTimeTypeSecond = 1,
    kTimeTypeMinuteSecond = 2,
    kTimeTypeHourMinuteSecond = 3,
    kTimeTypeHourMinute = 4,
};

// 0: a point in the node's own space; anything else: in its parent's space.
enum RandPosCoordType {
    kRandPosInSelf = 0,
    kRandPosInParent = 1,
};

class GameUtils {
public:
    // Day stamps live under key + user id as whole days since 1970 (UTC).
    static bool IfCurDayForKeyExisted(const std::string& key);
    static void SetCurDayForKey(const std::string& key);

    static std::string TimeToString(unsigned seconds, TimeType type, char separator);
    static unsigned StringToTime(const std::string& text, char separator);
    static std::vector<std::string> Spilt(const std::string& text, char separator);
    // Counts the label's "hh:mm"-shaped text down by one unit every interval (a repeating
    // "countdown" schedule on the label) and calls back once it is at most endValue; at once
    // when it already is. Nothing for a null label.
    static void CountDown(engine::Label* label, const std::function<void()>& callback, float interval, float delay,
                          unsigned endValue, char separator);

    // Pre-order; a visit that returns false ends the whole walk with false.
    static bool TraversalNodeTree(engine::Node* node, const std::function<bool(engine::Node*)>& visit);

    static engine::Node* CreateNodeWithTimeline(const std::string& layoutFile, engine::Node* parent,
                                                const engine::Vec2& position, bool loop,
                                                int startFrame = 0, int tag = -1);
    static engine::Vec2 RandPosInNode(engine::Node* node, RandPosCoordType type,
                                      const engine::Size& margin = engine::Size::ZERO);
    // Visible-size touch-swallowing image view; added to parent or the running scene.
    static engine::ui::ImageView* CreateMask(engine::Node* parent, bool withPicture);
    static void ShowRemind(const std::string& text);
};

} // namespace zuvo
