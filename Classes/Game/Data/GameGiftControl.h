#pragma once
// Opens the child's gift boxes on the server: the pieces won become owned in the open room
// and the unopened-box count of the user record follows the server.
#include <nlohmann/json.hpp>

#include "Game/Data/GameGiftModels.h"
#include "App/Singleton.h"
#include "base/Ref.h"

namespace zuvo {

class GameGiftControl : public engine::Ref, public Singleton<GameGiftControl> {
public:
    static constexpr const char* kOpenBoxTag = "requestOpenGiftBoxTag";
    static constexpr const char* kOpenVipBoxTag = "requestOpenGiftVipBoxTag";

    virtual ~GameGiftControl();

    // Opens every normal (membership) box the user record holds.
    void requestOpenGiftBox();
    void requestOpenGiftVipBox();

    // The last opening.
    const PuzzleGiftBoxModel& getGiftBoxModel() const { return giftBoxModel; }

    // Stores an opening's reply; vip tells which kind of box was opened.
    void applyOpenedBox(const nlohmann::json& data, bool vip);

private:
    friend Singleton<GameGiftControl>;
    GameGiftControl() = default;
    static void onOpened(const char* tag, bool ok, nlohmann::json& data, const char* errorText, void* userData);

    PuzzleGiftBoxModel giftBoxModel;
};

} // namespace zuvo
