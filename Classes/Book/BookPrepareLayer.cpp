/*
 * Shows a book before it is read, with either its current page's picture or a star that fills up
 * while the package is fetched. init runs loadResData first, so _downloading is already settled
 * when onEnter calls displayUI to choose between the two views. Download events then move the
 * screen on through updateProgress, onDownloadSuccess or onDownloadError, and a tap on the star
 * leads to retryDownload. The book, its folder, page list, quiz and auto-play flag live in the
 * BookLoadControl singleton, while the node pointers belong to the current layout and are looked
 * up again on each rebuild.
 */
#include "Book/BookPrepareLayer.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "App/Interface.h"
#include "App/ZuvoLog.h"
#include "Book/BookLoadControl.h"
#include "Book/BookPlayControl.h"
#include "Book/PlayBookScene.h"
#include "Network/NetworkManager.h"
#include "Network/ResDownLoadManager.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "files/FileUtils.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "ui/CheckBox.h"
#include "ui/layout/LayoutLoader.h"
#include "visual/Animation.h"
#include "visual/ClippingNode.h"
#include "visual/Label.h"
#include "visual/Sprite.h"
#include "visual/SpriteFrameCache.h"
#include "visual/Texture2D.h"

namespace zuvo {

namespace {

const char* const kFirstPicture = "first_page_picture";

// Frame names are numbered from 1, so "wave_%d.png" with count 3 asks for wave_1 to wave_3. Names
// missing from the cache are skipped, and null comes back when none is found. The sprite sheet
// must therefore be loaded before this is called.
engine::Animate* frameLoop(const char* format, int count, float delay) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::SpriteFrame*> frames;
    char name[64];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(name, sizeof name, format, i);
        if (auto* frame = cache->getSpriteFrameByName(name)) frames.push_back(frame);
    }
    if (frames.empty()) return nullptr;
    return engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, delay));
}

// Accepts null for either argument, so the result of frameLoop can be passed straight in; a node
// whose frames are missing just stays still.
void runForever(engine::Node* node, engine::Animate* animate) {
    if (node && animate) node->runAction(engine::RepeatForever::create(animate));
}

// A text that is not JSON gives an empty quiz.
BookQuestionDetailInfo quizFromText(const std::string& text) {
    BookQuestionDetailInfo quiz;
    // With exceptions turned off, a syntax error yields a discarded value instead of a throw,
    // which the next line tests.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_discarded()) quiz = json.get<BookQuestionDetailInfo>();
    return quiz;
}

} // namespace

bool BookPrepareLayer::init() {
    if (!BookBaseLayer::init()) return false;
    auto* app = engine::Application::getInstance();
    if (app && app->getTargetPlatform() == engine::Platform::IPad) BookLoadControl::getInstance()->orientation = 2;
    loadResData();
    return true;
}

