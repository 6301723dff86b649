/*
 * Plays a child's visit to the coin centre as a fixed script and reports through its return value
 * whether the visit got to the end. Each pass of the loop draws one engine frame, notes what
 * changed on screen, paces the clock, checks for failure and only then lets the script advance.
 * The script's steps pair an optional tap with a condition read back from the live scene, the coin
 * data or the network manager. The per-frame watch and the event listeners set the flags that some
 * of those conditions wait for.
 */
#include "CoinRun.h"
#include "ChildTouches.h"
#include "CoinRunExchange.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CoinCenter/CoinBubble.h"
#include "CoinCenter/CoinBubbleContainer.h"
#include "CoinCenter/CoinBubbleData.h"
#include "CoinCenter/CoinZuvoNPC.h"
#include "CoinCenter/ZuVoCoinCenterLayer.h"
#include "CoinCenter/ZuVoCoinCenterScene.h"
#include "CoinCenter/ZuvoCoinData.h"
#include "CoinCenter/ZuvoCoinLayer.h"
#include "CoinRunTasks.h"
#include "DesktopHost.h"
#include "Network/NetworkManager.h"
#include "Options.h"
#include "SampleServer.h"
#include "ScriptSteps.h"
#include "Trace.h"
#include "WallClockPacer.h"
#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "jni/AndroidRenderer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Button.h"

namespace desktop {

namespace {

using Code = engine::EventTouch::EventCode;

// What an action waits after the step before it, so that the screen it acts on has settled.
constexpr double kSettle = 0.5;

// Node names that watch() looks up on the running scene; a name is traced as shown when it is
// first found and as gone when it no longer is.
const char* const kScreens[] = {"ZuVoCenterMessageBox", "NetworkLoadingLayer", "GameVipBuyLayer", "MedalShowLayer",
                                "MedalBuyLayer"};

// The script's steps and the event listeners capture this, so the object has to stay at the
// address where it was constructed; it must not be copied or moved.
class CoinRun {
public:
    // A step with an empty action only waits for its condition. The medal step stores the tapped
    // id in _medal, where 0 means that nothing was tapped, and the step after it compares that id
    // with _exchanged, so a success reported for another medal does not count.
    CoinRun(const Options& options, DesktopHost& host, SampleServer* server) : _o(options), _host(host), _server(server) {
        // What the child does, in order; the run ends when the last step is reached.
        _script = ScriptSteps({
            {"the coin centre", {}, [this] { return layer() && layer()->getRootNode(); }},
            {"the garden with bubbles", {}, [this] { return bubbleCount() > 0 && !busy(); }},
            // A tap may miss a drifting bubble, and the back-end ripens bubbles on the wall clock,
            // which a run going faster than it does not follow: the child tries again.
            {"a ripe bubble collected", [this] { return collectRipeBubble(); }, [this] { return balance() > _balanceBefore; }, 5.0},
            {"the mascot blowing a bubble", {}, [this] { return _sawBlowing; }},
            {"the exchange tab", [this] { return tapTab("exchange_unselect_btn"); },
             [this] { return layer()->getCurTabType() == zuvo::TAB_EXCHANGE && !busy(); }},
            {"a medal's buy pop-up",
             [this] { return !busy() && (_medal = coinexchange::tapAffordableMedal(layer(), balance())) != 0; },
             [this] { return coinexchange::buyPopupReady(layer()); }},
            {"the medal exchanged", [this] { return !busy() && coinexchange::tapBuyConfirm(layer()); },
             [this] { return _exchanged == _medal && coinexchange::showcase(layer()) && !busy(); }},
            {"the showcase closed", [this] { return coinexchange::tapShowcaseAside(layer()); },
             [this] { return !coinexchange::showcase(layer()); }},
            {"the task tab", [this] { return tapTab("task_unselect_btn"); },
             [this] { return layer()->getCurTabType() == zuvo::TAB_TASK && !busy(); }},
            {"a task reward claimed", [this] { return !busy() && tapReadyTaskReward(layer(), &_taskClaim); },
             [this] { return !busy() && taskRewardSettled(layer(), _taskClaim); }},
            {"the way out", [this] { return tapReturn(); }, [this] { return _host.finishRequested(); }},
        }, kSettle);
    }

