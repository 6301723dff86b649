#pragma once
// The puzzle screens' notification hub: a base whose handlers are called for the six puzzle
// events, and the functions that post them.
#include <vector>

#include "Game/Data/GameGiftModels.h"
#include "Game/Data/GameRoomModels.h"

namespace engine {
class EventListenerCustom;
}

namespace zuvo {

extern const char* const kGameNotifyPiecePuzzledDone;
extern const char* const kGameNotifyPiecePuzzledRevoke;
extern const char* const kGameNotifyPiecePuzzledCancel;
extern const char* const kGameNotifyWidgetPuzzleCompleted;
extern const char* const kGameNotifyWidgetReplaced;
extern const char* const kGameNotifyPuzzleGiftBoxOpened;

class PuzzleGameEventObserver {
public:
    // Registers one listener per event on the running director's dispatcher.
    PuzzleGameEventObserver();
    virtual ~PuzzleGameEventObserver();
    PuzzleGameEventObserver(const PuzzleGameEventObserver&) = delete;
    PuzzleGameEventObserver& operator=(const PuzzleGameEventObserver&) = delete;

    virtual void handleNotifyWidgetPuzzleCompleted(unsigned /*widgetId*/) {}
    virtual void handleNotifyPiecePuzzledDone(PuzzleGamePieceDataBase* /*piece*/) {}
    virtual void handleNotifyPiecePuzzledRevoke(PuzzleGamePieceDataBase* /*piece*/) {}
    virtual void handleNotifyPiecePuzzledCancel(PuzzleGamePieceDataBase* /*piece*/) {}
    virtual void handleNotifyWidgetReplaced(unsigned /*widgetId*/, const GameWidgetModel& /*widgetModel*/) {}
    virtual void handleNotifyPuzzleGiftOpened(const PuzzleGiftBoxModel& /*giftBoxModel*/) {}

    // Posted at once, on the calling thread.
    static void fireEventDone(PuzzleGamePieceDataBase* piece);
    static void fireEventRevoke(PuzzleGamePieceDataBase* piece);
    static void fireEventCancel(PuzzleGamePieceDataBase* piece);
    static void fireWidgetPuzzleCompleted(unsigned widgetId);
    static void fireEventReplaced(unsigned widgetId, const GameWidgetModel& widgetModel);
    static void fireEventOpened(const PuzzleGiftBoxModel& giftBoxModel);

private:
    std::vector<engine::EventListenerCustom*> _listeners;
};

} // namespace zuvo
