/*
 * Supplies what the book player's screens share: scale factors, layout loading, click binding,
 * rotation handling and the actions that leave, share or collect. init measures the view and
 * starts listening for rotation notices; a notice stores the orientation in BookLoadControl and, a
 * moment later, measures again and calls the derived screen's displayUI. Orientation, auto-play
 * and the current book live in BookLoadControl, so they carry over from one screen to the next.
 */
#include "Book/BookBaseLayer.h"

#include <algorithm>

#include "App/GameDataManager.h"
#include "App/Interface.h"
#include "App/ZuvoLog.h"
#include "Book/BookLoadControl.h"
#include "Book/BookPlayControl.h"
#include "Network/NetworkManager.h"
#include "Network/ResDownLoadManager.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "audio/AudioEngine.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"
#include "scene/GLView.h"
#include "ui/CheckBox.h"
#include "ui/Widget.h"
#include "ui/layout/LayoutLoader.h"
#include "visual/SpriteFrameCache.h"
#include "visual/TextureCache.h"

namespace zuvo {

// The id is copied once, so the collect box keeps acting on the book that was current when the
// screen was made.
BookBaseLayer::BookBaseLayer() { _bookId = BookLoadControl::getInstance()->book.bookId; }

// Every book screen drops the layout loader with itself; it is made again on next use.
BookBaseLayer::~BookBaseLayer() { engine::LayoutLoader::destroyInstance(); }

bool BookBaseLayer::init() {
    if (!engine::Layer::init()) return false;
    initScaleValue();
    // A notice without user data counts as orientation 1, which is portrait.
    auto* listener = engine::EventListenerCustom::create("kNoticeScreenRotate", [this](engine::EventCustom* e) {
        auto* value = static_cast<engine::Integer*>(e->getUserData());
        onRotate(value ? value->getValue() : 1);
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void BookBaseLayer::onEnter() { engine::Layer::onEnter(); }

void BookBaseLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    _ready = true;
}

void BookBaseLayer::onExit() {
    getEventDispatcher()->removeEventListenersForTarget(this);
    // The delayed rebuild captures this screen and must not run once it has left.
    unschedule("delaydisplayui");
    // Frames go before textures, so that a texture held only by an unused frame can be released in
    // the same pass.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::Layer::onExit();
}

void BookBaseLayer::onEnterTransitionDidStart() { engine::Layer::onExitTransitionDidStart(); }

// For a 1280 by 720 design on a 1920 by 1200 frame, the factors are 0.667 and 0.6 and the fit
// scale is min(1.5, 1.667) = 1.5.
void BookBaseLayer::initScaleValue() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    engine::Size frame = view->getFrameSize();
    engine::Size design = view->getDesignResolutionSize();
    // A zero size would divide by zero; the factors keep their previous values, which start at 1.
    if (frame.width <= 0 || frame.height <= 0 || design.width <= 0 || design.height <= 0) return;
    _scaleXFactor = design.width / frame.width;
    _scaleYFactor = design.height / frame.height;
    _fitScale = std::min(frame.width / design.width, frame.height / design.height);
}

// With the factors 0.667, 0.6 and 1.5, a node of scale 1 becomes 1.0 by 0.9, which the frame's
// stretch of 1.5 by 1.667 turns into an even 1.5. The result multiplies the present scale, so
// adapt a node once after loading it: a second call would compound.
void BookBaseLayer::AdaptiveUI(engine::Node* node) {
    if (!node) return;
    float s = node->getScale();
    node->setScaleX(s * _scaleXFactor * _fitScale);
    node->setScaleY(s * _scaleYFactor * _fitScale);
}

std::string BookBaseLayer::getCsbName(const std::string& name) const {
    return name + (isPortrait() ? "_V.csb" : ".csb");
}

bool BookBaseLayer::isPortrait() const { return BookLoadControl::getInstance()->orientation == 1; }

void BookBaseLayer::onRotate(int orientation) {
    auto* control = BookLoadControl::getInstance();
    // Until the enter transition has finished, even a notice with the same orientation causes a
    // rebuild; afterwards a repeated one is ignored.
    if (orientation == control->orientation && _ready) return;
    control->orientation = orientation;
    scheduleOnce(
        [this](float) {
            // The factors must be fresh before displayUI, because bindClick scales the new widgets
            // with them.
            initScaleValue();
            displayUI();
        },
        0.05f, "delaydisplayui");
}

void BookBaseLayer::onGoBackButton(engine::Ref*) {
    NetworkManager::purgeInstance();
    ResDownLoadManager::purgeInstance();
    GameDataManager::purgeInstance();
    BookLoadControl::purgeInstance();
    BookPlayControl::purgeInstance();
    engine::AudioEngine::uncacheAll();
    engine::AudioEngine::end();
    // The host is told last, after the player's own managers and audio have been shut down.
    Interface::getInstance()->exitGame();
}

void BookBaseLayer::onCollectCheckBox(engine::Ref* sender) {
    auto* box = dynamic_cast<engine::ui::CheckBox*>(sender);
    if (!box) return;
    // An uncollected book shows a ticked box, so the click reads true and asks the host to collect
    // it.
    Interface::getInstance()->setCollectBook(_bookId, box->isSelected());
}

void BookBaseLayer::onShareBookBtn(engine::Ref*) {
    auto* control = BookLoadControl::getInstance();
    const BookInfo& book = control->book;
    // A nonzero collectId shares the whole series, with the series id in both the link and the
    // call; otherwise the single book is shared.
    if (book.collectId != 0) {
        const BookCollectionDetailInfo& c = control->collection;
        std::string text = c.recommend.empty() ? "我家宝贝很喜欢这个合辑，分享给你哦!" : c.recommend;
        std::string link = std::string(kCollectionSharePage) + "/frontend/index.html#/book-collect-info?cid=" +
                           std::to_string(book.collectId);
        // The host may send a book of a series without the series record: the book's own
        // title and cover stand in.
        const std::string& title = c.name.empty() ? book.name : c.name;
        const std::string& image = c.coverUrl.empty() ? book.coverUrl : c.coverUrl;
        Interface::getInstance()->shareBook(title, text, link, image, book.collectId);
        return;
    }
    std::string link = std::string(kBookSharePage) + "/reader/cover.htm?bookId=" + std::to_string(book.bookId);
    Interface::getInstance()->shareBook(book.name, "我家宝贝喜欢读这本绘本，分享给你哦！", link, book.coverUrl, book.bookId);
}

engine::Node* BookBaseLayer::loadScreenLayout(const std::string& name) {
    std::string file = getCsbName(name);
    engine::Node* root = engine::LayoutLoader::createNode(file);
    if (!root) {
        ZLOGD("%s: no layout %s", name.c_str(), file.c_str());
        return nullptr;
    }
    // The child's name is the one without the portrait suffix, so a rebuild finds the old tree in
    // either orientation.
    addChild(root, 0, name);
    return root;
}

void BookBaseLayer::bindClick(engine::Node* node, std::function<void(engine::Ref*)> fn) {
    auto* w = dynamic_cast<engine::ui::Widget*>(node);
    if (!w) return;
    w->addClickEventListener(std::move(fn));
    AdaptiveUI(w);
}

void BookBaseLayer::listenForBackKey() {
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) {
        if (code == engine::EventKeyboard::KeyCode::KEY_BACK) onGoBackButton(this);
        // Every key release stops here, not just the back key, so listeners further down do not
        // receive it.
        e->stopPropagation();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

bool BookBaseLayer::toggleAutoPlay(engine::Node* boxNode, engine::Node* tips) {
    auto* box = dynamic_cast<engine::ui::CheckBox*>(boxNode);
    auto* control = BookLoadControl::getInstance();
    // The new flag is the opposite of what the box shows, not of the old flag; with no box it
    // becomes true.
    control->autoPlay = !(box && box->isSelected());
    if (box) box->setSelected(control->autoPlay);
    if (!tips) return control->autoPlay;
    tips->setVisible(control->autoPlay);
    if (control->autoPlay) {
        // A hide still waiting from an earlier switch would cut the new two seconds short.
        tips->stopAllActions();
        tips->runAction(engine::Sequence::create(engine::DelayTime::create(2.0f), engine::Hide::create()));
    }
    return control->autoPlay;
}

} // namespace zuvo
