/*
 * Shows the host's books as a row that slides in, and leaves the game when one is chosen. init
 * parses the host's list before the view is built, because refreshListView reads the parsed
 * result. Each item carries its book's id as a tag, which the click handler reads back. Closing
 * goes through dismiss, whether by a tap on the panel or by a back key, and the view then removes
 * itself.
 */
#include "Game/View/GameBookListView.h"

#include <new>
#include <string>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "App/Interface.h"
#include "App/VisibleRect.h"
#include "Game/Data/GameBookControl.h"
#include "Game/View/BackKeys.h"
#include "Game/View/GameBaseLayer.h"
#include "Game/View/GameImageView.h"
#include "Game/View/MessageBoxLayer.h"
#include "Main/GameManager.h"
#include "actions/ActionEase.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "files/FileUtils.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/ListView.h"
#include "ui/Text.h"
#include "ui/layout/LayoutLoader.h"

namespace zuvo {

namespace {

constexpr const char* kCoverQuery = "?x-oss-process=image//resize,m_fixed,h_346,w_272/rounded-corners,r_15/format,png";
// Serves both as the z-order of the mask and message box and as the tag of the closing action in
// dismiss.
constexpr int kMaskZ = 10000;

engine::Node* seek(engine::Node* root, const char* name) {
    return root ? CommonFunction::TLSeekNodeByName(root, name) : nullptr;
}

// A widget of height h whose picture keeps its aspect ratio.
void fitHeight(engine::ui::Widget* widget, float h) {
    // A 200 x 300 picture at h 244 gives a width of 200 * 244 / 300, about 163. A picture without
    // height gives a square of side h, which avoids a division by zero.
    const engine::Size picture = widget->getVirtualRendererSize();
    // Must be off before the size is set, or the widget would go on taking its size from the
    // picture.
    widget->ignoreContentAdaptWithSize(false);
    const float w = picture.height > 0 ? picture.width * h / picture.height : h;
    widget->setContentSize(engine::Size(w, h));
}

} // namespace

GameBookListView* GameBookListView::create() {
    auto* view = new (std::nothrow) GameBookListView();
    if (view && view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool GameBookListView::init() {
    if (!Node::init()) return false;
    GameBookControl::getInstance()->parseBookListJson(Interface::getInstance()->getBookListJson());
    initView();
    Interface::getInstance()->track("lv_push_book");
    // True even when the layout did not load: uiRoot and bookList then stay null, and the methods
    // that use them check for it.
    return true;
}

float GameBookListView::itemHeight() const { return GameManager::getInstance()->isPad ? 309.f : 244.f; }

// Serves both as the download target and as the place looked at first, so a cover fetched once is
// found by the next refresh.
std::string GameBookListView::coverPath(int bookId) {
    return engine::FileUtils::getInstance()->getWritablePath() + "book/" + std::to_string(bookId) + "/cover.jpg";
}

void GameBookListView::initView() {
    uiRoot = engine::LayoutLoader::createNode(gameLayoutPath(kLayoutFile, "pad/GameBookListView_Pad.csb"));
    if (!uiRoot) return;
    addChild(uiRoot);
    engine::Node* listBg = seek(uiRoot, "listview_bg");
    engine::Node* box = seek(uiRoot, "box");
    CommonFunction::AdaptiveUI(listBg);
    CommonFunction::AdaptiveUI(box);

    if (listBg) {
        // The list is put one height below its place and moved up by the same amount, so it ends
        // where the layout has it: from y 0 with height 300 it starts at -300 and returns to 0.
        const float h = listBg->getContentSize().height;
        listBg->setPositionY(listBg->getPositionY() - h);
        listBg->runAction(engine::EaseBackOut::create(engine::MoveBy::create(kMoveSeconds, engine::Vec2(0, h))));
    }
    if (box) {
        box->setOpacity(0);
        box->runAction(engine::FadeIn::create(kMoveSeconds));
    }
    if (auto* panel = dynamic_cast<engine::ui::Widget*>(seek(uiRoot, "book_panel")))
        panel->addClickEventListener([this](engine::Ref*) { dismiss(); });

    bookList = dynamic_cast<engine::ui::ListView*>(seek(uiRoot, "book_listview"));
    // Without the list widget the background and the closing tap still work; refreshListView then
    // has nothing to fill.
    if (!bookList) return;
    bookList->setScrollBarEnabled(false);
    bookList->setGravity(engine::ui::ListView::Gravity::CENTER_VERTICAL);
    refreshListView();
}

void GameBookListView::refreshListView() {
    if (!bookList) return;
    const float h = itemHeight();
    // Emptied first, so that a repeated refresh does not double the books.
    bookList->removeAllItems();

    const auto& books = GameBookControl::getInstance()->getBookList();
    for (const GameBookModel& book : books) {
        GameImageView* item = GameImageView::create("game_room_ui/book_item_1.png");
        if (!item) continue;
        // The size is settled with the placeholder picture, before the cover is loaded or
        // downloaded.
        fitHeight(item, h);
        // onClickBook gets the book's id from this tag.
        item->setTag(book.sourceId);
        item->setTouchEnabled(true);
        item->addClickEventListener([this](engine::Ref* sender) { onClickBook(sender); });
        bookList->pushBackCustomItem(item);

        const std::string local = coverPath(book.sourceId);
        if (engine::FileUtils::getInstance()->isFileExist(local)) {
            item->loadTexture(local);
        } else if (!book.image.empty()) {
            // A book without a cover address keeps the placeholder.
            item->downloadImage(book.image + kCoverQuery, local, "book_cover_" + std::to_string(book.sourceId), nullptr);
        }
    }

    // With no books, a single cover stands in the row, and a tap on it leaves the game without
    // opening a book.
    if (books.empty()) {
        if (GameImageView* cover = GameImageView::create("game_room_ui/cover.png")) {
            fitHeight(cover, h);
            cover->setTouchEnabled(true);
            cover->addClickEventListener([this](engine::Ref*) { exitGameSoon(); });
            bookList->pushBackCustomItem(cover);
        }
    }

    engine::ui::Button* more = engine::ui::Button::create("game_room_ui/btn_more_book.png");
    if (!more) return;
    more->setName("btn_more_book");
    fitHeight(more, h);
    more->addClickEventListener([this](engine::Ref*) {
        MessageBoxLayer* message = MessageBoxLayer::create();
        if (!message) return;
        // The box goes beside this view rather than into it; the running scene serves when the
        // view has no parent.
        engine::Node* parent = getParent() ? getParent() : engine::Director::getInstance()->getRunningScene();
        if (!parent) return;
        parent->addChild(message, kMaskZ, "box");
        message->displayMessageBox(this, [this](bool ok) { boxCallback(ok); }, kBoxTwoButtons,
                                   GameDataManager::getInstance()->getLocalString("SURE_TO_READ"), "");
        message->playNPCAni(20);
    });
    bookList->pushBackCustomItem(more);
}

void GameBookListView::onClickBook(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    // The id is copied from the item before the host is asked to close anything; the book is
    // opened as the last step.
    const int bookId = item->getTag();
    Interface* host = Interface::getInstance();
    host->track("lv_book", {"book_id=" + std::to_string(bookId)});
    host->needCloseIntroduceView();
    host->exitGame();
    host->openBookPlayer(bookId);
}

void GameBookListView::exitGameSoon() {
    // A second request replaces the pending one, so the exit runs once, 0.1 s after the latest
    // call.
    unschedule("delayExitGame");
    // The task captures nothing of the view and speaks to the host alone.
    scheduleOnce(
        [](float) {
            Interface::getInstance()->needCloseIntroduceView();
            Interface::getInstance()->exitGame();
        },
        0.1f, "delayExitGame");
}

void GameBookListView::boxCallback(bool confirmed) {
    if (confirmed) exitGameSoon();
}

void GameBookListView::setTip(const std::string& text) {
    // seek accepts a null root, so this is harmless before the layout exists or when it has no
    // such text.
    if (auto* tips = dynamic_cast<engine::ui::Text*>(seek(uiRoot, "tips"))) tips->setString(text);
}

void GameBookListView::dismiss() {
    // dismiss can be called again while it is running: the old mask goes here and the old closing
    // action is stopped below, so the 0.5 s start anew with one of each.
    removeChildByName("mask");
    auto* mask = engine::ui::Layout::create();
    mask->setName("mask");
    mask->setContentSize(VisibleRect::getVisibleRect().size);
    mask->setPosition(VisibleRect::getVisibleRect().origin);
    mask->setTouchEnabled(true);
    // Catches touches for the time of the animation, so that no book can be chosen while the row
    // slides away.
    mask->setSwallowTouches(true);
    addChild(mask, kMaskZ);

    if (engine::Node* box = seek(uiRoot, "box")) box->runAction(engine::FadeOut::create(kMoveSeconds));
    if (engine::Node* listBg = seek(uiRoot, "listview_bg")) {
        listBg->runAction(engine::MoveBy::create(kMoveSeconds, engine::Vec2(0, -listBg->getContentSize().height)));
    }
    // The view ends itself, so a layout without its panels leaves no mask behind.
    stopActionByTag(kMaskZ);
    // The wait is as long as the fade and the slide, so the view goes when they are done.
    engine::Action* end = engine::Sequence::create(engine::DelayTime::create(kMoveSeconds), engine::CallFunc::create([this] {
        // The mask goes first, since removeFromParent may release the view and nothing may touch
        // it afterwards.
        removeChildByName("mask");
        removeFromParent();
    }));
    // The tag lets a repeated dismiss find this action and stop it.
    end->setTag(kMaskZ);
    runAction(end);
}

void GameBookListView::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) {
    if (!isBackKey(code)) return;
    if (event) event->stopPropagation();
    dismiss();
}

void GameBookListView::onEnter() {
    Node::onEnter();
    // Routed through the virtual onKeyReleased, so a subclass can change the answer. Made on each
    // entry and removed on each exit, which keeps the two in step.
    keyListener = listenKeys(this, [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    });
}

void GameBookListView::onExit() {
    stopListeningBackKeys(keyListener);
    Node::onExit();
}

} // namespace zuvo
