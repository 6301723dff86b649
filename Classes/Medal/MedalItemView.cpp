/*
 * Fills one cell with a medal and turns a tap into an event for the album. The owner sets the
 * golden border, calls updateView with the medal and a width, and the view keeps its own copy of
 * the record for the later tap. Picture, border and progress are laid out in the placeholder's
 * unscaled size, then the whole cell is scaled to the asked width. Leaving the stage cancels the
 * picture request, as does destruction.
 */
#include "Medal/MedalItemView.h"

#include <cmath>
#include <new>

#include "App/Interface.h"
#include "Medal/BaseLayer.h"
#include "Network/ImageDownLoadAndroid.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "events/EventDispatcher.h"
#include "scene/Director.h"
#include "ui/LoadingBar.h"
#include "visual/Label.h"
#include "visual/Sprite.h"

namespace {

constexpr const char* kFestivalPicture = "Medal/Image/medal_progress_festival.png";
constexpr const char* kProgressBackground = "Medal/Image/medal_progress_bg.png";
constexpr const char* kProgressBar = "Medal/Image/medal_progress.png";
constexpr const char* kProgressStar = "Medal/Image/medal_progress_star.png";

// Rules with these two dimen codes have both counts divided by 60 before display; other codes are
// shown as they come.
bool countsSeconds(const std::string& dimen) { return dimen == "brlt" || dimen == "srlt"; }

} // namespace

// The returned view is autoreleased, so the caller must add it to a parent or retain it. Null
// comes back when allocation or init with the placeholder fails.
MedalItemView* MedalItemView::create() {
    auto* view = new (std::nothrow) MedalItemView();
    if (view && view->init(kPlaceholder)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

MedalItemView::~MedalItemView() {
    // The downloader keeps a callback per waiting view: it must never reach a freed cell.
    if (zuvo::ImageDownLoadAndroid::hasInstance()) zuvo::ImageDownLoadAndroid::getInstance()->cancelLoadImage(this);
}

void MedalItemView::onExit() {
    if (zuvo::ImageDownLoadAndroid::hasInstance()) zuvo::ImageDownLoadAndroid::getInstance()->cancelLoadImage(this);
    dropUnusedAlbumPictures();
    ImageView::onExit();
}

// Call setGoldenBorder first, because the flag is read only here. The cell category is read at the
// tap and may be set later.
void MedalItemView::updateView(const zuvo::MedalDetailVO& medal, float width) {
    _medal = medal;
    // The cell keeps the placeholder's size whatever picture comes.
    ignoreContentAdaptWithSize(false);
    downloadImage(medal);
    const engine::Size size = getContentSize();
    if (_goldenBorder) {
        if (auto* border = engine::ui::ImageView::create(kGoldenBorder)) {
            border->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            border->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
            addChild(border);
        }
    }
    if (!medal.medalRuleVOList.empty()) addRuleProgress(medal.medalRuleVOList.front());
    // A width of 0 or less leaves the scale at 1. Asking for 150 on a 300 wide placeholder gives
    // 0.5, and the tap's pulse then runs to 0.55 and back to 0.5.
    if (width > 0 && size.width > 0) {
        _cellScale = width / size.width;
        setScale(_cellScale);
    }
    setTouchEnabled(true);
    setSwallowTouches(false);
    addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouch(sender, type); });
}

