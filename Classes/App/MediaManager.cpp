/*
 * Passes the album's music and effect calls on to the engine's one shared audio engine, so a pause
 * or stop here also reaches sounds started elsewhere.
 */
#include "App/MediaManager.h"

#include "audio/SimpleAudioEngine.h"

namespace {
engine::SimpleAudioEngine* audio() { return engine::SimpleAudioEngine::getInstance(); }
} // namespace

void MediaManager::playBackgroundMusic() {
    audio()->playBackgroundMusic(kBackgroundMusic, true);
    // Set on every start, so a volume left by other code does not carry over.
    audio()->setBackgroundMusicVolume(0.5f);
}

void MediaManager::pauseBackgroundMusic() { audio()->pauseBackgroundMusic(); }
void MediaManager::resumeBackgroundMusic() { audio()->resumeBackgroundMusic(); }
void MediaManager::stopBackgroundMusic() { audio()->stopBackgroundMusic(true); }
bool MediaManager::isBackgroundMusicPlaying() { return audio()->isBackgroundMusicPlaying(); }
void MediaManager::pauseAllEffects() { audio()->pauseAllEffects(); }
void MediaManager::resumeAllEffects() { audio()->resumeAllEffects(); }
void MediaManager::stopAllEffects() { audio()->stopAllEffects(); }
