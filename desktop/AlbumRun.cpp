/*
 * Drives the running engine through the medal album the way a host app and a child would, and
 * reports whether each stage was reached. The frame loop draws a frame, moves the trace clock,
 * notes which screens came or went, paces itself and then lets a fixed script take its next step.
 * Script steps act through touches and the back key, and judge progress only by asking the running
 * scene, so no state of the album is copied here. Phone and tablet albums are different scene
 * classes, and small query methods hide that difference from the script. The first recorded
 * failure ends the loop and decides the exit code.
 */
#include "AlbumRun.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ChildTouches.h"
#include "DesktopHost.h"
#include "Medal/BaseScene.h"
#include "Medal/MedalControl.h"
#include "Medal/MedalItemView.h"
#include "Medal/MedalListLayer.h"
#include "Medal/MedalListLayerPad.h"
#include "Medal/MedalListScene.h"
#include "Medal/MedalListScenePad.h"
#include "Medal/MedalPageLayout.h"
#include "Medal/MedalLoadingLayer.h"
#include "Network/NetworkManager.h"
#include "Options.h"
#include "SampleServer.h"
#include "ScriptSteps.h"
#include "Trace.h"
#include "WallClockPacer.h"
#include "events/EventDispatcher.h"
#include "jni/AndroidRenderer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Widget.h"
#include "visual/Sprite.h"

namespace desktop {

namespace {

using Code = engine::EventTouch::EventCode;

// What an action waits after the step before it, so that the screen it acts on has settled.
constexpr double kSettle = 0.5;

// Holds one pass over the album. The script's callbacks capture `this`, so the object has to stay
// where it was built for as long as the script runs.
class AlbumRun {
public:
    // Keeps references to the options and the host, which must outlive the run; server may be
    // null.
    AlbumRun(const Options& options, DesktopHost& host, SampleServer* server)
        : _o(options), _host(host), _server(server) {
        // Each step has a name, an action and a condition that tells it has been reached; an empty
        // action means the step only waits. Actions return false when the screen cannot take the
        // input at that moment. The names also end up in the failure messages through current(),
        // so they are worded to follow "waiting for". The page-turn condition needs _turnedFrom >=
        // 0, as otherwise the list's first page would already differ from the initial -1 and pass
        // as turned.
        _script = ScriptSteps({
            {"the opening book", {}, [this] { return layer().rfind("MedalOpenLayer", 0) == 0; }},
            {"the list", {}, [this] { return isList() && pageCount() > 0 && !loadingShown(); }},
            {"a page turned", [this] { return swipeToNextPage(); },
             [this] { return _turnedFrom >= 0 && currentPage() != _turnedFrom && !turning(); }},
            {"a medal's showcase", [this] { return tapMedal(); }, [this] { return showcase() != nullptr; }},
            {"the showcase closed", [this] { return closeShowcase(); }, [this] { return showcase() == nullptr; }},
            {"a showcase with a coin-centre link", [this] { return tapMedal(true); }, [this] { return showcase() != nullptr; }},
            {"the coin centre over the album", [this] { return followLink(); },
             [this] { return coinCentre() && !busy(); }},
            {"back in the album", [this] { return leaveCoinCentre(); },
             [this] { return album() && isList() && !loadingShown() && !busy(); }},
        }, kSettle);
    }

    // Returns 0 once the script is done and 1 on a failure. The order inside the loop matters: the
    // screens are traced before the script advances, so the trace shows what a step saw before it
    // shows what the step did.
    int run() {
        auto* d = engine::Director::getInstance()->getEventDispatcher();
        for (const char* name : {"kRequestMedalInfoSuccess", "kRequestMedalDetailSuccess", MedalItemView::kClickEvent})
            d->addCustomEventListener(name, [name](engine::EventCustom*) { Trace::line("event", "%s", name); });
        while (_failure.empty() && !_script.done()) {
            engine::AndroidRenderer::drawFrame();
            // This check comes before now(), which asks the director for its time; drawing the
            // frame may have ended the engine.
            if (!engine::Director::exists()) {
                fail("the engine ended before the script did");
                break;
            }
            Trace::setClock(now());
            watchScreens();
            pace();
            if (_host.finishRequested()) {
                fail("the album closed its page at script step '" + std::string(_script.current()) + "'");
                break;
            }
            // The limit is in the engine's time, not wall time, so a run that is not held to the
            // wall clock can reach it sooner than a watch would say.
            if (now() > _o.seconds) {
                fail("stopped after " + std::to_string(static_cast<int>(_o.seconds)) + " s, waiting for " +
                     _script.current());
                break;
            }
            _script.advance(now());
        }
        if (!_failure.empty()) {
            std::fprintf(stderr, "zuvo-desktop: %s\n", _failure.c_str());
            return 1;
        }
        char result[200];
        // The tablet names the spread by its left page.
        const int page = tablet() ? currentPage() : currentPage() + 1;
        // Page indexes count from 0 and the message from 1. On the phone, index 1 is printed as
        // page 2. On the tablet currentPage() is the right page: index 3 is the fourth page, so
        // the left page beside it is the third, and the index can be printed unchanged.
        std::snprintf(result, sizeof result,
                      "the album showed %d pages, turned to page %d, closed medal %ld's showcase and came back from "
                      "medal %ld's coin-centre link",
                      pageCount(), page, _tappedMedal, _linkedMedal);
        if (_o.quiet) std::printf("%s\n", result);
        else Trace::line("result", "%s", result);
        return 0;
    }

private:
    double now() const { return engine::Director::getInstance()->getTotalTime(); }
    void fail(const std::string& why) {
        // The first reason wins, since later ones are often only its consequences.
        if (_failure.empty()) _failure = why;
    }

