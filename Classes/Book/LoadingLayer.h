#pragma once
// A waiting screen with a turning spinner and a way back out of the player.
#include "Book/BookBaseLayer.h"

namespace zuvo {

class LoadingLayer : public BookBaseLayer {
public:
    ENGINE_CREATE_FUNC(LoadingLayer)
    bool init() override;
    void displayUI() override;

private:
    LoadingLayer() = default;
};

} // namespace zuvo