void BookPrepareLayer::onEnter() {
    BookBaseLayer::onEnter();
    listenForBackKey();

    // A failed download is started again by a tap on its star.
    auto* touch = engine::EventListenerTouchOneByOne::create();
    // Returning false leaves the touch unclaimed, so onTouchEnded fires only for a touch that
    // began on the star after a failure. The point is converted to the space of the star's parent
    // because getBoundingBox is expressed in that space.
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
        if (!_downloadFailed || !_star || !_star->getParent()) return false;
        engine::Vec2 p = _star->getParent()->convertToNodeSpace(t->getLocation());
        return _star->getBoundingBox().containsPoint(p);
    };
    touch->onTouchEnded = [this](engine::Touch*, engine::Event*) { retryDownload(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    displayUI();
}

// Never marked ready: every rotation notice rebuilds this screen.
void BookPrepareLayer::onEnterTransitionDidFinish() {}

// The timer callbacks capture this layer and work on its nodes, so they are cancelled by key
// before the base class leaves. The keys must match those given to scheduleOnce.
void BookPrepareLayer::onExit() {
    unschedule("delayUpdate");
    unschedule("delayAutoPlayBook");
    unschedule("delayHideParticle");
    BookBaseLayer::onExit();
}

// Drops everything up to "://" and cuts at the first slash after it; the slash stays with the path
// and a port stays with the host. "h:80/books/1.zip" gives "h:80" and "/books/1.zip", and a bare
// "h:80" gives the path "/".
void BookPrepareLayer::splitPlayUrl(const std::string& url, std::string& host, std::string& path) {
    std::string rest = url;
    auto scheme = rest.find("://");
    if (scheme != std::string::npos) rest = rest.substr(scheme + 3);
    auto slash = rest.find('/');
    host = slash == std::string::npos ? rest : rest.substr(0, slash);
    path = slash == std::string::npos ? "/" : rest.substr(slash);
}

// loadResData reads this path and questionCallback writes it, so a saved reply is found the next
// time the same book folder is opened.
std::string BookPrepareLayer::questionFile() {
    return BookLoadControl::getInstance()->bookFolder + "/question/" + "/question.json";
}

// Puts the percent into the format and appends a percent sign. "Loading %.1f" with 42.5 gives
// "Loading 42.5%". A format with no conversion, several, or one of another type is printed as
// plain text followed by the rounded number, so "Loading " with 40 gives "Loading 40%".
std::string BookPrepareLayer::progressText(const std::string& format, float percent) {
    // The format comes from the string table, which a resource package may replace: only
    // one floating-point conversion (and "%%") is let through to the formatter.
    int conversions = 0;
    bool safe = true;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        std::size_t j = i + 1;
        if (j < format.size() && format[j] == '%') {
            i = j;
            continue;
        }
        // Skips flags, width and precision to reach the conversion letter. A star or a length
        // modifier such as "l" is not skipped, so it counts as the letter and the format is
        // refused; a lone percent sign at the end is refused too.
        while (j < format.size() && (std::isdigit(static_cast<unsigned char>(format[j])) || format[j] == '.' ||
                                     format[j] == '-' || format[j] == '+' || format[j] == ' ' || format[j] == '#'))
            ++j;
        if (j >= format.size() || std::string("fFeEgG").find(format[j]) == std::string::npos) safe = false;
        ++conversions;
        i = j;
    }
    char buf[256];
    if (safe && conversions == 1) std::snprintf(buf, sizeof buf, format.c_str(), static_cast<double>(percent));
    else std::snprintf(buf, sizeof buf, "%s%.0f", format.c_str(), static_cast<double>(percent));
    return std::string(buf) + "%";
}

// Whether ebook.json is in the book's folder decides if the package is already there. If it is,
// the details are parsed at once; if not, the listeners are registered before the download starts.
// The quiz is handled separately afterwards, from the cached file or by a request.
void BookPrepareLayer::loadResData() {
    auto* control = BookLoadControl::getInstance();
    auto* files = engine::FileUtils::getInstance();
    std::string description = control->bookFile("ebook.json");
    if (files->isFileExist(description)) {
        control->parseBookDetailInfo(description);
        // Without the backFromReading test, a reader returning from the book with auto-play on
        // would be sent straight back into it.
        if (control->autoPlay && !control->backFromReading) startPlayBookScene(this);
    } else {
        _downloading = true;
        auto* dispatcher = getEventDispatcher();
        dispatcher->addEventListenerWithSceneGraphPriority(
            engine::EventListenerCustom::create("kUpdateDownLoadProgress",
                                                [this](engine::EventCustom* e) {
                                                    // The cast is unchecked, so whoever dispatches this
                                                    // event must pass an engine::Float. Null user data
                                                    // counts as 0 progress.
                                                    auto* v = static_cast<engine::Float*>(e->getUserData());
                                                    scheduleOnce([](float) {}, 0.1f, "delayUpdate");
                                                    updateProgress(v ? v->getValue() : 0.f);
                                                }),
            this);
        dispatcher->addEventListenerWithSceneGraphPriority(
            engine::EventListenerCustom::create("kDownLoadSuccess", [this](engine::EventCustom*) { onDownloadSuccess(); }),
            this);
        dispatcher->addEventListenerWithSceneGraphPriority(
            engine::EventListenerCustom::create("kDownLoadResAndPatchError",
                                                [this](engine::EventCustom*) { onDownloadError(); }),
            this);
        startDownload();
    }

    // Auto-play goes on without a quiz, as does a build or account state where questions are
    // closed. The early return also avoids the request.
    if (!Interface::getInstance()->getIsOpenQuestion() || control->autoPlay) {
        control->hasQuiz = false;
        return;
    }
    std::string quizFile = questionFile();
    if (files->isFileExist(quizFile)) {
        // A cached text that holds no question leaves the quiz off.
        control->setQuiz(quizFromText(files->getStringFromFile(quizFile)));
    } else {
        requestQuestionDetail();
    }
}

