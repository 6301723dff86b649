/*
 * Runs the quiz on the question list held by BookLoadControl. init has displayUI load the layout,
 * which hands over to loadQuestionPage to place the pictures and prepare the sound, and then adds
 * a swipe listener. Pictures and sound come from the question's folder when they are there;
 * otherwise a download starts and a custom event finishes the work. The answered flag lives in the
 * shared quiz, not in the layer, so it outlasts the screen and decides whether options react, the
 * question is spoken or the end screen is announced.
 */
#include "Book/BookQuestionLayer.h"

#include <algorithm>
#include <cstdio>

#include "App/CommonFunction.h"
#include "App/ZuvoLog.h"
#include "Book/BookLoadControl.h"
#include "Book/ImageViewItem.h"
#include "Network/ResDownLoadManager.h"
#include "actions/ActionInterval.h"
#include "audio/AudioEngine.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "files/FileUtils.h"
#include "scene/Director.h"
#include "ui/PageView.h"
#include "ui/Text.h"
#include "ui/layout/LayoutLoader.h"
#include "visual/Sprite.h"

namespace zuvo {

namespace {

const char* const kMainPlaceholder = "common_ui/main_image.png";
const char* const kItemPlaceholder = "common_ui/book_item.png";
const char* const kRightMark = "question_layer/question_is_select.png";
const engine::Size kMainBox(700, 370);

void post(const char* name) { engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name); }

// The format must take exactly one int. The result is cut at 63 characters, as the buffer also
// holds the closing zero.
std::string formatted(const char* format, int value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// Shows the file when it is there and is a picture; otherwise the placeholder stays.
bool showCached(ImageViewItem* item, const std::string& file, const char* placeholder) {
    if (!engine::FileUtils::getInstance()->isFileExist(file)) return false;
    item->loadTexture(file);
    // A file that gives no picture size counts as missing: the placeholder goes back in, and false
    // makes the caller download to the same path again.
    if (item->getVirtualRendererSize().width > 0 && item->getVirtualRendererSize().height > 0) return true;
    item->loadTexture(placeholder);
    return false;
}

// Answers count from 1 while option tags count from 0, so callers pass tag + 1. A question may
// have several right answers, and each is accepted.
bool isRightAnswer(const BookQuestionInfo& q, int number) {
    return std::find(q.answer.begin(), q.answer.end(), number) != q.answer.end();
}

} // namespace

bool BookQuestionLayer::init() {
    if (!BookBaseLayer::init()) return false;
    displayUI();
    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
        _touchStart = t->getLocation();
        // Claiming the touch is what brings its end to onTouchEnded, where the distance is
        // measured.
        return true;
    };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
        // Vertical movement is ignored. From x 300 to 310 is +10 and leads back to the last page,
        // 300 to 290 leads on to the end screen, and up to 5 either way counts as a tap.
        float dx = t->getLocation().x - _touchStart.x;
        if (dx > kSwipe) {
            auto* control = BookLoadControl::getInstance();
            // Set before the event is posted, so a listener that reads currentPage finds the last
            // page. The cast comes before the subtraction: a book without pages gives -1, raised
            // to 0, instead of a huge unsigned number.
            control->currentPage = std::max(0, static_cast<int>(control->detail.pages.size()) - 1);
            post("kShowBookLastPage");
        } else if (dx < -kSwipe) {
            post("kShowBookEndLayer");
        }
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    return true;
}

// _questionSoundFile is set only when loadQuestionPage starts a sound download, so an empty name
// means there is nothing to catch up on. A waiting timer means the event did arrive.
void BookQuestionLayer::onEnterTransitionDidFinish() {
    BookBaseLayer::onEnterTransitionDidFinish();
    // The question sound's event is lost when its download ended during the scene transition
    // (the dispatcher is off then): a sound already there is played now.
    if (_soundPlayed || _questionSoundFile.empty() || isScheduled("delayPlayQuestionSound")) return;
    if (!engine::FileUtils::getInstance()->isFileExist(_questionSoundFile)) return;
    scheduleOnce([this](float) { playQuestionSound(_questionSoundFile); }, 0.5f, "delayPlayQuestionSound");
}

