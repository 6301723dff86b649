/*
 * Plays a whole book in the running engine as a child would, from the book list to the end screen,
 * and checks what was shown and heard. In each pass of the loop an Observer first records the
 * stage, then small handlers look at the current screen and act if it is theirs: tapping a book,
 * play, a sprite or a quiz answer, and watching the end screen. With a scenario its steps replace
 * the play and sprite taps, and its expectations replace the default one that every page was read.
 * Handlers keep marks between passes and never block, so each pass must return to the loop for the
 * engine to move on.
 */
#include "BookRun.h"

#include <cxxabi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "App/CommonFunction.h"
#include "App/GameDataManager.h"
#include "Book/BookBaseLayer.h"
#include "Book/BookEndLayer.h"
#include "Book/BookEndScene.h"
#include "Book/BookLoadControl.h"
#include "Book/BookPageContent.h"
#include "Book/BookPageSprite.h"
#include "Book/BookPlayLayer.h"
#include "Book/BookPrepareLayer.h"
#include "Book/BookQuestionLayer.h"
#include "Book/ImageViewItem.h"
#include "Book/StartSceneWin32.h"
#include "DesktopHost.h"
#include "Network/NetworkManager.h"
#include "Network/ResDownLoadManager.h"
#include "Options.h"
#include "SampleServer.h"
#include "Scenario.h"
#include "Trace.h"
#include "WallClockPacer.h"
#include "audio/AudioEngine.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "files/FileUtils.h"
#include "jni/AndroidRenderer.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"
#include "scene/TransitionScene.h"
#include "ui/ListView.h"
#include "ui/Slider.h"

// The host's entries, called as the host app calls them (they read no JNI argument).
extern "C" {
void Java_org_zuvo_app_AppActivity_noticeScreenRotate(void*, void*, int orientation, int width, int height);
void Java_org_zuvo_app_AppActivity_noticePausePlay(void*, void*);
void Java_org_zuvo_app_AppActivity_noticeResumePlay(void*, void*);
}

