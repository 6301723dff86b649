#pragma once
// The simple audio engine: one background music track and many short effects, on top of
// the id-based engine (same clock, same files). Effect ids are the id-based engine's ids;
// 0 means nothing was played. Thread-safe.
#include <mutex>
#include <map>
#include <set>
#include <string>

namespace engine {

class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    // Whether the singleton exists, without creating it.
    static bool exists();
    // Stops the music and every effect and frees the singleton; getInstance makes a new one.
    static void end();

    void preloadBackgroundMusic(const std::string& filePath);
    // Replaces the current music.
    void playBackgroundMusic(const std::string& filePath, bool loop = false);
    // releaseData also drops the file's cached data.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    // True while the music plays (not while paused).
    bool isBackgroundMusicPlaying();
    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);

    float getEffectsVolume();
    // Applies to every effect, playing ones included (each keeps its own gain).
    void setEffectsVolume(float volume);
    // Pitch and pan are kept for queries only: nothing is heard.
    unsigned int playEffect(const std::string& filePath, bool loop = false, float pitch = 1.0f,
                            float pan = 0.0f, float gain = 1.0f);
    void pauseEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeEffect(unsigned int soundId);
    void resumeAllEffects();
    void stopEffect(unsigned int soundId);
    void stopAllEffects();
    void preloadEffect(const std::string& filePath);
    void unloadEffect(const std::string& filePath);

    // Queries for tests.
    std::string getBackgroundMusicPath();  // "" when none
    bool isBackgroundMusicPaused();
    int getBackgroundMusicId();            // the id-based engine's id, -1 when none
    bool isEffectPlaying(unsigned int soundId);
    bool isEffectPaused(unsigned int soundId);
    // Effects that are playing or paused.
    std::set<unsigned int> getEffectIds();
    struct EffectParams { float pitch = 1, pan = 0, gain = 1; };
    bool getEffectParams(unsigned int soundId, EffectParams* params);

private:
    SimpleAudioEngine() = default;
    ~SimpleAudioEngine();
    void pruneLocked();

    std::mutex _mutex;
    int _musicId = -1;
    std::string _musicPath;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    std::map<unsigned int, EffectParams> _effects;
};

} // namespace engine
