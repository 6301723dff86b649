/*
 * Shows the pop-up in which a medal is exchanged for coins. A lock animation closes over the
 * medal, then the message box appears and the medal's voice plays. Confirming checks the coins and
 * sends the request through ExchangeMedalControl; the event posted after the reply opens the lock,
 * fades everything out, announces the success and removes the layer. If the lock cannot be loaded,
 * the box shows at once and the closing steps are skipped. Background music is paused while the
 * layer is in the scene.
 */
#include "CoinCenter/MedalBuyLayer.h"

#include <new>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "Main/GameManager.h"
#include "App/Interface.h"
#include "App/SoundManager.h"
#include "App/ZuvoCoinSound.h"
#include "CoinCenter/ExchangeMedalControl.h"
#include "CoinCenter/MedalShowLayer.h"
#include "CoinCenter/ZuvoCoinData.h"
#include "Network/SoundDownLoad.h"
#include "actions/ActionInstant.h"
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
#include "ui/Text.h"
#include "ui/Widget.h"
#include "ui/layout/LayoutLoader.h"
#include "ui/timeline/Timeline.h"
#include "visual/Sprite.h"

namespace zuvo {

namespace {

engine::Node* seek(engine::Node* root, const char* name) {
    return root ? CommonFunction::TLSeekNodeByName(root, name) : nullptr;
}

bool exists(const std::string& path) { return !path.empty() && engine::FileUtils::getInstance()->isFileExist(path); }

void setTouch(engine::Node* node, bool on) {
    // A null node or one that is not a widget fails the cast and is ignored, so callers need not
    // check.
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) widget->setTouchEnabled(on);
}

// The target may be an image view or a sprite, which take a new picture through different calls.
// Null and other node types are left alone.
void loadPicture(engine::Node* target, const std::string& file) {
    if (auto* image = dynamic_cast<engine::ui::ImageView*>(target))
        image->loadTexture(file);
    else if (auto* sprite = dynamic_cast<engine::Sprite*>(target))
        sprite->setTexture(file);
}

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }
engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

} // namespace

