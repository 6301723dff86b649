/*
 * Plays the game from its loading screen to its closed page without a person and judges the
 * outcome. runGame builds a GameRun, whose table pairs each step's description with a test. Every
 * pass of run() draws a frame, traces the screens that came or went, paces the loop, looks for a
 * failure and then asks the current step whether it is reached. The tests themselves send the taps
 * and keys through the map, room, gift, puzzle and store helpers, so the table's order is the
 * order of play.
 */
#include "GameRun.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DesktopHost.h"
#include "GameRunGift.h"
#include "GameRunMap.h"
#include "GameRunPuzzle.h"
#include "GameRunRoom.h"
#include "GameRunStore.h"
#include "Options.h"
#include "SampleServer.h"
#include "Trace.h"
#include "WallClockPacer.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "files/UserDefault.h"
#include "jni/AndroidRenderer.h"
#include "Network/NetworkManager.h"
#include "Network/ResDownLoadManager.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"

namespace desktop {

namespace {


// The game's screens and pop-ups, found on the running scene by name.
const char* const kScreens[] = {"ResourceLoadingLayer", "GameMapLayer",           "GameRoomLayer",
                                "MessageBoxLayer",      "GameVipBuyLayer",        "NewHandGuidanceLayer",
                                "WidgetPuzzlePopupLayer", "WidgetReplacePopupLayer", "SelectReplaceWidgetLayer",
                                "WidgetDetailsRoom",    "WidgetDetailsMap",       "exitTransition"};

// Holds the script of one run and how far it has got. The script's lambdas capture this, so the
// object must stay at one address while it runs, and the options, host and server it refers to
// must outlive it.
class GameRun {
public:
    // Only fills the table; no test is called before run(). A test is asked once per frame until
    // it gives true, so a step that taps must either give true at once or remember its tap, or it
    // would tap again on the next frame.
    GameRun(const Options& options, DesktopHost& host, SampleServer* server) : _o(options), _host(host), _server(server) {
        // What the child does, in order; the run ends when the last step is reached.
        _script = {
            {"the loading screen", [this] { return shown("ResourceLoadingLayer"); }},
            {"the map", [this] { return shown("GameMapLayer") && !shown("ResourceLoadingLayer"); }},
            {"the map on the current room", [] { return gamemap::onCurrentRoom(); }},
            {"the room of the current level",
             [this] {
                 // The flag keeps the tap to a single one: the room may take some frames to
                 // appear, and this test is asked again on each of them.
                 if (!_tappedLevel) _tappedLevel = gamemap::tapCurrentLevel();
                 return _tappedLevel && shown("GameRoomLayer");
             }},
            {"the current room with its widgets", [this] {
                 std::string what;
                 // The description is traced only on the frame that passes the step, so frames
                 // spent waiting add nothing to the trace.
                 if (!gameroom::showsWidgets(what)) return false;
                 Trace::line("room", "%s", what.c_str());
                 return true;
             }},
            {"the current level's widget puzzle open", [] { return openWidgetPuzzle(); }},
            {"every piece dragged to its place", [] { return placeEveryPiece(); }},
            {"the widget completed", [] { return widgetPuzzleCompleted(); }},
            {"a finished widget's animation", [] {
                 std::string what;
                 if (!playFinishedWidget(what)) return false;
                 Trace::line("gift", "%s", what.c_str());
                 return true;
             }},
            {"a gift box opened into the widget puzzle", [] {
                 std::string what;
                 if (!openGiftBox(what)) return false;
                 Trace::line("gift", "opened a box: %s", what.c_str());
                 return true;
             }},
            {"no widget puzzle open", [this] { return _store.closePuzzle(now()); }},
            {"a tap on the coin button", [this] { return _store.tapCoinButton(now()); }},
            {"the store's chooser", [this] { return _store.chooserShown(); }},
            {"a tap on a widget to restyle", [this] { return _store.tapWidget(now()); }},
            {"the skin pop-up", [this] { return _store.popupShown(); }},
            {"a tap on a skin's price", [this] { return _store.tapSkinForSale(now()); }},
            {"the buy dialog", [this] { return _store.buyDialogShown(); }},
            {"a tap on buy", [this] { return _store.tapBuy(now()); }},
            {"the bought skin worn", [this] {
                 std::string what;
                 if (!_store.skinWorn(what)) return false;
                 Trace::line("store", "%s", what.c_str());
                 return true;
             }},
            {"a tap on a skin too dear", [this] { return _store.tapSkinTooDear(now()); }},
            {"the buy dialog for it", [this] { return _store.buyDialogShown(); }},
            {"a tap on buy without the coins", [this] { return _store.tapBuy(now()); }},
            {"the coins-short box", [this] { return _store.coinsShortBoxShown(); }},
            {"a tap on its coin-centre offer", [this] { return _store.tapCoinCentreOffer(now()); }},
            {"the coin centre over the game", [this] { return _store.coinCentreShown(); }},
            {"the back key in the coin centre", [this] { return _store.pressBack(now()); }},
            {"the buy dialog again", [this] {
                 std::string what;
                 if (!_store.backFromCoinCentre(what)) return false;
                 Trace::line("store", "%s", what.c_str());
                 return true;
             }},
            {"a tap on cancel", [this] { return _store.tapCancel(now()); }},
            {"the store without the dialog", [this] { return !_store.buyDialogShown(); }},
            {"a tap beside the widget", [this] { return _store.tapBeside(now()); }},
            {"the room without the store", [this] { return _store.storeClosed(); }},
            {"the back key in the room", [this] { return _store.pressBack(now()); }},
            {"the map again", [this] { return _store.mapShown(); }},
            {"the back key on the map", [this] { return _store.pressBack(now()); }},
            {"the game's page closed", [this] { return _host.finishRequested(); }, true},
        };
    }

