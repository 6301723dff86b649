/*
 * Gives screens stateless helpers for once-a-day stamps, clock text, node trees and full-screen
 * masks. The stamps sit in the user defaults under a key that ends in the user id reported by the
 * host, so each account has its own. CountDown keeps no counter: the label's text is the state,
 * parsed by StringToTime and written back by TimeToString on each tick. The mask and the reminder
 * add themselves to the scene tree, and do nothing when there is no node to attach to.
 */
#include "GameUtils.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "CommonFunction.h"
#include "Interface.h"
#include "VisibleRect.h"
#include "base/Utils.h"
#include "files/UserDefault.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scheduler.h"
#include "scene/Scene.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/layout/LayoutLoader.h"
#include "ui/timeline/Timeline.h"
#include "visual/Label.h"

namespace zuvo {

namespace {

// Whole days since 1970, so the day changes at midnight UTC.
int todayNumber() { return static_cast<int>(std::time(nullptr) / 86400); }

// Joined without a separator: key "sign" and user "42" give "sign42".
std::string userKey(const std::string& key) { return key + Interface::getInstance()->getUserId(); }

} // namespace

// A key that was never stamped reads as 0, the day number of 1 January 1970, so it does not match
// today.
bool GameUtils::IfCurDayForKeyExisted(const std::string& key) {
    return engine::UserDefault::getInstance()->getIntegerForKey(userKey(key).c_str(), 0) == todayNumber();
}

void GameUtils::SetCurDayForKey(const std::string& key) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setIntegerForKey(userKey(key).c_str(), todayNumber());
    settings->flush();
}

// Minutes and hours are totals, and only a field with a larger unit before it is reduced modulo
// 60. For 3725 seconds the minute-second form with ':' is "62:05", the three-field form "01:02:05"
// and the hour-minute form "01:02", which drops the 5 seconds. A type outside the enum gives "".
std::string GameUtils::TimeToString(unsigned seconds, TimeType type, char separator) {
    const unsigned m = seconds / 60;
    const unsigned h = seconds / 3600;
    char text[64];
    switch (type) {
    case kTimeTypeSecond:
        std::snprintf(text, sizeof text, "%02u", seconds);
        break;
    case kTimeTypeMinuteSecond:
        std::snprintf(text, sizeof text, "%02u%c%02u", m, separator, seconds % 60);
        break;
    case kTimeTypeHourMinuteSecond:
        std::snprintf(text, sizeof text, "%02u%c%02u%c%02u", h, separator, m % 60, separator, seconds % 60);
        break;
    case kTimeTypeHourMinute:
        std::snprintf(text, sizeof text, "%02u%c%02u", h, separator, m % 60);
        break;
    default:
        return "";
    }
    return text;
}

// Works from the last field to the first, each weighing 60 times the one after it: "01:02:05" is 5
// + 2 * 60 + 1 * 3600 = 3725. The result is in units of the last field, so "01:30" gives 90,
// whether that means seconds or minutes. A field that does not start with a number counts as 0
// through atoi.
unsigned GameUtils::StringToTime(const std::string& text, char separator) {
    const std::vector<std::string> pieces = Spilt(text, separator);
    unsigned total = 0;
    unsigned weight = 1;
    for (std::size_t i = pieces.size(); i-- > 0;) {
        total += static_cast<unsigned>(std::atoi(pieces[i].c_str())) * weight;
        weight *= 60;
    }
    return total;
}

std::vector<std::string> GameUtils::Spilt(const std::string& text, char separator) {
    return CommonFunction::stringSplit(text, std::string(1, separator));
}

void GameUtils::CountDown(engine::Label* label, const std::function<void()>& callback, float interval, float delay,
                          unsigned endValue, char separator) {
    if (!label) return;
    // The label's text must already be set, since it supplies the starting value. endValue is in
    // the same unit as the text's last field.
    if (StringToTime(label->getString(), separator) <= endValue) {
        if (callback) callback();
        return;
    }
    // A countdown already running on this label is dropped, so the new one replaces it instead of
    // ticking beside it.
    label->unschedule("countdown");
    label->schedule(
        [label, callback, endValue, separator](float) {
            // The text is read back as hours and minutes: one tick takes one off its last field.
            const unsigned value = StringToTime(label->getString(), separator);
            // Held at 0, because taking one from an unsigned 0 would wrap to a huge value and the
            // end would not be reached.
            const unsigned next = value > 0 ? value - 1 : 0;
            // TimeToString expects seconds while next is in minutes, hence the factor 60: "01:00"
            // reads as 60, next is 59, and 3540 seconds print as "00:59".
            label->setString(TimeToString(next * 60, kTimeTypeHourMinute, separator));
            if (next > endValue) return;
            label->unschedule("countdown");
            if (callback) callback();
        },
        interval, engine::Scheduler::REPEAT_FOREVER, delay, "countdown");
}