namespace desktop {

namespace {

using Clock = std::chrono::steady_clock;

// The device's screen in portrait.
constexpr int kWidth = 750, kHeight = 1334;
// Time a child looks at a screen before acting.
constexpr double kLookSeconds = 1.0;
// Longest wait for the quiz's pictures and sound, and for the end screen's recommendations.
constexpr double kMediaSeconds = 30;

// The node's dynamic class, without the program's namespace.
std::string typeName(engine::Node* node) {
    // typeid on a dereferenced pointer gives the object's real class, and throws if the pointer is
    // null, so callers pass a live node. The demangled text is allocated with malloc and has to be
    // freed here; freeing null after a failed call does nothing. "zuvo::" is 6 characters long, so
    // "zuvo::BookPlayLayer" becomes "BookPlayLayer", the form a scenario has to use for screen
    // names, while engine classes keep their prefix.
    const std::type_info& type = typeid(*node);
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    if (out.rfind("zuvo::", 0) == 0) out = out.substr(6);
    return out;
}

// Works for a bare name too: without a slash the search gives npos, and npos + 1 wraps to 0, so
// the whole string is kept. "a/b/page1.mp3" gives "page1.mp3".
std::string fileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Gives the first node of class T, or of a class derived from it, in the order of the walk, and
// null for a null root. The extra test of `found` keeps a later match from replacing the first.
template <typename T>
T* findNode(engine::Node* root) {
    if (!root) return nullptr;
    T* found = nullptr;
    root->visit([&](engine::Node* n) {
        if (!found) found = dynamic_cast<T*>(n);
        return !found;
    });
    return found;
}

// A node is seen only if it and all its ancestors are visible. A null node passes the loop
// untouched and counts as shown, so callers test for null first.
bool shown(engine::Node* node) {
    for (engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

engine::Vec2 middleOf(engine::Node* node) {
    const engine::Size& s = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

// Both edges count as on the screen.
bool onScreen(const engine::Vec2& p) {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    return p.x >= 0 && p.y >= 0 && p.x <= win.width && p.y <= win.height;
}

void touch(engine::EventTouch::EventCode code, const engine::Vec2& p) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(code, 0, p);
}

// The point is worked out once, before the first touch, so both touches land in the same place
// even if the node moves when pressed.
void tapAt(engine::Node* node) {
    engine::Vec2 p = middleOf(node);
    touch(engine::EventTouch::EventCode::BEGAN, p);
    touch(engine::EventTouch::EventCode::ENDED, p);
}

void post(const char* name) { engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name); }

// What the screen shows: the scene under a running transition counts.
engine::Node* stageRoot() {
    // A transition's incoming scene can be missing, so callers have to be ready for null.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (auto* t = dynamic_cast<engine::TransitionScene*>(scene)) return t->getInScene();
    return scene;
}

// Watches the running engine, prints what changed since the last look and remembers what
// the run has shown.
class Observer {
public:
    // Meant to be called once per pass, before anything acts on the stage: showsNow() answers from
    // the names collected here. Names on the stage now are rebuilt at each look, while what was
    // seen, read or played only grows.
    void look() {
        auto* director = engine::Director::getInstance();
        engine::Scene* scene = director->getRunningScene();
        if (scene != _scene) {
            _scene = scene;
            // A transition is traced but does not enter _seen; the incoming scene is added once it
            // runs by itself. Its layers are added already during the transition, as stageRoot()
            // looks below it.
            if (auto* t = dynamic_cast<engine::TransitionScene*>(scene)) {
                Trace::line("scene", "%s -> %s", typeName(t).c_str(), t->getInScene() ? typeName(t->getInScene()).c_str() : "?");
            } else if (scene) {
                Trace::line("scene", "%s", typeName(scene).c_str());
                _seen.insert(typeName(scene));
            }
        }
        engine::Node* root = stageRoot();
        std::set<const void*> now;
        _shownNames.clear();
        if (root) _shownNames.insert(typeName(root));
        zuvo::BookPlayLayer* reading = nullptr;
        if (root) {
            root->visit([&](engine::Node* n) {
                if (auto* layer = dynamic_cast<zuvo::BookBaseLayer*>(n)) {
                    now.insert(layer);
                    std::string name = typeName(layer);
                    _shownNames.insert(name);
                    _seen.insert(name);
                    // Layers are told apart by address, so two of the same class are traced
                    // separately, and one that leaves and comes back is traced again.
                    if (!_screens.count(layer)) Trace::line("screen", "%s", name.c_str());
                    if (!reading) reading = dynamic_cast<zuvo::BookPlayLayer*>(layer);
                }
                return true;
            });
        }
        _screens = now;
        if (reading) {
            int index = reading->getPageIndex();
            int book = reading->getBookId();
            // Any of the three differing means a new page to report: another layer, another index
            // or another book in the same layer.
            if (reading != _reading || index != _page || book != _book) {
                _reading = reading;
                _page = index;
                _book = book;
                _books.insert(book);
                // 0 stands for no book yet. The page count is kept from this moment because the
                // run's default expectation needs it at the end, when the reading layer may be
                // gone.
                if (_firstBook == 0) {
                    _firstBook = book;
                    _firstBookPages = reading->getPageCount();
                }
                std::string sound = pageSound(index);
                Trace::line("page", "%d/%d of book %d%s%s", index + 1, reading->getPageCount(), book,
                            sound.empty() ? " (no narration)" : " narration ", sound.c_str());
                // A set of indexes, so turning back to a page does not count it twice. Pages 0, 1,
                // 0, 2 make 3 pages read. An index outside the book is traced but not counted.
                if (index >= 0 && index < reading->getPageCount()) _pages[book].insert(index);
            }
        } else {
            // Forgetting the layer makes the page be traced again when reading goes on after
            // another screen.
            _reading = nullptr;
            _page = -1;
        }
        sounds();
    }

    // Names of the scene and screens on the stage now.
    bool showsNow(const std::string& name) const { return _shownNames.count(name) > 0; }
    // Answers for the whole run, unlike showsNow(), which knows only the last look.
    bool wasShown(const std::string& name) const { return _seen.count(name) > 0; }
    bool played(const std::string& file) const { return _played.count(file) > 0; }
    bool read(int book) const { return _books.count(book) > 0; }
    // The number of different pages shown, 0 for a book that was never opened.
    int pagesOf(int book) const {
        auto it = _pages.find(book);
        return it == _pages.end() ? 0 : static_cast<int>(it->second.size());
    }
    int firstBook() const { return _firstBook; }
    int firstBookPages() const { return _firstBookPages; }

private:
    // Empty for a page without narration, for an index out of range and before any book is loaded.
    static std::string pageSound(int index) {
        if (!zuvo::BookLoadControl::hasInstance()) return "";
        const auto& pages = zuvo::BookLoadControl::getInstance()->detail.pages;
        return index >= 0 && index < static_cast<int>(pages.size()) ? pages[index].sound : "";
    }

    // Compares the sounds alive now with those of the last look, by id and not by path, so the
    // same file played a second time under a new id is traced again. A sound that starts and ends
    // between two looks goes unnoticed.
    void sounds() {
        std::map<int, std::string> now;
        for (const auto& info : engine::AudioEngine::getAudioInfos()) {
            now[info.id] = info.filePath;
            if (!_sounds.count(info.id)) {
                Trace::line("sound", "play %s (%.2f s)", fileName(info.filePath).c_str(), info.duration);
                _played.insert(fileName(info.filePath));
            }
        }
        for (const auto& [id, path] : _sounds)
            if (!now.count(id)) Trace::line("sound", "end %s", fileName(path).c_str());
        _sounds = now;
    }

    engine::Scene* _scene = nullptr;
    // The const void pointers here and in _reading serve only as identities to compare. They may
    // outlive their nodes, so they must not be dereferenced.
    std::set<const void*> _screens;
    std::set<std::string> _shownNames, _seen, _played;
    const void* _reading = nullptr;
    int _page = -1, _book = 0;
    int _firstBook = 0, _firstBookPages = 0;
    std::set<int> _books;
    std::map<int, std::set<int>> _pages;
    std::map<int, std::string> _sounds;
};

// What the app's toast said about a package that failed, in the run's words.
std::string packageFailure(const std::string& toast) {
    auto* strings = zuvo::GameDataManager::getInstance();
    auto is = [&](const char* key) { return !toast.empty() && toast == strings->getLocalString(key); };
    std::string what;
    if (is("UnCompressZipError")) what = "the book package was downloaded but could not be unpacked";
    else if (is("MD5CheckError")) what = "the book package failed its integrity check";
    else if (is("WriteFileError")) what = "the book package could not be saved";
    else if (is("NetWorkError") || is("NetWorkClose")) what = "the book package could not be downloaded (network)";
    else what = "the book package could not be downloaded";
    if (!toast.empty()) what += " (the app says \"" + toast + "\")";
    return what;
}

// Holds the marks that let each handler take up where it left off on an earlier pass. Times are in
// now() seconds with -1 for "not yet", and const void pointers tell whether a screen is still the
// one seen before.
class BookRun {
public:
    BookRun(const Options& options, const Scenario* scenario, DesktopHost& host, SampleServer* server)
        : _o(options), _scenario(scenario), _host(host), _server(server) {}

    int run();

private:
    // The director's time stands still while no frames are drawn, so the seconds spent in the
    // background are added. After 40 s of frames and 5 s in the background this gives 45, and
    // waits and the time limit keep running.
    double now() const { return engine::Director::getInstance()->getTotalTime() + _backgroundSeconds; }
    void listen();
    void pace(bool animating);
    bool networkBusy() const;
    void pickBook();
    void tapPlay();
    void touchSprite();
    void answerQuiz();
    void watchEnd();
    bool stepScenario();
    bool runStep(const Step& step);
    bool checkExpectations();
    void fail(const std::string& why) {
        if (_failure.empty()) _failure = why;
    }
    // A run without a scenario counts as done from the start.
    bool scenarioDone() const { return !_scenario || _stepIndex >= _scenario->steps.size(); }

    const Options& _o;
    const Scenario* _scenario;
    DesktopHost& _host;
    SampleServer* _server;
    Observer _observer;
    std::string _failure;
    // Kept apart from _failure because a failed download may still be retried: a later success
    // clears it, and only run() turns it into the run's failure.
    std::string _downloadFailure;
    int _toastsAtFailure = 0;
    // Names are added and never removed, so waiting for an event that came earlier in the run
    // succeeds at once.
    std::set<std::string> _events;
    float _lastProgress = -1;
    int _recommendReplies = 0;
    int _requestErrors = 0;

    double _backgroundSeconds = 0;
    WallClockPacer _pacer;

    // These marks belong to the handlers below, and each resets its own when it sees a new screen.
    // _bookTapped and _spriteTouched stay set for the whole run.
    double _listShownAt = -1;
    int _bookIndex = -1;
    bool _bookTapped = false;
    const void* _prepare = nullptr;
    double _prepareReadyAt = -1;
    double _readingAt = -1;
    bool _spriteTouched = false;
    const void* _quiz = nullptr;
    double _quizShownAt = -1, _quizReadyAt = -1;
    const void* _end = nullptr;
    double _endShownAt = -1;
    // What had been counted when the end screen appeared, so that older replies, errors and toasts
    // are not taken for its own.
    int _repliesAtEnd = 0, _errorsAtEnd = 0, _toastsAtEnd = 0;
    bool _endDone = false;

    std::size_t _stepIndex = 0;
    double _stepStartedAt = -1;
};

// Has to run before the first scene starts, so that none of its events are missed. The listeners
// hold `this`, so the run must outlive every event sent to them.
void BookRun::listen() {
    auto* d = engine::Director::getInstance()->getEventDispatcher();
    // The name is copied into the listener, which is called long after the scenario's loop
    // variable has gone.
    auto remember = [this](const std::string& name) {
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            name, [this, name](engine::EventCustom*) { _events.insert(name); });
    };
    d->addCustomEventListener("kUpdateDownLoadProgress", [this](engine::EventCustom* e) {
        auto* v = static_cast<engine::Float*>(e->getUserData());
        float p = v ? v->getValue() : 0;
        // _lastProgress is the last value traced, -1 for none. Reports of 0, 0.1, 0.3, 0.5, 0.6
        // and 1 give lines for 0%, 30%, 60% and 100%: each is a quarter or more past the last
        // line, and reaching 1 is traced in any case. A value below the last line starts afresh
        // and is traced at once.
        if (p < _lastProgress) _lastProgress = -1;  // a new download
        if ((p >= 1 && _lastProgress < 1) || p - _lastProgress >= 0.25f) {
            _lastProgress = p;
            Trace::line("event", "kUpdateDownLoadProgress %.0f%%", p * 100);
        }
    });
    d->addCustomEventListener("kDownLoadSuccess", [this](engine::EventCustom*) {
        Trace::line("event", "kDownLoadSuccess");
        _downloadFailure.clear();
        _events.insert("kDownLoadSuccess");
    });
    d->addCustomEventListener("kDownLoadResAndPatchError", [this](engine::EventCustom*) {
        Trace::line("event", "kDownLoadResAndPatchError");
        _events.insert("kDownLoadResAndPatchError");
        // The app's toast may come before the event or just after it (a refused unpack).
        _downloadFailure = packageFailure(_host.lastToast());
        // run() compares this count with a later one to find out whether a newer toast explains
        // the failure better.
        _toastsAtFailure = _host.toastCount();
    });
    d->addCustomEventListener("httpRequestErrorTag", [this](engine::EventCustom* e) {
        // An event without a value is traced as 0 but still counts as an error.
        auto* v = static_cast<engine::Integer*>(e->getUserData());
        Trace::line("event", "httpRequestErrorTag %d", v ? v->getValue() : 0);
        ++_requestErrors;
        _events.insert("httpRequestErrorTag");
    });
    d->addCustomEventListener("kRecommendBookListSuccess", [this](engine::EventCustom*) {
        ++_recommendReplies;
        _events.insert("kRecommendBookListSuccess");
    });
    if (_scenario) {
        for (const Step& s : _scenario->steps)
            if (s.kind == Step::Kind::WaitEvent && !_events.count(s.text)) remember(s.text);
    }
}

bool BookRun::networkBusy() const {
    if (zuvo::ResDownLoadManager::isDownloading()) return true;
    auto* requests = zuvo::NetworkManager::getInstance();
    for (const char* tag : {"getQuestionsDetail", "FinishReadRelativeTag", "RequestRecommendBookListTag"})
        if (requests->isPending(tag)) return true;
    // An outside back-end cannot be watched: its replies may always be on their way.
    if (!_server) return true;
    return _server->busy(std::chrono::milliseconds(500));
}

// While a download or a reply is on its way, frames follow the wall clock so that network
// time-outs keep their meaning; otherwise the run goes as fast as it can.
void BookRun::pace(bool animating) {
    // In the background the loop already sleeps in real time, so there is nothing to hold back.
    if (!animating) return;
    // The pacer gets the director's own time, without the background seconds, which have already
    // passed on the wall clock and must not be waited for twice.
    _pacer.pace(engine::Director::getInstance()->getTotalTime(), _o.realTime || networkBusy());
}

// Works over several passes: the first one that finds books lists them, chooses a tile and scrolls
// to it; later ones wait; the last one taps. It runs with a scenario as well, so a scenario starts
// from a book that gets tapped for it.
void BookRun::pickBook() {
    if (_bookTapped) return;
    auto* start = dynamic_cast<zuvo::StartSceneWin32*>(engine::Director::getInstance()->getRunningScene());
    if (!start || !start->getListView() || start->getBooks().empty()) return;
    engine::ui::ListView* list = start->getListView();
    const auto& items = list->getItems();
    if (_listShownAt < 0) {
        _listShownAt = now();
        std::string ids;
        for (const auto& b : start->getBooks()) {
            Trace::line("books", "%d \"%s\"", b.bookId, b.name.c_str());
            ids += (ids.empty() ? "" : ", ") + std::to_string(b.bookId);
        }
        // The tiles carry their book ids as tags. An id of 0 in the options takes the first tile.
        // With tiles 12, 15 and 20, asking for 15 gives index 1, and asking for 99 leaves -1 and
        // fails with the list of ids.
        for (std::size_t i = 0; i < items.size() && _bookIndex < 0; ++i)
            if (_o.bookId == 0 || items[i]->getTag() == _o.bookId) _bookIndex = static_cast<int>(i);
        if (_bookIndex < 0) {
            fail("book " + std::to_string(_o.bookId) + " is not in the book list (it has " + ids + ")");
            return;
        }
        // The tile may lie beyond the screen's edge: scroll the strip to it first.
        list->jumpToItem(_bookIndex, engine::Vec2(0.5f, 0.5f), engine::Vec2(0.5f, 0.5f));
    }
    // Give the covers a moment to arrive, as a child would look before tapping.
    if (now() - _listShownAt < kLookSeconds) return;
    // The index was chosen on an earlier pass and the list may have shrunk since, so it is checked
    // again before it is used.
    if (_bookIndex >= static_cast<int>(items.size())) {
        fail("the book list changed before the book could be tapped");
        return;
    }
    engine::ui::Widget* tile = items[_bookIndex];
    // A touch outside the window would hit nothing and leave the run waiting until its time is up,
    // so this fails early with a clear reason.
    if (!onScreen(middleOf(tile))) {
        fail("the tile of book " + std::to_string(tile->getTag()) + " stays off the screen");
        return;
    }
    Trace::line("input", "tap book %d", tile->getTag());
    tapAt(tile);
    _bookTapped = true;
}

void BookRun::tapPlay() {
    auto* prepare = findNode<zuvo::BookPrepareLayer>(stageRoot());
    // Another prepare screen, or none, restarts the wait.
    if (prepare != _prepare) {
        _prepare = prepare;
        _prepareReadyAt = -1;
    }
    // A scenario taps play itself.
    if (!prepare || _scenario || prepare->isDownloading()) return;
    // The half second starts when no download is running, not when the screen appears, so that the
    // button has time to settle after a download.
    if (_prepareReadyAt < 0) _prepareReadyAt = now();
    if (now() - _prepareReadyAt < 0.5) return;
    engine::Node* play = zuvo::CommonFunction::TLSeekNodeByName(prepare, "play_book_button");
    if (play && shown(play)) {
        Trace::line("input", "tap play");
        tapAt(play);
    } else {
        fail("the prepare screen shows no play button");
    }
    _prepare = nullptr;
    _prepareReadyAt = 1e300;  // once per prepare screen
}

// On the first page of the first book, touch a speaking sprite once, as a child would.
void BookRun::touchSprite() {
    if (_spriteTouched || _scenario) return;
    auto* reading = findNode<zuvo::BookPlayLayer>(stageRoot());
    if (!reading || reading->getPageIndex() != 0 || reading->isTurning() || reading->isInBackground()) return;
    // The look time starts at the first pass on which page 1 is still and in front, not at the
    // moment the layer appears.
    if (_readingAt < 0) _readingAt = now();
    auto* page = reading->getPageNode();
    if (now() - _readingAt < kLookSeconds || !page || !page->getBackground()) return;
    // Set before the search, so a page without a speaking sprite is not searched again on each
    // pass.
    _spriteTouched = true;
    for (auto* child : page->getBackground()->getChildren()) {
        auto* sprite = dynamic_cast<zuvo::BookPageSprite*>(child);
        // Passes over other nodes and silent sprites; only the first sprite with a sound is
        // tapped.
        if (!sprite || !sprite->getModel() || sprite->getModel()->sound.empty()) continue;
        Trace::line("input", "tap sprite %d (%s)", sprite->getTag(), sprite->getModel()->image.c_str());
        tapAt(sprite);
        break;
    }
}

// The child answers once the question's pictures are shown and its sound has been heard.
void BookRun::answerQuiz() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    auto* quiz = scene ? dynamic_cast<zuvo::BookQuestionLayer*>(scene->getChildByName("BookQuestionLayer")) : nullptr;
    if (quiz != _quiz) {
        _quiz = quiz;
        _quizShownAt = quiz ? now() : -1;
        _quizReadyAt = -1;
    }
    auto* control = zuvo::BookLoadControl::getInstance();
    if (!quiz || control->quiz.questions.empty()) return;
    zuvo::BookQuestionInfo& q = control->quiz.questions[0];
    // An answered question needs no tap, and one without a right answer gives nothing to choose.
    // Only the quiz's first question is handled.
    if (q.answered || q.answer.empty()) return;
    const std::string folder = control->bookFolder + "/question/" + std::to_string(q.questionId);
    std::string missing;
    for (std::size_t i = 0; i < q.options.size(); ++i) {
        auto* option = dynamic_cast<zuvo::ImageViewItem*>(quiz->getOption(static_cast<int>(i)));
        // An option counts as shown when it renders the downloaded file itself, so a placeholder
        // does not pass. Files count from 0 and the message from 1: "item_name_1.jpg" missing is
        // reported as option 2.
        if (!option || option->getRenderFile() != folder + "/item_name_" + std::to_string(i) + ".jpg")
            missing += " option " + std::to_string(i + 1);
    }
    if (!q.question.empty()) {
        // Index -1 asks the layer for the picture of the question, which is expected only if the
        // question names one.
        auto* picture = dynamic_cast<zuvo::ImageViewItem*>(quiz->getOption(-1));
        if (!picture || picture->getRenderFile() != folder + "/main_image.jpg") missing += " question picture";
    }
    // A sound is expected if the question has an address for it or its file is already on disk;
    // otherwise the quiz does not wait for one.
    bool soundToCome = !q.soundUrl.empty() || engine::FileUtils::getInstance()->isFileExist(folder + "/question_sound.mp3");
    if (soundToCome && !quiz->isSoundPlayed()) missing += " question sound";
    if (!missing.empty()) {
        if (now() - _quizShownAt > kMediaSeconds) fail("the quiz never showed its" + missing);
        return;
    }
    if (_quizReadyAt < 0) _quizReadyAt = now();
    if (now() - _quizReadyAt < kLookSeconds) return;
    // Answers count from 1 and options from 0: an answer of 3 taps index 2, traced as option 3.
    // Only the first of several right answers is used.
    int tag = q.answer[0] - 1;
    auto* option = quiz->getOption(tag);
    if (!option) {
        fail("the quiz has no option " + std::to_string(tag + 1) + ", its right answer");
        return;
    }
    Trace::line("input", "tap quiz option %d", tag + 1);
    tapAt(option);
}

// The end screen is done once its recommendations (or their failure) have come.
void BookRun::watchEnd() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    auto* end = dynamic_cast<zuvo::BookEndScene*>(scene);
    // While the quiz lies over the end scene the layer is treated as absent, so the waiting time
    // starts only when the quiz has gone.
    zuvo::BookEndLayer* layer = end && !end->getChildByName("BookQuestionLayer")
                                    ? dynamic_cast<zuvo::BookEndLayer*>(end->getChildByName("BookEndLayer"))
                                    : nullptr;
    if (layer != _end) {
        _end = layer;
        _endDone = false;
        _endShownAt = layer ? now() : -1;
        // From here on only newer replies and errors count. Recommendations that arrived before
        // this pass are still noticed, by the tiles in the list.
        _repliesAtEnd = _recommendReplies;
        _errorsAtEnd = _requestErrors;
        _toastsAtEnd = _host.toastCount();
    }
    if (!layer || _endDone || now() - _endShownAt < kLookSeconds) return;
    if (zuvo::NetworkManager::getInstance()->isPending("RequestRecommendBookListTag")) {
        if (now() - _endShownAt > kMediaSeconds) fail("the end screen's recommendations never came");
        return;
    }
    bool tiles = layer->getBookList() && layer->getBookList()->getItemsCount() > 0;
    bool replied = _recommendReplies > _repliesAtEnd;
    bool failed = _requestErrors > _errorsAtEnd || _host.toastCount() > _toastsAtEnd;
    // No request is pending, yet nothing has come of it: the layer may still be about to ask or to
    // fill its list, so the run waits under the same limit.
    if (!tiles && !replied && !failed) {
        if (now() - _endShownAt > kMediaSeconds) fail("the end screen's recommendations never came");
        return;
    }
    _endDone = true;
    // Tiles outweigh an error: if the list is filled, an error or toast from something else does
    // not make the recommendations a failure. A real failure is only noted and does not fail the
    // run.
    if (failed && !tiles) {
        std::string toast = _host.lastToast();
        Trace::line("note", "the recommendations failed%s", toast.empty() ? "" : (" (the app says \"" + toast + "\")").c_str());
    } else {
        Trace::line("note", "the end screen shows %zu recommendations",
                    zuvo::BookLoadControl::getInstance()->recommendedBooks.size());
    }
}

