/*
 * Keeps the id of one music track and a map of effect ids, and turns each request into calls on
 * AudioEngine, which holds the real playback state. The singleton pointer has its own global
 * mutex; the ids, path, volumes and effect map are guarded by the instance's _mutex, which stays
 * held during the AudioEngine calls. Nothing here is told when a sound ends by itself. Its id
 * lingers until pruneLocked asks AudioEngine for its state, so methods that report ids, paths or
 * parameters prune first.
 */
#include "audio/SimpleAudioEngine.h"

#include <algorithm>

#include "audio/AudioEngine.h"

namespace engine {

namespace {
// Guards only the g_instance pointer. The state inside the instance is under its own _mutex.
std::mutex g_instanceMutex;
SimpleAudioEngine* g_instance = nullptr;
// Limits a volume or gain to 0..1, so 1.5 becomes 1 and -0.2 becomes 0. NaN becomes 0, because max
// keeps its first argument when the comparison is false.
float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
using State = AudioEngine::AudioState;
} // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance) g_instance = new SimpleAudioEngine();
    return g_instance;
}

bool SimpleAudioEngine::exists() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    return g_instance != nullptr;
}

// Pointers from an earlier getInstance dangle after this call, so callers must fetch the instance
// again rather than keep it.
void SimpleAudioEngine::end() {
    SimpleAudioEngine* old = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        old = g_instance;
        g_instance = nullptr;
    }
    // Deleted outside the block, so the destructor's calls into AudioEngine do not run under
    // g_instanceMutex.
    delete old;
}

SimpleAudioEngine::~SimpleAudioEngine() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_musicId != -1) AudioEngine::stop(_musicId);
    for (auto& e : _effects) AudioEngine::stop(int(e.first));
}

// Forgets sounds that ended by themselves.
void SimpleAudioEngine::pruneLocked() {
    // The caller must already hold _mutex, which is not recursive. AudioEngine reports ERROR for
    // an id that is no longer playing or paused, and that is the sign that a sound has ended. A
    // paused sound is therefore kept.
    if (_musicId != -1 && AudioEngine::getState(_musicId) == State::ERROR) {
        _musicId = -1;
        _musicPath.clear();
    }
    // erase returns the next iterator, so the loop advances exactly once whether or not the entry
    // is dropped.
    for (auto it = _effects.begin(); it != _effects.end();)
        it = AudioEngine::getState(int(it->first)) == State::ERROR ? _effects.erase(it) : std::next(it);
}

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& filePath) { AudioEngine::preload(filePath); }

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath, bool loop) {
    std::lock_guard<std::mutex> lock(_mutex);
    // The old track stops before the new one is tried. If the new file cannot be read, no music is
    // left: the id is -1 and the path is empty.
    if (_musicId != -1) AudioEngine::stop(_musicId);
    _musicId = AudioEngine::play2d(filePath, loop, _musicVolume);
    _musicPath = _musicId == AudioEngine::INVALID_AUDIO_ID ? "" : filePath;
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_musicId != -1) AudioEngine::stop(_musicId);
    // Uses _musicPath, so it has to come before the clear below. There is no prune at the start,
    // so a track that has just ended by itself can still have its file uncached.
    if (releaseData && !_musicPath.empty()) AudioEngine::uncache(_musicPath);
    _musicId = -1;
    _musicPath.clear();
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_musicId != -1) AudioEngine::pause(_musicId);
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_musicId != -1) AudioEngine::resume(_musicId);
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_musicId != -1) AudioEngine::setCurrentTime(_musicId, 0);
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() {
    std::lock_guard<std::mutex> lock(_mutex);
    // No prune is needed: an ended track reports ERROR, which is not PLAYING.
    return _musicId != -1 && AudioEngine::getState(_musicId) == State::PLAYING;
}

float SimpleAudioEngine::getBackgroundMusicVolume() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _musicVolume;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Remembered even with no music, since playBackgroundMusic starts the next track at this
    // volume.
    _musicVolume = clamp01(volume);
    if (_musicId != -1) AudioEngine::setVolume(_musicId, _musicVolume);
}

