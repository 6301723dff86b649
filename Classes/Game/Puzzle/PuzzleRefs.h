#pragma once
// Shared references to engine objects for the puzzle screens.
#include <memory>

#include "Game/Data/PuzzleGamePieceData.h"

namespace zuvo {

// Takes a reference of its own on an object someone else already holds (an autoreleased one).
template <typename T>
std::shared_ptr<T> holdRef(T* object) {
    engine::safeRetain(object);
    return shareRef(object);
}

} // namespace zuvo
