#pragma once
// The puzzle pop-up's face towards its board and tray.

namespace engine {
class Event;
}

namespace zuvo {

class PuzzleGameDraggablePieceBase;
class PuzzleGamePieceDataBase;

class PuzzleGamePopuLayerDelegate {
public:
    virtual ~PuzzleGamePopuLayerDelegate() = default;
    // Starts a drag of the piece; true when the floating copy took over the touch.
    virtual bool notifyBeginPuzzle(PuzzleGameDraggablePieceBase* piece, PuzzleGamePieceDataBase* pieceData,
                                   engine::Event* event, bool fromTray) = 0;
};

} // namespace zuvo
