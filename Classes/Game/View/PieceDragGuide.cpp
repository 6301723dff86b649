/*
 * Loads the hint layout and loops its hand between two points until a touch on the background
 * removes the node.
 */
#include "Game/View/PieceDragGuide.h"

#include <new>

#include "App/CommonFunction.h"
#include "App/VisibleRect.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "ui/Widget.h"
#include "ui/layout/LayoutLoader.h"

namespace zuvo {

PieceDragGuide* PieceDragGuide::create(const engine::Vec2& from, const engine::Vec2& to) {
    auto* guide = new (std::nothrow) PieceDragGuide();
    if (guide && guide->initWithPoints(from, to)) {
        guide->autorelease();
        return guide;
    }
    delete guide;
    return nullptr;
}

bool PieceDragGuide::initWithPoints(const engine::Vec2& start, const engine::Vec2& end) {
    if (!Node::init()) return false;
    from = start;
    to = end;
    engine::Node* root = engine::LayoutLoader::createNode(kLayoutFile);
    if (!root) return false;
    engine::Node* handNode = CommonFunction::TLSeekNodeByName(root, "guide_hand");
    if (!handNode) return false;
    addChild(root);

    if (auto* bg = dynamic_cast<engine::ui::Widget*>(CommonFunction::TLSeekNodeByName(root, "guide_bg"))) {
        bg->setContentSize(VisibleRect::getVisibleRect().size);
        bg->setTouchEnabled(true);
        bg->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type != engine::ui::Widget::TouchEventType::BEGAN) return;
            // Removal may drop the last reference while the touched child is still running this
            // callback; the retain and autorelease pair delays destruction until the pool is
            // drained.
            retain();
            autorelease();
            removeFromParent();
        });
    }

    handNode->setVisible(false);
    // A 2 s loop: half a second hidden at the start, half visible there, half moving and half
    // resting at the end. Hiding before placing keeps the jump back out of sight.
    handNode->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::Hide::create(), engine::Place::create(from), engine::DelayTime::create(0.5f), engine::Show::create(),
        engine::DelayTime::create(0.5f), engine::MoveTo::create(0.5f, to), engine::DelayTime::create(0.5f))));
    return true;
}

} // namespace zuvo
