#pragma once
// The record of one puzzle piece, and the least the data layer needs of a piece on a board.
#include <memory>
#include <string>

#include "base/Ref.h"

namespace zuvo {

class PuzzleGamePieceDataBase : public engine::Ref {
public:
    PuzzleGamePieceDataBase() = default;
    virtual ~PuzzleGamePieceDataBase() = default;

    // A new base record with the five base fields; the caller owns its one reference.
    virtual PuzzleGamePieceDataBase* clone() const;

    unsigned pieceId = 0;
    // 0 for medal pieces.
    unsigned widgetId = 0;
    std::string pieceName;
    std::string imagePath;
    // The board slot the piece belongs in; on a placed piece, the slot it occupies.
    std::string slotName;

protected:
    PuzzleGamePieceDataBase(const PuzzleGamePieceDataBase&) = default;
};

// A piece standing on a board. The puzzle screens add their touch and drag sides to it.
class PuzzleGamePieceBase : public engine::Ref {
public:
    virtual ~PuzzleGamePieceBase() = default;
    virtual PuzzleGamePieceDataBase* getPieceData() { return nullptr; }
};

// Shares a reference-counted record: the pointer owns one reference and releases it.
template <typename T>
std::shared_ptr<T> shareRef(T* object) {
    return std::shared_ptr<T>(object, [](T* p) {
        if (p) p->release();
    });
}

// A new record of type T shared as above.
template <typename T>
std::shared_ptr<T> makeSharedRef() {
    return shareRef(new T());
}

} // namespace zuvo