float SimpleAudioEngine::getEffectsVolume() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _effectsVolume;
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(_mutex);
    _effectsVolume = clamp01(volume);
    pruneLocked();
    // The stored gain is scaled afresh each time, so repeated changes do not accumulate. A gain of
    // 0.5 with an effects volume of 0.4 plays at 0.2.
    for (auto& e : _effects) AudioEngine::setVolume(int(e.first), e.second.gain * _effectsVolume);
}

unsigned int SimpleAudioEngine::playEffect(const std::string& filePath, bool loop, float pitch, float pan,
                                           float gain) {
    std::lock_guard<std::mutex> lock(_mutex);
    pruneLocked();
    // The engine receives the product, while the map keeps the clamped gain alone for later volume
    // changes. A gain of 1.5 at effects volume 0.5 plays at 0.5 and is stored as 1. Pitch and pan
    // are stored as given.
    int id = AudioEngine::play2d(filePath, loop, clamp01(gain) * _effectsVolume);
    if (id == AudioEngine::INVALID_AUDIO_ID) return 0;
    _effects[unsigned(id)] = EffectParams{pitch, pan, clamp01(gain)};
    return unsigned(id);
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId) {
    std::lock_guard<std::mutex> lock(_mutex);
    // The map lookup limits this to effects started here, so passing the music's id does nothing.
    if (_effects.count(soundId)) AudioEngine::pause(int(soundId));
}

void SimpleAudioEngine::pauseAllEffects() {
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto& e : _effects) AudioEngine::pause(int(e.first));
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_effects.count(soundId)) AudioEngine::resume(int(soundId));
}

void SimpleAudioEngine::resumeAllEffects() {
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto& e : _effects) AudioEngine::resume(int(e.first));
}

void SimpleAudioEngine::stopEffect(unsigned int soundId) {
    std::lock_guard<std::mutex> lock(_mutex);
    // erase returns how many entries it removed, so an unknown or already stopped id never reaches
    // AudioEngine.
    if (_effects.erase(soundId)) AudioEngine::stop(int(soundId));
}

void SimpleAudioEngine::stopAllEffects() {
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto& e : _effects) AudioEngine::stop(int(e.first));
    _effects.clear();
}

void SimpleAudioEngine::preloadEffect(const std::string& filePath) { AudioEngine::preload(filePath); }

void SimpleAudioEngine::unloadEffect(const std::string& filePath) { AudioEngine::uncache(filePath); }

std::string SimpleAudioEngine::getBackgroundMusicPath() {
    std::lock_guard<std::mutex> lock(_mutex);
    pruneLocked();
    return _musicPath;
}

bool SimpleAudioEngine::isBackgroundMusicPaused() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _musicId != -1 && AudioEngine::getState(_musicId) == State::PAUSED;
}

int SimpleAudioEngine::getBackgroundMusicId() {
    std::lock_guard<std::mutex> lock(_mutex);
    pruneLocked();
    return _musicId;
}

bool SimpleAudioEngine::isEffectPlaying(unsigned int soundId) {
    std::lock_guard<std::mutex> lock(_mutex);
    return _effects.count(soundId) && AudioEngine::getState(int(soundId)) == State::PLAYING;
}

bool SimpleAudioEngine::isEffectPaused(unsigned int soundId) {
    std::lock_guard<std::mutex> lock(_mutex);
    return _effects.count(soundId) && AudioEngine::getState(int(soundId)) == State::PAUSED;
}

std::set<unsigned int> SimpleAudioEngine::getEffectIds() {
    std::lock_guard<std::mutex> lock(_mutex);
    // Pruning first keeps ended effects out of the result. The set is a copy, and an effect may
    // end right after it is returned.
    pruneLocked();
    std::set<unsigned int> ids;
    for (auto& e : _effects) ids.insert(e.first);
    return ids;
}

bool SimpleAudioEngine::getEffectParams(unsigned int soundId, EffectParams* params) {
    std::lock_guard<std::mutex> lock(_mutex);
    pruneLocked();
    auto it = _effects.find(soundId);
    if (it == _effects.end()) return false;
    // params may be null when the caller only wants to know whether the effect is still playing or
    // paused.
    if (params) *params = it->second;
    return true;
}

} // namespace engine