    // Null whenever something other than an album scene is running, such as the coin centre. The
    // queries below then answer with an empty name, 0, -1, false or null, so the script's
    // conditions can be asked in any state.
    BaseScene* album() const { return dynamic_cast<BaseScene*>(engine::Director::getInstance()->getRunningScene()); }
    MedalListScene* phone() const { return dynamic_cast<MedalListScene*>(album()); }
    MedalListScenePad* tablet() const { return dynamic_cast<MedalListScenePad*>(album()); }

    // The book layer shown: the opening book, the list or the closed book.
    std::string layer() const {
        if (MedalListScene* s = phone()) {
            switch (s->getCurrentLayerType()) {
            case MedalListScene::OpenBook: return "MedalOpenLayer";
            case MedalListScene::List: return "MedalListLayer";
            case MedalListScene::ClosedBook: return "MedalCloseLayer";
            }
        }
        // The tablet's names carry the suffix Pad, which lets the trace tell the two layouts
        // apart, while prefix tests treat them alike.
        if (MedalListScenePad* s = tablet()) {
            switch (s->getCurrentLayerType()) {
            case MedalListScenePad::OpenBook: return "MedalOpenLayerPad";
            case MedalListScenePad::List: return "MedalListLayerPad";
            case MedalListScenePad::ClosedBook: return "MedalCloseLayerPad";
            }
        }
        return "";
    }
    // rfind with position 0 can match only at the start, which makes it a prefix test: both
    // "MedalListLayer" and "MedalListLayerPad" pass, "MedalOpenLayer" does not.
    bool isList() const { return layer().rfind("MedalListLayer", 0) == 0; }

    int pageCount() const {
        if (MedalListScene* s = phone()) return s->getListLayer() ? s->getListLayer()->getDisplayPageCount() : 0;
        if (MedalListScenePad* s = tablet()) return s->getListLayer() ? s->getListLayer()->getDisplayPageCount() : 0;
        return 0;
    }
    // The page a swipe to the left turns on: the phone's one page, the tablet's right page.
    int currentPage() const {
        // -1 stands for no list, which keeps it apart from page index 0.
        if (MedalListScene* s = phone()) return s->getListLayer() ? s->getListLayer()->getCurrentPage() : -1;
        if (MedalListScenePad* s = tablet()) return s->getListLayer() ? s->getListLayer()->getRightPage() : -1;
        return -1;
    }
    bool turning() const {
        if (MedalListScene* s = phone()) return s->getListLayer() && s->getListLayer()->isTurning();
        if (MedalListScenePad* s = tablet()) return s->getListLayer() && s->getListLayer()->isTurning();
        return false;
    }
    // The node whose area the swipe crosses, matching the page that currentPage() counts. On the
    // tablet it is looked up by tag among the book's children, and stays null until the book
    // exists.
    engine::Node* swipePage() const {
        if (MedalListScene* s = phone()) return s->getListLayer() ? s->getListLayer()->getShownPage() : nullptr;
        if (MedalListScenePad* s = tablet())
            if (MedalListLayerPad* l = s->getListLayer(); l && l->getBook())
                return l->getBook()->getChildByTag(MedalListLayerPad::kRightPageTag);
        return nullptr;
    }
    bool loadingShown() const {
        BaseScene* s = album();
        return s && visibleChain(s->getLoadingLayer());
    }
    engine::Node* showcase() const {
        BaseScene* s = album();
        return s ? s->getChildByName("MedalShowLayer") : nullptr;
    }

    // Drags from three quarters to one quarter of the page's width at half its height, passing the
    // middle. On a page 400 wide that is x = 300, 200, 100.
    bool swipeToNextPage() {
        engine::Node* page = swipePage();
        if (!isList() || !page || turning()) return false;
        // Noted before the touches, because the album may change its page while handling them, and
        // the step's condition compares against the page shown before.
        _turnedFrom = currentPage();
        const engine::Vec2 from = pointIn(page, 0.75f, 0.5f), to = pointIn(page, 0.25f, 0.5f);
        touch(Code::BEGAN, from);
        touch(Code::MOVED, (from + to) * 0.5f);
        touch(Code::ENDED, to);
        Trace::line("child", "swipes left on page %d", _turnedFrom + 1);
        return true;
    }

    engine::Node* book() const {
        if (MedalListScene* s = phone()) return s->getListLayer() ? s->getListLayer()->getBook() : nullptr;
        if (MedalListScenePad* s = tablet()) return s->getListLayer() ? s->getListLayer()->getBook() : nullptr;
        return nullptr;
    }