    // Gives 0 once _next has moved past the last step and 1 as soon as _failure is set. The
    // listeners go in before the first frame, so events sent during that frame are traced too.
    int run() {
        listen();
        while (_failure.empty() && _next < _script.size()) {
            engine::AndroidRenderer::drawFrame();
            // Drawing a frame can end the engine, so this check has to come before now(), which
            // asks the director for its time.
            if (!engine::Director::exists()) {
                fail("the engine ended before the script did");
                break;
            }
            Trace::setClock(now());
            // Screens are traced before the steps are tested, so a screen's own line stands above
            // the script line it makes true.
            watchScreens();
            pace();
            // A page closed at any step but the one waiting for it ends the run. The index is in
            // range here: the loop condition has checked it, and _next moves only at the end of a
            // pass.
            if (_host.finishRequested() && !_script[_next].closesPage) {
                const std::string toast = _host.lastToast();
                fail("the game closed its page at script step '" + std::string(_script[_next].what) + "'" +
                     (toast.empty() ? "" : " (last toast: " + toast + ")"));
                break;
            }
            // The limit is measured in the director's time, not wall time, so a run going faster
            // than the clock uses it up sooner. The message drops the fraction: a limit of 90.5 is
            // reported as 90 s.
            if (now() > _o.seconds) {
                fail("stopped after " + std::to_string(static_cast<int>(_o.seconds)) + " s, waiting for " +
                     _script[_next].what);
                break;
            }
            // One frame can pass several steps in a row, for example when the map is shown and
            // already stands on the current room. The first test that gives false ends the loop
            // until the next frame. The bound is checked first because passing the last step makes
            // _next equal to the table's size.
            while (_next < _script.size() && _script[_next].reached()) {
                Trace::line("script", "reached %s", _script[_next].what);
                ++_next;
            }
        }
        if (!_failure.empty()) {
            std::fprintf(stderr, "zuvo-desktop: %s\n", _failure.c_str());
            return 1;
        }
        // Read from the game's stored settings after the script has ended; with no stored entry
        // the version is reported as 1.
        const int version = engine::UserDefault::getInstance()->getIntegerForKey("currentVersion", 1);
        char result[160];
        std::snprintf(result, sizeof result, "the game reached %s with resource version %d",
                      _script.back().what, version);
        // A quiet run still prints its result, as a plain line on standard output instead of
        // through the trace.
        if (_o.quiet) std::printf("%s\n", result);
        else Trace::line("result", "%s", result);
        return 0;
    }

private:
    struct Step {
        // Used after "reached" and after "waiting for" in the messages, so it should be worded as
        // a thing, such as "the map".
        const char* what;
        // May act as well as look: many steps tap from inside this call.
        std::function<bool()> reached;
        // The step waits for the game to close its page, which otherwise fails the run.
        bool closesPage = false;
    };