// Waits only look and send nothing. A new kind of waiting step has to be added here, or the run
// will pause for a pass after it as it does after an action.
bool isWait(Step::Kind k) {
    using K = Step::Kind;
    return k == K::Wait || k == K::WaitScreen || k == K::WaitBook || k == K::WaitPage || k == K::WaitEvent;
}

// Runs the scenario's steps that can run now; true while steps are left.
bool BookRun::stepScenario() {
    // With the steps wait, tap and wait for a screen, one pass can finish the wait and do the tap,
    // then returns; the screen is checked on the next pass, after a new frame and a new look.
    while (!scenarioDone()) {
        const Step& step = _scenario->steps[_stepIndex];
        // The step's clock starts on the first pass that tries it, and is cleared when it is
        // finished so that the next step starts its own.
        if (_stepStartedAt < 0) _stepStartedAt = now();
        if (!runStep(step)) return true;
        Trace::line("step", "%s", step.source.c_str());
        ++_stepIndex;
        _stepStartedAt = -1;
        // The run looks at what an action did before the next step acts.
        if (!isWait(step.kind)) return !scenarioDone();
    }
    return false;
}

// Tries one step without blocking. False means "not yet" and the same step is tried again on the
// next pass, so a step that can never succeed ends with the run's time limit, which names it.
bool BookRun::runStep(const Step& step) {
    using K = Step::Kind;
    auto* director = engine::Director::getInstance();
    engine::Node* root = stageRoot();
    auto* control = zuvo::BookLoadControl::getInstance();
    auto* reading = findNode<zuvo::BookPlayLayer>(root);
    switch (step.kind) {
    // Measured with now(), so a wait also passes while the app is in the background.
    case K::Wait: return now() - _stepStartedAt >= step.seconds;
    case K::WaitScreen: return _observer.showsNow(step.text);
    case K::WaitBook: return reading && reading->getBookId() == step.number;
    // Scenarios count pages from 1: page 5 is index 4. A page still turning does not count as
    // reached.
    case K::WaitPage: return reading && reading->getPageIndex() + 1 == step.number && !reading->isTurning();
    case K::WaitEvent: return _events.count(step.text) > 0;
    case K::Tap: {
        if (director->isInTransition() || !root) return false;
        engine::Node* node = zuvo::CommonFunction::TLSeekNodeByName(root, step.text.c_str());
        // A node that is hidden or outside the window is waited for, since a tap there would be
        // lost.
        if (!node || !shown(node) || !onScreen(middleOf(node))) return false;
        Trace::line("input", "tap %s", step.text.c_str());
        tapAt(node);
        return true;
    }
    case K::Swipe: {
        if (!reading || reading->isTurning() || director->isInTransition()) return false;
        // The finger travels 300 units centred on the window. In a window 1000 wide a swipe left
        // goes from x = 650 over 500 to 350, and any other word swipes the same way back.
        float dx = step.text == "left" ? -300 : 300;
        engine::Size win = director->getWinSize();
        engine::Vec2 from(win.width / 2 - dx / 2, win.height / 2);
        Trace::line("input", "swipe %s", step.text.c_str());
        touch(engine::EventTouch::EventCode::BEGAN, from);
        touch(engine::EventTouch::EventCode::MOVED, from + engine::Vec2(dx / 2, 0));
        touch(engine::EventTouch::EventCode::ENDED, from + engine::Vec2(dx, 0));
        return true;
    }
    case K::Slider: {
        if (!reading || reading->isTurning() || !reading->getSlider() || !shown(reading->getSlider())) return false;
        engine::ui::Slider* slider = reading->getSlider();
        const engine::Size& s = slider->getContentSize();
        auto at = [&](int percent) { return slider->convertToWorldSpace(engine::Vec2(s.width * percent / 100, s.height / 2)); };
        Trace::line("input", "drag the slider to %d%%", step.number);
        // The touch begins where the slider stands now, as if the knob were picked up, and then
        // moves to the target. On a slider 400 wide, 25% lies at x = 100.
        touch(engine::EventTouch::EventCode::BEGAN, at(slider->getPercent()));
        touch(engine::EventTouch::EventCode::MOVED, at(step.number));
        touch(engine::EventTouch::EventCode::ENDED, at(step.number));
        return true;
    }
    case K::Rotate: {
        // 0 asks for the other orientation. As the values are 1 and 2, subtracting from 3 swaps
        // them: 3 - 1 = 2 and 3 - 2 = 1.
        int to = step.number ? step.number : 3 - control->orientation;
        Trace::line("input", "rotate to %s", to == 1 ? "portrait" : "landscape");
        // The same screen turned: 750 by 1334 in portrait, 1334 by 750 otherwise.
        int w = to == 1 ? kWidth : kHeight;
        int h = to == 1 ? kHeight : kWidth;
        Java_org_zuvo_app_AppActivity_noticeScreenRotate(nullptr, nullptr, to, w, h);
        return true;
    }
    case K::Background:
        Trace::line("input", "the app goes to the background");
        post("kEnterBackgroundEvent");
        return true;
    case K::Foreground:
        Trace::line("input", "the app comes back");
        // Going to the background is posted as an event, while coming back calls the application
        // object directly, if there is one.
        if (auto* app = engine::Application::getInstance()) app->applicationWillEnterForeground();
        return true;
    case K::LockScreen: {
        static const std::map<std::string, const char*> events = {{"next", "klockScreenPlayNext"},
                                                                  {"pre", "klockScreenPlayPre"},
                                                                  {"pause", "klockScreenPause"},
                                                                  {"play", "klockScreenPlay"}};
        Trace::line("input", "lock screen %s", step.text.c_str());
        // at() throws for a word that is not in the table, so the step's text must be one of its
        // keys.
        post(events.at(step.text));
        return true;
    }
    case K::HostPause:
        Trace::line("input", "the host pauses the book");
        Java_org_zuvo_app_AppActivity_noticePausePlay(nullptr, nullptr);
        return true;
    case K::HostResume:
        Trace::line("input", "the host resumes the book");
        Java_org_zuvo_app_AppActivity_noticeResumePlay(nullptr, nullptr);
        return true;
    case K::ServerFail:
        // Without a server of its own the run cannot make a request fail; the step then passes
        // without effect.
        if (_server) _server->failNext(step.text, step.number);
        return true;
    case K::ServerSlow:
        // Seconds may have a fraction: 1.5 becomes 1500 ms, and anything below a millisecond is
        // cut off.
        if (_server) _server->slowDown(step.text, std::chrono::milliseconds(static_cast<long long>(step.seconds * 1000)));
        return true;
    }
    return true;
}

