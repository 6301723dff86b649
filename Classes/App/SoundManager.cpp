/*
 * Plays music and effects through the engine's shared audio engine. A name goes through the
 * registered lookup to a sound model, whose effectPlayType can refuse a repeat and whose isBreak
 * puts the effect in the single exclusive slot. The Direct calls take a path and skip both the
 * lookup and the play marks. Shared state is the lookup, the exclusive id and the marks saved in
 * UserDefault.
 */
#include "SoundManager.h"

#include <ctime>

#include "Interface.h"
#include "audio/SimpleAudioEngine.h"
#include "files/FileUtils.h"
#include "files/UserDefault.h"

namespace zuvo {

unsigned SoundManager::m_audioId = 0;

namespace {

engine::SimpleAudioEngine* audio() { return engine::SimpleAudioEngine::getInstance(); }

// Days since the epoch in UTC, so the day changes at UTC midnight, not local midnight: 1700000000
// seconds give day 19675.
int todayNumber() { return static_cast<int>(std::time(nullptr) / 86400); }

SoundManager::SoundLookup& soundLookup() {
    static SoundManager::SoundLookup lookup;
    return lookup;
}

std::shared_ptr<GameSoundModel> findSound(const std::string& name) {
    const SoundManager::SoundLookup& lookup = soundLookup();
    return lookup ? lookup(name) : nullptr;
}

} // namespace

void SoundManager::setSoundLookup(SoundLookup lookup) { soundLookup() = std::move(lookup); }

unsigned SoundManager::playEffect(const std::string& name, bool loop) {
    return playEffectByModel(findSound(name), loop);
}

unsigned SoundManager::playEffectByModel(const std::shared_ptr<GameSoundModel>& model, bool loop) {
    if (!model) return 0;
    // Checked before any mark is written, so a missing file does not use up the day's play or the
    // only one.
    if (!engine::FileUtils::getInstance()->isFileExist(model->filePath)) return 0;

    // The user id in the key gives each user separate marks. Both play types share the key, so a
    // day number saved under type 1 reads as already played under type 2.
    const std::string key = model->name + Interface::getInstance()->getUserId();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // The mark is written before the sound starts: a failed start still counts as played.
    if (model->effectPlayType == 1) {
        const int today = todayNumber();
        // A saved day later than today also refuses, so after the clock is set back the sound
        // stays silent until that day has passed.
        if (settings->getIntegerForKey(key.c_str(), 0) >= today) return 0;
        settings->setIntegerForKey(key.c_str(), today);
        settings->flush();
    } else if (model->effectPlayType == 2) {
        if (settings->getIntegerForKey(key.c_str(), 0) != 0) return 0;
        settings->setIntegerForKey(key.c_str(), 1);
        settings->flush();
    }

    // An exclusive effect cuts off the previous exclusive one; effects played without isBreak go
    // on sounding.
    if (model->isBreak) {
        if (m_audioId != 0) {
            audio()->stopEffect(m_audioId);
            m_audioId = 0;
        }
        m_audioId = audio()->playEffect(model->filePath, loop, 1.0f, 0.0f, 1.0f);
        return m_audioId;
    }
    // This id is not remembered here, so the caller must keep it to stop this effect by itself.
    return audio()->playEffect(model->filePath, loop, 1.0f, 0.0f, 1.0f);
}

// Takes the exclusive slot whatever the sound, so it also cuts off an isBreak effect started from
// a model.
unsigned SoundManager::playEffectDirect(const std::string& path, bool loop) {
    if (m_audioId != 0) {
        audio()->stopEffect(m_audioId);
        m_audioId = 0;
    }
    m_audioId = audio()->playEffect(path, loop, 1.0f, 0.0f, 1.0f);
    return m_audioId;
}

void SoundManager::playBackgroundMusic(const std::string& name, bool loop) {
    playBGMByModel(findSound(name), loop);
}

void SoundManager::playBGMByModel(const std::shared_ptr<GameSoundModel>& model, bool loop) {
    // An unknown name returns before the stop, so the music already playing goes on.
    if (!model) return;
    audio()->stopBackgroundMusic(true);
    audio()->playBackgroundMusic(model->filePath, loop);
}

void SoundManager::playBackgroundMusicDirect(const std::string& path, bool loop) {
    audio()->playBackgroundMusic(path, loop);
}

void SoundManager::stopBackgroundMusic() { audio()->stopBackgroundMusic(true); }

bool SoundManager::isBackgroundMusicPlaying() { return audio()->isBackgroundMusicPlaying(); }

void SoundManager::stopEffect(unsigned id) { audio()->stopEffect(id); }

void SoundManager::pause(unsigned id) { audio()->pauseEffect(id); }

void SoundManager::stopAllEffect() { audio()->stopAllEffects(); }

void SoundManager::pauseSound() {
    audio()->pauseBackgroundMusic();
    audio()->pauseAllEffects();
}

void SoundManager::resumeSound() {
    audio()->resumeBackgroundMusic();
    audio()->resumeAllEffects();
}

void SoundManager::preloadBackgroundMusic(const std::string& path) { audio()->preloadBackgroundMusic(path); }

void SoundManager::preloadEffect(const std::string& path) { audio()->preloadEffect(path); }

// The engine call takes no id, so the volume applies to effects as a whole.
void SoundManager::setEffectVolume(unsigned /*id*/, float volume) { audio()->setEffectsVolume(volume); }

void SoundManager::setBGMVolume(float volume) { audio()->setBackgroundMusicVolume(volume); }

void SoundManager::setFinishCallbackById(unsigned, const std::function<void(unsigned, const std::string&)>&) {}

void SoundManager::setBGMFinishCallback(const std::function<void()>&) {}

void SoundManager::purgeSoundManager() {
    // Nothing plays without the audio engine; asking for it here would only make one.
    if (!engine::SimpleAudioEngine::exists()) return;
    audio()->stopBackgroundMusic(true);
    // The id is kept: stopping it again later is harmless.
    if (m_audioId != 0) audio()->stopEffect(m_audioId);
}

void SoundManager::end() { engine::SimpleAudioEngine::end(); }

} // namespace zuvo