    // The engine's running time in seconds, shared by the trace clock, the time limit, the pacer
    // and the store steps. It needs a living director.
    double now() const { return engine::Director::getInstance()->getTotalTime(); }
    // Keeps the first reason only, so a later one cannot hide what stopped the run.
    void fail(const std::string& why) {
        if (_failure.empty()) _failure = why;
    }

    // Gives false when no scene is running, so a step simply goes on waiting.
    bool shown(const char* name) const {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        return running && running->getChildByName(name);
    }

    // Compares each name with what the previous frame left in _shown and traces only the changes.
    // A screen that comes and goes between two calls leaves no line.
    void watchScreens() {
        for (const char* name : kScreens) {
            const bool on = shown(name);
            if (on == (_shown.count(name) > 0)) continue;
            if (on) _shown.insert(name);
            else _shown.erase(name);
            Trace::line("screen", "%s %s", name, on ? "shown" : "gone");
        }
    }

    // These listeners only write to the trace; no step waits on them. They capture nothing of the
    // run, so they may stay on the dispatcher after it has ended.
    void listen() {
        auto* d = engine::Director::getInstance()->getEventDispatcher();
        d->addCustomEventListener("kInitResDataProgress", [](engine::EventCustom* e) {
            // The cast is unchecked, so the sender must pass an engine::Float here. Missing data
            // is traced as 0.
            auto* v = static_cast<engine::Float*>(e->getUserData());
            Trace::line("event", "kInitResDataProgress %.0f", v ? v->getValue() : 0.f);
        });
        // Each lambda keeps the pointer and not a copy of the text, which holds because the names
        // are string literals and live as long as the program.
        for (const char* name : {"requestGameResVersionTag", "kDownLoadSuccess", "kDownLoadResAndPatchError",
                                 "requestGameUserInfoTag", "requestGameMapInfoTag", "kEnterMap"})
            d->addCustomEventListener(name, [name](engine::EventCustom*) { Trace::line("event", "%s", name); });
        d->addCustomEventListener("httpRequestErrorTag", [](engine::EventCustom* e) {
            auto* v = static_cast<engine::Integer*>(e->getUserData());
            Trace::line("event", "httpRequestErrorTag %d", v ? v->getValue() : 0);
        });
    }

    // Without a sample server there is nothing to ask about replies under way, so the answer is
    // always true and a run against an outside back-end keeps to the wall clock throughout.
    bool networkBusy() const {
        if (zuvo::ResDownLoadManager::isDownloading()) return true;
        if (zuvo::NetworkManager::hasInstance() && zuvo::NetworkManager::getInstance()->hasPendingRequests()) return true;
        if (!_server) return true;
        return _server->busy(std::chrono::milliseconds(500));
    }

    // While a download or a reply is on its way, frames follow the wall clock so that network
    // time-outs keep their meaning; otherwise the run goes as fast as it can.
    void pace() { _pacer.pace(now(), _o.realTime || networkBusy()); }

    const Options& _o;
    DesktopHost& _host;
    // Null for an outside back-end; networkBusy() checks it before use.
    SampleServer* _server;
    std::vector<Step> _script;
    // Index of the step being waited for; the run has succeeded when it equals the script's size.
    std::size_t _next = 0;
    std::set<std::string> _shown;
    // Empty while the run is going well; any text here ends the loop and makes the result 1.
    std::string _failure;
    WallClockPacer _pacer;
    bool _tappedLevel = false;
    StoreSteps _store;
};

} // namespace

int runGame(const Options& options, DesktopHost& host, SampleServer* server) {
    GameRun run(options, host, server);
    return run.run();
}

} // namespace desktop
