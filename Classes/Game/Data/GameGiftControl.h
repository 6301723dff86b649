#pragma once
// Opens the child's gift boxes on the server: the pieces won become owned in the open room
// and the unopened-box count of the user record follows the server.
#include <nlohmann/json.hpp>

#include "Game/Data/GameGiftModels.h"
#include "base/Ref.h"

namespace zuvo {

class GameGiftControl : public engine::Ref {
public:
    static constexpr const char* kOpenBoxTag = "requestOpenGiftBoxTag";
    static constexpr const char* kOpenVipBoxTag = "requestOpenGiftVipBoxTag";

    static GameGiftControl* getInstance();
    static bool hasInstance() { return s_instance != nullptr; }
    static void purgeInstance();
    virtual ~GameGiftControl();

    // Opens every normal (membership) box the user record holds.
    void requestOpenGiftBox();
    void requestOpenGiftVipBox();

    // The last opening.
    const PuzzleGiftBoxModel& getGiftBoxModel() const { return giftBoxModel; }

    // Stores an opening's reply; vip tells which kind of box was opened.
    void applyOpenedBox(const nlohmann::json& data, bool vip);

private:
    GameGiftControl() = default;
    static void onOpened(const char* tag, bool ok, nlohmann::json& data, const char* errorText, void* userData);

    static GameGiftControl* s_instance;
    PuzzleGiftBoxModel giftBoxModel;
};

} // namespace zuvo