    // Returns 0 once the script is done and 1 after a failure. The order inside the loop matters:
    // the conditions tested by advance() read flags that watch() has refreshed for the same frame.
    int run() {
        // Registered before the first frame, so that events fired while it is drawn are already
        // heard.
        listen();
        while (_failure.empty() && !_script.done()) {
            engine::AndroidRenderer::drawFrame();
            // Tested right after the frame, because now(), watch() and the script all go through
            // the director.
            if (!engine::Director::exists()) {
                fail("the engine ended before the script did");
                break;
            }
            // Set before watch(), so that the lines it writes are stamped with this frame's time.
            Trace::setClock(now());
            watch();
            pace();
            // A finish request is what the last step waits for, but at any earlier step it means
            // that the page closed under the child, and the run fails with that step's name.
            const bool leaving = _script.onLast();
            if (_host.finishRequested() && !leaving) {
                fail("the coin centre closed its page at script step '" + std::string(_script.current()) + "'");
                break;
            }
            // The limit is measured in engine time, not wall time. It is tested before the script
            // advances, so a step whose condition comes true only in a frame past the limit is not
            // counted. The message drops the fraction: a limit of 90.5 is reported as 90 s.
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
        // The fixed text and two unsigned numbers of up to ten digits each come to little more
        // than half of this buffer.
        char result[200];
        std::snprintf(result, sizeof result, "the coin centre collected a bubble of %u coins, showed both tabs and left with %u coins",
                      _collected, balance());
        if (_o.quiet) std::printf("%s\n", result);
        else Trace::line("result", "%s", result);
        return 0;
    }

private:
    double now() const { return engine::Director::getInstance()->getTotalTime(); }
    // Keeps the first reason only; a non-empty _failure is also what ends the loop.
    void fail(const std::string& why) {
        if (_failure.empty()) _failure = why;
    }

    // The cast gives null while another kind of scene is running, and layer() passes that null on,
    // so the helpers below test for it before they touch the screen.
    zuvo::ZuVoCoinCenterScene* scene() const {
        return dynamic_cast<zuvo::ZuVoCoinCenterScene*>(engine::Director::getInstance()->getRunningScene());
    }
    zuvo::ZuVoCoinCenterLayer* layer() const { return scene() ? scene()->getMainLayer() : nullptr; }
    // Null while there is no current garden layer, which makes bubbleCount() read 0.
    zuvo::CoinBubbleContainer* container() const {
        zuvo::ZuvoCoinLayer* garden = zuvo::ZuvoCoinLayer::getCurCoinLayer();
        return garden ? garden->getBubbleContainer() : nullptr;
    }
    std::size_t bubbleCount() const { return container() ? container()->getBubbles().size() : 0; }
    // Reads 0 until the coin data exists; hasInstance() is asked first for that reason.
    unsigned balance() const {
        return zuvo::ZuvoCoinData::hasInstance() ? zuvo::ZuvoCoinData::getInstance()->getCoinModel().coin : 0;
    }
    // The actions hold their taps back while a request is pending, and several conditions wait for
    // it to finish, so that a step is not judged on half-loaded data.
    bool busy() const {
        return zuvo::NetworkManager::hasInstance() && zuvo::NetworkManager::getInstance()->hasPendingRequests();
    }

    // Whether a button of the main layer lies over the point (a drifting bubble may pass
    // under one; the child waits until it is clear).
    bool covered(const engine::Vec2& p) const {
        bool over = false;
        engine::Node* root = layer() ? layer()->getRootNode() : nullptr;
        if (!root) return false;
        // Only direct children of the root node are looked at, and only buttons that pass
        // visibleChain().
        for (engine::Node* child : root->getChildren()) {
            auto* button = dynamic_cast<engine::ui::Button*>(child);
            if (!button || !visibleChain(button)) continue;
            const engine::Size& s = button->getContentSize();
            const engine::Vec2 lo = button->convertToWorldSpace(engine::Vec2::ZERO);
            const engine::Vec2 hi = button->convertToWorldSpace(engine::Vec2(s.width, s.height));
            // The button's corners were converted to world space, the space the point is in, and
            // the edges count as inside: with a box from (100, 40) to (180, 90), the point (180,
            // 90) is covered.
            over = over || (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y);
        }
        return over;
    }

    // Taps the first bubble that is ripe, has a click button and is not under a button of the main
    // layer. Ripeness comes from the bubble data and the position from the scene node, so a bubble
    // without a data entry is skipped.
    bool collectRipeBubble() {
        if (!container() || busy()) return false;
        for (zuvo::CoinBubble* bubble : container()->getBubbles()) {
            const long long id = bubble->getBubbleId();
            zuvo::CoinBubbleData* data = zuvo::CoinBubbleData::getInstance();
            if (!data->haveBubble(id) || !data->getBubble(id).isRipe || !bubble->getClickButton()) continue;
            if (covered(centreOf(bubble->getClickButton()))) continue;
            // Taken before the tap, because the step is reached when the balance rises above this
            // value: from 120 coins, 121 is enough.
            _balanceBefore = balance();
            _collected = data->getBubble(id).coin;
            tapAt(centreOf(bubble->getClickButton()));
            Trace::line("child", "taps the ripe bubble %lld of %u coins", id, _collected);
            return true;
        }
        return false;
    }

    // Finds the tab's button by node name in the layer's list panel. Returns false, with nothing
    // tapped, while a request is pending or the button does not pass visibleChain().
    bool tapTab(const char* name) {
        if (!layer() || busy()) return false;
        engine::Node* button = layer()->getListPanel() ? layer()->getListPanel()->getChildByName(name) : nullptr;
        if (!visibleChain(button)) return false;
        tapAt(centreOf(button));
        Trace::line("child", "taps %s", name);
        return true;
    }

    // The return button, or the back key when the button has no picture to tap.
    bool tapReturn() {
        // Leaving also waits for pending requests, so the page is not closed while a reply is on
        // its way.
        if (!scene() || !scene()->getReturnButton() || busy()) return false;
        engine::Node* button = scene()->getReturnButton();
        if (button->getContentSize().width > 0 && button->getContentSize().height > 0) {
            tapAt(centreOf(button));
            Trace::line("child", "taps the return button");
        } else {
            auto* d = engine::Director::getInstance()->getEventDispatcher();
            // The key is sent down and then up, as a real press would be.
            d->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
            d->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
            Trace::line("child", "presses the back key");
        }
        return true;
    }

    // Polls the screen once per frame but traces changes only, by comparing with what the previous
    // frame left in the fields.
    void watch() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        // Does nothing when the state is the same as in _shown, so a screen that has not appeared
        // yet is never reported as gone.
        auto see = [this](const std::string& name, bool on) {
            if (on == (_shown.count(name) > 0)) return;
            if (on) _shown.insert(name);
            else _shown.erase(name);
            Trace::line("screen", "%s %s", name.c_str(), on ? "shown" : "gone");
        };
        see("ZuVoCoinCenterScene", scene() != nullptr);
        for (const char* name : kScreens) see(name, running && running->getChildByName(name));
        // Without a layer the two tab entries are left as they were; they are updated again when a
        // layer exists.
        if (layer()) {
            see("task tab", layer()->getCurTabType() == zuvo::TAB_TASK);
            see("exchange tab", layer()->getCurTabType() == zuvo::TAB_EXCHANGE);
        }
        zuvo::ZuvoCoinLayer* garden = zuvo::ZuvoCoinLayer::getCurCoinLayer();
        const bool blowing = garden && garden->getZuvoNPC() && garden->getZuvoNPC()->isBlowing();
        // Traced only on the frame where the blowing starts, not on each frame it lasts.
        if (blowing && !_blowing) Trace::line("garden", "the mascot blows bubble %lld", garden->getZuvoNPC()->getCurBubbleId());
        _blowing = blowing;
        // Stays true once set: the mascot may blow and stop before the script gets to the step
        // that asks for it.
        _sawBlowing = _sawBlowing || blowing;
        if (bubbleCount() != _bubbles) {
            _bubbles = bubbleCount();
            Trace::line("garden", "%zu bubbles", _bubbles);
        }
        if (balance() != _balance) {
            _balance = balance();
            Trace::line("garden", "balance %u", _balance);
        }
    }

