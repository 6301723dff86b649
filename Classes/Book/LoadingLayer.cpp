/*
 * Builds the waiting screen from its layout as soon as init runs, links the back button and leaves
 * the spinner turning without further calls.
 */
#include "Book/LoadingLayer.h"

#include "App/CommonFunction.h"
#include "App/ZuvoLog.h"
#include "actions/ActionInterval.h"
#include "ui/Widget.h"
#include "ui/layout/LayoutLoader.h"

namespace zuvo {

bool LoadingLayer::init() {
    if (!BookBaseLayer::init()) return false;
    displayUI();
    return true;
}

void LoadingLayer::displayUI() {
    if (auto* old = getChildByName("LoadingLayer")) removeChild(old);
    engine::Node* root = loadScreenLayout("LoadingLayer");
    if (!root) return;
    if (auto* background = CommonFunction::TLSeekNodeByName(root, "background")) {
        if (auto* back = dynamic_cast<engine::ui::Widget*>(CommonFunction::TLSeekNodeByName(background, "goback_app_button")))
            back->addClickEventListener([this](engine::Ref* s) { onGoBackButton(s); });
    }
    // One turn takes 0.8 seconds, and 360 degrees ends where it began, so the repeats join without
    // a jump.
    if (auto* spinner = CommonFunction::TLSeekNodeByName(root, "loading_sprite"))
        spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.8f, 360)));
}

} // namespace zuvo