MedalBuyLayer* MedalBuyLayer::create(const IPMedalDetailInfo& medal) {
    auto* layer = new (std::nothrow) MedalBuyLayer();
    if (layer && layer->init(medal)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

MedalBuyLayer::~MedalBuyLayer() {
    // Gives back the reference taken in displayUI. When loading fails there, the pointer is set to
    // null before any retain, so nothing is released here.
    if (_lockTimeline) _lockTimeline->release();
}

// Scale of the lock by category and device: category 3 gives 0.75 on a pad and 0.55 on a phone. An
// unknown category gets 0.5 on both.
float MedalBuyLayer::lockScale(unsigned categoryId, bool pad) {
    switch (categoryId) {
    case 1:
    case 2: return pad ? 0.8f : 0.6f;
    case 3: return pad ? 0.75f : 0.55f;
    case 4: return pad ? 0.7f : 0.5f;
    default: return 0.5f;
    }
}

// Share of the panel's height to which the closed lock moves. On a phone with a panel 1000 high,
// category 3 ends at 600 and category 1 at 680.
float MedalBuyLayer::lockHeightShare(unsigned categoryId, bool pad) {
    if (categoryId == 1 || categoryId == 2) return pad ? 0.7f : 0.68f;
    return pad ? 0.75f : 0.6f;
}

bool MedalBuyLayer::init(const IPMedalDetailInfo& medal) {
    if (!Node::init()) return false;
    setName("MedalBuyLayer");
    _medal = medal;
    displayUI();
    return true;
}

void MedalBuyLayer::displayUI() {
    const bool pad = GameManager::getInstance()->isPad;
    engine::Node* root = engine::LayoutLoader::createNode(pad ? "view/pad/MedalBuyLayer_pad.csb" : "view/MedalBuyLayer.csb");
    if (!root) return;
    addChild(root);
    _panel = seek(root, "ui_panel");
    _mask = seek(root, "mask");
    _box = seek(root, "message_box_bg");
    if (_box) {
        CommonFunction::AdaptiveUI(_box);
        // The box starts transparent and is brought in by showBox or by onLockClosed.
        _box->setOpacity(0);
    }
    if (auto* content = dynamic_cast<engine::ui::Text*>(seek(root, "message_content")))
        content->setString(MedalShowLayer::cutText(_medal.description, 45, 43, "···"));
    _confirm = seek(root, "confirm_btn");
    _close = seek(root, "close_btn");
    if (auto* b = dynamic_cast<engine::ui::Widget*>(_confirm))
        b->addClickEventListener([this](engine::Ref* s) { onClickConfirm(s); });
    if (auto* b = dynamic_cast<engine::ui::Widget*>(_close))
        b->addClickEventListener([this](engine::Ref* s) { onClickCancell(s); });
    if (engine::Node* slot = seek(root, "medal_node")) slot->setVisible(false);

    const std::string file = "animation/medal/medal_lock/medal_lock_ani_" + std::to_string(_medal.categoryId) + ".csb";
    if (_medal.isGain != 0) return;
    // The lock is loaded only when there is a panel to hold it, so a non-null _lock means that
    // onLockClosed can use _panel unchecked.
    if (_panel && engine::FileUtils::getInstance()->isFileExist(file)) {
        _lock = engine::LayoutLoader::createNode(file);
        _lockTimeline = engine::LayoutLoader::createTimeline(file);
    }
    if (!_lock || !_lockTimeline) {
        // Without its lock the pop-up still shows, so the medal can be exchanged.
        _lock = nullptr;
        // Both pointers are cleared even if just one part failed to load, because onExchanged
        // needs the pair and the destructor must not release a timeline that was never retained.
        _lockTimeline = nullptr;
        showBox();
        return;
    }
    // onExchanged stops the lock's actions and runs this timeline again, so it must survive being
    // dropped by the action system.
    _lockTimeline->retain();
    _lock->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _lock->setScale(lockScale(_medal.categoryId, pad));
    const engine::Size panel = _panel->getContentSize();
    _lock->setPosition(engine::Vec2(panel.width / 2, panel.height / 2));
    _panel->addChild(_lock);
    CommonFunction::AdaptiveUI(_lock);
    _lock->runAction(_lockTimeline);
    // The end callback is set before play, so the end of the clip cannot be missed.
    _lockTimeline->setAnimationEndCallFunc("sl_close", [this] { onLockClosed(); });
    _lockTimeline->play("sl_close", false);
    ZuvoCoinSound::playEffect("CLOSE_MEDAL_LOCK_EFFECT");

    engine::Node* picture = seek(_lock, "medal");
    const std::string cached = medalPictureCachePath(_medal.medalId, _medal.gainImg);
    if (exists(cached)) {
        loadPicture(picture, cached);
    } else if (picture && !cached.empty()) {
        // The picture is not cached yet. This waits for the event whose name ExchangeItem hands to
        // downloadImage for the same medal, and then checks the file again, since the event alone
        // does not prove that it exists.
        auto* listener = engine::EventListenerCustom::create(medalImageEvent(_medal.medalId), [picture, cached](engine::EventCustom*) {
            if (exists(cached)) loadPicture(picture, cached);
        });
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    }
}

void MedalBuyLayer::showBox() {
    if (_box) _box->setOpacity(255);
    setTouch(_mask, true);
    playMedalSound();
}

void MedalBuyLayer::onLockClosed() {
    const engine::Size panel = _panel->getContentSize();
    const bool pad = GameManager::getInstance()->isPad;
    // The move takes 0.5 seconds, and the box waits equally long before its own fade of 0.5. Touch
    // on the mask and the voice therefore start about one second after the lock has closed.
    _lock->runAction(engine::MoveTo::create(
        0.5f, engine::Vec2(panel.width * 0.5f, panel.height * lockHeightShare(_medal.categoryId, pad))));
    if (_box)
        _box->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeIn::create(0.5f),
                                                 engine::CallFunc::create([this] {
                                                     setTouch(_mask, true);
                                                     playMedalSound();
                                                 }),
                                                 nullptr));
}

void MedalBuyLayer::onEnter() {
    Node::onEnter();
    Interface::getInstance()->track("gold_buy_ip_box");
    engine::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
    auto* foreground = engine::EventListenerCustom::create("kEnterForegroundEvent", [this](engine::EventCustom*) {
        // Fires once, 0.1 seconds after the return to the foreground. The delay puts the pause
        // behind the other handlers of that event, so music restarted by one of them does not play
        // under the pop-up.
        scheduler()->schedule([](float) { engine::SimpleAudioEngine::getInstance()->pauseBackgroundMusic(); }, this, 0,
                              0, 0.1f, false, "delayPauseBGM");
    });
    dispatcher()->addEventListenerWithSceneGraphPriority(foreground, this);
    auto* exchanged = engine::EventListenerCustom::create("requestExchangeIPMedalTag", [this](engine::EventCustom* e) {
        auto* id = static_cast<engine::Integer*>(e->getUserData());
        // Only the reply for this pop-up's medal opens its lock.
        if (id && static_cast<unsigned>(id->getValue()) == _medal.medalId) onExchanged(_medal.medalId);
    });
    dispatcher()->addEventListenerWithSceneGraphPriority(exchanged, this);
}