    // A medal of the pages shown (the tablet's right page may be blank after the last turn);
    // `linked`: one not gained whose showcase links to the coin centre.
    bool tapMedal(bool linked = false) {
        engine::Node* pages = book();
        if (!pages || turning() || busy()) return false;
        MedalItemView* cell = nullptr;
        pages->visit([&cell, linked](engine::Node* n) {
            auto* v = dynamic_cast<MedalItemView*>(n);
            if (v && v->isTouchEnabled() && visibleChain(v) && (!linked || v->getMedal().isGain == 0)) cell = v;
            return !cell;
        });
        if (!cell) return false;
        // The id is read back from the album after the tap, not taken from the cell, so the
        // closing message names the medal the album itself registered. The two script steps keep
        // their ids in separate members, as the message needs both.
        tapAt(pointIn(cell, 0.5f, 0.5f));
        (linked ? _linkedMedal : _tappedMedal) = album()->getTappedMedalId();
        Trace::line("child", "taps medal %ld", album()->getTappedMedalId());
        return true;
    }

    // A tap near the panel's corner, away from the showcase's own button.
    bool closeShowcase() {
        engine::Node* layer = showcase();
        if (!layer) return false;
        engine::Node* panel = nullptr;
        layer->visit([&panel](engine::Node* n) {
            if (n->getName() == "ui_panel") panel = n;
            return !panel;
        });
        if (!panel) return false;
        tapAt(pointIn(panel, 0.05f, 0.05f));
        Trace::line("child", "taps beside the showcase");
        return true;
    }

    // The scene is recognised by its name, not by its class, and it counts only while it is the
    // running scene itself.
    engine::Scene* coinCentre() const {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        return running && running->getName() == "ZuVoCoinCenterScene" ? running : nullptr;
    }

    // The showcase's button follows its link: the coin centre is pushed over the album.
    bool followLink() {
        engine::Node* layer = showcase();
        if (!layer || busy()) return false;
        engine::Node* button = nullptr;
        layer->visit([&button](engine::Node* n) {
            if (n->getName() == "medal_btn") button = n;
            return !button;
        });
        if (!visibleChain(button)) return false;
        tapAt(pointIn(button, 0.5f, 0.5f));
        Trace::line("child", "taps the showcase's link button");
        return true;
    }

    // The back key leaves the coin centre, which pops back to the album.
    bool leaveCoinCentre() {
        // The key goes down and up within one call, like a short press, and only while the coin
        // centre is running, so the album does not receive it by mistake.
        if (!coinCentre() || busy()) return false;
        auto* d = engine::Director::getInstance()->getEventDispatcher();
        d->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
        d->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
        Trace::line("child", "presses the back key in the coin centre");
        return true;
    }

    // The network manager is asked only if it already exists; without one nothing can be pending.
    bool busy() const {
        return zuvo::NetworkManager::hasInstance() && zuvo::NetworkManager::getInstance()->hasPendingRequests();
    }

    // Compares the current state with _shown through see(). While the coin centre runs, layer() is
    // empty, so the book's layer is traced as gone and as shown again on return. The album scene's
    // own name is only ever switched on, so it is traced once.
    void watchScreens() {
        see("ZuVoCoinCenterScene", coinCentre() != nullptr);
        BaseScene* s = album();
        if (s) see(s->getName(), true);
        const std::string now = layer();
        for (const char* name : {"MedalOpenLayer", "MedalListLayer", "MedalCloseLayer", "MedalOpenLayerPad",
                                 "MedalListLayerPad", "MedalCloseLayerPad"})
            see(name, now == name);
        see("MedalLoadingLayer", loadingShown());
        see("MedalShowLayer", showcase() != nullptr);
    }

    // Traces changes only: a call that agrees with _shown does nothing, which keeps a screen that
    // stays for hundreds of frames down to one line.
    void see(const std::string& name, bool on) {
        if (on == (_shown.count(name) > 0)) return;
        if (on) _shown.insert(name);
        else _shown.erase(name);
        Trace::line("screen", "%s %s", name.c_str(), on ? "shown" : "gone");
    }

    // Without a server of its own the run cannot tell when a reply is coming, so it assumes that
    // one may be at any time and stays on the wall clock.
    bool networkBusy() const {
        if (busy()) return true;
        if (!_server) return true;
        return _server->busy(std::chrono::milliseconds(500));
    }

    // As the game's run: frames follow the wall clock while a reply is on its way.
    void pace() { _pacer.pace(now(), _o.realTime || networkBusy()); }

    const Options& _o;
    DesktopHost& _host;
    SampleServer* _server;
    ScriptSteps _script;
    // -1 until the first swipe has been sent.
    int _turnedFrom = -1;
    long _tappedMedal = 0, _linkedMedal = 0;
    std::set<std::string> _shown;
    // Empty while the run is going well; run() uses it both as its loop condition and as its
    // result.
    std::string _failure;
    WallClockPacer _pacer;
};

} // namespace

int runAlbum(const Options& options, DesktopHost& host, SampleServer* server) {
    AlbumRun run(options, host, server);
    return run.run();
}

} // namespace desktop
