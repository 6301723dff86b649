#include "CoinCenter/ZuvoCoinSound.h"

#include "App/SoundManager.h"
#include "CoinCenter/ZuvoCoinStaticData.h"

namespace zuvo {

namespace {

std::shared_ptr<GameSoundModel> find(const std::string& name) {
    if (!ZuvoCoinStaticData::hasInstance()) return nullptr;
    auto sound = ZuvoCoinStaticData::getInstance()->getSoundByName(name);
    // The empty record of an unknown name has no file: nothing to play.
    return sound->name.empty() ? nullptr : sound;
}

} // namespace

void ZuvoCoinSound::playBGM(const std::string& name, bool loop) {
    if (auto sound = find(name)) SoundManager::playBGMByModel(sound, loop);
}

unsigned ZuvoCoinSound::playEffect(const std::string& name, bool loop) {
    auto sound = find(name);
    return sound ? SoundManager::playEffectByModel(sound, loop) : 0;
}

} // namespace zuvo
