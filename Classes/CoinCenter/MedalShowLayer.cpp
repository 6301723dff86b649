/*
 * Builds the showcase in one pass from init: the record and flags are stored, displayUI lays out
 * the layer, and playSounds starts the effect and the voice. isShownGained picks one of two looks
 * throughout: the moving wing with gain dates and a share button, or the gray wing with progress
 * and an action button. Pictures and voices not yet on disk are filled in later by custom event
 * listeners tied to the layer. A tap on the panel or the button removes the layer, and onExit then
 * cancels the waiting voice and brings back the music of the page underneath.
 */
#include "CoinCenter/MedalShowLayer.h"

#include <cstdio>
#include <ctime>
#include <new>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "Main/GameManager.h"
#include "App/Interface.h"
#include "App/MediaManager.h"
#include "App/SoundManager.h"
#include "App/ZuvoCoinSound.h"
#include "CoinCenter/ExchangeMedalControl.h"
#include "CoinCenter/ZuVoCoinCenterControl.h"
#include "Network/SoundDownLoad.h"
#include "actions/ActionInterval.h"
#include "audio/SimpleAudioEngine.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "files/FileUtils.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"
#include "ui/layout/LayoutLoader.h"
#include "ui/timeline/Timeline.h"
#include "visual/Sprite.h"

namespace zuvo {

namespace {

// A null root gives null, so a lookup below a node that was itself not found needs no check of its
// own.
engine::Node* seek(engine::Node* root, const char* name) {
    return root ? CommonFunction::TLSeekNodeByName(root, name) : nullptr;
}

// A missing node, or one that is not a Text, is passed over, so the pad and phone layouts need not
// hold the same labels.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(node)) label->setString(text);
}

void adapt(engine::Node* node) {
    if (node) CommonFunction::AdaptiveUI(node);
}

std::string local(const char* key) { return GameDataManager::getInstance()->getLocalString(key); }

bool exists(const std::string& path) { return !path.empty() && engine::FileUtils::getInstance()->isFileExist(path); }

// The wing's three lights turn for ever, every 8 s.
void turnLights(engine::Node* root) {
    for (const char* name : {"light_right_1", "light_right_2"})
        if (engine::Node* n = seek(root, name)) n->runAction(engine::RepeatForever::create(engine::RotateBy::create(8, 360)));
    // The left light turns by -360, against the two right ones.
    if (engine::Node* n = seek(root, "light_left_1")) n->runAction(engine::RepeatForever::create(engine::RotateBy::create(8, -360)));
}

// Takes either kind of picture node, since the layouts may use an ImageView or a Sprite; null or
// another type leaves everything as it is.
void loadPicture(engine::Node* target, const std::string& file) {
    if (auto* image = dynamic_cast<engine::ui::ImageView*>(target))
        image->loadTexture(file);
    else if (auto* sprite = dynamic_cast<engine::Sprite*>(target))
        sprite->setTexture(file);
}

// The voice goes through the background music call, not the effect one, so the page's own music
// has to be started anew in onExit.
void playVoice(const std::string& path) { SoundManager::playBackgroundMusicDirect(path, false); }

} // namespace