void BookQuestionLayer::onEnter() {
    BookBaseLayer::onEnter();
    listenForBackKey();
}

void BookQuestionLayer::onExit() {
    engine::AudioEngine::uncacheAll();
    engine::AudioEngine::end();
    // Both named timers are dropped, so neither the spoken question nor the end screen event can
    // come from a screen that has been left.
    unschedule("delayPlayQuestionSound");
    unschedule("delayShowEndLayer");
    BookBaseLayer::onExit();
}

std::string BookQuestionLayer::questionFolder(const BookQuestionInfo& q) {
    return BookLoadControl::getInstance()->bookFolder + "/question/" + std::to_string(q.questionId);
}

// Points into the shared list, so an answer recorded through it stays there. Null for an index out
// of range, which includes an empty quiz; callers ask again each time instead of keeping the
// pointer.
BookQuestionInfo* BookQuestionLayer::question() {
    auto& questions = BookLoadControl::getInstance()->quiz.questions;
    if (_questionIndex < 0 || _questionIndex >= static_cast<int>(questions.size())) return nullptr;
    return &questions[_questionIndex];
}

engine::ui::Widget* BookQuestionLayer::getOption(int index) const {
    if (!_pageView) return nullptr;
    for (engine::Node* child : _pageView->getChildren())
        if (auto* item = dynamic_cast<ImageViewItem*>(child); item && item->getTag() == index) return item;
    return nullptr;
}

void BookQuestionLayer::displayUI() {
    if (auto* old = getChildByName("BookQuestionLayer")) removeChild(old);
    // The old page view went with the removed layout. Null here means an early return leaves
    // nothing stale for getOption and loadQuestionPage, which both test it.
    _pageView = nullptr;
    engine::Node* root = loadScreenLayout("BookQuestionLayer");
    if (!root) return;
    auto find = [root](const char* name) { return CommonFunction::TLSeekNodeByName(root, name); };
    // The background and the page view must let touches through, or the layer's swipe listener
    // would not get them.
    if (auto* background = dynamic_cast<engine::ui::Widget*>(find("background"))) background->setSwallowTouches(false);
    bindClick(find("go_home_button"), [this](engine::Ref* s) { onGoBackButton(s); });
    bindClick(find("quention_sound_button"), [this](engine::Ref* s) { onPlaySoundBtn(s); });
    _pageView = dynamic_cast<engine::ui::PageView*>(find("question_pageview"));
    if (_pageView) _pageView->setSwallowTouches(false);
    _questionCount = static_cast<int>(BookLoadControl::getInstance()->quiz.questions.size());
    loadQuestionPage(0);
}

// The side that fills up first sets the size, and small pictures grow too. In a 700 by 370 box
// (ratio 1.89), a 1000 by 500 picture has ratio 2 and becomes 700 by 350; a 300 by 600 one becomes
// 185 by 370.
engine::Size BookQuestionLayer::fittedSize(const engine::Size& picture, const engine::Size& box) {
    if (picture.width <= 0 || picture.height <= 0 || box.height <= 0) return box;
    float ratio = picture.width / picture.height;
    float boxRatio = box.width / box.height;
    if (ratio < boxRatio) return engine::Size(ratio * box.height, box.height);
    if (ratio > boxRatio) return engine::Size(box.width, picture.height / picture.width * box.width);
    return box;
}

void BookQuestionLayer::cutImageSize(engine::Node* image, const engine::Size& box) {
    if (!image) return;
    engine::Size size = image->getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    // The proportions are kept, so the width's factor serves for the height as well.
    image->setScale(fittedSize(size, box).width / size.width);
}

