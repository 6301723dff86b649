#pragma once
// One row of a sound table.
#include <string>

namespace zuvo {

class GameSoundModel {
public:
    virtual ~GameSoundModel() = default;

    std::string name;
    std::string filePath;
    bool isLoop = false;
    // 1 once a day per user, 2 once ever per user, anything else unlimited.
    int effectPlayType = 0;
    // "is_break": starting it stops the previous exclusive effect.
    bool isBreak = false;
    // "sound_type": the kind of sound.
    unsigned soundType = 0;
};

} // namespace zuvo
