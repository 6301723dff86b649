/*
 * Fills an entry widget with an activity's picture, from a local file if there is one and by
 * download otherwise, and makes a tap leave the game for the activity's link.
 */
#include "Game/View/AdActivityEntry.h"

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "Game/View/GameImageView.h"
#include "Game/View/GameMapRooms.h"
#include "files/FileUtils.h"
#include "ui/Widget.h"

namespace zuvo {

void showAdActivityEntry(engine::ui::Widget* entry, const AppAdActivityModel& activity, const std::string& trackName) {
    // Only web addresses are fetched: a "file:" address from the server would copy a local file in.
    const std::string& url = activity.imageUrl;
    // rfind from position 0 can match only at the start, so this is a case-sensitive prefix test,
    // which an empty address fails too.
    if (!entry || (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)) return;
    // An old picture shows that the entry was set up before, so AdaptiveUI is not applied to it
    // again.
    if (engine::Node* old = entry->getChildByName(kAdActivityImageName)) old->removeFromParent();
    else CommonFunction::AdaptiveUI(entry);

    GameImageView* image = GameImageView::create("game_room_ui/ad_activity_icon.png");
    if (!image) return;
    const engine::Size size = entry->getContentSize();
    // Otherwise the image would take the size of each texture it loads instead of the entry's.
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    image->setName(kAdActivityImageName);
    entry->addChild(image);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string local = maprooms::activityPictureFile(files->getWritablePath(), activity.imageUrl);
    if (files->isFileExist(local)) {
        image->loadTexture(local);
    } else {
        image->downloadImage(activity.imageUrl + "?x-oss-process=image//resize,m_fixed,h_128,w_126", local,
                             "AD_image_" + std::to_string(activity.id), nullptr);
    }
    entry->setTouchEnabled(true);
    // Captured by value, since the referenced arguments may be gone when the tap comes.
    entry->addClickEventListener([uri = activity.redirectUri, trackName](engine::Ref*) {
        Interface* host = Interface::getInstance();
        host->track(trackName);
        host->needCloseIntroduceView();
        host->exitGame();
        host->openRedirectUri(uri, false, false);
    });
}

} // namespace zuvo