bool GameUtils::TraversalNodeTree(engine::Node* node, const std::function<bool(engine::Node*)>& visit) {
    if (!node) return true;
    // The parent is visited before its children are listed, so children the visitor adds to it
    // here are walked too.
    if (!visit(node)) return false;
    // A retained copy: the visitor may add or remove children, and a removed child must
    // stay alive until the walk is past it.
    std::vector<engine::Node*> children = node->getChildren();
    for (engine::Node* child : children) child->retain();
    bool result = true;
    for (engine::Node* child : children) {
        if (!TraversalNodeTree(child, visit)) {
            result = false;
            // Leaves the loop rather than the method, so that the release loop below still
            // balances every retain.
            break;
        }
    }
    for (engine::Node* child : children) child->release();
    return result;
}

// Picks a point inside the node's bounding box, inset by the margin on all four sides. With a box
// 200 wide at x = 50 and a margin of 20, the span is 160: x starts from 20 in the node's own
// space, or from 70 in its parent's. A null node gives the zero point.
engine::Vec2 GameUtils::RandPosInNode(engine::Node* node, RandPosCoordType type, const engine::Size& margin) {
    if (!node) return engine::Vec2::ZERO;
    const engine::Rect box = node->getBoundingBox();
    engine::Vec2 base(margin.width, margin.height);
    if (type != kRandPosInSelf) base = engine::Vec2(box.origin.x + margin.width, box.origin.y + margin.height);
    const double spanX = box.size.width - 2 * margin.width;
    const double spanY = box.size.height - 2 * margin.height;
    base.x += static_cast<float>(engine::Random48::nextDouble() * spanX);
    base.y += static_cast<float>(engine::Random48::nextDouble() * spanY);
    return base;
}

// The same layout file supplies both the node tree and its animation. Null means that the node
// could not be built; a missing timeline still returns the node, just without animation. With a
// null parent the caller has to place the node itself.
engine::Node* GameUtils::CreateNodeWithTimeline(const std::string& layoutFile, engine::Node* parent,
                                              const engine::Vec2& position, bool loop, int startFrame, int tag) {
    engine::Node* node = engine::LayoutLoader::createNode(layoutFile);
    if (!node) return nullptr;
    node->setPosition(position);
    if (parent) parent->addChild(node);
    engine::Timeline* timeline = engine::LayoutLoader::createTimeline(layoutFile);
    if (timeline) {
        timeline->setTag(tag);
        // Bound first, so the start frame's values reach the nodes at once.
        node->runAction(timeline);
        timeline->gotoFrameAndPlay(startFrame, loop);
    }
    return node;
}

engine::ui::ImageView* GameUtils::CreateMask(engine::Node* parent, bool withPicture) {
    // Without a parent the mask goes on the running scene; null comes back when there is none
    // either.
    if (!parent) parent = engine::Director::getInstance()->getRunningScene();
    if (!parent) return nullptr;
    engine::ui::ImageView* mask =
        withPicture ? engine::ui::ImageView::create("animation/mask.png") : engine::ui::ImageView::create();
    if (!mask) return nullptr;
    const engine::Size visible = VisibleRect::getVisibleRect().size;
    mask->ignoreContentAdaptWithSize(false);
    mask->setContentSize(visible);
    mask->setPosition(VisibleRect::center());
    mask->setTouchEnabled(true);  // swallows the touches under it
    mask->setCascadeColorEnabled(true);
    mask->setCascadeOpacityEnabled(true);
    parent->addChild(mask);
    return mask;
}

void GameUtils::ShowRemind(const std::string& text) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    const engine::Rect visible = VisibleRect::getVisibleRect();

    engine::ui::Layout* layer = engine::ui::Layout::create();
    layer->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
    layer->setBackGroundColor(engine::Color3B::BLACK);
    layer->setBackGroundColorOpacity(180);
    layer->setContentSize(visible.size);
    layer->setPosition(visible.origin);
    layer->setTouchEnabled(true);
    // The clicked layer arrives as sender, so the handler needs no captured pointer; removing the
    // layer takes its label along.
    layer->addClickEventListener([](engine::Ref* sender) { static_cast<engine::Node*>(sender)->removeFromParent(); });

    engine::Label* label = engine::Label::createWithSystemFont(text, "", 80, engine::Size(visible.size.width, 0),
                                                               engine::TextHAlignment::CENTER,
                                                               engine::TextVAlignment::CENTER);
    label->setTextColor(engine::Color4B(engine::Color3B::YELLOW));
    label->enableBold();
    // Relative to the layer, which already sits at the visible origin, so the origin is not added
    // again.
    label->setPosition(engine::Vec2(visible.size.width / 2, visible.size.height / 2));
    layer->addChild(label);
    // Over everything else on the scene, like the other full-screen masks.
    scene->addChild(layer, 10000);
}

} // namespace zuvo
