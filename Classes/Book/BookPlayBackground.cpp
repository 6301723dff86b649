// Reading aloud while the app is in the background: nothing is drawn and the frame loop is
// stopped, so each step is timed by TimeUtil's one-shot timer and schedules the next one.
// The steps share the reading screen's fields and the book state with the engine thread;
// every step and every engine-thread handler holds the screen's lock for its whole body.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "App/Interface.h"
#include "App/TimeUtil.h"
#include "App/ZuvoLog.h"
#include "Book/BookLoadControl.h"
#include "Book/BookPageContent.h"
#include "Book/BookPlayControl.h"
#include "Book/BookPlayLayer.h"
#include "Book/BookPrepareLayer.h"
#include "Network/ResDownLoadManager.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "audio/AudioEngine.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "files/FileUtils.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"
#include "ui/CheckBox.h"

namespace zuvo {

using engine::AudioEngine;

namespace {

constexpr long long kNextBookDelayMs = 5000;
constexpr long long kFirstPageDelayMs = 1000;
// Some audio engines know a sound's length only once it has played a while.
constexpr float kUnknownDurationSeconds = 30;

float knownDuration(int id) {
    float d = AudioEngine::getDuration(id);
    return d < 0 ? kUnknownDurationSeconds : d;
}

long long toMilliseconds(float seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<long long>(std::llround(static_cast<double>(seconds) * 1000.0));
}

// Gives a narration that has just started time to report its length.
void waitForNarrationStart() { std::this_thread::sleep_for(std::chrono::seconds(1)); }

} // namespace

std::string BookPlayLayer::siblingBookFolder(const std::string& bookFolder, int bookId) {
    auto slash = bookFolder.find_last_of('/');
    std::string parent = slash == std::string::npos ? "" : bookFolder.substr(0, slash + 1);
    return parent + std::to_string(bookId);
}

void BookPlayLayer::listenForBackground() {
    auto* dispatcher = getEventDispatcher();
    auto listen = [&](const char* name, void (BookPlayLayer::*handler)()) {
        auto* l = engine::EventListenerCustom::create(name, [this, handler](engine::EventCustom*) { (this->*handler)(); });
        dispatcher->addEventListenerWithSceneGraphPriority(l, this);
    };
    listen("kEnterBackgroundEvent", &BookPlayLayer::onEnterBackground);
    listen("kEnterForegroundEvent", &BookPlayLayer::onEnterForeground);
    listen("klockScreenPlayNext", &BookPlayLayer::continuePlaySound);
    listen("klockScreenPlayPre", &BookPlayLayer::lockScreenPlayPreSound);
    listen("klockScreenPause", &BookPlayLayer::onLockScreenPause);
    listen("klockScreenPlay", &BookPlayLayer::onLockScreenPlay);
}

void BookPlayLayer::scheduleStep(long long ms, StepFn step) {
    auto lock = lockState();
    armStep(_shared, step, ++_shared->lastStep, std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
}

void BookPlayLayer::stopSteps() {
    auto lock = lockState();
    ++_shared->lastStep;
    TimeUtil::stopSchedule();
}

void BookPlayLayer::armStep(const std::shared_ptr<SharedState>& shared, StepFn step, unsigned long long number,
                            std::chrono::steady_clock::time_point due) {
    using namespace std::chrono;
    long long ms = std::max<long long>(0, duration_cast<milliseconds>(due - steady_clock::now()).count());
    TimeUtil::startSchedule(ms, [shared, step, number, due] {
        std::lock_guard<std::recursive_mutex> lock(shared->mutex);
        BookPlayLayer* layer = shared->layer.get();
        // A step replaced (by a lock-screen control, say) while its wait was ending.
        if (!layer || number != shared->lastStep) return;
        // A wait that was already running when this step was scheduled ends at its own
        // time and runs this step early: wait for the rest.
        if (steady_clock::now() + milliseconds(10) < due) {
            armStep(shared, step, number, due);
            return;
        }
        (layer->*step)();
    });
}

// --- entry events ----------------------------------------------------------------

void BookPlayLayer::onEnterBackground() {
    auto lock = lockState();
    // The page on screen is the one shown when the app left; a repeated notice must not
    // move that mark to a page the steps reached since.
    if (!_inBackground) {
        _backgroundPage = _pageIndex;
        _pageNodeStale = false;
    }
    _inBackground = true;
    if (!_paused && !_manualMode) autoPlaySound();
}

void BookPlayLayer::onEnterForeground() {
    auto lock = lockState();
    bool wasInBackground = _inBackground;
    _inBackground = false;
    if (wasInBackground) {
        if (_paused || _manualMode) {
            // The lock-screen controls may still have moved on: show where reading stands.
            stopSteps();
            showCurrentPageAfterBackground();
        } else {
            _skipNextFinish = true;
            resumePlayBook();
        }
    }
    // The app also posts this after a background stay that played nothing; reading then
    // simply goes on as it was.
    if (_pauseBox) _pauseBox->setSelected(!_paused);
}

void BookPlayLayer::onLockScreenPause() {
    auto lock = lockState();
    _paused = true;
    const auto& b = BookLoadControl::getInstance()->book;
    Interface::getInstance()->pauseBook(b.bookId, b.collectId, _pageIndex);
    if (_soundId != AudioEngine::INVALID_AUDIO_ID) {
        AudioEngine::pause(_soundId);
        stopSteps();
    }
}

void BookPlayLayer::onLockScreenPlay() {
    auto lock = lockState();
    _paused = false;
    const auto& b = BookLoadControl::getInstance()->book;
    Interface::getInstance()->resumeBook(b.bookId, b.collectId, _pageIndex);
    if (_soundId == AudioEngine::INVALID_AUDIO_ID) {
        continuePlaySound();
    } else {
        AudioEngine::resume(_soundId);
        autoPlaySound();
    }
}

// --- steps -------------------------------------------------------------------------

void BookPlayLayer::autoPlaySound() {
    auto lock = lockState();
    if (!_inBackground) return;
    stopAllActions();
    engine::Director::getInstance()->stopAnimation();

    const auto& pages = BookLoadControl::getInstance()->detail.pages;
    if (_pageIndex < 0 || _pageIndex >= static_cast<int>(pages.size())) {
        scheduleStep(0, &BookPlayLayer::continuePlaySound);
        return;
    }
    const BookPageInfo& page = pages[_pageIndex];
    _soundName = page.sound;
    _endDelay = page.end_delay;
    float delay = _endDelay;
    if (!_soundName.empty() && !_soundFinished) {
        if (_soundId != AudioEngine::INVALID_AUDIO_ID) {
            // The steps time this narration now; its own finished call would turn the page
            // again once the frame loop runs.
            AudioEngine::setFinishCallback(_soundId, nullptr);
            delay = knownDuration(_soundId) - AudioEngine::getCurrentTime(_soundId) + _endDelay;
        } else {
            std::string path = BookPlayControl::getInstance()->soundFilePath(_soundName);
            _soundId = AudioEngine::play2d(path, false, _muted ? 0.0f : 1.0f);
            if (_soundId != AudioEngine::INVALID_AUDIO_ID) {
                waitForNarrationStart();
                delay = knownDuration(_soundId) + _endDelay - 1;
            }
        }
    }
    scheduleStep(toMilliseconds(delay), &BookPlayLayer::continuePlaySound);
}

void BookPlayLayer::playPageInBackground() {
    auto lock = lockState();
    const auto& pages = BookLoadControl::getInstance()->detail.pages;
    if (_pageIndex < 0 || _pageIndex >= static_cast<int>(pages.size())) return;
    const BookPageInfo& page = pages[_pageIndex];
    _soundName = page.sound;
    _endDelay = page.end_delay;
    _soundFinished = false;
    // The previous narration has normally ended by now; after a lock-screen skip it has
    // not, and two narrations must not overlap.
    stopNarration();
    long long delayMs;
    if (!_soundName.empty()) {
        std::string path = BookPlayControl::getInstance()->soundFilePath(_soundName);
        _soundId = AudioEngine::play2d(path, false, _muted ? 0.0f : 1.0f);
        if (_soundId != AudioEngine::INVALID_AUDIO_ID) {
            waitForNarrationStart();
            delayMs = toMilliseconds(knownDuration(_soundId) + _endDelay - 1);
        } else {
            delayMs = toMilliseconds(_endDelay);
        }
    } else {
        delayMs = toMilliseconds(page.begin_delay + _endDelay);
    }
    scheduleStep(delayMs, &BookPlayLayer::continuePlaySound);
}

void BookPlayLayer::continuePlaySound() {
    auto lock = lockState();
    if (!_inBackground || _paused) return;
    if (_pageIndex + 1 < _pageCount) {
        _pageIndex += 1;
        playPageInBackground();
        return;
    }
    if (!BookLoadControl::getInstance()->autoPlay) return;  // reading stops on the last page
    chooseNextBook();
    scheduleStep(kNextBookDelayMs, &BookPlayLayer::continuePlayNextBook);
}

void BookPlayLayer::chooseNextBook() {
    auto* control = BookLoadControl::getInstance();
    const auto& books = control->recommendedBooks;
    // A book outside the list (or a list that changed) starts again from its first entry.
    _nextBookIndex = 0;
    for (std::size_t i = 0; i < books.size(); ++i) {
        if (books[i].bookId == control->book.bookId) {
            _nextBookIndex = i + 1 < books.size() ? static_cast<int>(i + 1) : 0;
            break;
        }
    }
}

void BookPlayLayer::lockScreenPlayPreSound() {
    auto lock = lockState();
    if (!_inBackground) return;
    if (_pageIndex > 0) _pageIndex -= 1;
    playPageInBackground();
}

void BookPlayLayer::continuePlayNextBook() {
    auto lock = lockState();
    if (!_inBackground) return;
    auto* control = BookLoadControl::getInstance();
    if (control->recommendedBooks.empty()) return;
    if (_nextBookIndex < 0 || _nextBookIndex >= static_cast<int>(control->recommendedBooks.size())) _nextBookIndex = 0;
    BookInfo next = control->recommendedBooks[_nextBookIndex];
    std::string folder = siblingBookFolder(control->bookFolder, next.bookId);
    if (engine::FileUtils::getInstance()->isFileExist(folder + "/ebook.json")) {
        startNextBook(next, folder);
        return;
    }
    // Listeners and the downloader belong to the engine thread.
    std::shared_ptr<SharedState> shared = _shared;
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([shared, next, folder] {
        std::lock_guard<std::recursive_mutex> lock(shared->mutex);
        if (BookPlayLayer* layer = shared->layer.get()) layer->requestNextBook(next, folder);
    });
}

void BookPlayLayer::startNextBook(const BookInfo& next, const std::string& folder) {
    auto lock = lockState();
    auto* control = BookLoadControl::getInstance();
    stopNarration();
    // Nothing of the previous book may carry over: not its pages or quiz.
    control->switchToBook(next, folder);
    if (!control->parseBookDetailInfo(control->bookFile("ebook.json")))
        ZLOGD("BookPlayLayer: cannot read the book %d", next.bookId);
    _bookId = next.bookId;
    _pageIndex = 0;
    _pageCount = static_cast<int>(control->detail.pages.size());
    _soundName.clear();
    _endDelay = 0;
    _soundFinished = false;
    _pageNodeStale = true;
    if (control->autoPlay) scheduleStep(kFirstPageDelayMs, &BookPlayLayer::playFirstPageInBackground);
}

void BookPlayLayer::playFirstPageInBackground() {
    auto lock = lockState();
    if (!_inBackground || _paused) return;
    // A book without pages moves straight on to the one after it.
    if (_pageCount <= 0) continuePlaySound();
    else playPageInBackground();
}

void BookPlayLayer::requestNextBook(const BookInfo& next, const std::string& folder) {
    auto lock = lockState();
    // Back in the foreground before the request could go out: the book read stays.
    if (!_inBackground) return;
    dropDownloadListener();
    _pendingBook = next;
    _pendingFolder = folder;
    _downloadListener = engine::EventListenerCustom::create(
        "kDownLoadSuccess", [this](engine::EventCustom*) { onNextBookDownloaded(); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_downloadListener, this);
    // The package lies on the server the app talks to.
    std::string host, unused;
    BookPrepareLayer::splitPlayUrl(Interface::getInstance()->getServerDomainName(), host, unused);
    std::string id = std::to_string(next.bookId);
    std::string path = "/books2/share/" + id + "/" + id + ".zip";
    if (!ResDownLoadManager::getInstance()->GetHttpFile(host, path, folder + "/book.zip", false)) {
        ZLOGD("BookPlayLayer: cannot fetch the book %d", next.bookId);
        dropDownloadListener();
    }
}

void BookPlayLayer::onNextBookDownloaded() {
    auto lock = lockState();
    dropDownloadListener();
    if (!_inBackground) return;
    startNextBook(_pendingBook, _pendingFolder);
}

void BookPlayLayer::dropDownloadListener() {
    auto lock = lockState();
    if (!_downloadListener) return;
    getEventDispatcher()->removeEventListener(_downloadListener);
    _downloadListener = nullptr;
}

// --- back to the foreground ------------------------------------------------------

void BookPlayLayer::showCurrentPageAfterBackground() {
    auto lock = lockState();
    if (_pageIndex >= _pageCount) return;
    if (_pageIndex != _backgroundPage || _pageNodeStale) {
        if (auto* old = getChildByTag(_backgroundPage)) {
            removeChild(old);
            if (auto* page = createPage(_pageIndex)) addChild(page, 0, _pageIndex);
        }
    }
    _pageNodeStale = false;
    _backgroundPage = _pageIndex;
    updatePageLabel(_pageIndex);
    updateSliderRatio();
}

void BookPlayLayer::resumePlayBook() {
    auto lock = lockState();
    stopSteps();
    const auto& pages = BookLoadControl::getInstance()->detail.pages;
    if (_pageIndex >= _pageCount || _pageIndex >= static_cast<int>(pages.size())) return;
    showCurrentPageAfterBackground();

    const BookPageInfo& page = pages[_pageIndex];
    _soundName = page.sound;
    _endDelay = page.end_delay;
    float delay;
    if (!_soundName.empty()) {
        if (_soundId == AudioEngine::INVALID_AUDIO_ID) {
            delay = _endDelay;
        } else {
            AudioEngine::resume(_soundId);
            delay = knownDuration(_soundId) - AudioEngine::getCurrentTime(_soundId) + _endDelay;
        }
    } else if (!_manualMode) {
        // A silent page turns after its delays, as in the foreground.
        delay = page.begin_delay + _endDelay;
    } else {
        return;
    }
    if (!(delay > 0)) delay = 0;
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::CallFunc::create([this] { nextPage(); })));
}

} // namespace zuvo