// A rule with a holiday shows the days left and returns, so it never gets a count or a bar.
void MedalItemView::addRuleProgress(const zuvo::MedalRuleVO& rule) {
    const engine::Size size = getContentSize();
    if (!rule.holiday.empty()) {
        engine::Sprite* festival = engine::Sprite::create(kFestivalPicture);
        if (!festival) return;
        festival->setPosition(size.width * 0.5f, 30);
        addChild(festival);
        const engine::Size box = festival->getContentSize();
        auto* days = engine::Label::createWithSystemFont(
            std::to_string(getDiffDays(rule.holiday, rule.serverDate)) + "天后", "Arial", 30);
        days->setTextColor(engine::Color4B(158, 104, 0, 255));
        days->setPosition(box.width * 0.5f, box.height * 0.5f);
        festival->addChild(days);
        return;
    }
    // Integer division drops the rest: a target of 3600 and a user count of 90 read "1/60".
    int target = rule.count, user = rule.userCount;
    if (countsSeconds(rule.dimen)) {
        target /= 60;
        user /= 60;
    }
    // Checked after the division, since a target of 30 seconds has become 0 by now and would
    // divide by zero.
    const float ratio = target < 1 ? 0.0f : static_cast<float>(user) / static_cast<float>(target);
    auto* count = engine::Label::createWithSystemFont(std::to_string(user) + "/" + std::to_string(target), "Arial", 45);
    count->setTextColor(engine::Color4B(180, 127, 32, 255));
    count->setPosition(size.width * 0.5f, -45);
    count->setName("progressLabel");
    addChild(count);
    engine::Sprite* background = engine::Sprite::create(kProgressBackground);
    // Without the background picture the count label stays alone, as bar and star are its
    // children.
    if (!background) return;
    background->setPosition(size.width * 0.5f, 25);
    background->setName("progressBackground");
    addChild(background);
    auto* bar = engine::ui::LoadingBar::create(kProgressBar, ratio * 100);
    bar->setAnchorPoint(engine::Vec2(0, 0));
    bar->setName("progressBar");
    background->addChild(bar);
    if (engine::Sprite* star = engine::Sprite::create(kProgressStar)) {
        const engine::Size barSize = bar->getContentSize();
        // The bar sits at the background's origin, so the star can use the bar's measures: half
        // done on a 200 wide bar puts it at x 100, the end of the fill.
        star->setPosition(ratio * barSize.width, barSize.height * 0.5f);
        star->setName("progressStar");
        background->addChild(star);
    }
}

void MedalItemView::downloadImage(const zuvo::MedalDetailVO& medal) {
    const std::string& picture = medal.isGain == 1 ? medal.gainImg : medal.unGainImg;
    // No picture to fetch: the placeholder stays, and no request goes to a bare suffix.
    if (picture.empty()) return;
    const auto id = static_cast<unsigned>(medal.medalId);
    zuvo::ImageDownLoadAndroid::getInstance()->loadImage(zuvo::medalPictureUrl(picture),
                                                         zuvo::medalPictureCachePath(id, picture), this);
}

int MedalItemView::getDiffDays(const std::string& holiday, const std::string& serverDate) {
    return zuvo::medalFestivalDiffDays(holiday, serverDate);
}

void MedalItemView::onTouch(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    // Only x is compared, so a vertical move still counts as a tap. Pages turn above 20, so a
    // sideways move from 15 to 20 does nothing.
    if (std::fabs(getTouchEndPosition().x - getTouchBeganPosition().x) >= kTapSlop) return;
    onTapped();
}

void MedalItemView::onTapped() {
    // A coming-up cell shows its medal as not gained, whatever its gain mark.
    if (_cellCategory == 2) _medal.displayUngainStyle = true;
    // The listener gets a pointer into this cell, so it must copy the record if it needs it after
    // the cell is gone.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kClickEvent, &_medal);
    // Touches stay off until the pulse ends, which keeps a second quick tap from sending the event
    // again.
    setTouchEnabled(false);
    const std::string items[] = {"sort_id=" + std::to_string(_cellCategory),
                                 "medal_id=" + std::to_string(_medal.medalId),
                                 "is_gained=" + std::to_string(_medal.isGain)};
    runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.1f, _cellScale * 1.1f), engine::ScaleTo::create(0.1f, _cellScale),
        engine::CallFunc::create([this, items] {
            setTouchEnabled(true);
            setSwallowTouches(false);
            zuvo::Interface::getInstance()->track("medal_list_click", {items[0], items[1], items[2]});
        })));
}