// The layer comes back autoreleased, so the caller must add it to a parent to keep it. A failed
// init gives null.
MedalShowLayer* MedalShowLayer::create(const IPMedalDetailInfo& medal, bool fromAlbum, bool showUngained) {
    auto* layer = new (std::nothrow) MedalShowLayer();
    if (layer && layer->init(medal, fromAlbum, showUngained)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool MedalShowLayer::init(const IPMedalDetailInfo& medal, bool fromAlbum, bool showUngained) {
    if (!Node::init()) return false;
    setName("MedalShowLayer");
    // The record and both flags must be set before displayUI and playSounds, because isShownGained
    // and isFreeMedal read them there.
    _medal = medal;
    _fromAlbum = fromAlbum;
    _showUngained = showUngained;
    if (fromAlbum) ExchangeMedalControl::getInstance()->setCurIPMedalDatailInfo(medal);
    displayUI();
    playSounds();
    return true;
}

void MedalShowLayer::onEnter() {
    Node::onEnter();
    engine::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
}

// Without the unschedule, a layer closed within its first second would still start the voice over
// the restored music. The key must match the one used in playSounds.
void MedalShowLayer::onExit() {
    engine::Director::getInstance()->getScheduler()->unschedule("delayPlaySound", this);
    if (_fromAlbum)
        MediaManager::playBackgroundMusic();
    else
        ZuvoCoinSound::playBGM("BGM", true);
    Node::onExit();
}

void MedalShowLayer::playSounds() {
    // A gained medal of category 3 plays "MEDAL_3"; one shown as ungained plays "MEDAL_1" whatever
    // its category.
    const std::string effect =
        isShownGained() ? "MEDAL_" + std::to_string(_medal.categoryId) : std::string("MEDAL_1");
    ZuvoCoinSound::playEffect(effect);

    const std::string path = ExchangeMedalControl::getInstance()->getMedalSoundPath(_medal.medalId, !isShownGained());
    if (exists(path)) {
        // Interval 0, repeat 0 and a delay of 1.0 give a single call one second later, after the
        // effect has begun. The lambda copies the path and does not touch the layer.
        engine::Director::getInstance()->getScheduler()->schedule([path](float) { playVoice(path); }, this, 0, 0, 1.0f,
                                                                  false, "delayPlaySound");
        return;
    }
    preDownLoadMedalSound(path);
}

void MedalShowLayer::preDownLoadMedalSound(const std::string& path) {
    // This choice must agree with the flag playSounds gives to getMedalSoundPath, or one voice
    // would be saved under the other's path.
    const std::string& url = isShownGained() ? _medal.soundUrl : _medal.ungainSoundUrl;
    if (url.empty() || path.empty() || exists(path)) return;
    const std::string event = medalSoundEvent(_medal.medalId);
    auto* listener = engine::EventListenerCustom::create(event, [](engine::EventCustom* e) {
        auto* file = static_cast<engine::String*>(e->getUserData());
        if (file && exists(file->getValue())) playVoice(file->getValue());
    });
    // The listener is added before the download is asked for, so an early finish is not missed.
    // When the file arrives the voice plays at once, without the one-second delay.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    SoundDownLoad::getInstance()->downloadSound(url, path, event);
}

// Loads the picture now if it is cached, else waits for the event; no download is started here.
// The listener keeps target as a bare pointer, so target must stay in this layer's tree.
void MedalShowLayer::showPicture(engine::Node* target, const std::string& pictureUrl) {
    if (!target) return;
    const std::string file = medalPictureCachePath(_medal.medalId, pictureUrl);
    if (file.empty()) return;
    if (exists(file)) {
        loadPicture(target, file);
        return;
    }
    // The album's cells and the exchange rows download to the same file.
    auto* listener = engine::EventListenerCustom::create(medalImageEvent(_medal.medalId), [target, file](engine::EventCustom*) {
        // The event name holds only the medal id, so it can announce the medal's other picture;
        // the file is therefore looked for again.
        if (exists(file)) loadPicture(target, file);
    });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void MedalShowLayer::buildGrayWing(engine::Node* panel, const engine::Vec2& at) {
    engine::Node* wing = engine::LayoutLoader::createNode("view/pad/GrayWing.csb");
    if (!wing) return;
    wing->setPosition(at);
    panel->addChild(wing);
    if (engine::Node* own = seek(wing, "ui_panel")) {
        // The pad layout serves phones too, at half size.
        if (!GameManager::getInstance()->isPad) own->setScale(0.5f);
        adapt(own);
    }
    turnLights(wing);
    // The layout has two picture slots: "medal_normal" for a medal that costs no coins, "medal"
    // for the others. Only the chosen one is made visible.
    engine::Node* picture = seek(wing, isFreeMedal() ? "medal_normal" : "medal");
    if (picture) picture->setVisible(true);
    showPicture(picture, _medal.unGainImg);
    engine::Node* brand = seek(wing, "brand_gray");
    // A coin medal of category 2 takes wing_ungain_2.png; a free medal takes number 0 whatever its
    // category.
    const std::string wingPicture = isFreeMedal() ? std::string("view/image/pad/wing_ungain_0.png")
                                                  : "view/image/pad/wing_ungain_" + std::to_string(_medal.categoryId) + ".png";
    if (brand) brand->setVisible(isFreeMedal());
    loadPicture(seek(wing, "wing"), wingPicture);
}

void MedalShowLayer::buildWingAnimation(engine::Node* panel, const engine::Vec2& at) {
    const std::string id = std::to_string(_medal.categoryId);
    // Category 3 gives medal_ani_3/medal_ani_3.csb, while a free medal uses medal_ani_0.csb, which
    // lies in the medal_ani_1 folder.
    const std::string file = isFreeMedal() ? std::string("animation/medal/medal_ani_1/medal_ani_0.csb")
                                           : "animation/medal/medal_ani_" + id + "/medal_ani_" + id + ".csb";
    // Without the animation file the layer still opens with its texts and button, but with no
    // wing, medal picture, holiday year or "jueban_sprite" mark.
    if (!engine::FileUtils::getInstance()->isFileExist(file)) return;
    engine::Node* ani = engine::LayoutLoader::createNode(file);
    engine::Timeline* timeline = engine::LayoutLoader::createTimeline(file);
    if (!ani) return;
    ani->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    ani->setPosition(at);
    if (!GameManager::getInstance()->isPad) {
        const unsigned c = _medal.categoryId;
        ani->setScale(c == 1 || c == 2 ? 0.57f : c == 3 ? 0.55f : 0.5f);
    }
    panel->addChild(ani);
    adapt(ani);
    if (timeline) {
        ani->runAction(timeline);
        // The end callback is set before play: the wing opens once and then shakes in a loop. The
        // callback is kept by the very timeline it captures, so a bare pointer is enough.
        timeline->setAnimationEndCallFunc("open_wing_ani", [timeline] { timeline->play("shake_wing_ani", true); });
        timeline->play("open_wing_ani", false);
    }
    turnLights(ani);
    showPicture(seek(ani, "medal"), _medal.gainImg);
    // Only a free medal whose first rule is "holiday" shows a year, and it needs at least one gain
    // date to take it from.
    if (isFreeMedal() && !_medal.medalRuleVOList.empty() && _medal.medalRuleVOList[0].dimen == "holiday" &&
        !_medal.strDateList.empty()) {
        // The year plate is sought from the layer, not from the animation; displayUI has already
        // added the layout by then.
        if (engine::Node* year = seek(this, "holiday_year_bg")) {
            year->setVisible(true);
            const std::string& date = _medal.strDateList[0];
            // Keeps what stands before the first dash: "2019-10-01" gives "2019". A date with no
            // dash is shown whole.
            setText(seek(year, "gain_year_label"), date.substr(0, date.find('-')));
        }
    }
    if (_medal.onlineStatus == 0)
        if (engine::Node* mark = seek(this, "jueban_sprite")) mark->setVisible(true);
}

void MedalShowLayer::displayUI() {
    engine::Node* root = engine::LayoutLoader::createNode(
        GameManager::getInstance()->isPad ? "view/pad/MedalShowLayer_pad.csb" : "view/MedalShowLayer.csb");
    // init ignores this and still succeeds, so a missing layout gives an empty layer that plays
    // its sounds.
    if (!root) return;
    addChild(root);
    engine::Node* panel = seek(root, "ui_panel");
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(panel)) {
        widget->setTouchEnabled(true);
        widget->addClickEventListener([this](engine::Ref*) {
            // The running lambda belongs to a widget inside this layer. Retain with autorelease
            // keeps both alive after the parent lets go, until the click has returned.
            retain();
            autorelease();
            removeFromParent();
        });
    }
    // The wing needs a parent, so the root stands in for a missing panel.
    if (!panel) panel = root;
    engine::Node* anchor = seek(root, "medal_ani_node");
    engine::Vec2 at;
    if (anchor) {
        // This node only marks where the wing goes; without it the wing sits at the origin.
        anchor->setVisible(false);
        at = anchor->getPosition();
    }
    if (isShownGained())
        buildWingAnimation(panel, at);
    else
        buildGrayWing(panel, at);

    if (auto* button = dynamic_cast<engine::ui::Button*>(seek(root, "medal_btn"))) {
        adapt(button);
        if (isShownGained()) {
            button->setVisible(true);
            // On the HD Android build the button does not share; it has its own title and just
            // closes the layer.
            if (GameManager::getInstance()->isAndroidHD) {
                button->setTitleText(local("HD_GAIN_MEDAL_BUTTON_TIPS"));
                button->addClickEventListener([this](engine::Ref*) {
                    retain();
                    autorelease();
                    removeFromParent();
                });
            } else {
                button->setTitleText(local("SHARE_MEDAL_BUTTON_TIPS"));
                button->addClickEventListener([this](engine::Ref* sender) { onClickGetBtn(sender); });
            }
        } else {
            // An ungained medal offers the button only when it has both a link to follow and a
            // title to show.
            const bool shown = !_medal.actionUrl.empty() && !_medal.buttonText.empty();
            button->setVisible(shown);
            button->setTitleText(_medal.buttonText);
            button->addClickEventListener([this](engine::Ref* sender) { onClickGetBtn(sender); });
        }
    }
    engine::Node* name = seek(root, "medal_name_label");
    adapt(name);
    setText(name, _medal.name);
    // Must follow the button's set-up, since buildTips may move the button.
    buildTips(root);
    // Reports the record's own isGain, so a gained medal opened with showUngained is still tracked
    // as gained.
    Interface::getInstance()->track("show_medal_nonauto", {"medal_id=" + std::to_string(_medal.medalId),
                                                           "is_gained=" + std::to_string(_medal.isGain)});
}

void MedalShowLayer::buildTips(engine::Node* root) {
    engine::Node* tips = seek(root, "medal_tips_label");
    adapt(tips);
    if (!isShownGained() && isFreeMedal() && !_medal.medalRuleVOList.empty()) {
        const MedalRuleVO& rule = _medal.medalRuleVOList[0];
        // A rule with a holiday shows the countdown and never the progress bar, even if the
        // festival node is missing.
        if (!rule.holiday.empty()) {
            if (engine::Node* festival = seek(root, "medal_festival_sprite")) {
                adapt(festival);
                festival->setVisible(true);
                // With holiday "10-1" and server date "2019-9-28" the text is "3天后", three days to
                // go.
                setText(seek(festival, "medal_festival_text"),
                        std::to_string(getDiffDays(rule.holiday, rule.serverDate)) + "天后");
            }
        } else if (engine::Node* progress = seek(root, "medal_progress_bg")) {
            adapt(progress);
            progress->setVisible(true);
            int u = rule.userCount, c = rule.count;
            // Seconds are shown in minutes; the ratio is taken after the division.
            if (rule.dimen == "brlt" || rule.dimen == "srlt") {
                // Whole minutes only: 1799 of 3600 seconds becomes 29 of 60, so the text reads
                // "29/60" and the bar stands at about 48 percent, in step with the text.
                u /= 60;
                c /= 60;
            }
            // Guards the division: a goal under 60 seconds has become 0 minutes by now and gives
            // an empty bar.
            const float ratio = c < 1 ? 0.0f : static_cast<float>(u) / static_cast<float>(c);
            setText(seek(progress, "medal_progress_text"), std::to_string(u) + "/" + std::to_string(c));
            if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(seek(progress, "medal_progress"))) {
                bar->setPercent(ratio * 100);
                if (engine::Node* icon = seek(progress, "medal_progress_icon"))
                    icon->setPositionX(ratio * bar->getContentSize().width);
            }
        }
        engine::Node* button = seek(root, "medal_btn");
        engine::Node* slot = seek(root, "gain_time_label_1");
        // An ungained medal shows no gain dates, so the button takes the place of the first date
        // label.
        if (button && slot) button->setPosition(slot->getPosition());
    }

    const std::string& text = isShownGained() ? _medal.gainDescription : _medal.description;
    setText(tips, cutText(text, 90, 88, "..."));
    if (!isShownGained()) return;
    int label = 0;
    for (std::size_t i = 0; i < _medal.strDateList.size() && i < 3; ++i) {
        const std::string& date = _medal.strDateList[i];
        // Counted before the skip below, so a skipped date leaves its own label unused: if the
        // second of three dates is skipped, labels 1 and 3 are filled.
        ++label;
        if (date == "2018-08-28" || date == "2018-08-25") continue;
        const std::string name = "gain_time_label_" + std::to_string(label);
        if (engine::Node* n = seek(root, name.c_str())) {
            adapt(n);
            n->setVisible(true);
            setText(n, date + local("MEDAL_GAIN_TIME_TIPS"));
        }
    }
}

// A gained medal is shared; an ungained one follows its link only when opened from the album, and
// otherwise the click just closes the layer.
void MedalShowLayer::onClickGetBtn(engine::Ref*) {
    ZuvoCoinSound::playEffect("BTN_CLICK");
    if (isShownGained()) {
        Interface::getInstance()->shareMedal(static_cast<int>(_medal.medalId), _medal.name, _medal.gainDescription,
                                             _medal.gainImg, static_cast<int>(_medal.categoryId), _medal.zuvoCoin);
    } else if (_fromAlbum) {
        const std::string& link = _medal.actionUrl;
        if (link == "zuvo://opencoinhome" || link == "zuvo://opentasklist" || link == "zuvo://openipmedalexchange") {
            auto* audio = engine::SimpleAudioEngine::getInstance();
            audio->stopBackgroundMusic(true);
            audio->stopAllEffects();
            // The flag and the medal id are set before pushScene, so the coin centre can find them
            // as it starts.
            ZuVoCoinCenterControl::getInstance()->pushedOverScene = true;
            if (link == "zuvo://openipmedalexchange")
                ZuVoCoinCenterControl::getInstance()->setCurExchangeMedalId(_medal.medalId);
            GameManager::getInstance()->pushScene(GameManager::kSceneCoinCenter);
        } else {
            Interface::getInstance()->exitMedal();
            Interface::getInstance()->openRedirectUri(link, false, false);
        }
    }
    const std::string id = std::to_string(_medal.medalId);
    // Each branch ends here. The layer leaves its parent from inside its own button's click, so it
    // is held until the frame's end.
    retain();
    autorelease();
    removeFromParent();
    Interface::getInstance()->track("medal_play_action_click", {"medal_id=" + id});
}

int MedalShowLayer::getDiffDays(const std::string& holiday, const std::string& serverDate) {
    return medalFestivalDiffDays(holiday, serverDate);
}

// With limit 90 and keep 88, forty wide characters (120 bytes) are cut to thirty plus the
// ellipsis, and twenty (60 bytes) stay whole. Keep is two below the limit because a wide character
// that would pass 90 can leave the cut at 88 or 89.
std::string MedalShowLayer::cutText(const std::string& text, int limit, int keep, const char* ellipsis) {
    const int fit = CommonFunction::countNum(text.c_str(), limit);
    if (fit < keep) return text;
    return text.substr(0, static_cast<std::size_t>(fit)) + ellipsis;
}

} // namespace zuvo