// Collects all unmet expectations before failing, so that one run reports them together: each on
// its own line on stderr, and their number as the failure.
bool BookRun::checkExpectations() {
    std::vector<std::string> unmet;
    std::vector<Expectation> expectations;
    if (_scenario) expectations = _scenario->expectations;
    if (!_scenario) {
        // Without a scenario the run promises the book read to its end.
        Expectation e;
        e.kind = Expectation::Kind::Pages;
        e.number = _observer.firstBookPages();
        e.source = "every page of the book read";
        expectations.push_back(e);
    }
    using E = Expectation::Kind;
    for (const Expectation& e : expectations) {
        switch (e.kind) {
        case E::Pages: {
            // An expectation that names no book means the first one read.
            int book = e.book ? e.book : _observer.firstBook();
            int got = _observer.pagesOf(book);
            // The number must match exactly, and it counts different pages, so both skipped pages
            // and extra ones show up.
            if (got != e.number)
                unmet.push_back(e.source + ": " + std::to_string(got) + " pages of book " + std::to_string(book) + " shown");
            break;
        }
        case E::Screen:
            if (!_observer.wasShown(e.text)) unmet.push_back(e.source + ": never shown");
            break;
        case E::Sound:
            if (!_observer.played(e.text)) unmet.push_back(e.source + ": never played");
            break;
        case E::NoSound:
            if (_observer.played(e.text)) unmet.push_back(e.source + ": it played");
            break;
        case E::Request: {
            // Here the number is a minimum. With an outside back-end nothing can be counted, so an
            // expectation of one or more requests is not met.
            int got = _server ? _server->requestCount(e.text) : 0;
            if (got < e.number) unmet.push_back(e.source + ": answered " + std::to_string(got) + " times");
            break;
        }
        case E::Book:
            if (!_observer.read(e.number)) unmet.push_back(e.source + ": never read");
            break;
        }
    }
    for (const auto& u : unmet) std::fprintf(stderr, "zuvo-desktop: expectation not met: %s\n", u.c_str());
    if (!unmet.empty()) fail(std::to_string(unmet.size()) + " expectation(s) not met");
    return unmet.empty();
}

