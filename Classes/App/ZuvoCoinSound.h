#pragma once
// Coin-centre sounds by name, also heard in the game's pop-ups. The table belongs to the coin
// centre, which hands it over while its scene holds it: until then every name is silent.
#include <functional>
#include <memory>
#include <string>

#include "App/GameSoundModel.h"

namespace zuvo {

class ZuvoCoinSound {
public:
    using Table = std::function<std::shared_ptr<GameSoundModel>(const std::string& name)>;

    static void playBGM(const std::string& name, bool loop);
    // The effect id, 0 when nothing played.
    static unsigned playEffect(const std::string& name, bool loop = false);

    // The coin centre's sound table; an empty function makes every name silent again.
    static void setTable(Table table);
};

} // namespace zuvo
