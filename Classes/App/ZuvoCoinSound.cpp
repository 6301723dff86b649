/*
 * Plays sounds by name through SoundManager, looking each name up in a replaceable function. Both
 * play methods go through find, which turns a missing table, record or record name into null, and
 * null plays nothing.
 */
#include "App/ZuvoCoinSound.h"

#include "App/SoundManager.h"

namespace zuvo {

namespace {

ZuvoCoinSound::Table& table() {
    static ZuvoCoinSound::Table t;
    return t;
}

std::shared_ptr<GameSoundModel> find(const std::string& name) {
    // Calling an empty std::function would throw, so this test comes first.
    if (!table()) return nullptr;
    auto sound = table()(name);
    // An unknown name gives an empty record: nothing to play.
    return sound && !sound->name.empty() ? sound : nullptr;
}

} // namespace

void ZuvoCoinSound::setTable(Table t) { table() = std::move(t); }

void ZuvoCoinSound::playBGM(const std::string& name, bool loop) {
    if (auto sound = find(name)) SoundManager::playBGMByModel(sound, loop);
}

unsigned ZuvoCoinSound::playEffect(const std::string& name, bool loop) {
    auto sound = find(name);
    return sound ? SoundManager::playEffectByModel(sound, loop) : 0;
}

} // namespace zuvo
