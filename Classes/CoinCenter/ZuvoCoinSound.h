#pragma once
// Coin-centre sounds by name. Silent while the coin-centre scene does not hold its tables.
#include <string>

namespace zuvo {

class ZuvoCoinSound {
public:
    static void playBGM(const std::string& name, bool loop);
    // The effect id, 0 when nothing played.
    static unsigned playEffect(const std::string& name, bool loop = false);
};

} // namespace zuvo