bool BookQuestionLayer::optionPosition(int i, int n, bool portrait, bool tall, bool hasPicture,
                                       const engine::Size& view, engine::Vec2& p) {
    const float W = view.width, H = view.height;
    // Without a question picture the options move up a fifth of the height. With H at 500, Y1
    // rises from 125 to 225 and Y2 from 175 to 275.
    const float A = hasPicture ? 0 : H * 0.2f;
    const float Y1 = A + H * 0.25f, Y2 = A + H * 0.35f;
    if (n < 2 || n > 4) return false;
    // Portrait is tested first, so tall has no effect there. Four options form a grid, with i % 2
    // as column and i / 2 as row: option 3 stands at 0.75 W and A + 0.15 H.
    if (portrait) {
        if (n == 2) p = engine::Vec2((0.25f + 0.5f * i) * W, Y2);
        else if (n == 3) p = engine::Vec2((0.18f + 0.32f * i) * W, Y2);
        else p = engine::Vec2((0.25f + 0.5f * (i % 2)) * W, A + (0.4f - 0.25f * (i / 2)) * H);
    } else if (tall) {
        // A tall picture takes the left side, so the options keep to the right half: three stand
        // at 0.52, 0.71 and 0.90 of the width.
        if (n == 2) p = engine::Vec2((0.6f + 0.25f * i) * W, H * 0.5f);
        else if (n == 3) p = engine::Vec2((0.52f + 0.19f * i) * W, H * 0.5f);
        else p = engine::Vec2((0.6f + 0.25f * (i % 2)) * W, (0.7f - 0.4f * (i / 2)) * H);
    } else {
        // One row below the picture. Four options stand at 0.12, 0.37, 0.62 and 0.87 of the width,
        // and two take the middle pair of these places.
        if (n == 2) p = engine::Vec2((0.37f + 0.25f * i) * W, Y1);
        else if (n == 3) p = engine::Vec2((0.18f + 0.32f * i) * W, Y1);
        else p = engine::Vec2((0.12f + 0.25f * i) * W, Y1);
    }
    return true;
}

void BookQuestionLayer::addMark(engine::Node* option) {
    auto* mark = engine::Sprite::create(kRightMark);
    if (!option || !mark) return;
    // The mark's top right corner meets the option's. As a child it scales and turns with the
    // option.
    mark->setAnchorPoint(engine::Vec2(1, 1));
    mark->setPosition(option->getContentSize().width, option->getContentSize().height);
    option->addChild(mark);
}

// Adds widgets without clearing earlier ones, so it relies on displayUI having just loaded a fresh
// layout.
void BookQuestionLayer::loadQuestionPage(int index) {
    _questionIndex = index;
    BookQuestionInfo* q = question();
    if (!_pageView || !q) return;
    const engine::Size view = _pageView->getContentSize();
    const float W = view.width, H = view.height;
    const bool portrait = isPortrait();

    if (auto* label = dynamic_cast<engine::ui::Text*>(CommonFunction::TLSeekNodeByName(_pageView, "question_label")))
        label->setString(q->txt);

    const std::string folder = questionFolder(*q);
    CommonFunction::createDirectory(folder);

    bool tall = false;
    const bool hasPicture = !q->question.empty();
    if (hasPicture) {
        if (auto* picture = ImageViewItem::create(kMainPlaceholder)) {
            _pageView->addChild(picture);
            const std::string file = folder + "/main_image.jpg";
            if (showCached(picture, file, kMainPlaceholder)) {
                cutImageSize(picture, kMainBox);
            } else {
                picture->downloadImage(q->question, file, formatted("question_main_image_%d", q->questionId),
                                       [this, picture] { cutImageSize(picture, kMainBox); });
            }
            // Scaling leaves the content size alone, so this is the unscaled height: a 600 by 800
            // picture is drawn 370 high and still counts as tall.
            tall = picture->getContentSize().height > 370;
            if (portrait) picture->setPosition(W * 0.5f, H * 0.7f);
            else if (tall) picture->setPosition(W * 0.25f, H * 0.5f);
            else picture->setPosition(W * 0.5f, H * 0.75f);
        }
    }

    const int n = static_cast<int>(q->options.size());
    for (int i = 0; i < n; ++i) {
        auto* option = ImageViewItem::create(kItemPlaceholder);
        if (!option) continue;
        option->setTag(i);
        option->setTouchEnabled(true);
        _pageView->addChild(option);
        if (!q->answered) option->addClickEventListener([this](engine::Ref* s) { onClickOptionItem(s); });
        const std::string file = folder + formatted("/item_name_%d.jpg", i);
        if (showCached(option, file, kItemPlaceholder)) {
            cutImageSize(option, engine::Size(230, 250));
        } else {
            option->downloadImage(q->options[i], file, formatted("question_item_%d", i),
                                  [this, option] { cutImageSize(option, engine::Size(230, 230)); });
        }
        engine::Vec2 p;
        if (optionPosition(i, n, portrait, tall, hasPicture, view, p)) option->setPosition(p);
        if (q->answered && isRightAnswer(*q, i + 1)) addMark(option);
    }

    // On a return to an answered question the right options are already marked, so the sound is
    // skipped and the end screen follows after three seconds.
    if (q->answered) {
        scheduleOnce([](float) { post("kShowBookEndLayer"); }, 3.0f, "delayShowEndLayer");
        return;
    }
    if (_soundPlayed) return;
    const std::string sound = folder + "/question_sound.mp3";
    if (engine::FileUtils::getInstance()->isFileExist(sound)) {
        scheduleOnce(
            [this, sound](float) {
                if (questionAnswered()) return;
                engine::AudioEngine::play2d(sound, false, 1.0f);
                _soundPlayed = true;
            },
            1.0f, "delayPlayQuestionSound");
    } else if (!q->soundUrl.empty()) {
        // Kept in a member so that onEnterTransitionDidFinish can find the sound if the event is
        // missed.
        _questionSoundFile = sound;
        const std::string event = formatted("question_sound_%d", q->questionId);
        // Listening starts before the download is requested, so a quick finish is not missed. The
        // handler goes by the file, not by the event alone.
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            engine::EventListenerCustom::create(event,
                                                [this](engine::EventCustom*) {
                                                    if (!engine::FileUtils::getInstance()->isFileExist(_questionSoundFile))
                                                        return;
                                                    scheduleOnce(
                                                        [this](float) { playQuestionSound(_questionSoundFile); },
                                                        0.5f, "delayPlayQuestionSound");
                                                }),
            this);
        ResDownLoadManager::getInstance()->lightResDownLoad(q->soundUrl, sound, event);
    }
}