// Returns 0 if the book was finished and the expectations hold, otherwise 1 with the first failure
// on stderr.
int BookRun::run() {
    auto* director = engine::Director::getInstance();
    listen();
    director->runWithScene(zuvo::StartSceneWin32::create());
    auto lastLoop = Clock::now();

    while (_failure.empty()) {
        // Read once per pass, so that drawing and pacing agree even if the frame itself stops the
        // animation.
        bool animating = director->isAnimating();
        if (animating) {
            engine::AndroidRenderer::drawFrame();
        } else {
            // Reading aloud in the background stops the frame loop; the GL thread still runs
            // what the other threads hand it, and the run's clock follows the wall clock.
            director->getScheduler()->runFunctionsInMainThread();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Adds the real time since the end of the last pass's drawing or sleeping, so the work
            // done in between is counted too.
            _backgroundSeconds += std::chrono::duration<double>(Clock::now() - lastLoop).count();
        }
        lastLoop = Clock::now();
        // Has to come before now(), which needs the director. An ended engine is not a failure by
        // itself; the expectations then decide.
        if (!engine::Director::exists()) break;
        Trace::setClock(now());
        _observer.look();
        pace(animating);

        if (_host.finishRequested()) {
            fail("the player closed its page before the end of the book");
            break;
        }
        // A scenario may go on after a failed download (to try it again); without one it ends the run.
        if (!_downloadFailure.empty() && scenarioDone()) {
            // If the toast count has grown since the event, the app explained itself only
            // afterwards, and the newer toast gives the better reason.
            fail(_host.toastCount() > _toastsAtFailure ? packageFailure(_host.lastToast()) : _downloadFailure);
            break;
        }
        if (now() > _o.seconds) {
            // Says how far the run got, so that a time-out points to the step or screen it was
            // waiting for.
            std::string where = scenarioDone() ? (_endDone ? "" : ", before the end screen had its recommendations")
                                               : ", at scenario step '" + _scenario->steps[_stepIndex].source + "'";
            fail("stopped after " + std::to_string(static_cast<int>(_o.seconds)) + " s" + where);
            break;
        }
        // Nothing is tapped and no step is tried while scenes change, but the look, the time limit
        // and the checks above still happen.
        if (director->isInTransition()) continue;

        pickBook();
        tapPlay();
        touchSprite();
        answerQuiz();
        watchEnd();
        // Comes after look() in the same pass, so screen waits are judged on the current stage.
        bool waiting = stepScenario();
        // Both are needed: a finished scenario still waits for the end screen, and a finished end
        // screen waits for the remaining steps. Without a scenario `waiting` is false from the
        // start.
        if (!waiting && _endDone) break;
    }

    // A run that already failed skips the expectations, as they would mostly repeat the same
    // cause.
    if (_failure.empty()) checkExpectations();
    if (!_failure.empty()) {
        std::fprintf(stderr, "zuvo-desktop: %s\n", _failure.c_str());
        return 1;
    }
    int book = _observer.firstBook();
    char result[160];
    std::snprintf(result, sizeof result, "read %d pages of book %d to the end%s", _observer.pagesOf(book), book,
                  _scenario ? ", every expectation met" : "");
    if (_o.quiet) std::printf("%s\n", result);
    else Trace::line("result", "%s", result);
    return 0;
}

} // namespace

// A null scenario means the plain run that reads one book to its end. The options, scenario, host
// and server are only referred to, so they have to live until this returns.
int runBook(const Options& options, const Scenario* scenario, DesktopHost& host, SampleServer* server) {
    BookRun run(options, scenario, host, server);
    return run.run();
}

} // namespace desktop
