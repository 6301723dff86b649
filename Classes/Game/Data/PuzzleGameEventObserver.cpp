/*
 * Connects puzzle play to its observers through named custom events. The constructor registers one
 * listener per notification, and each listener casts the untyped payload back and calls the
 * matching handler; the fire methods post those same names. Sender and listener must therefore
 * agree on the payload type of each name. The listeners capture the observer itself, so the
 * destructor has to take them off the dispatcher.
 */
#include "Game/Data/PuzzleGameEventObserver.h"

#include <functional>

#include "base/Value.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "scene/Director.h"

namespace zuvo {

const char* const kGameNotifyPiecePuzzledDone = "kGameNotifyPiecePuzzledDone";
const char* const kGameNotifyPiecePuzzledRevoke = "kGameNotifyPiecePuzzledRevoke";
const char* const kGameNotifyPiecePuzzledCancel = "kGameNotifyPiecePuzzledCancel";
// The text has one letter more than the constant's name, so post and listen through the constant,
// not a typed-out string.
const char* const kGameNotifyWidgetPuzzleCompleted = "kGameNotifyWidgetPuzzledCompleted";
const char* const kGameNotifyWidgetReplaced = "kGameNotifyWidgetReplaced";
const char* const kGameNotifyPuzzleGiftBoxOpened = "kGameNotifyPuzzleGiftBoxOpened";

namespace {

// The observers' listeners sit above the scene graph's own, at one fixed priority.
constexpr int kObserverPriority = 1;

void post(const char* name, void* payload) {
    if (engine::Director::exists())
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, payload);
}

} // namespace

PuzzleGameEventObserver::PuzzleGameEventObserver() {
    // Without a director nothing is registered, and the destructor then has an empty list to walk.
    if (!engine::Director::exists()) return;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto add = [this, dispatcher](const char* name, std::function<void(void*)> handler) {
        engine::EventListenerCustom* listener = engine::EventListenerCustom::create(
            name, [handler](engine::EventCustom* event) { handler(event->getUserData()); });
        if (!listener) return;
        dispatcher->addEventListenerWithFixedPriority(listener, kObserverPriority);
        // The observer's own reference, given back in the destructor; it keeps the pointer in
        // _listeners valid even if the dispatcher lets go of the listener first.
        listener->retain();
        _listeners.push_back(listener);
    };
    add(kGameNotifyWidgetPuzzleCompleted, [this](void* payload) {
        // Only a boxed widget id names a widget.
        auto* id = dynamic_cast<engine::Integer*>(static_cast<engine::Ref*>(payload));
        if (id) handleNotifyWidgetPuzzleCompleted(static_cast<unsigned>(id->getValue()));
    });
    // Unlike the widget events, the three piece events pass a null payload on, so their handlers
    // must be ready for a null piece.
    add(kGameNotifyPiecePuzzledDone,
        [this](void* payload) { handleNotifyPiecePuzzledDone(static_cast<PuzzleGamePieceDataBase*>(payload)); });
    add(kGameNotifyPiecePuzzledRevoke,
        [this](void* payload) { handleNotifyPiecePuzzledRevoke(static_cast<PuzzleGamePieceDataBase*>(payload)); });
    add(kGameNotifyPiecePuzzledCancel,
        [this](void* payload) { handleNotifyPiecePuzzledCancel(static_cast<PuzzleGamePieceDataBase*>(payload)); });
    add(kGameNotifyWidgetReplaced, [this](void* payload) {
        if (auto* data = static_cast<WidgetReplacedNotifyData*>(payload))
            handleNotifyWidgetReplaced(data->widgetId, data->model);
    });
    add(kGameNotifyPuzzleGiftBoxOpened, [this](void* payload) {
        if (auto* box = static_cast<PuzzleGiftBoxModel*>(payload)) handleNotifyPuzzleGiftOpened(*box);
    });
}

PuzzleGameEventObserver::~PuzzleGameEventObserver() {
    engine::EventDispatcher* dispatcher =
        engine::Director::exists() ? engine::Director::getInstance()->getEventDispatcher() : nullptr;
    for (engine::EventListenerCustom* listener : _listeners) {
        // A listener the dispatcher has already dropped (its director went) is only released.
        if (dispatcher) dispatcher->removeEventListener(listener);
        listener->release();
    }
}

// The parameter type matters: a pointer to a derived record is converted to
// PuzzleGamePieceDataBase* before it becomes void*, which is exactly the type the listener casts
// back to.
void PuzzleGameEventObserver::fireEventDone(PuzzleGamePieceDataBase* piece) { post(kGameNotifyPiecePuzzledDone, piece); }

void PuzzleGameEventObserver::fireEventRevoke(PuzzleGamePieceDataBase* piece) {
    post(kGameNotifyPiecePuzzledRevoke, piece);
}

void PuzzleGameEventObserver::fireEventCancel(PuzzleGamePieceDataBase* piece) {
    post(kGameNotifyPiecePuzzledCancel, piece);
}

void PuzzleGameEventObserver::fireWidgetPuzzleCompleted(unsigned widgetId) {
    // Boxed because the listener accepts only an engine::Integer; a bare number cast to a pointer
    // would break its dynamic_cast.
    post(kGameNotifyWidgetPuzzleCompleted, engine::Integer::create(static_cast<int>(widgetId)));
}

void PuzzleGameEventObserver::fireEventReplaced(unsigned widgetId, const GameWidgetModel& widgetModel) {
    // Lives on the stack, so a handler must copy what it wants to keep after the dispatch.
    WidgetReplacedNotifyData data;
    data.widgetId = widgetId;
    data.model = widgetModel;
    post(kGameNotifyWidgetReplaced, &data);
}

void PuzzleGameEventObserver::fireEventOpened(const PuzzleGiftBoxModel& giftBoxModel) {
    // The cast is there because the payload parameter is a plain void*. The caller's own model is
    // passed, not a copy, so it must outlive the dispatch.
    post(kGameNotifyPuzzleGiftBoxOpened, const_cast<PuzzleGiftBoxModel*>(&giftBoxModel));
}

} // namespace zuvo