bool BookQuestionLayer::questionAnswered() {
    BookQuestionInfo* q = question();
    return q && q->answered;
}

void BookQuestionLayer::playQuestionSound(const std::string& file) {
    // A sound that arrives after the answer would cut off the cheer.
    if (questionAnswered()) return;
    engine::AudioEngine::stopAll();
    engine::AudioEngine::play2d(file, false, 1.0f);
    _soundPlayed = true;
}

// Stopping first keeps repeated taps from overlapping. It stays silent while the file has not
// arrived.
void BookQuestionLayer::onPlaySoundBtn(engine::Ref*) {
    engine::AudioEngine::stopAll();
    BookQuestionInfo* q = question();
    if (!q) return;
    const std::string sound = questionFolder(*q) + "/question_sound.mp3";
    if (engine::FileUtils::getInstance()->isFileExist(sound)) engine::AudioEngine::play2d(sound, false, 1.0f);
}

void BookQuestionLayer::onClickOptionItem(engine::Ref* sender) {
    BookQuestionInfo* q = question();
    auto* option = dynamic_cast<engine::Node*>(sender);
    if (!q || !option || q->answered) return;
    engine::AudioEngine::stopAll();
    if (isRightAnswer(*q, option->getTag() + 1)) {
        addMark(option);
        engine::AudioEngine::play2d("sound/answer_right.mp3", false, 1.0f);
        // From here further taps end at the check above, so the cheer and the end screen timer
        // start once. A spoken question still waiting is cancelled next.
        q->answered = true;
        unschedule("delayPlayQuestionSound");
        scheduleOnce([](float) { post("kShowBookEndLayer"); }, 3.0f, "delayShowEndLayer");
        return;
    }
    engine::AudioEngine::play2d("sound/answer_wrong.mp3");
    // A tap during a shake would otherwise start the new one from a tilted position. Each round
    // turns 10, -20 and 10 degrees, back to zero, in 0.4 seconds; three rounds take 1.2.
    option->stopAllActions();
    option->setRotation(0);
    option->runAction(engine::Repeat::create(
        engine::Sequence::create(engine::RotateBy::create(0.1f, 10), engine::RotateBy::create(0.2f, -20),
                                 engine::RotateBy::create(0.1f, 10)),
        3));
}

} // namespace zuvo