    void listen() {
        auto* d = engine::Director::getInstance()->getEventDispatcher();
        // Each listener keeps a copy of the pointer; the names are string literals, so it stays
        // valid after the loop.
        for (const char* name : {"requestMainPageDataMsg", "requestBubbleData", "requestEveryDayTaskTag",
                                 "requestIPMedalGiftTag", "GetIPAllMedalInfoByIdListTag", "requestTakeCoinOfBubble",
                                 "getTaskRewardTag"})
            d->addCustomEventListener(name, [name](engine::EventCustom*) { Trace::line("event", "%s", name); });
        // The user data is read as an Integer holding the medal's id. When it is null the id
        // becomes 0, which cannot match, since the script goes on only with a non-zero _medal.
        d->addCustomEventListener("showExchangeMedalSuccess", [this](engine::EventCustom* e) {
            auto* v = static_cast<engine::Integer*>(e->getUserData());
            _exchanged = v ? static_cast<unsigned>(v->getValue()) : 0;
            Trace::line("event", "showExchangeMedalSuccess %u", _exchanged);
        });
        d->addCustomEventListener("httpRequestErrorTag", [](engine::EventCustom* e) {
            auto* v = static_cast<engine::Integer*>(e->getUserData());
            Trace::line("event", "httpRequestErrorTag %d", v ? v->getValue() : 0);
        });
    }

    // Without a server object there is nothing to ask about replies under way, so the answer is
    // true and pace() keeps to the wall clock throughout.
    bool networkBusy() const {
        if (busy()) return true;
        if (!_server) return true;
        return _server->busy(std::chrono::milliseconds(500));
    }

    // As the other runs: frames follow the wall clock while a reply is on its way.
    void pace() { _pacer.pace(now(), _o.realTime || networkBusy()); }

    // Options and host are held by reference and have to outlive the run.
    const Options& _o;
    DesktopHost& _host;
    SampleServer* _server;
    ScriptSteps _script;
    // The balance just before the bubble was tapped, the coins that bubble held, and the balance
    // last traced.
    unsigned _balanceBefore = 0, _collected = 0, _balance = 0;
    std::size_t _bubbles = 0;
    // Whether the mascot was blowing in the last frame, and whether it has blown at all during the
    // run.
    bool _blowing = false, _sawBlowing = false;
    unsigned _medal = 0, _exchanged = 0;  // the medal tapped, the medal the exchange succeeded for
    // The screens and tabs currently traced as shown.
    std::set<std::string> _shown;
    // Empty as long as nothing has failed.
    std::string _failure;
    WallClockPacer _pacer;
    TaskClaim _taskClaim;
};

} // namespace

int runCoin(const Options& options, DesktopHost& host, SampleServer* server) {
    CoinRun run(options, host, server);
    return run.run();
}

} // namespace desktop
