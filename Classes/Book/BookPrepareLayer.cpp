#include "Book/BookPrepareLayer.h"

#include "App/CommonFunction.h"
#include "App/Interface.h"
#include "App/ZuvoLog.h"
#include "Book/BookLoadControl.h"
#include "Book/PlayBookScene.h"
#include "Network/ResDownLoadManager.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "files/FileUtils.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "ui/CheckBox.h"
#include "ui/layout/LayoutLoader.h"

namespace zuvo {

bool BookPrepareLayer::init() {
    if (!BookBaseLayer::init()) return false;
    auto* app = engine::Application::getInstance();
    if (app && app->getTargetPlatform() == engine::Platform::IPad) BookLoadControl::getInstance()->orientation = 2;
    loadResData();
    return true;
}

void BookPrepareLayer::onEnter() {
    BookBaseLayer::onEnter();
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) {
        if (code == engine::EventKeyboard::KeyCode::KEY_BACK) onGoBackButton(this);
        e->stopPropagation();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    displayUI();
}

// Never marked ready: every rotation notice rebuilds this screen.
void BookPrepareLayer::onEnterTransitionDidFinish() {}

void BookPrepareLayer::onExit() {
    unschedule("delayUpdate");
    unschedule("delayAutoPlayBook");
    unschedule("delayHideParticle");
    BookBaseLayer::onExit();
}

void BookPrepareLayer::splitPlayUrl(const std::string& url, std::string& host, std::string& path) {
    std::string rest = url;
    auto scheme = rest.find("://");
    if (scheme != std::string::npos) rest = rest.substr(scheme + 3);
    auto slash = rest.find('/');
    host = slash == std::string::npos ? rest : rest.substr(0, slash);
    path = slash == std::string::npos ? "/" : rest.substr(slash);
}

void BookPrepareLayer::loadResData() {
    auto* control = BookLoadControl::getInstance();
    auto* files = engine::FileUtils::getInstance();
    std::string description = control->bookFile("ebook.json");
    if (files->isFileExist(description)) {
        control->parseBookDetailInfo(description);
        if (control->autoPlay && !control->backFromReading) startPlayBookScene(this);
        return;
    }
    _downloading = true;
    auto* dispatcher = getEventDispatcher();
    auto* success = engine::EventListenerCustom::create("kDownLoadSuccess", [this](engine::EventCustom*) {
        onDownloadSuccess();
    });
    dispatcher->addEventListenerWithSceneGraphPriority(success, this);
    auto* progress = engine::EventListenerCustom::create("kUpdateDownLoadProgress", [this](engine::EventCustom*) {
        scheduleOnce([](float) {}, 0.1f, "delayUpdate");
    });
    dispatcher->addEventListenerWithSceneGraphPriority(progress, this);

    // The package comes from the server named in its address; without that host the
    // download could not connect anywhere.
    std::string host, path;
    splitPlayUrl(control->book.playUrl, host, path);
    ResDownLoadManager::getInstance()->GetHttpFile(host, path, control->bookFile("book.zip"), false);
}

void BookPrepareLayer::onDownloadSuccess() {
    if (_bottomPanel) _bottomPanel->setVisible(true);
    _downloading = false;
    auto* control = BookLoadControl::getInstance();
    control->parseBookDetailInfo(control->bookFile("ebook.json"));
    scheduleOnce([this](float) {
        if (BookLoadControl::getInstance()->autoPlay) startPlayBookScene(this);
    }, 0.1f, "delayAutoPlayBook");
}

void BookPrepareLayer::startPlayBookScene(engine::Ref*) {
    BookLoadControl::getInstance()->backFromReading = false;
    if (auto* scene = PlayBookScene::create()) engine::Director::getInstance()->replaceScene(scene);
}

void BookPrepareLayer::onAutoPlayCheckBox(engine::Ref*) {
    auto* box = dynamic_cast<engine::ui::CheckBox*>(_autoPlayBox);
    auto* control = BookLoadControl::getInstance();
    if (box && box->isSelected()) {
        box->setSelected(false);
        control->autoPlay = false;
        if (_tipsLabel) _tipsLabel->setVisible(false);
        return;
    }
    if (box) box->setSelected(true);
    control->autoPlay = true;
    if (_tipsLabel) {
        _tipsLabel->setVisible(true);
        _tipsLabel->stopAllActions();
        _tipsLabel->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f), engine::Hide::create()));
    }
}

void BookPrepareLayer::displayUI() {
    if (auto* old = getChildByName("BookPrepareLayer")) removeChild(old);
    _frame = _bottomPanel = _playButton = _autoPlayBox = _tipsLabel = nullptr;
    std::string file = getCsbName("BookPrepareLayer");
    engine::Node* root = engine::LayoutLoader::createNode(file);
    if (!root) {
        ZLOGD("BookPrepareLayer: no layout %s", file.c_str());
        return;
    }
    addChild(root, 0, "BookPrepareLayer");
    auto find = [root](const char* name) { return CommonFunction::TLSeekNodeByName(root, name); };
    auto click = [this](engine::Node* node, std::function<void(engine::Ref*)> fn) {
        auto* w = dynamic_cast<engine::ui::Widget*>(node);
        if (!w) return;
        w->addClickEventListener(fn);
        AdaptiveUI(w);
    };
    _frame = find("book_detail_background");
    AdaptiveUI(_frame);
    click(find("goback_app_button"), [this](engine::Ref* s) { onGoBackButton(s); });
    _bottomPanel = find("book_detail_bottom");
    _playButton = find("play_book_button");
    click(_playButton, [this](engine::Ref* s) { startPlayBookScene(s); });
    click(find("share_book_btn"), [this](engine::Ref* s) { onShareBookBtn(s); });
    if (auto* collect = dynamic_cast<engine::ui::CheckBox*>(find("collect_book_checkbox"))) {
        collect->setSelected(!Interface::getInstance()->getIsCollectBook(_bookId));
        click(collect, [this](engine::Ref* s) { onCollectCheckBox(s); });
    }
    _autoPlayBox = find("auto_play_checkbox");
    if (auto* box = dynamic_cast<engine::ui::CheckBox*>(_autoPlayBox))
        box->setSelected(BookLoadControl::getInstance()->autoPlay);
    click(find("auto_play_touch_panel"), [this](engine::Ref* s) { onAutoPlayCheckBox(s); });
    _tipsLabel = find("tips_label");
    if (_tipsLabel) _tipsLabel->setVisible(false);
    if (_downloading && _bottomPanel) _bottomPanel->setVisible(false);
}

} // namespace zuvo
