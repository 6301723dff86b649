#pragma once
// Front end to the engine's simple audio engine, with once-a-day / once-ever and
// exclusive effects.
#include <functional>
#include <memory>
#include <string>

#include "GameSoundModel.h"

namespace zuvo {

class SoundManager {
public:
    // Ids are the engine's effect ids; 0 means nothing was played.
    static unsigned playEffect(const std::string& name, bool loop = false);
    static unsigned playEffectByModel(const std::shared_ptr<GameSoundModel>& model, bool loop = false);
    static unsigned playEffectDirect(const std::string& path, bool loop = false);

    static void playBackgroundMusic(const std::string& name, bool loop = true);
    static void playBGMByModel(const std::shared_ptr<GameSoundModel>& model, bool loop = true);
    static void playBackgroundMusicDirect(const std::string& path, bool loop = true);
    static void stopBackgroundMusic();
    static bool isBackgroundMusicPlaying();

    static void stopEffect(unsigned id);
    static void pause(unsigned id);
    static void stopAllEffect();
    static void pauseSound();
    static void resumeSound();
    static void preloadBackgroundMusic(const std::string& path);
    static void preloadEffect(const std::string& path);
    static void setEffectVolume(unsigned id, float volume);
    static void setBGMVolume(float volume);
    static void setFinishCallbackById(unsigned id, const std::function<void(unsigned, const std::string&)>& callback);
    static void setBGMFinishCallback(const std::function<void()>& callback);

    static void purgeSoundManager();
    static void end();

    static unsigned getExclusiveAudioId() { return m_audioId; }

    // Where names are looked up: the module that owns the sound table sets it once the table
    // has loaded, and clears it (an empty function) when the table goes. Until then no name
    // is known.
    using SoundLookup = std::function<std::shared_ptr<GameSoundModel>(const std::string& name)>;
    static void setSoundLookup(SoundLookup lookup);

private:
    // The last exclusive effect started.
    static unsigned m_audioId;
};

} // namespace zuvo