void MedalBuyLayer::onExit() {
    // 0 stands for no voice. A voice still playing must be stopped before the background music
    // resumes, or the two would overlap.
    if (_voiceId != 0) SoundManager::stopEffect(_voiceId);
    _voiceId = 0;
    engine::SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
    Node::onExit();
}

// With a price of 100, 100 coins send the request and 99 show the toast. Nothing is deducted here;
// applyExchange does that after the reply. The pop-up stays open meanwhile, so after a failed
// request the user can confirm again.
void MedalBuyLayer::onClickConfirm(engine::Ref*) {
    Interface::getInstance()->track("gold_buy_ip_box_fix");
    ZuvoCoinSound::playEffect("BTN_CLICK");
    // The price exactly is enough.
    if (static_cast<long long>(ZuvoCoinData::getInstance()->getCoinModel().coin) < _medal.zuvoCoin) {
        Interface::getInstance()->showToast(GameDataManager::getInstance()->getLocalString("NO_HAVE_ENOUGH_COINS"));
        ZuvoCoinSound::playEffect("COIN_NOT_ENOUGH");
        return;
    }
    ExchangeMedalControl::getInstance()->requestExchangeIPMedal(_medal.medalId);
}

void MedalBuyLayer::onClickCancell(engine::Ref*) {
    Interface::getInstance()->track("gold_buy_ip_box_cancel");
    ZuvoCoinSound::playEffect("BTN_CLICK");
    // The extra reference, given back through the autorelease pool, keeps the layer alive until
    // this click callback has returned, even if the parent held the last one.
    retain();
    autorelease();
    removeFromParent();
}

void MedalBuyLayer::onExchanged(unsigned medalId) {
    // A second event for the same medal must not start the opening again or announce the success
    // twice.
    if (_opening) return;
    _opening = true;
    setTouch(_mask, false);
    if (_confirm) _confirm->setVisible(false);
    if (_close) _close->setVisible(false);
    // Captured by value, because it runs from callbacks long after this function has returned. The
    // success event goes out before the layer leaves its parent, and retain with autorelease keeps
    // the layer valid to the end of the call.
    auto finish = [this, medalId] {
        dispatcher()->dispatchCustomEvent("showExchangeMedalSuccess", engine::Integer::create(static_cast<int>(medalId)));
        retain();
        autorelease();
        removeFromParent();
    };
    if (!_lock || !_lockTimeline) {
        finish();
        return;
    }
    _lockTimeline->removeAnimationInfo("sl_close");
    // Stopping all actions also takes the timeline off the lock, so it has to be run again before
    // it can play the opening clip.
    _lock->stopAllActions();
    _lock->runAction(_lockTimeline);
    _lockTimeline->setAnimationEndCallFunc("sl_oppen", [this, finish] {
        _lock->runAction(engine::FadeOut::create(0.5f));
        // The box fades for 0.6 seconds and the lock for 0.5, so the lock is already invisible
        // when finish removes the layer.
        if (_box)
            _box->runAction(engine::Sequence::create(engine::FadeOut::create(0.6f), engine::CallFunc::create(finish), nullptr));
        else
            finish();
    });
    _lockTimeline->play("sl_oppen", false);
    ZuvoCoinSound::playEffect("OPEN_MEDAL_LOCK_EFFECT");
}

void MedalBuyLayer::playMedalSound() {
    // The path is empty if the control's current detail belongs to another medal; then nothing is
    // played or fetched.
    const std::string path = ExchangeMedalControl::getInstance()->getMedalSoundPath(_medal.medalId, false);
    if (exists(path)) {
        _voiceId = SoundManager::playEffectDirect(path, false);
        return;
    }
    // The gained voice's file is missing: fetch the voice the file's name stands for, so the
    // showcase reading the same file hears the right one.
    const std::string& url = _medal.isGain == 1 ? _medal.soundUrl : _medal.ungainSoundUrl;
    if (url.empty() || path.empty()) return;
    SoundDownLoad::getInstance()->cancelLoadSound(url);
    const std::string event = medalSoundEvent(_medal.medalId);
    auto* listener = engine::EventListenerCustom::create(event, [this](engine::EventCustom* e) {
        auto* file = static_cast<engine::String*>(e->getUserData());
        // The event carries the file's path. A missing payload or file leaves the pop-up silent,
        // and the stored id lets onExit stop the voice.
        if (file && exists(file->getValue())) _voiceId = SoundManager::playEffectDirect(file->getValue(), false);
    });
    // Registered before the download starts, so an event posted at once is still heard.
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    SoundDownLoad::getInstance()->downloadSound(url, path, event);
}

} // namespace zuvo