void BookPrepareLayer::startDownload() {
    auto* control = BookLoadControl::getInstance();
    // The package comes from the server named in its address; without that host (and
    // port) the download could not connect anywhere.
    std::string host, path;
    splitPlayUrl(control->book.playUrl, host, path);
    bool started = ResDownLoadManager::getInstance()->GetHttpFile(host, path, control->bookFile("book.zip"), false);
    // A download that did not start is handled like one that failed later, so the star offers the
    // same retry. During init there is no label yet; displayUI shows the error text from
    // _downloadFailed instead.
    if (!started) {
        onDownloadError();
        return;
    }
    // A package already in the folder is installed on the spot, while this layer may not be
    // running yet to hear it.
    if (_downloading && engine::FileUtils::getInstance()->isFileExist(control->bookFile("ebook.json"))) onDownloadSuccess();
}

void BookPrepareLayer::retryDownload() {
    if (!_downloadFailed || ResDownLoadManager::isDownloading()) return;
    // Cleared before startDownload, because that call can fail immediately and set the flag again;
    // clearing it afterwards would lose the failure and disable the tap.
    _downloadFailed = false;
    if (_progressLabel) _progressLabel->setString(GameDataManager::getInstance()->getLocalString("DefaultDownloadTips"));
    startDownload();
}

// _downloading stays true after a failure: a rebuilt screen then still shows the star, and a retry
// can still report success. An error that arrives once the package is installed is ignored.
void BookPrepareLayer::onDownloadError() {
    if (!_downloading) return;
    _downloadFailed = true;
    if (_progressLabel) _progressLabel->setString(GameDataManager::getInstance()->getLocalString("DownLoadError"));
}

void BookPrepareLayer::onDownloadSuccess() {
    // Success can be reported both by the event and by the check in startDownload; the first call
    // clears _downloading, so a second one stops here.
    if (!_downloading) return;
    if (_star && _bottomPanel) {
        _star->setVisible(false);
        _bottomPanel->setVisible(true);
    }
    _downloading = false;
    _downloadFailed = false;
    auto* control = BookLoadControl::getInstance();
    // The details must be parsed before the timer fires, since showFirstPage reads the page list
    // from them.
    control->parseBookDetailInfo(control->bookFile("ebook.json"));
    scheduleOnce(
        [this](float) {
            // Auto-play is read when the timer fires, not when it is set, so a change of the box
            // during the 0.1 second delay still counts.
            if (BookLoadControl::getInstance()->autoPlay) startPlayBookScene(this);
            else showFirstPage();
        },
        0.1f, "delayAutoPlayBook");
}

void BookPrepareLayer::updateProgress(float value) {
    if (!_star || !_wave) return;
    if (_bottomPanel) _bottomPanel->setVisible(false);
    _star->setVisible(true);
    // The value is a fraction from 0 to 1 that moves the wave up over 150 units, starting half a
    // star height below the star's origin. For a star 200 high, 0 puts it at -100, 0.5 at -25 and
    // 1 at 50. The label gets the same value as a percent, so 0.42 reads as 42.
    _wave->setPositionY(value * 150 - _star->getContentSize().height * 0.5f);
    if (_progressLabel)
        _progressLabel->setString(
            progressText(GameDataManager::getInstance()->getLocalString("UpdateProgressTips"), value * 100));
}

void BookPrepareLayer::requestQuestionDetail() {
    std::string path = "/book2/getQuestionsDetail.json?bookId=" + std::to_string(BookLoadControl::getInstance()->book.bookId);
    // The reply fills the book's quiz and touches no screen, so it carries no user pointer.
    NetworkManager::getInstance()->SendHttpRequest("getQuestionsDetail", path, &BookPrepareLayer::questionCallback,
                                                   nullptr);
}

