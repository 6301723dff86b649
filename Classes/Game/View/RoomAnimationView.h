#pragma once
// A room's ambient animation: the room's rows of the decoration table (swaying plants,
// travelling copies, particles, timelines on the room's own nodes) and drifting clouds.
#include <memory>

#include "Game/Data/GameProperties.h"
#include "scene/Node.h"

namespace zuvo {

class RoomAnimationView : public engine::Node {
public:
    // Decorates roomNode (not owned) for the room of GameControl::openedRoomId.
    static RoomAnimationView* create(engine::Node* roomNode);

    virtual bool initWithRoomNode(engine::Node* roomNode);
    void onEnter() override;
    void onExit() override;

    float getTravelTime() const { return travelTime; }

protected:
    void showSway(const RoomAnimation& row);
    void showTravellers(const RoomAnimation& row);
    void showParticle(const RoomAnimation& row);
    void playRoomTimeline(const RoomAnimation& row);
    void showClouds();

    engine::Node* roomNode = nullptr;
    float travelTime = 0.f;

private:
    int cloudCount = 0;
};

} // namespace zuvo