// The data is expected to be a JSON string whose content is itself the quiz JSON, hence the second
// parse. A failed request leaves the quiz state as it was, while a reply of another type turns the
// quiz off.
void BookPrepareLayer::questionCallback(const char*, bool ok, nlohmann::json& data, const char*, void*) {
    // hasInstance is asked first because the reply comes later, when the control may be gone, and
    // there would be no book to fill.
    if (!ok || !BookLoadControl::hasInstance()) return;
    auto* control = BookLoadControl::getInstance();
    if (!data.is_string()) {
        control->hasQuiz = false;
        return;
    }
    const std::string text = data.get<std::string>();
    control->setQuiz(quizFromText(text));

    // An output stream does not create missing folders, so the folder has to exist before the file
    // is opened. The text is stored as received, and loadResData later parses it through the same
    // quizFromText.
    CommonFunction::createDirectory(control->bookFolder + "/question/");
    std::ofstream out(questionFile(), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    ZLOGD("question size = %lu", static_cast<unsigned long>(control->quiz.questions.size()));
}

void BookPrepareLayer::startPlayBookScene(engine::Ref*) {
    // Clearing the flag lets auto-play start the book again the next time this screen loads,
    // unless the flag is set once more in between.
    BookLoadControl::getInstance()->backFromReading = false;
    if (auto* scene = PlayBookScene::create()) engine::Director::getInstance()->replaceScene(scene);
}

void BookPrepareLayer::onAutoPlayCheckBox(engine::Ref*) { toggleAutoPlay(_autoPlayBox, _tipsLabel); }

void BookPrepareLayer::displayUI() {
    // Removes the old layout and starts over; the recursion ends when no child of this name is
    // left. This is what makes it possible to call displayUI again for a rebuild.
    if (auto* old = getChildByName("BookPrepareLayer")) {
        removeChild(old);
        displayUI();
        return;
    }
    // The old pointers refer to nodes of the removed layout, so they are reset before anything can
    // return early. Other methods test them for null and skip the missing part.
    _frame = _bottomPanel = _playButton = _autoPlayBox = _tipsLabel = nullptr;
    _star = _wave = nullptr;
    _progressLabel = nullptr;
    engine::Node* root = loadScreenLayout("BookPrepareLayer");
    if (!root) return;
    auto find = [root](const char* name) { return CommonFunction::TLSeekNodeByName(root, name); };
    _frame = find("book_detail_background");
    AdaptiveUI(_frame);
    bindClick(find("goback_app_button"), [this](engine::Ref* s) { onGoBackButton(s); });
    _bottomPanel = find("book_detail_bottom");
    _playButton = find("play_book_button");
    bindClick(_playButton, [this](engine::Ref* s) { startPlayBookScene(s); });
    bindClick(find("share_book_btn"), [this](engine::Ref* s) { onShareBookBtn(s); });
    if (auto* collect = dynamic_cast<engine::ui::CheckBox*>(find("collect_book_checkbox"))) {
        collect->setSelected(!Interface::getInstance()->getIsCollectBook(_bookId));
        bindClick(collect, [this](engine::Ref* s) { onCollectCheckBox(s); });
    }
    _autoPlayBox = find("auto_play_checkbox");
    if (auto* box = dynamic_cast<engine::ui::CheckBox*>(_autoPlayBox))
        box->setSelected(BookLoadControl::getInstance()->autoPlay);
    bindClick(find("auto_play_touch_panel"), [this](engine::Ref* s) { onAutoPlayCheckBox(s); });
    _tipsLabel = find("tips_label");
    if (_tipsLabel) _tipsLabel->setVisible(false);

    if (_downloading) {
        showDownloadAni();
        if (_star) _star->setVisible(true);
        if (_bottomPanel) _bottomPanel->setVisible(false);
        // The label has just been created with the default text, so a failure from before this
        // rebuild has to be written to it again.
        if (_downloadFailed && _progressLabel)
            _progressLabel->setString(GameDataManager::getInstance()->getLocalString("DownLoadError"));
    } else {
        showFirstPage();
    }
}

// Scales the picture evenly, to the frame's width in portrait and to its height in landscape. A
// portrait frame 640 wide with a picture 1120 wide gives (640 - 80) / 1120 = 0.5. Pictures with an
// empty size are refused, as the scale would divide by zero.
void BookPrepareLayer::placePicture(engine::Sprite* picture) {
    if (!_frame || !picture) return;
    engine::Size frame = _frame->getContentSize();
    engine::Size size = picture->getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    if (isPortrait()) {
        picture->setPosition(frame.width * 0.5f - 7, frame.height * 0.5f + 10);
        picture->setScale((frame.width - 80) / size.width);
    } else {
        picture->setPosition(frame.width * 0.5f, frame.height * 0.5f + 10);
        picture->setScale((frame.height - 60) / size.height);
    }
    // The success of a package installed on the spot and the layout both show the picture:
    // the frame keeps one.
    if (auto* old = _frame->getChildByName(kFirstPicture)) old->removeFromParent();
    _frame->addChild(picture, 0, kFirstPicture);
    // Local order counts among siblings only: at 1 the panel is drawn over a picture added at 0 to
    // the same parent.
    if (_bottomPanel) _bottomPanel->setLocalZOrder(1);
}

// Shows the page at currentPage, which need not be the first. An index outside the page list,
// including any index into an empty list, leaves the frame unchanged.
void BookPrepareLayer::showFirstPage() {
    auto* control = BookLoadControl::getInstance();
    const auto& pages = control->detail.pages;
    if (control->currentPage < 0 || control->currentPage >= static_cast<int>(pages.size())) return;
    const BookPageInfo& page = pages[control->currentPage];
    // A page without its own picture shows its first sprite as the picture.
    std::string name = page.image;
    if (name.empty() && !page.sprites.empty()) name = page.sprites.front().image;
    if (name.empty()) return;
    std::string path = BookPlayControl::getInstance()->imageFilePath(name);
    engine::Sprite* picture = nullptr;
    if (engine::FileUtils::getInstance()->isFileExist(path)) picture = engine::Sprite::create(path);
    // When the file is absent or does not load as an ordinary image, the picture is decoded
    // through BookPlayControl under a key made from the page index, such as "key_3". If that fails
    // too, placePicture receives null and does nothing.
    if (!picture) {
        char key[32];
        std::snprintf(key, sizeof key, "key_%d", control->currentPage);
        if (engine::Texture2D* texture = BookPlayControl::getInstance()->decodeImgRes(path, key))
            picture = engine::Sprite::createWithTexture(texture);
    }
    placePicture(picture);
}

void BookPrepareLayer::showDownloadAni() {
    if (!_frame) return;
    // The frames must be in the cache before the sprites below are created by frame name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("animation/progress_wave.plist",
                                                                      "animation/progress_wave.png");
    engine::Size frame = _frame->getContentSize();
    _star = engine::Sprite::createWithSpriteFrameName("star_1.png");
    if (!_star) return;
    // Named for the desktop player's scenarios, which tap it to try a failed download again.
    _star->setName("download_star");
    _star->setPosition(frame.width * 0.5f, frame.height * 0.55f);
    _star->setScale(1.3f);
    _frame->addChild(_star);
    // 16 frames of 0.1 seconds make one round last 1.6 seconds.
    runForever(_star, frameLoop("star_%d.png", 16, 0.1f));
    engine::Size star = _star->getContentSize();

    _progressLabel = engine::Label::createWithSystemFont(
        GameDataManager::getInstance()->getLocalString("DefaultDownloadTips"), "Arial", 30);
    _progressLabel->setTextColor(engine::Color4B::BLACK);
    _progressLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _progressLabel->setPosition(star.width * 0.5f, star.height * -0.2f);
    _star->addChild(_progressLabel);

    _wave = engine::Sprite::createWithSpriteFrameName("wave_1.png");
    if (!_wave) return;
    // This is the height updateProgress computes for 0, so the first progress event does not make
    // the wave jump.
    _wave->setPosition(star.width * 0.5f, star.height * -0.5f);
    runForever(_wave, frameLoop("wave_%d.png", 3, 0.2f));
    auto* stencil = engine::Sprite::create("animation/star.png");
    if (stencil) stencil->setPosition(star.width * 0.5f, star.height * 0.5f);
    // The wave shows only inside the star and rises with the progress.
    auto* clip = engine::ClippingNode::create(stencil);
    clip->setInverted(false);
    // With threshold 0, stencil pixels that are not fully transparent let the wave through, so the
    // cut follows the star's outline and not its rectangle.
    clip->setAlphaThreshold(0);
    clip->addChild(_wave);
    _star->addChild(clip, 100);
}

} // namespace zuvo
